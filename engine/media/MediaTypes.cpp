#include "engine/media/MediaTypes.h"

#include "engine/core/Descriptor.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/media/TrailRenderer.h"

namespace engine {

void RegisterMediaTypes() {
  const TypeInfo* types[] = {
      &Animation::StaticType(),
      &AnimationClip::StaticType(),
      &Animator::StaticType(),
      &AnimatorState::StaticType(),
      &AudioSource::StaticType(),
      &BoxCollider::StaticType(),
      &Camera::StaticType(),
      &MeshFilter::StaticType(),
      &ParticleSystem::StaticType(),
      &Renderer::StaticType(),
      &MeshRenderer::StaticType(),
      &SpriteRenderer::StaticType(),
      &ParticleSystemRenderer::StaticType(),
      &TrailRenderer::StaticType(),
  };
  (void)types;
}

}  // namespace engine

// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name.
ENGINE_OBJECT_DEFINE(engine::AnimationClip)
ENGINE_OBJECT_DEFINE(engine::Animation)
ENGINE_OBJECT_DEFINE(engine::AnimatorState)
ENGINE_OBJECT_DEFINE(engine::Animator)
ENGINE_OBJECT_DEFINE(engine::AudioSource)
ENGINE_OBJECT_DEFINE(engine::BoxCollider)
ENGINE_OBJECT_DEFINE(engine::Camera)
ENGINE_OBJECT_DEFINE(engine::MeshFilter)
ENGINE_OBJECT_DEFINE(engine::ParticleSystem)
ENGINE_OBJECT_DEFINE(engine::Renderer)
ENGINE_OBJECT_DEFINE(engine::MeshRenderer)
ENGINE_OBJECT_DEFINE(engine::SpriteRenderer)
ENGINE_OBJECT_DEFINE(engine::ParticleSystemRenderer)
ENGINE_OBJECT_DEFINE(engine::TrailRenderer)
