/*
 * Tracks one current state and one normalised time per layer. Layers are not stored in the
 * template but sized from the highest layer number among the states; Play and Update rebuild them
 * when that count no longer matches, so Play also works before the first Update. Layers hold raw
 * pointers into m_States, which owns the states.
 */
#include "engine/media/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

int Animator::StringToHash(const std::string& name) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : name) {
    crc ^= c;
    // The mask is all ones when the low bit is set and zero otherwise, so the constant is applied
    // without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return static_cast<int>(~crc);
}

int AnimatorState::hash() const { return nameHash != 0 ? nameHash : Animator::StringToHash(name); }

void Animator::set_states(std::vector<std::shared_ptr<AnimatorState>> s) {
  m_States = std::move(s);
  // This must follow every replacement of m_States, or the layers would keep pointing at the old
  // states.
  ResetLayers();
}

void Animator::ResetLayers() {
  m_Layers.assign(static_cast<size_t>(layerCount()), Layer{});
  // The first state listed for a layer becomes its starting state; null entries and negative
  // layers are skipped.
  for (auto& s : m_States)
    if (s && s->layer >= 0 && !m_Layers[static_cast<size_t>(s->layer)].state)
      m_Layers[static_cast<size_t>(s->layer)].state = s.get();
}

int Animator::layerCount() const {
  int n = 1;
  for (auto& s : m_States)
    if (s && s->layer >= 0) n = std::max(n, s->layer + 1);
  return n;
}

const AnimatorState* Animator::Find(int layer, int hash) const {
  for (auto& s : m_States)
    if (s && s->layer == layer && s->hash() == hash) return s.get();
  return nullptr;
}

bool Animator::HasState(int layer, int stateHash) const { return Find(layer, stateHash) != nullptr; }

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (m_Layers.size() != static_cast<size_t>(layerCount())) ResetLayers();
  if (layer < 0) {
    for (int l = 0; l < layerCount() && layer < 0; ++l)
      if (HasState(l, stateHash)) layer = l;
  }
  const AnimatorState* state = layer >= 0 ? Find(layer, stateHash) : nullptr;
  if (!state) {
    Log::Warning("Animator.Play: state " + std::to_string(stateHash) + " not found on '" + name() + "'");
    return;
  }
  // Find succeeded, so layer is below layerCount() and the index is in range.
  m_Layers[static_cast<size_t>(layer)] = {state, normalizedTime};
  ++m_PlayCount;
}

int Animator::GetCurrentStateHash(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= m_Layers.size() || !m_Layers[static_cast<size_t>(layer)].state)
    return 0;
  return m_Layers[static_cast<size_t>(layer)].state->hash();
}

float Animator::GetNormalizedTime(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= m_Layers.size()) return 0;
  return m_Layers[static_cast<size_t>(layer)].normalizedTime;
}

void Animator::Update() {
  if (m_Layers.size() != static_cast<size_t>(layerCount())) ResetLayers();
  float dt = Time::deltaTime() * m_Speed;
  for (auto& l : m_Layers) {
    if (!l.state) continue;
    // A length of zero or less counts as one second, which keeps the division valid.
    float length = l.state->length > 0 ? l.state->length : 1;
    l.normalizedTime += dt / length;
    // Looping states are not wrapped: 2.25 means two full passes and a quarter.
    if (!l.state->loop && l.normalizedTime > 1) l.normalizedTime = 1;
  }
}

}  // namespace engine
