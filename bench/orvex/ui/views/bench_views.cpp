// The view root side by side with what it is built on: opening and destroying a script view
// against instantiating and destroying its template bare (10, 100 and 1 000 nodes), reopening a
// hidden view against a fresh open, idle frames with 1, 10 and 50 open views, the focus pass after
// one open on top of 50 and a back-key dispatch over 50 (per entity). Heap allocations are counted
// per idle frame and per hide/reopen cycle; registry references and Lua memory across 10^4 cycles.
// The ratios are printed after the run.
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/support/CountNew.h"
#include "bench/support/MedianTimes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "orvex/assets/Assets.h"
#include "orvex/scheduler/bind_scheduler.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/ui/controls/bind_controls.h"
#include "orvex/ui/views/UIScriptableView.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/bind_views.h"
#include "script/LuaServer.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"

namespace {

namespace fs = std::filesystem;
using Orvex::UIViewRoot;

// Templates of n nodes: a full-screen root and n - 1 images below it, ten to a panel.
void WriteTemplates(const fs::path& dir) {
  fs::create_directories(dir / "UI");
  for (int n : {10, 100, 1000}) {
    std::string children;
    // Starts at 1 because the root is the first of the n nodes: n = 10 writes N1 to N9, each a
    // direct child of the root. The comma goes before every child but the first, as JSON allows
    // none at the end.
    for (int i = 1; i < n; ++i) {
      if (!children.empty()) children += ",";
      children += R"({"name": "N)" + std::to_string(i) +
                  R"(", "rect": {"sizeDelta": [20, 20]}, "components": [{"type": "engine.Image"}]})";
    }
    // The stream is a temporary, closed at the end of the statement, so each file is complete
    // before anything loads it. UI/N10.prefab is the template later opened as "UI/N10".
    std::ofstream(dir / "UI" / ("N" + std::to_string(n) + ".prefab"))
        << R"({"name": "N", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [)"
        << children << "]}";
  }
}

// ViewClass makes a class table that can be called: the call returns an instance whose metatable
// is the class, so handlers are found through __index. The handlers are empty, so the benchmarks
// pay for reaching them and not for work inside; only OnCreated acts, binding the instance to its
// template path.
constexpr const char* kViews = R"(
  function ViewClass(name, path)
    local cls = {name = name}
    cls.__index = cls
    setmetatable(cls, {__call = function(c) return setmetatable({class = c}, c) end})
    for _, m in ipairs({"OnAppear", "OnOpened", "OnFocusChanged", "OnClosed", "OnDisappear", "OnDestroyed",
                        "OnBackButtonPressed", "OnLocalized"}) do cls[m] = function() end end
    function cls:OnCreated() Orvex.UIScriptableView.Initialize(self, path, 0) end
    return cls
  end
)";

// A complete engine and script setup for one benchmark call. The server is a member, so it is
// still there while the destructor body takes the nodes down.
struct World {
  script::LuaServer server;
  std::shared_ptr<engine::Node> rootNode;
  UIViewRoot* root = nullptr;

