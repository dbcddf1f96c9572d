#pragma once
// The fake clock of tests that play frames: every Step runs whole frames of the headless player,
// each one `dt` seconds of game time, and counts what it played.
#include "engine/core/Player.h"

namespace test_support {

class FrameClock {
 public:
  explicit FrameClock(float dt = 1.0f / 60.0f) : m_Dt(dt) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine::Player::Step(m_Dt);
      ++m_Frames;
    }
  }

  float dt() const { return m_Dt; }
  int frames() const { return m_Frames; }
  double elapsed() const { return static_cast<double>(m_Frames) * m_Dt; }

 private:
  float m_Dt;
  int m_Frames = 0;
};

}  // namespace test_support
