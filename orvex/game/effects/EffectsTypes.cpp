// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/game/effects/AudioManager.h"
#include "orvex/game/effects/CharacterMotionPlayer.h"
#include "orvex/game/effects/EffectController.h"
#include "orvex/game/effects/SmallBehaviours.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void AudioManager::Describe(engine::Descriptor<AudioManager>& d) { (void)d; }

// The three asset references are the template's input. The model, motion, queue and canvas matrix
// are left out because Start and the frame callbacks work with values built at run time.
void CharacterMotionPlayer::Describe(engine::Descriptor<CharacterMotionPlayer>& d) {
  d.Field("modelFile", &CharacterMotionPlayer::modelFile)
      .Field("textureFiles", &CharacterMotionPlayer::textureFiles)
      .Field("motionFile", &CharacterMotionPlayer::motionFile);
}

// The hash list pairs with m_Animators by position, so an animator inserted in the template needs
// its hash inserted at the same place.
void EffectController::Describe(engine::Descriptor<EffectController>& d) {
  d.Field("m_Loop", &EffectController::m_Loop)
      .Field("m_Duration", &EffectController::m_Duration)
      .Field("m_Animators", &EffectController::m_Animators)
      .Field("m_AnimatorStateNameHashList", &EffectController::m_AnimatorStateNameHashList)
      .Field("m_Animations", &EffectController::m_Animations)
      .Field("m_TrailRenderers", &EffectController::m_TrailRenderers)
      .Field("m_ParticleSystems", &EffectController::m_ParticleSystems)
      .Field("m_Particle2DGraphics", &EffectController::m_Particle2DGraphics);
}

// The delay picked by Start is run-time state and is not described.
void AnimDelay::Describe(engine::Descriptor<AnimDelay>& d) {
  d.Field("m_DelayTime", &AnimDelay::m_DelayTime).Field("m_RandomDelay", &AnimDelay::m_RandomDelay);
}

// Describing the counter lets a template shorten the wait: from 1990, the twelfth Update sees 2001
// and destroys the node.
void AutoRemove::Describe(engine::Descriptor<AutoRemove>& d) { d.Field("m_interval", &AutoRemove::m_interval); }

// Only the queues steer Awake: it replaces m_Materials with the renderer's own materials whenever
// it gets past its size check.
void RenderQueueSetter::Describe(engine::Descriptor<RenderQueueSetter>& d) {
  d.Field("m_Materials", &RenderQueueSetter::m_Materials).Field("m_RenderQueues", &RenderQueueSetter::m_RenderQueues);
}

// The two lists are linked by position: each renderer entry names its lightmap by index into
// m_LightmapInfo, so reordering that list means renumbering the renderer entries.
void PrefabLightmapData::Describe(engine::Descriptor<PrefabLightmapData>& d) {
  d.Field("m_RendererInfo", &PrefabLightmapData::m_RendererInfo)
      .Field("m_LightmapInfo", &PrefabLightmapData::m_LightmapInfo);
}

// Record() is called here for the two types that derive directly from engine::Object, not for the
// behaviours.
void PrefabLightmapData::RendererInfo::Describe(engine::Descriptor<RendererInfo>& d) {
  d.Record()
      .Field("renderer", &RendererInfo::renderer)
      .Field("lightmapIndex", &RendererInfo::lightmapIndex)
      .Field("lightmapScaleOffset", &RendererInfo::lightmapScaleOffset);
}

// The template's lightmapIndex is only a starting value; Start overwrites it with a position in
// the engine's list before reading it.
void PrefabLightmapData::LightmapInfo::Describe(engine::Descriptor<LightmapInfo>& d) {
  d.Record()
      .Field("lightmapIndex", &LightmapInfo::lightmapIndex)
      .Field("lightmapFar", &LightmapInfo::lightmapFar)
      .Field("lightmapNear", &LightmapInfo::lightmapNear);
}

// List order is the index that GetPlaceHolder takes.
void TroopController::Describe(engine::Descriptor<TroopController>& d) {
  d.Field("m_PlaceHolders", &TroopController::m_PlaceHolders);
}

void ActorHead::Describe(engine::Descriptor<ActorHead>& d) { (void)d; }

// A new component of this folder needs a line here and an entry in RegisterEffectsTypes; nested
// types are written with their outer class.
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
