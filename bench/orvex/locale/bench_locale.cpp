// The locale side by side with its peers: GetText against std::unordered_map::find over the same
// entries, Orvex.Locale.GetText from Lua against a hand-written lua_CFunction doing the same lookup,
// a "{0}" replaced, the language switch over many localized texts (active and inactive), making
// and destroying a screen of localized texts, and reading a 1 MB language file. Allocations are
// counted (every heap allocation of the program); the ratios are printed after the run.
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bench/support/CountNew.h"
#include "bench/support/MedianTimes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/ui/Text.h"
#include "orvex/assets/Assets.h"
#include "orvex/locale/LocalizationController.h"
#include "orvex/locale/Localize.h"
#include "orvex/locale/bind_locale.h"
#include "script/Script.h"

namespace {

namespace fs = std::filesystem;
using Orvex::Locale;
using Orvex::LocaleTable;

constexpr int kKeys = 10000;

std::string KeyOf(int i) { return "screen.section" + std::to_string(i % 97) + ".label" + std::to_string(i); }

LocaleTable MakeTable(std::size_t textBytes) {
  LocaleTable t;
  for (int i = 0; i < kKeys; ++i) t.emplace(KeyOf(i), std::string(textBytes, static_cast<char>('a' + i % 26)));
  return t;
}

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(KeyOf((i * 7919) % kKeys));
  return keys;
}

void SetCounters(benchmark::State& state, long long allocations) {
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations() * kKeys));
}

// --- GetText without arguments against the map it stands for ---
void BM_GetText_Peer(benchmark::State& state) {
  const LocaleTable source = MakeTable(static_cast<std::size_t>(state.range(0)));
  // The standard map found by a std::string_view key, which takes a transparent hash.
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, ViewHash, std::equal_to<>> map(source.begin(), source.end());
  const auto keys = Keys();
  std::vector<std::string_view> views(keys.begin(), keys.end());
  const long long before = static_cast<long long>(bench::AllocationCount());
  for (auto _ : state) {
    for (std::string_view k : views) {
      auto it = map.find(k);
      benchmark::DoNotOptimize(it->second.data());
    }
  }
  SetCounters(state, static_cast<long long>(bench::AllocationCount()) - before);
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_GetText_Locale(benchmark::State& state) {
  // Built the same way as the peer's map, so both have the same memory layout.
  const LocaleTable source = MakeTable(static_cast<std::size_t>(state.range(0)));
  Locale::Set("bench", LocaleTable(source.begin(), source.end()));
  Locale::set_language("bench");
  const auto keys = Keys();
  std::vector<std::string_view> views(keys.begin(), keys.end());
  const long long before = static_cast<long long>(bench::AllocationCount());
  for (auto _ : state) {
    for (std::string_view k : views) benchmark::DoNotOptimize(Locale::GetText(k).data());
  }
  SetCounters(state, static_cast<long long>(bench::AllocationCount()) - before);
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_GetText_OneArgument(benchmark::State& state) {
  LocaleTable t;
  for (int i = 0; i < kKeys; ++i) t.emplace(KeyOf(i), "You have {0} new messages");
  Locale::Set("bench-format", std::move(t));
  Locale::set_language("bench-format");
  const auto keys = Keys();
  const engine::FormatArg args[] = {42};
  for (auto _ : state) {
    for (const std::string& k : keys) benchmark::DoNotOptimize(Locale::GetText(k, args));
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

// --- from Lua: the bound function against a hand-written one doing the same lookup ---
int HandGetText(lua_State* L) {
  std::size_t n = 0;
  const char* k = luaL_checklstring(L, 1, &n);
  const std::string_view text = Locale::GetText(std::string_view(k, n));
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

void RunLua(benchmark::State& state, const char* call) {
  Locale::Set("bench-lua", MakeTable(10));
  Locale::set_language("bench-lua");
  script::LuaServer server;
  server.Register({"custom classes", {&Orvex::BindLocale}});
  lua_State* L = server.G();
  lua_pushcfunction(L, &HandGetText);
  lua_setglobal(L, "HandGetText");
  lua_createtable(L, kKeys, 0);
  const auto keys = Keys();
  for (int i = 0; i < kKeys; ++i) {
    lua_pushstring(L, keys[static_cast<std::size_t>(i)].c_str());
    lua_rawseti(L, -2, i + 1);
  }
  lua_setglobal(L, "keys");
  const std::string chunk = std::string(
                                "local keys, GetText, HandGetText = keys, Orvex.Locale.GetText, HandGetText\n"
                                "return function() local r for i = 1, #keys do r = ") +
                            call + " end return r end";
  if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
    state.SkipWithError(lua_tostring(L, -1));
    return;
  }
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
    lua_pop(L, 1);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
void BM_LuaGetText_Hand(benchmark::State& state) { RunLua(state, "HandGetText(keys[i])"); }
void BM_LuaGetText_Bound(benchmark::State& state) { RunLua(state, "GetText(keys[i])"); }

// --- the language switch and a screen made and torn down ---
fs::path PackFolder() {
  static const fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("orvex_bench_locale_" + std::to_string(getpid()));
    fs::create_directories(r / "Fonts");
    fs::create_directories(r / "Atlases");
    fs::create_directories(r / "Packs");
    std::ofstream(r / "Fonts/Shared.prefab") << R"({"name": "SharedFont", "components": [{"type": "Orvex.UIFont"}]})";
    std::ofstream(r / "Atlases/Shared.prefab") << R"({"name": "Shared", "components": [{"type": "Orvex.UIAtlas"}]})";
    for (const char* code : {"a", "b"})
      std::ofstream(r / "Packs" / (std::string(code) + ".prefab"))
          << R"({"name": "Pack", "components": [{"type": "Localization", "fields": {"language": ")" << code
          << R"("}}]})";
    return r;
  }();
  return root;
}

