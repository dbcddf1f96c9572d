/*
 * Builds a UI world for a test, takes it down again and lets the test drive and read it. SetUp
 * prepares the engine, routes log messages into errors and warnings, registers the script classes,
 * builds the nodes and runs the Lua chunk "views" once the global root is set. Tests then act
 * through Lua or Tap and let time pass with Frames. Stack, Children and Entity read the outcome
 * from the C++ side, Eval from the Lua side.
 */
#include "tests/orvex/ui/views/ViewsWorld.h"

#include "engine/assets/Resources.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "orvex/scheduler/bind_scheduler.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/ui/controls/bind_controls.h"
#include "orvex/ui/views/UIScriptableView.h"
#include "orvex/ui/views/bind_views.h"
#include "script/Script.h"
#include "script/ScriptLog.h"
#include "script/engine/EngineClasses.h"

namespace views_test {

void ViewsWorld::SetUp() {
  engine::Player::Reset();
  engine::RegisterUITypes();
  engine::Canvas::SetScreenSize(1280, 720);
  engine::Resources::set_root(std::string(ORVEX_TEST_DIR) + "/fixtures/Resources");
  script::SetLogHandler([this](script::LogLevel level, std::string_view text) {
    if (level == script::LogLevel::Error) errors.emplace_back(text);
  });
  // This handler and the one above hold this, so TearDown has to remove both before the fixture
  // goes away. Warnings stay apart, so they do not trip the check at the end of SetUp.
  m_LogToken = engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Warning) warnings.push_back(text);
    if (type == engine::LogType::Error || type == engine::LogType::Exception) errors.push_back(text);
  });
  server.Register(script::EngineCoreClasses());
  server.Register(script::EngineUIClasses());
  server.Register(
      {"custom classes",
       {&Orvex::BindUIRect, &Orvex::BindUIScroller, &Orvex::BindUITableView, &Orvex::BindUITableViewCellTrigger,
        &Orvex::BindUITableViewCell, &Orvex::BindUIContext, &Orvex::BindUIScriptableView, &Orvex::BindUIStyle,
        &Orvex::BindUIViewRoot, &Orvex::BindUIViewStack, &Orvex::BindDisposable, &Orvex::BindSchedulerProxy}});
  Orvex::OrvexLua::set_G(server.G());

  rootNode = engine::Node::Create("UIRoot");
  rootNode->AddComponent<engine::RectTransform>();
  rootNode->AddComponent<engine::Canvas>();
  rootNode->AddComponent<engine::GraphicRaycaster>();
  root = rootNode->AddComponent<Orvex::UIViewRoot>();
  root->m_DefaultMaskColor = engine::Color(0, 0, 0, 0.25f);
  esNode = engine::Node::Create("EventSystem");
  events = esNode->AddComponent<engine::EventSystem>();

  lua_State* L = server.G();
  script::Push(L, root);
  lua_setglobal(L, "root");
  server.doFile("views");
  ASSERT_TRUE(errors.empty()) << errors.front();
}

void ViewsWorld::TearDown() {
  // ScriptClass is static, so a class left in it would carry over to the next test, which has a
  // Lua state of its own.
  Orvex::UIScriptableView::ScriptClass = {};
  engine::Player::Reset();
  engine::Log::RemoveListener(m_LogToken);
  script::SetLogHandler(nullptr);
  Orvex::OrvexLua::set_G(nullptr);
}

// The error count taken first lets an expected failure drop just its own messages. The result is
// the log since the last flush, so it can also hold events from earlier Eval calls or frames.
std::string ViewsWorld::Lua(const std::string& code, bool expectError) {
  const std::size_t before = errors.size();
  const int top = lua_gettop(server.G());
  const bool ok = server.doString(code, "case");
  EXPECT_EQ(lua_gettop(server.G()), top) << code;
  if (!ok) lastError = errors.size() > before ? errors.back() : "?";
  if (expectError) {
    EXPECT_FALSE(ok) << code;
    errors.resize(before);
  } else {
    EXPECT_TRUE(ok) << code << "\n" << (errors.size() > before ? errors.back() : "");
  }
  return Eval("Flush()");
}

// A script error comes back as "error: ..." and does not fail the test by itself. The text is
// copied before the stack is reset, since Lua may free the string once it is popped.
std::string ViewsWorld::Eval(const std::string& expr) {
  lua_State* L = server.G();
  const int top = lua_gettop(L);
  if (luaL_dostring(L, ("return tostring(" + expr + ")").c_str()) != LUA_OK) {
    std::string e = lua_tostring(L, -1);
    lua_settop(L, top);
    return "error: " + e;
  }
  std::string out = lua_tostring(L, -1);
  lua_settop(L, top);
  return out;
}

void ViewsWorld::Frames(int n) { clock.Step(n); }

// A view that is not a scripted one shows as "?", and a phase other than running or closing as
// ":O".
std::string ViewsWorld::Stack() const {
  std::string out;
  for (const auto& e : root->entities()) {
    auto* sv = dynamic_cast<Orvex::UIScriptableView*>(e->view.get());
    if (!out.empty()) out += ",";
    out += sv ? sv->ident : "?";
    out += !e->phase                                                ? ":-"
           : *e->phase == Orvex::UIViewRoot::Entity::Phase::Running ? ":R"
           : *e->phase == Orvex::UIViewRoot::Entity::Phase::Closing ? ":C"
                                                                    : ":O";
  }
  return out;
}

// Nodes waiting for destruction may still be in the list, so they are skipped and a destroyed view
// does not count.
std::string ViewsWorld::Children() const {
  std::string out;
  for (const auto& c : rootNode->children()) {
    if (c->destroyPending() || c->destroyed()) continue;
    if (!out.empty()) out += ",";
    out += c->name();
  }
  return out;
}

// Both phases go out at the same point with no frame between them, so what the tap causes directly
// can be checked at once.
void ViewsWorld::Tap(float x, float y) {
  engine::PointerEvent e;
  e.position = {x, y};
  e.phase = engine::PointerPhase::Down;
  events->ProcessPointerEvent(e);
  e.phase = engine::PointerPhase::Up;
  events->ProcessPointerEvent(e);
}

Orvex::UIViewRoot::EntityPtr ViewsWorld::Entity(const std::string& ident) const {
  for (const auto& e : root->entities())
    if (auto* sv = dynamic_cast<Orvex::UIScriptableView*>(e->view.get()); sv && sv->ident == ident) return e;
  return nullptr;
}

}  // namespace views_test
