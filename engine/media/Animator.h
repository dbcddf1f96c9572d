#pragma once
// engine::Animator: the state-machine animator stand-in. Its states come from the template, each
// with a layer, a name (hashed with StringToHash unless a hash is given) and a length in seconds.
// A layer starts in its first state; Play(hash, layer, normalizedTime) switches a layer (layer -1:
// the first layer that has the state) and sets its normalised time; time advances with the game
// clock times `speed` while the animator is enabled (speed 0 freezes it).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// One state of an Animator, written inline in templates.
class AnimatorState : public Object {
  ENGINE_OBJECT(AnimatorState, Object, "engine.AnimatorState")
 public:
  std::string name;
  int nameHash = 0;  // 0: StringToHash(name)
  int layer = 0;
  float length = 1;
  bool loop = true;

  int hash() const;
  static void Describe(Descriptor<AnimatorState>& d);
};

class Animator : public Behaviour {
  ENGINE_OBJECT(Animator, Behaviour, "engine.Animator")
 public:
  // CRC-32 of the UTF-8 name, as a signed 32-bit integer.
  static int StringToHash(const std::string& name);

  float speed() const { return m_Speed; }
  void set_speed(float s) { m_Speed = s; }
  int layerCount() const;
  bool HasState(int layer, int stateHash) const;
  // An unknown state (or layer) is logged as a warning and changes nothing.
  void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  // 0 when the layer has no state.
  int GetCurrentStateHash(int layer) const;
  float GetNormalizedTime(int layer) const;
  int playCount() const { return m_PlayCount; }

  const std::vector<std::shared_ptr<AnimatorState>>& states() const { return m_States; }
  void set_states(std::vector<std::shared_ptr<AnimatorState>> s);

  static void Describe(Descriptor<Animator>& d);

  void Update() override;

 private:
  struct Layer {
    const AnimatorState* state = nullptr;
    float normalizedTime = 0;
  };
  const AnimatorState* Find(int layer, int hash) const;
  void ResetLayers();

  std::vector<std::shared_ptr<AnimatorState>> m_States;
  float m_Speed = 1;
  std::vector<Layer> m_Layers;  // run-time
  int m_PlayCount = 0;
};

}  // namespace engine