struct Screen {
  std::shared_ptr<engine::Node> active, inactive, controllerNode;
  LocalizationController* controller = nullptr;

  explicit Screen(int n) {
    engine::Resources::set_root(PackFolder().string());
    Locale::Set("a", LocaleTable{{"title", "Title in a"}});
    Locale::Set("b", LocaleTable{{"title", "Title in b"}});
    controllerNode = engine::Node::Create("Controller");
    controller = controllerNode->AddComponent<LocalizationController>();
    controller->m_FontPath = "Fonts/Shared";
    controller->m_AtlasPath = "Atlases/Shared";
    for (const char* code : {"a", "b"}) {
      auto m = std::make_shared<LocalizationController::LocalizationLanguageMapping>();
      m->language = code;
      m->localizationPath = std::string("Packs/") + code;
      controller->m_Mappings.push_back(m);
    }
    controller->SetLanguage("a");
    active = engine::Node::Create("Active");
    inactive = engine::Node::Create("Inactive");
    Fill(active.get(), n);
    Fill(inactive.get(), n);
    // Created active and then hidden, as a closed part of a screen is: subscribed, but inactive.
    inactive->SetActive(false);
  }
  void Fill(engine::Node* parent, int n) {
    for (int i = 0; i < n; ++i) {
      auto node = engine::Node::Create("Text", parent);
      node->AddComponent<engine::Text>();
      auto* l = node->AddComponent<Orvex::LocalizeText>();
      l->m_Key = "title";
      l->m_Font = controller->m_Font;
    }
  }
  ~Screen() {
    engine::Object::DestroyImmediate(active);
    engine::Object::DestroyImmediate(inactive);
    engine::Object::DestroyImmediate(controllerNode);
    engine::Player::Reset();
  }
};

