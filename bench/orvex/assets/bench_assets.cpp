// Run: build/<dir>/bench/orvex/assets/bench_assets. Each benchmark BM_X runs beside
// BM_X_Limit_<peer>, its limit, and the run ends with the ratio of their mean times per iteration.
// With no arguments the runs repeat three times, interleaved at random. The bundles are packed
// by orvex-pack into a scratch folder at start.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bench/support/MedianTimes.h"
#include "engine/core/Application.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/WeakRef.h"
#include "orvex/assets/Assets.h"
#include "orvex/shell/LuaRuntime.h"
#include "tools/pack/Packer.h"

namespace {

namespace fs = std::filesystem;
using Orvex::Assets;

constexpr int kBundles = 100;
// Counts the loaded template as one of the hundred, see Tracked.
constexpr int kInstancesPerBundle = 100;  // 10^4 tracked in all
constexpr int kTemplateNodes = 200;

void Write(const fs::path& file, const std::string& text) {
  // Opening a stream does not create missing folders, so they are made first. The temporary stream
  // below closes at the end of its statement, so the file is complete on return.
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A template of `nodes` nodes: a root with rows of ten children, each with one grandchild.
std::string BigTemplate(int nodes) {
  std::string rows;
  // Starts at one for the root. A full row adds 21 nodes, itself and ten pairs of child and leaf,
  // so made is 22 after the first row.
  int made = 1;
  for (int r = 0; made < nodes; ++r) {
    std::string kids;
    for (int k = 0; k < 10 && made + 1 < nodes; ++k, made += 2)
      kids += std::string(kids.empty() ? "" : ",") + R"({"name":"c)" + std::to_string(k) +
              R"(","transform":{"localPosition":[1,2,0]},"children":[{"name":"leaf"}]})";
    rows += std::string(rows.empty() ? "" : ",") + R"({"name":"row)" + std::to_string(r) + R"(","children":[)" + kids +
            "]}";
    // Counts the row node itself; the inner loop has counted only its children and their leaves.
    ++made;
  }
  return R"({"name":"Big","children":[)" + rows + "]}";
}

// The scratch folder and the asset system set up on it. The constructor writes the sources, packs
// them, points the runtime at the packed folder and only then initializes Assets, so keep that
// order when adding bundles.
struct World {
  fs::path root;
  World() {
    engine::Log::set_consoleEnabled(false);
    // The process id keeps runs at the same time apart, and the removal below clears what an
    // earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("orvex_bench_assets_" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path source = root / "source";
    for (int b = 0; b < kBundles; ++b) {
      char name[16];
      std::snprintf(name, sizeof name, "B%03d", b);
      Write(source / name / "Item.prefab", R"({"name":"Item","children":[{"name":"Child"}]})");
      Write(source / name / "Other.prefab", R"({"name":"Other"})");
    }
    Write(source / "Big" / "Big.prefab", BigTemplate(kTemplateNodes));
    Write(source / "Big" / "Small.prefab", R"({"name":"Small"})");
    const fs::path packed = root / "game";
    Orvex::Pack::WritePlan(Orvex::Pack::MakePlan(source), source, packed);
    engine::Application::set_persistentDataPath((root / "data").string());
    Orvex::LuaRuntime::SetFolders((root / "data" / "assets").string(), packed.string());
    Assets::Initialize();
  }
  ~World() {
    // Bundles are unloaded before the files they came from are deleted.
    Assets::UnloadAllAssetBundles();
    fs::remove_all(root);
  }
};

// Built by the first benchmark that calls it and shared by the rest, so packing happens once per
// process. Every benchmark calls it before touching Assets and outside its timing loop. It is
// destroyed after main returns.
World& W() {
  static World w;
  return w;
}

// --- Load cache hit ----------------------------------------------------------------------------

// The cache holds as many entries as the limit's map, as it does in a running game.
std::vector<std::shared_ptr<engine::Node>> FillCache() {
  // Returned so that the caller holds the loaded nodes for as long as it measures.
  std::vector<std::shared_ptr<engine::Node>> held;
  for (int b = 0; b < kBundles; ++b) {
    char path[32];
    std::snprintf(path, sizeof path, "B%03d/Item.prefab", b);
    held.push_back(Assets::Load<engine::Node>(path));
  }
  return held;
}

void BM_LoadCacheHit(benchmark::State& state) {
  W();
  auto others = FillCache();
  const std::string path = "Big/Big.prefab";
  // The first load happens here, outside the timing, and the handle is held throughout, so every
  // load in the loop asks for something already loaded.
  auto held = Assets::Load<engine::Node>(path);
  for (auto _ : state) benchmark::DoNotOptimize(Assets::Load(path, engine::Node::StaticType()));
}
BENCHMARK(BM_LoadCacheHit);

