#pragma once
// engine::Animation: the legacy clip animation stand-in. It holds named clips with lengths;
// Play() plays the default clip (the first one unless `m_Clip` names another), Play(name) a named
// one, Stop() stops; time advances with the game clock while enabled.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// One clip of an Animation, written inline in templates.
class AnimationClip : public Object {
  ENGINE_OBJECT(AnimationClip, Object, "engine.AnimationClip")
 public:
  std::string clipName;
  float length = 1;
  bool loop = false;
  static void Describe(Descriptor<AnimationClip>& d);
};

class Animation : public Behaviour {
  ENGINE_OBJECT(Animation, Behaviour, "engine.Animation")
 public:
  bool Play();
  bool Play(const std::string& clip);
  void Stop();
  bool isPlaying() const { return m_Playing != nullptr; }
  bool IsPlaying(const std::string& clip) const { return m_Playing && m_Playing->clipName == clip; }
  // Seconds into the playing clip.
  float time() const { return m_Time; }
  int playCount() const { return m_PlayCount; }
  const std::string& defaultClip() const { return m_Clip; }

  std::vector<std::shared_ptr<AnimationClip>> m_Clips;
  std::string m_Clip;
  bool m_PlayAutomatically = true;

  static void Describe(Descriptor<Animation>& d);

  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<AnimationClip> m_Playing;
  float m_Time = 0;
  int m_PlayCount = 0;
};

}  // namespace engine