void BM_SwitchLanguage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::LogCapture quiet;
  Screen screen(n);
  bool toB = true;
  for (auto _ : state) {
    screen.controller->SetLanguage(toB ? "b" : "a");
    toB = !toB;
  }
  state.counters["ns/active"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same switch with texts longer than a string keeps inside itself (48 bytes): each is written
// into the storage its previous text had, so the switch allocates nothing per text.
void BM_SwitchLanguageLongTexts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::LogCapture quiet;
  Screen screen(n);
  Locale::Set("a", LocaleTable{{"title", std::string(48, 'a')}});
  Locale::Set("b", LocaleTable{{"title", std::string(48, 'b')}});
  bool toB = true;
  for (int warm = 0; warm < 2; ++warm, toB = !toB) screen.controller->SetLanguage(toB ? "b" : "a");
  const long long before = static_cast<long long>(bench::AllocationCount());
  for (auto _ : state) {
    screen.controller->SetLanguage(toB ? "b" : "a");
    toB = !toB;
  }
  state.counters["allocs/text"] =
      benchmark::Counter(static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) /
                         static_cast<double>(state.iterations() * n));
  state.counters["ns/active"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Only inactive texts: what each one costs a switch (it just marks itself out of date).
void BM_SwitchLanguageInactiveOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::LogCapture quiet;
  Screen screen(0);
  screen.inactive->SetActive(true);
  screen.Fill(screen.inactive.get(), n);
  screen.inactive->SetActive(false);
  bool toB = true;
  for (auto _ : state) {
    screen.controller->SetLanguage(toB ? "b" : "a");
    toB = !toB;
  }
  state.counters["ns/inactive"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same switch over a screen without localized texts: what a switch costs whatever the screen
// holds (finding the pack on disk, the announcement), taken off the totals above to give the cost
// each text adds.
void BM_SwitchLanguageEmptyScreen(benchmark::State& state) {
  engine::LogCapture quiet;
  Screen screen(0);
  bool toB = true;
  for (auto _ : state) {
    screen.controller->SetLanguage(toB ? "b" : "a");
    toB = !toB;
  }
}

// Making a screen of localized texts and destroying it: each text leaves the announcement in
// constant time, so the cost per text stays flat from 10^3 to 10^4.
void BM_MakeAndDestroyTexts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::LogCapture quiet;
  Screen screen(0);
  for (auto _ : state) {
    auto root = engine::Node::Create("Screen");
    screen.Fill(root.get(), n);
    engine::Object::DestroyImmediate(root);
  }
  state.counters["ns/text"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- reading a 1 MB language file ---
void BM_ReadLanguageFile(benchmark::State& state) {
  std::string file;
  int lines = 0;
  while (file.size() < (1u << 20)) {
    file += KeyOf(lines) + "=Some translated text with a \\n line break and {0} in it\n";
    ++lines;
  }
  long long allocations = 0;
  for (auto _ : state) {
    LocaleTable table;
    table.reserve(static_cast<std::size_t>(lines));
    const long long before = static_cast<long long>(bench::AllocationCount());
    Orvex::ReadLocaleFile(file, table);
    allocations += static_cast<long long>(bench::AllocationCount()) - before;
    benchmark::DoNotOptimize(table.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
  // The table's own entries: a node per entry plus the key and the text when they outgrow the
  // small-string buffer. Anything above that would be per-line garbage.
  state.counters["allocs/line"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations() * lines));
}

BENCHMARK(BM_GetText_Peer)->Arg(10)->Arg(200);
BENCHMARK(BM_GetText_Locale)->Arg(10)->Arg(200);
BENCHMARK(BM_GetText_OneArgument);
BENCHMARK(BM_LuaGetText_Hand);
BENCHMARK(BM_LuaGetText_Bound);
BENCHMARK(BM_SwitchLanguage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchLanguageLongTexts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchLanguageInactiveOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchLanguageEmptyScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeAndDestroyTexts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLanguageFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvex_bench::MedianTimes reporter(orvex_bench::MedianTimes::Clock::Cpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratios the locale is held to, after the usual table (of the medians when repeated).
  const auto& times = reporter.nsPerIteration;
  const auto& counters = reporter.counters;
  auto ratio = [&](const std::string& a, const std::string& b) {
    auto x = times.find(a), y = times.find(b);
    if (x != times.end() && y != times.end() && y->second > 0)
      std::printf("  %-52s %.2fx\n", (a + " / " + b).c_str(), x->second / y->second);
  };
  auto counterRatio = [&](const std::string& a, const std::string& b, const char* counter) {
    auto x = counters.find(a + "/" + counter), y = counters.find(b + "/" + counter);
    if (x != counters.end() && y != counters.end() && y->second > 0)
      std::printf("  %-52s %.2fx\n", (a + " / " + b + " (" + counter + ")").c_str(), x->second / y->second);
  };
  std::printf("\nratios (CPU time):\n");
  ratio("BM_GetText_Locale/10", "BM_GetText_Peer/10");
  ratio("BM_GetText_Locale/200", "BM_GetText_Peer/200");
  ratio("BM_LuaGetText_Bound", "BM_LuaGetText_Hand");
  counterRatio("BM_SwitchLanguage/10000", "BM_SwitchLanguage/1000", "ns/active");
  counterRatio("BM_SwitchLanguageLongTexts/10000", "BM_SwitchLanguageLongTexts/1000", "ns/active");
  counterRatio("BM_SwitchLanguageInactiveOnly/10000", "BM_SwitchLanguageInactiveOnly/1000", "ns/inactive");
  counterRatio("BM_MakeAndDestroyTexts/10000", "BM_MakeAndDestroyTexts/1000", "ns/text");
  // What each text adds to a switch above the empty screen's cost.
  auto added = [&](const std::string& name, int n) -> double {
    auto x = times.find(name), empty = times.find("BM_SwitchLanguageEmptyScreen");
    if (x == times.end() || empty == times.end()) return 0;
    return (x->second - empty->second) / n;
  };
  const double active3 = added("BM_SwitchLanguage/1000", 1000), active4 = added("BM_SwitchLanguage/10000", 10000);
  const double inactive3 = added("BM_SwitchLanguageInactiveOnly/1000", 1000);
  const double inactive4 = added("BM_SwitchLanguageInactiveOnly/10000", 10000);
  if (active3 > 0 && active4 > 0)
    std::printf("\nadded per text above an empty screen:\n  %-52s %.1f ns, %.1f ns: %.2fx\n",
                "active (10^3, 10^4 with as many inactive)", active3, active4, active4 / active3);
  if (inactive3 > 0 && inactive4 > 0)
    std::printf("  %-52s %.1f ns, %.1f ns: %.2fx\n", "inactive only (10^3, 10^4)", inactive3, inactive4,
                inactive4 / inactive3);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(PackFolder(), ec);
  return 0;
}