void BM_LoadCacheHit_Limit_HashMapLookup(benchmark::State& state) {
  W();
  auto held = Assets::Load<engine::Node>("Big/Big.prefab");
  std::unordered_map<std::string, std::shared_ptr<engine::Object>> map;
  auto others = FillCache();
  // Keyed by the path recorded on each loaded node. With the entry added below, the map holds 101
  // paths.
  for (auto& n : others) map[n->GetComponent<Assets::PrefabObject>()->path] = n;
  map["Big/Big.prefab"] = held;
  const std::string key = "Big/Big.prefab";
  for (auto _ : state) {
    auto it = map.find(key);
    // Copies the shared pointer on purpose: Load hands out an owning pointer too, so the limit has
    // to pay for the reference count as well.
    std::shared_ptr<engine::Object> hit = it != map.end() ? it->second : nullptr;
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_LoadCacheHit_Limit_HashMapLookup);

// --- InstantiatePrefab(path) of a 200-node template ---------------------------------------------

void BM_InstantiatePrefabPath200(benchmark::State& state) {
  W();
  const std::string path = "Big/Big.prefab";
  auto held = Assets::Load<engine::Node>(path);
  for (auto _ : state) {
    auto node = Assets::InstantiatePrefab(path);
    // Only making the instance is timed; the cleanup up to ResumeTiming is not. The handle is
    // dropped before the unload pass, so that pass no longer finds it held here.
    state.PauseTiming();
    engine::Object::DestroyImmediate(node.get());
    node.reset();
    Assets::UnloadUnusedAssetBundles();  // returns the dead instance's reference to the pool
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiatePrefabPath200);

// Clones the same held template directly through the engine, so the ratio shows what going through
// Assets by path adds.
void BM_InstantiatePrefabPath200_Limit_EngineInstantiate(benchmark::State& state) {
  W();
  auto held = Assets::Load<engine::Node>("Big/Big.prefab");
  for (auto _ : state) {
    auto node = engine::Instantiate(*held);
    state.PauseTiming();
    engine::Object::DestroyImmediate(node.get());
    node.reset();
    // Kept although this clone was not made through Assets, so that the untimed part is the same
    // as in the measured twin.
    Assets::UnloadUnusedAssetBundles();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiatePrefabPath200_Limit_EngineInstantiate);

// --- UnloadUnusedAssetBundles over 10^4 tracked assets and instances in 100 bundles -----------

struct Tracked {
  // Holding every handle keeps all of them alive during the loop, so the timed passes check
  // everything and find nothing of it to release.
  std::vector<std::shared_ptr<engine::Node>> templates, instances;
  Tracked() {
    for (int b = 0; b < kBundles; ++b) {
      char path[32];
      std::snprintf(path, sizeof path, "B%03d/Item.prefab", b);
      auto prefab = Assets::Load<engine::Node>(path);
      templates.push_back(prefab);
      // Starts at 1 because the template fills the first place: 99 instances and one template make
      // 100 per bundle, and 10,000 over the 100 bundles.
      for (int i = 1; i < kInstancesPerBundle; ++i) instances.push_back(Assets::InstantiatePrefab(*prefab));
    }
  }
  // Instances are destroyed and released before their templates, and the last pass runs once no
  // handle is left here, so the next benchmark does not start with these 10,000 still held.
  ~Tracked() {
    for (auto& n : instances) engine::Object::DestroyImmediate(n.get());
    instances.clear();
    templates.clear();
    Assets::UnloadUnusedAssetBundles();
  }
};

void BM_UnloadUnusedAssetBundles10k(benchmark::State& state) {
  W();
  Tracked tracked;
  for (auto _ : state) Assets::UnloadUnusedAssetBundles();
  state.counters["tracked"] = static_cast<double>(kBundles * kInstancesPerBundle);
}
BENCHMARK(BM_UnloadUnusedAssetBundles10k);

void BM_UnloadUnusedAssetBundles10k_Limit_WeakRefWalk(benchmark::State& state) {
  W();
  Tracked tracked;
  // The least a liveness pass can do: look at every weak reference once.
  std::vector<engine::WeakRef<engine::Object>> refs;
  // The weak references own nothing; tracked keeps their targets alive until the run ends.
  for (auto& n : tracked.templates) refs.emplace_back(std::static_pointer_cast<engine::Object>(n));
  for (auto& n : tracked.instances) refs.emplace_back(std::static_pointer_cast<engine::Object>(n));
  for (auto _ : state) {
    size_t alive = 0;
    // Adds 0 or 1 for each reference, and using the sum afterwards keeps the compiler from
    // dropping the walk.
    for (const auto& r : refs) alive += r.alive();
    benchmark::DoNotOptimize(alive);
  }
}
BENCHMARK(BM_UnloadUnusedAssetBundles10k_Limit_WeakRefWalk);

}  // namespace

int main(int argc, char** argv) {
  // Pairs are compared fairly only when their runs interleave: heap and cache state drift.
  std::vector<char*> args(argv, argv + argc);
  // Named strings rather than literals, because Initialize takes writable char pointers, and these
  // have to stay alive while the arguments are in use.
  std::string repetitions = "--benchmark_repetitions=3", interleave = "--benchmark_enable_random_interleaving=true";
  // Any argument switches both defaults off, so a run with just a filter is neither repeated three
  // times nor interleaved.
  if (argc == 1) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  orvex_bench::MedianTimes reporter(orvex_bench::MedianTimes::Clock::Real);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // "BM_X / limit: ratio" for every pair after the usual table.
  const auto& times = reporter.nsPerIteration;
  for (const auto& [name, time] : times) {
    // Splits the name at the marker, which is 7 characters long:
    // BM_LoadCacheHit_Limit_HashMapLookup gives the subject BM_LoadCacheHit and the peer
    // HashMapLookup. A new pair needs only this naming to appear in the list.
    const size_t at = name.find("_Limit_");
    if (at == std::string::npos) continue;
    auto subject = times.find(name.substr(0, at));
    // The subject can be missing when a filter selected just the limit, and a time of zero cannot
    // be divided by.
    if (subject == times.end() || time <= 0) continue;
    // Above 1 the subject is slower than its limit: 90 ns over 60 ns prints 1.50x.
    std::printf("ratio %-32s over %-28s %.2fx\n", subject->first.c_str(), name.substr(at + 7).c_str(),
                subject->second / time);
  }
  benchmark::Shutdown();
  return 0;
}
