// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/game/effects/AudioManager.h"
#include "orvex/game/effects/CharacterMotionPlayer.h"
#include "orvex/game/effects/EffectController.h"
#include "orvex/game/effects/SmallBehaviours.h"

ENGINE_OBJECT_DEFINE(AudioManager)
ENGINE_OBJECT_DEFINE(CharacterMotionPlayer)
ENGINE_OBJECT_DEFINE(EffectController)
ENGINE_OBJECT_DEFINE(AnimDelay)
ENGINE_OBJECT_DEFINE(AutoRemove)
ENGINE_OBJECT_DEFINE(RenderQueueSetter)
ENGINE_OBJECT_DEFINE(PrefabLightmapData)
ENGINE_OBJECT_DEFINE(PrefabLightmapData::RendererInfo)
ENGINE_OBJECT_DEFINE(PrefabLightmapData::LightmapInfo)
ENGINE_OBJECT_DEFINE(TroopController)
ENGINE_OBJECT_DEFINE(ActorHead)
