// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/game/particles/Particle2DConfig.h"
#include "orvex/game/particles/ParticleDescription.h"
#include "orvex/game/particles/ParticleHosts.h"

ENGINE_OBJECT_DEFINE(Particle2DConfig)
ENGINE_OBJECT_DEFINE(ParticleDescriptionAsset)
ENGINE_OBJECT_DEFINE(Particle2DSystem)
ENGINE_OBJECT_DEFINE(Particle2DGraphic)