  World() {
    engine::Player::Reset();
    engine::RegisterUITypes();
    engine::Canvas::SetScreenSize(1280, 720);
    const fs::path dir = fs::temp_directory_path() / "orvex-bench-views";
    WriteTemplates(dir);
    // The templates are written just before, so the resource root already holds them when the
    // first view opens.
    engine::Resources::set_root(dir.string());
    server.Register(script::EngineCoreClasses());
    server.Register(script::EngineUIClasses());
    server.Register(
        {"custom classes",
         {&Orvex::BindUIRect, &Orvex::BindUIContext, &Orvex::BindUIScriptableView, &Orvex::BindUIStyle,
          &Orvex::BindUIViewRoot, &Orvex::BindUIViewStack, &Orvex::BindDisposable, &Orvex::BindSchedulerProxy}});
    // Set before any script runs and before the view root exists, so that code reaching Lua
    // through OrvexLua finds this world's state; the destructor clears it last.
    Orvex::OrvexLua::set_G(server.G());
    server.doString(kViews, "views");
    rootNode = engine::Node::Create("UIRoot");
    rootNode->AddComponent<engine::RectTransform>();
    rootNode->AddComponent<engine::Canvas>();
    rootNode->AddComponent<engine::GraphicRaycaster>();
    // Added after the rect, canvas and raycaster, so these are already on the node when the view
    // root arrives.
    root = rootNode->AddComponent<UIViewRoot>();
  }
  ~World() {
    // The nodes go first and the global state pointer last, so script views are torn down while
    // the Lua state can still be reached.
    rootNode.reset();
    engine::Player::Reset();
    Orvex::OrvexLua::set_G(nullptr);
  }
  // A view class (made once per name).
  UIViewRoot::ViewType Class(const std::string& name, const std::string& path) {
    // Looks the class up as a Lua global and creates it only when it is nil. A second call with
    // the same name returns the existing class and ignores path. The name is pasted into the chunk
    // as an identifier, so it has to be a valid one.
    lua_State* L = server.G();
    lua_getglobal(L, name.c_str());
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      server.doString(name + " = ViewClass('" + name + "', '" + path + "')", "class");
      lua_getglobal(L, name.c_str());
    }
    auto t = script::Table::FromStack(L, -1);
    lua_pop(L, 1);
    return UIViewRoot::ViewType::FromScript(t);
  }
  int registryRefs() {
    lua_State* L = server.G();
    // luaL_ref fills integer slots and reuses released ones, but a released slot keeps a free-list
    // entry, so the length does not shrink. It works as a high-water mark: growth means that more
    // references were held at once than before.
    return static_cast<int>(lua_rawlen(L, LUA_REGISTRYINDEX));
  }
  int luaKilobytes() {
    // A full collection first, so the count covers what is still reachable and not garbage waiting
    // to be freed. The result is in whole kilobytes.
    lua_gc(server.G(), LUA_GCCOLLECT, 0);
    return lua_gc(server.G(), LUA_GCCOUNT, 0);
  }
};

// Times and counters of each finished benchmark, by name, for the ratios at the end.
orvex_bench::MedianTimes g_Times(orvex_bench::MedianTimes::Clock::Cpu);

void BM_Views_OpenDestroy(benchmark::State& state) {
  World w;
  const std::string path = "UI/N" + std::to_string(state.range(0));
  // The class is made outside the loop, so compiling its chunk is not timed.
  auto type = w.Class("V" + std::to_string(state.range(0)), path);
  for (auto _ : state) {
    w.root->Open(type);
    w.root->Close(type, true);
    // Destruction is deferred, so it is carried out here, inside the iteration; otherwise its cost
    // would be missing and dead nodes would pile up.
    engine::Object::ProcessPendingDestroys();
  }
}
BENCHMARK(BM_Views_OpenDestroy)->Arg(10)->Arg(100)->Arg(1000);

void BM_Bare_InstantiateDestroy(benchmark::State& state) {
  World w;
  const std::string path = "UI/N" + std::to_string(state.range(0));
  for (auto _ : state) {
    auto node = Orvex::Assets::InstantiatePrefab(path);
    node->SetParent(w.rootNode.get(), false);
    engine::Object::Destroy(node.get());
    // Gives up the local reference before the pending destroys run, so that it does not keep the
    // node alive beyond its iteration.
    node.reset();
    engine::Object::ProcessPendingDestroys();
  }
}
BENCHMARK(BM_Bare_InstantiateDestroy)->Arg(10)->Arg(100)->Arg(1000);

// Argument 0 hides by deactivating (the default), 1 by moving to another render layer.
void BM_Views_HideReopen(benchmark::State& state) {
  World w;
  w.root->m_InvisibleMode = static_cast<Orvex::InvisibleMode>(state.range(0));
  w.root->m_InvisibleLayer = 7;
  auto type = w.Class("V100", "UI/N100");
  w.root->Open(type);
  for (int i = 0; i < 100; ++i) {  // warm the pools
    w.root->Close(type, false);
    w.root->Open(type);
  }
  // The baselines follow 100 warm-up cycles, so what the first open and the filling of pools
  // allocate is not counted as growth.
  const long long before = static_cast<long long>(bench::AllocationCount());
  const int refs = w.registryRefs(), kb = w.luaKilobytes();
  long long cycles = 0;
  for (auto _ : state) {
    w.root->Close(type, false);
    w.root->Open(type);
    ++cycles;
  }
  // Worked out before the extra cycles below, whose allocations would otherwise be divided by the
  // timed cycles alone.
  state.counters["allocs/cycle"] =
      static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) / static_cast<double>(cycles);
  // The number of timed cycles varies from run to run; these fixed 10 000 make sure that even a
  // small leak shows. One reference lost per cycle would give a registryRefsGrowth of at least 10
  // 000.
  for (int i = 0; i < 10000; ++i) {
    w.root->Close(type, false);
    w.root->Open(type);
  }
  state.counters["registryRefsGrowth"] = w.registryRefs() - refs;
  state.counters["luaKBGrowth"] = w.luaKilobytes() - kb;
}
BENCHMARK(BM_Views_HideReopen)->Arg(0)->Arg(1);

