// Instantiating a 200-node template against building the same tree by hand in code, which is
// the limit instantiation can approach. Prints the ratio after the runs.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

#include "bench/support/MedianTimes.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

// The component on every grid cell. Describe registers its four fields under the names that
// TemplateJson writes, so a renamed field must change in both places.
class Cell : public Behaviour {
  ENGINE_OBJECT(Cell, Behaviour, "Bench.Cell")
 public:
  int index = 0;
  float weight = 1;
  std::string label;
  WeakRef<Node> link;
  static void Describe(Descriptor<Cell>& d) {
    d.Field("index", &Cell::index)
        .Field("weight", &Cell::weight)
        .Field("label", &Cell::label)
        .Field("link", &Cell::link);
  }
};
ENGINE_OBJECT_DEFINE(Cell)

constexpr int kGroups = 9;
constexpr int kCellsPerGroup = 21;  // 1 root + 9 groups + 9 * 21 cells = 199, plus the header: 200

std::string TemplateJson() {
  // The header comes first among the children, so every group after it can start with a comma
  // without a check for the first one. Its id is what each cell's link names.
  std::string j = R"({"name": "Grid", "id": "root", "children": [{"name": "Header", "id": "header"})";
  for (int g = 0; g < kGroups; ++g) {
    j += R"(, {"name": "Group)" + std::to_string(g) + R"(", "transform": {"localPosition": [0, )" +
         std::to_string(g * 10) + R"(, 0]}, "children": [)";
    for (int c = 0; c < kCellsPerGroup; ++c) {
      // Cells have nothing before them in their list, so the first one (c = 0) goes without a
      // comma.
      if (c) j += ", ";
      j += R"({"name": "Cell", "transform": {"localPosition": [)" + std::to_string(c) +
           R"(, 0, 0]}, "components": [{"type": "Bench.Cell", "fields": {"index": )" + std::to_string(c) +
           R"(, "weight": 0.5, "label": "cell", "link": {"node": "header"}}}]})";
    }
    j += "]}";
  }
  return j + "]}";
}

// Builds the tree that TemplateJson describes, with the same names, positions and field values:
// group 2 sits at y = 20 and its cell 3 at x = 3 with index 3. Change both together, or the
// printed ratio compares different work.
std::shared_ptr<Node> BuildByHand() {
  auto root = Node::Create("Grid");
  auto header = Node::Create("Header", root.get());
  for (int g = 0; g < kGroups; ++g) {
    auto group = Node::Create("Group" + std::to_string(g), root.get());
    group->transform()->set_localPosition(Vector3(0, static_cast<float>(g * 10), 0));
    for (int c = 0; c < kCellsPerGroup; ++c) {
      auto cell = Node::Create("Cell", group.get());
      cell->transform()->set_localPosition(Vector3(static_cast<float>(c), 0, 0));
      auto* comp = cell->AddComponent<Cell>();
      comp->index = c;
      comp->weight = 0.5f;
      comp->label = "cell";
      comp->link = WeakRef<Node>(header.get());
    }
  }
  return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Player::Reset();
  Scene::Create("Bench");
  // Read once outside the loop, so parsing is left out of the time; BM_ReadTemplate measures that
  // part alone. The template must outlive the loop, as every copy is made from it.
  auto tmpl = TemplateReader::ReadTemplate(TemplateJson(), "Grid.prefab", nullptr);
  for (auto _ : state) {
    auto copy = Instantiate(*tmpl);
    benchmark::DoNotOptimize(copy.get());
    // Destroying the tree is timed here and in BM_BuildByHand alike, so the ratio covers a build
    // plus its teardown, and the trees do not pile up over the iterations.
    Object::DestroyImmediate(copy.get());
  }
  Player::Reset();
}
BENCHMARK(BM_InstantiateTemplate);

void BM_BuildByHand(benchmark::State& state) {
  Player::Reset();
  Scene::Create("Bench");
  for (auto _ : state) {
    auto root = BuildByHand();
    benchmark::DoNotOptimize(root.get());
    Object::DestroyImmediate(root.get());
  }
  Player::Reset();
}
BENCHMARK(BM_BuildByHand);

void BM_ReadTemplate(benchmark::State& state) {
  const std::string json = TemplateJson();
  for (auto _ : state) {
    auto tmpl = TemplateReader::ReadTemplate(json, "Grid.prefab", nullptr);
    benchmark::DoNotOptimize(tmpl.get());
  }
}
BENCHMARK(BM_ReadTemplate);

}  // namespace

int main(int argc, char** argv) {
  // Turned off before any run, so that log output neither costs time nor mixes with the results
  // table.
  Log::set_consoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  orvex_bench::MedianTimes reporter(orvex_bench::MedianTimes::Clock::Real);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto t = reporter.nsPerIteration.find("BM_InstantiateTemplate");
  auto h = reporter.nsPerIteration.find("BM_BuildByHand");
  // A filter can leave out either benchmark, and then no ratio is printed. With 30000 ns for the
  // template and 20000 ns by hand it prints 1.50.
  if (t != reporter.nsPerIteration.end() && h != reporter.nsPerIteration.end() && h->second > 0)
    std::printf("instantiate / by hand (200 nodes): %.2f\n", t->second / h->second);
  benchmark::Shutdown();
  return 0;
}
