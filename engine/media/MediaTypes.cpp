#include "engine/media/MediaTypes.h"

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