// The engine's share of a hide/reopen: the same template's node deactivated and activated.
void BM_Bare_HideShow(benchmark::State& state) {
  World w;
  auto node = Orvex::Assets::InstantiatePrefab("UI/N100");
  // Canvas and raycaster are added by hand so that the bare node toggles the same kinds of
  // component as an opened view.
  node->AddComponent<engine::Canvas>();
  node->AddComponent<engine::GraphicRaycaster>();
  node->SetParent(w.rootNode.get(), false);
  for (int i = 0; i < 100; ++i) {
    node->SetActive(false);
    node->SetActive(true);
  }
  const long long before = static_cast<long long>(bench::AllocationCount());
  long long cycles = 0;
  for (auto _ : state) {
    node->SetActive(false);
    node->SetActive(true);
    ++cycles;
  }
  state.counters["allocs/cycle"] =
      static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) / static_cast<double>(cycles);
}
BENCHMARK(BM_Bare_HideShow);

// The same frames with the views' nodes instantiated bare (canvas and raycaster each, no root
// work): what the engine itself spends per open view.
void BM_Bare_IdleFrame(benchmark::State& state) {
  World w;
  std::vector<std::shared_ptr<engine::Node>> nodes;
  for (int i = 0; i < state.range(0); ++i) {
    auto node = Orvex::Assets::InstantiatePrefab("UI/N10");
    node->AddComponent<engine::Canvas>();
    node->AddComponent<engine::GraphicRaycaster>();
    node->AddComponent<Orvex::UIViewSettings>();
    node->SetParent(w.rootNode.get(), false);
    // Holds a reference to each node for the whole run. The vector is declared after the world, so
    // it is released before the world is taken down.
    nodes.push_back(node);
  }
  // Ten frames let the work caused by the new nodes settle, so the loop times idle frames.
  for (int i = 0; i < 10; ++i) engine::Player::Step(1.0f / 60.0f);
  for (auto _ : state) engine::Player::Step(1.0f / 60.0f);
}
BENCHMARK(BM_Bare_IdleFrame)->Arg(1)->Arg(10)->Arg(50);

