// Engine.AudioSource and Engine.AudioClip: what scripts read and set of the engine's audio.
#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "script/engine/EngineClasses.h"

namespace script {

// AudioClip offers scripts its length and nothing to set. On AudioSource, isPlaying has no setter,
// so playback is changed through Play and Stop.
void BindEngineAudio(Binder& b) {
  using engine::AudioClip;
  b.Class<AudioClip>("Engine.AudioClip").Base<engine::Object>().Property("length", &AudioClip::length);

  using engine::AudioSource;
  // Play goes through a lambda that calls it without arguments, so that is the only form scripts
  // have; Stop is bound directly. The remaining properties, from clip to maxDistance, can be both
  // read and written.
  b.Class<AudioSource>("Engine.AudioSource")
      .Base<engine::Behaviour>()
      .Property("clip", &AudioSource::clip, &AudioSource::set_clip)
      .Property("isPlaying", &AudioSource::isPlaying)
      .Property("time", &AudioSource::time, &AudioSource::set_time)
      .Property("volume", &AudioSource::volume, &AudioSource::set_volume)
      .Property("mute", &AudioSource::mute, &AudioSource::set_mute)
      .Property("loop", &AudioSource::loop, &AudioSource::set_loop)
      .Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::set_spatialBlend)
      .Property("maxDistance", &AudioSource::maxDistance, &AudioSource::set_maxDistance)
      .Method("Play", [](AudioSource& s) { s.Play(); })
      .Method("Stop", &AudioSource::Stop);
}

}  // namespace script
