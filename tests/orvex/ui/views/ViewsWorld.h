#pragma once
// A fresh world per test: a 1280 x 720 overlay canvas carrying a UIViewRoot, an event system, and
// the Lua state with the engine and view classes and the test views of lua/views.lua. Lua runs
// through Lua(code), which returns what the views logged meanwhile.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "script/LuaServer.h"
#include "tests/support/FrameClock.h"
#include "tests/support/LuaState.h"

namespace views_test {

class ViewsWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs a chunk; a script error fails the test unless expectError. Returns the views' log.
  std::string Lua(const std::string& code, bool expectError = false);
  // tostring(expr) evaluated in Lua.
  std::string Eval(const std::string& expr);
  void Frames(int n = 1);
  // The entities bottom to top as "ident:phase" ("A:R" running, "A:C" closing, "A:-" preloaded).
  std::string Stack() const;
  // Names of the root node's children, first to last.
  std::string Children() const;
  void Tap(float x, float y);
  Orvex::UIViewRoot::EntityPtr Entity(const std::string& ident) const;

  test_support::LuaState server;
  test_support::FrameClock clock;  // 60 frames a second
  std::shared_ptr<engine::Node> rootNode;
  Orvex::UIViewRoot* root = nullptr;
  std::shared_ptr<engine::Node> esNode;
  engine::EventSystem* events = nullptr;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::string lastError;
  std::uint64_t m_LogToken = 0;
};

}  // namespace views_test
