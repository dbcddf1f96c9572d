/*
 * Gathers the media classes' run-time type definitions and most of their field descriptions in one
 * source file. RegisterMediaTypes refers to each type's StaticType, and because the definitions
 * sit in this same file, a program that calls it links them all in. The Describe functions tie
 * stored names to members, either directly with Field or through a getter and setter with
 * Property. A new media type needs its definition at the end and an entry in the array.
 */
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
  // The array's contents are not used afterwards; naming the types is the point, and the cast to
  // void below only silences the unused-variable warning.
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

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void engine::AnimationClip::Describe(Descriptor<AnimationClip>& d) {
  // The described name differs from the member here: "name" is bound to clipName.
  d.Field("name", &AnimationClip::clipName).Field("length", &AnimationClip::length).Field("loop", &AnimationClip::loop);
}

void engine::Animation::Describe(Descriptor<Animation>& d) {
  // The member pointers name the fields themselves, so describing them this way involves no
  // setter.
  d.Field("m_Clips", &Animation::m_Clips)
      .Field("m_Clip", &Animation::m_Clip)
      .Field("m_PlayAutomatically", &Animation::m_PlayAutomatically);
}

void engine::AnimatorState::Describe(Descriptor<AnimatorState>& d) {
  d.Record();  // each copy of an animator gets its own states
  d.Field("name", &AnimatorState::name)
      .Field("nameHash", &AnimatorState::nameHash)
      .Field("layer", &AnimatorState::layer)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop);
}

void engine::Animator::Describe(Descriptor<Animator>& d) {
  // The states are described through their accessors while the speed is bound directly, so
  // set_states is the place for any work that must accompany a new list.
  d.Property("m_States", &Animator::states, &Animator::set_states).Field("m_Speed", &Animator::m_Speed);
}

void engine::BoxCollider::Describe(Descriptor<BoxCollider>& d) {
  // These four fields are the collider's whole state, so a field added to the class needs a line
  // here to be described.
  d.Field("m_Center", &BoxCollider::m_Center)
      .Field("m_Size", &BoxCollider::m_Size)
      .Field("m_IsTrigger", &BoxCollider::m_IsTrigger)
      .Field("m_Enabled", &BoxCollider::m_Enabled);
}

void engine::MeshFilter::Describe(Descriptor<MeshFilter>& d) {
  // Bound to the shared accessors rather than mesh(), which would make a private copy on reading.
  // The setter also clears m_Own, marking the assigned mesh as shared.
  d.Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::set_sharedMesh);
}

void engine::ParticleSystem::Describe(Descriptor<ParticleSystem>& d) {
  // Only the settings listed here are described; the strings match the member names but are
  // separate from them, so renaming a member need not change its described name.
  d.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed);
}

void engine::TrailRenderer::Describe(Descriptor<TrailRenderer>& d) {
  // As in the other descriptions, each call returns the descriptor, which is what lets the fields
  // be chained.
  d.Field("m_Time", &TrailRenderer::m_Time)
      .Field("m_Emitting", &TrailRenderer::m_Emitting)
      .Field("m_MinVertexDistance", &TrailRenderer::m_MinVertexDistance);
}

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
