// The script surface of the controls, exercised by a Lua fixture against a live table view.

#include "ControlsWorld.h"
#include "orvex/ui/controls/bind_controls.h"
#include "script/Collections.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"
#include "tests/support/LuaState.h"

using namespace controls_test;

namespace {

class BindingTest : public World {};

// step(): two frames, the relayout and the cells' start.
int StepFromLua(lua_State*) {
  engine::Player::Step(kDt);
  engine::Player::Step(kDt);
  return 0;
}

TEST_F(BindingTest, ATableViewFromAScript) {
  Orvex::UITableView* table = NewTable();
  AddTemplate(table);
  Activate(table, 1);

  test_support::LuaState server;
  server.Register(script::EngineCoreClasses());
  server.Register(script::EngineUIClasses());
  server.Register({"custom",
                   {&Orvex::BindUIScroller, &Orvex::BindUITableView, &Orvex::BindUITableViewCellTrigger,
                    &Orvex::BindUITableViewCell, &script::BindListInt}});
  lua_State* L = server.G();
  const int top = lua_gettop(L);
  script::Traits<Orvex::UITableView*>::Push(L, table);
  lua_setglobal(L, "tableView");
  lua_register(L, "step", &StepFromLua);

  ASSERT_NO_THROW(server.LoadChunk("table_view"));
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << lua_tostring(L, -1);
  EXPECT_STREQ(lua_tostring(L, -1),
               "selected c; changed 1; selected a; changed 2; changed 1");  // the quiet deselect raised nothing
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), top);
  engine::Player::Step(kDt);  // the jump and the value-changed handler run without the fixture's stack
  // The script's items are references, released with the items.
  table->Clear(false);
  lua_gc(L, LUA_GCCOLLECT, 0);
}

}  // namespace
