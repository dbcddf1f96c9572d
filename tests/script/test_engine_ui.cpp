// UI rectangles and their extension functions.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/PlatformLists.h"
#include "tests/support/LuaState.h"

namespace {

// The real assertions live in the script engine_ui, which finds the node through the global
// uiNode. A failed assert in it raises, doFile passes the failure on as a C++ exception, and
// EXPECT_NO_THROW turns that into a test failure.
TEST(EngineUI, RectangleExtensions) {
  test_support::LuaState server;
  server.Register(script::EngineCoreClasses());
  server.Register(script::EngineUIClasses());
  server.Register(script::ExtensionSteps());
  auto node = engine::Node::Create("ui");
  node->AddComponent<engine::RectTransform>();
  script::Push(server.G(), node);
  // lua_setglobal pops what Push left, so the stack is empty before the script runs and the count
  // of 0 below measures only what the script leaves behind.
  lua_setglobal(server.G(), "uiNode");
  EXPECT_NO_THROW(server.doFile("engine_ui"));
  EXPECT_EQ(lua_gettop(server.G()), 0);
  engine::Object::DestroyImmediate(node);
}

// The layout, canvas-wide and effect classes through their script names (engine_layout.lua).
TEST(EngineUI, LayoutCanvasAndEffectClasses) {
  using namespace engine;
  test_support::LuaState server;
  for (const auto& list : script::PlatformLists()) server.Register(list);
  lua_State* L = server.G();
  // Takes a raw pointer with its static type kept, so script::Push sees the concrete component
  // class. Push adds one value and lua_setglobal removes it, which lets the lambda run even while
  // other values wait on the stack.
  auto global = [L](const char* name, auto* object) {
    script::Push(L, object);
    lua_setglobal(L, name);
  };
  auto esNode = Node::Create("EventSystem");
  esNode->AddComponent<EventSystem>();
  auto canvasNode = Node::Create("Canvas");
  canvasNode->AddComponent<RectTransform>();
  canvasNode->AddComponent<Canvas>();
  global("scaler", canvasNode->AddComponent<CanvasScaler>());

  auto rowNode = Node::Create("Row");
  rowNode->AddComponent<RectTransform>()->set_sizeDelta({200, 50});
  global("row", rowNode->AddComponent<HorizontalLayoutGroup>());
  global("group", rowNode->AddComponent<CanvasGroup>());
  // This table stays on the stack through the whole loop and becomes the global "kids" after it.
  // Everything done inside the loop must therefore leave the stack balanced.
  lua_newtable(L);
  for (int i = 1; i <= 2; ++i) {
    auto kid = Node::Create("Kid", rowNode.get());
    kid->AddComponent<RectTransform>();
    kid->AddComponent<Image>();
    // Each child carries one extra component, so the script gets a single "element" from the first
    // and a single "shadow" from the second.
    if (i == 1) global("element", kid->AddComponent<LayoutElement>());
    if (i == 2) global("shadow", kid->AddComponent<Shadow>());
    script::Push(L, kid.get());
    // The pushed child is at -1 and the table at -2. lua_rawseti pops the child, and i starts at 1
    // so that kids is an ordinary Lua array.
    lua_rawseti(L, -2, i);
  }
  lua_setglobal(L, "kids");
  auto other = Node::Create("Other");
  other->AddComponent<RectTransform>();
  global("grid", other->AddComponent<GridLayoutGroup>());
  global("fitter", other->AddComponent<ContentSizeFitter>());
  global("aspect", other->AddComponent<AspectRatioFitter>());
  global("scroll", other->AddComponent<ScrollRect>());
  global("field", Node::Create("Field")->AddComponent<InputField>());

  EXPECT_NO_THROW(server.doFile("engine_layout"));
  EXPECT_EQ(lua_gettop(L), 0);
  for (auto* n : {esNode.get(), canvasNode.get(), rowNode.get(), other.get()}) Object::DestroyImmediate(n);
}

// A property value outside the enumeration: the getter gives nothing, the setter changes nothing.
TEST(EngineUI, PropertyOutsideTheEnumeration) {
  using Ext = script::BindExtension::RectTransformExtension;
  script::LuaServer server;
  server.Register(script::EngineCoreClasses());
  server.Register(script::EngineUIClasses());
  lua_State* L = server.G();
  auto node = engine::Node::Create("ui");
  auto* rt = node->AddComponent<engine::RectTransform>();
  // The width of 3 differs from the nines pushed later, so a setter that wrote anything to it
  // would show.
  rt->set_sizeDelta(engine::Vector2(3, 4));
  script::Push(L, rt);
  // The return value is the number of results pushed for Lua, so 0 means that a script reading the
  // property gets nothing.
  EXPECT_EQ(Ext::Get(L, static_cast<Ext::Property>(7)), 0);
  // With the component at index 1, the nines fill indexes 2 to 4. The setter has values at hand
  // and must still ignore them.
  lua_pushnumber(L, 9);
  lua_pushnumber(L, 9);
  lua_pushnumber(L, 9);
  EXPECT_EQ(Ext::Set(L, static_cast<Ext::Property>(7)), 0);
  EXPECT_EQ(rt->sizeDelta().x, 3);
  // Neither call clears its arguments, so the component and the three numbers are dropped here.
  lua_settop(L, 0);
  engine::Object::DestroyImmediate(node);
}

// Control events: assignment replaces the script's handler, nil removes it, host handlers stay,
// and a failing script handler does not reach the code that raised the event.
TEST(EngineUI, ControlEvents) {
  script::LuaServer server;
  for (const auto& list : script::PlatformLists()) server.Register(list);
  lua_State* L = server.G();
  auto node = engine::Node::Create("button");
  node->AddComponent<engine::RectTransform>();
  auto* button = node->AddComponent<engine::Button>();
  int hostClicks = 0;
  // The host's handler is added before the script touches the event. It counts every Invoke below,
  // whatever the script assigns.
  button->onClick().Add([&] { ++hostClicks; });
  script::Push(L, button);
  lua_setglobal(L, "button");
  // The second assignment replaces the first, so one click must add 10 and not 11. Reading onClick
  // gives nil even with a handler set: a script can assign the handler but cannot get it back.
  ASSERT_TRUE(server.doString(R"(
    clicks = 0
    button.onClick = function() clicks = clicks + 1 end
    button.onClick = function() clicks = clicks + 10 end
    assert(button.onClick == nil)
    assert(button.interactable == true)
    button.interactable = false
  )",
                              "events"));
  // Invoke calls the handlers directly, so they run even though the script has just set
  // interactable to false.
  button->onClick().Invoke();
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(server.doString("assert(clicks == 10, clicks) button.onClick = nil", "check"));
  button->onClick().Invoke();
  // The count is still 10 after the second Invoke, which shows that assigning nil removed the
  // script's handler. The same chunk then installs one that fails.
  EXPECT_TRUE(server.doString("assert(clicks == 10) button.onClick = function() error('handler failed') end", "f"));
  // The capture has to exist before the event is raised, because the handler's error is reported
  // to the log instead of being thrown.
  engine::LogCapture log;
  EXPECT_NO_THROW(button->onClick().Invoke());
  EXPECT_TRUE(log.Contains("handler failed"));
  // Three Invokes, three host calls: replacing, removing and failing script handlers never cost
  // the host its own.
  EXPECT_EQ(hostClicks, 3);
  engine::Object::DestroyImmediate(node);
}

}  // namespace
