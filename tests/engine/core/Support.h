/*
 * Gives the core tests one shared list of calls, a component that writes to it and a base fixture
 * that empties it around each test. A test attaches labelled recorders, drives the player, and
 * compares what Take hands back with the order it expects.
 */
#pragma once
// Shared fixture: a fresh world per test, and behaviours that record their calls.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"

namespace engine_core_test {

// An inline function with a local static gives every test source the same list.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records "<label>.<Call>" for every life-cycle call.
class Recorder : public engine::Behaviour {
  ENGINE_OBJECT(Recorder, engine::Behaviour, "Tests.Recorder")

 public:
  std::string label = "r";
  void Awake() override { Calls().push_back(label + ".Awake"); }
  void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
  void Start() override { Calls().push_back(label + ".Start"); }
  void Update() override {
    Calls().push_back(label + ".Update");
    // Runs after the entry is added, so calls triggered by the hook are listed behind this Update.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Calls().push_back(label + ".LateUpdate"); }
  void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
  void OnApplicationQuit() override { Calls().push_back(label + ".Quit"); }
  void OnApplicationPause(bool p) override { Calls().push_back(label + (p ? ".Pause" : ".Resume")); }
  void OnApplicationFocus(bool f) override { Calls().push_back(label + (f ? ".Focus" : ".Blur")); }
  std::function<void()> onUpdate;
};

// The label must be set before Awake runs, so the component is made first and then attached.
inline engine::Behaviour* AddRecorder(engine::Node* n, const std::string& label) {
  auto r = std::make_shared<Recorder>();
  r->label = label;
  return static_cast<engine::Behaviour*>(n->AttachComponent(r));
}

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes before the clear, so anything recorders log while the old world is torn down is
    // discarded too.
    engine::Player::Reset();
    Calls().clear();
  }
  void TearDown() override {
    engine::Player::Reset();
    Calls().clear();
  }
  static std::vector<std::string> Take() {
    std::vector<std::string> out = std::move(Calls());
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    Calls().clear();
    return out;
  }
  engine::LogCapture log{true};
};

}  // namespace engine_core_test