// k views stacked open (all overlapped, so each keeps focus), then idle frames.
void BM_Views_IdleFrame(benchmark::State& state) {
  World w;
  // Each index gets a class name of its own, S0, S1 and so on, so the root holds that many
  // separate views and not one that is opened repeatedly.
  for (int i = 0; i < state.range(0); ++i)
    w.root->Open(w.Class("S" + std::to_string(i), "UI/N10"), Orvex::UIStyle::Get(false, false, true));
  for (int i = 0; i < 10; ++i) engine::Player::Step(1.0f / 60.0f);
  const long long before = static_cast<long long>(bench::AllocationCount());
  long long frames = 0;
  for (auto _ : state) {
    engine::Player::Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Views_IdleFrame)->Arg(1)->Arg(10)->Arg(50);

// The focus pass after one open on top of 50 overlapped views (and after its close), per entity.
void BM_Views_FocusPassAfterOpen(benchmark::State& state) {
  World w;
  for (int i = 0; i < 50; ++i)
    w.root->Open(w.Class("S" + std::to_string(i), "UI/N10"), Orvex::UIStyle::Get(false, false, true));
  auto top = w.Class("Top", "UI/N10");
  // Opened and hidden once in advance, so loading the class and creating the view happen before
  // the loop.
  w.root->Open(top, Orvex::UIStyle::Get(false, false, true));
  w.root->Close(top, false);
  engine::Player::Step(1.0f / 60.0f);
  for (auto _ : state) {
    // Open is kept off the clock; only the root's Update, which does the focus pass, is timed.
    state.PauseTiming();
    w.root->Open(top, Orvex::UIStyle::Get(false, false, true));
    state.ResumeTiming();
    w.root->Update();
  }
  state.SetItemsProcessed(state.iterations() * 51);
  // Rate with invert gives time divided by count, in seconds with an SI prefix. With 50 views and
  // the top one, an Update of 5.1 us shows as 100n per entity.
  state.counters["ns/entity"] = benchmark::Counter(static_cast<double>(state.iterations()) * 51,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Views_FocusPassAfterOpen);

// The back key over 50 overlapped panels down to a view that takes it, per entity.
void BM_Views_BackKeyDispatch(benchmark::State& state) {
  World w;
  auto bottom = w.Class("Bottom", "UI/N10");
  w.root->Open(bottom);
  // The flag is set on the instance's own table, not on the class, so only this view takes the
  // key. The cast relies on the type having come from a script class.
  static_cast<Orvex::UIScriptableView*>(w.root->Get(bottom))->this_.Set("blockBackButton", true);
  // Replacing the handler on the class also reaches the instance opened above, which looks its
  // methods up through __index.
  w.server.doString("Bottom.OnBackButtonPressed = function() end", "back");
  // 49 panels and the bottom view make the 50 entities by which the counter below divides.
  for (int i = 0; i < 49; ++i)
    w.root->Open(w.Class("S" + std::to_string(i), "UI/N10"), Orvex::UIStyle::Get(false, false, true));
  engine::Player::Step(1.0f / 60.0f);
  for (auto _ : state) benchmark::DoNotOptimize(UIViewRoot::OnBackButtonPressed());
  state.counters["ns/entity"] = benchmark::Counter(static_cast<double>(state.iterations()) * 50,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Views_BackKeyDispatch);

void PrintRatios() {
  // A benchmark that did not run reads as 0, and the checks below use that to leave out ratios
  // without data, as after a filtered run.
  auto ns = [](const std::string& name) {
    auto it = g_Times.nsPerIteration.find(name);
    return it == g_Times.nsPerIteration.end() ? 0.0 : it->second;
  };
  std::printf("\nRatios\n");
  for (int n : {10, 100, 1000}) {
    const double views = ns("BM_Views_OpenDestroy/" + std::to_string(n));
    const double bare = ns("BM_Bare_InstantiateDestroy/" + std::to_string(n));
    // The difference is in nanoseconds and is printed in microseconds: 150 000 against 120 000 ns
    // gives 1.25x and a fixed cost of 30.0 us.
    if (views > 0 && bare > 0)
      std::printf("  open+destroy / bare instantiate+destroy, %4d nodes: %.2fx (fixed cost %.1f us)\n", n, views / bare,
                  (views - bare) / 1000.0);
  }
  const double reopen = ns("BM_Views_HideReopen/0"), fresh = ns("BM_Views_OpenDestroy/100");
  const double reopenLayer = ns("BM_Views_HideReopen/1");
  if (reopen > 0 && fresh > 0)
    std::printf("  hide+reopen / fresh open+destroy, 100 nodes: %.3fx (by layer: %.3fx)\n", reopen / fresh,
                reopenLayer / fresh);
  const double one = ns("BM_Views_IdleFrame/1"), fifty = ns("BM_Views_IdleFrame/50");
  // Shows how the frame cost grows with the number of views: 50x would be fully proportional,
  // while a value near 1x means the part independent of the views dominates.
  if (one > 0 && fifty > 0) std::printf("  idle frame, 50 views / 1 view: %.2fx\n", fifty / one);
  const double bareOne = ns("BM_Bare_IdleFrame/1"), bareFifty = ns("BM_Bare_IdleFrame/50");
  if (bareOne > 0 && bareFifty > 0)
    std::printf("  idle frame, the same nodes bare, 50 / 1: %.2fx; views / bare at 50: %.2fx\n", bareFifty / bareOne,
                fifty / bareFifty);
  const double hide = ns("BM_Bare_HideShow");
  if (hide > 0 && reopen > 0)
    std::printf("  hide+reopen / bare deactivate+activate, 100 nodes: %.2fx\n", reopen / hide);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&g_Times);
  benchmark::Shutdown();
  // The times live in the global reporter and not in the library, so they can still be read after
  // Shutdown.
  PrintRatios();
  return 0;
}
