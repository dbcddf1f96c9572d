// The template format read from text: defaults, transforms, components required by others, and
// the errors that name the file and the place for each kind of malformed input.
#include "Support.h"
#include "engine/assets/Gradient.h"
#include "engine/assets/TemplateReader.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"

namespace engine_assets_test {
namespace {

using namespace engine;

// Needs a panel on its node, as UI graphics need their renderer.
class NeedsPanel : public Component {
  ENGINE_OBJECT(NeedsPanel, Component, "Test.NeedsPanel")
 public:
  std::shared_ptr<Gradient> colors;
  // Require makes adding this component to a node add a TestPanel as well, before the file's own
  // entry for one has been read. The first test below depends on that.
  static void Describe(Descriptor<NeedsPanel>& d) { d.Require<TestPanel>().Field("colors", &NeedsPanel::colors); }
};
ENGINE_OBJECT_DEFINE(NeedsPanel)

TEST(Template, DefaultsAndRequiredComponentsListedOnce) {
  // NeedsPanel is listed first on purpose: its requirement has already added a panel when the
  // reader comes to the Test.Panel entry. That entry must fill the existing panel, not add a
  // second.
  auto root = TemplateReader::ReadTemplate(R"({
    "components": [
      {"type": "Test.NeedsPanel", "fields": {"colors": {"mode": "Blend",
        "colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": [0, 0, 1], "time": 1}],
        "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}},
      {"type": "Test.Panel", "fields": {"label": "the required one"}}
    ],
    "children": [{}]
  })",
                                           "Views/Shop.prefab", nullptr);
  EXPECT_EQ(root->name(), "Shop");  // the file name
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(root->layer(), 0);
  ASSERT_EQ(root->childCount(), 1);
  // A child has no file name to fall back on, so an empty object gets the plain default.
  EXPECT_EQ(root->GetChild(0)->name(), "Node");
  // The panel the requirement added is the one the file lists: one panel, with its fields.
  auto panels = root->GetComponents<TestPanel>();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->label, "the required one");
  auto g = root->GetComponent<NeedsPanel>()->colors;
  ASSERT_TRUE(g);
  // Halfway between the keys, red falls from 1 to 0.5, blue rises from 0 to 0.5, and alpha, which
  // has its own keys, falls from 1 to 0.5.
  Color mid = g->Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  // Past the last key the gradient holds its end value: time 2 gives the blue and the zero alpha
  // of time 1.
  EXPECT_EQ(g->Evaluate(2.0f), Color(0, 0, 1, 0));
}

TEST(Template, MissingAssetLeavesTheFieldEmptyWithAWarning) {
  LogCapture capture(true);
  auto root = TemplateReader::ReadTemplate(
      R"({"components": [{"type": "Test.Panel", "fields": {"icon": {"asset": "Nowhere/x.png"}}}]})", "a.prefab",
      nullptr);
  // The node and its panel are still built; a missing asset costs the one field, unlike the
  // malformed input below, which refuses the whole file.
  EXPECT_EQ(root->GetComponent<TestPanel>()->icon, nullptr);
  // Must be fatal: back() on an empty list is undefined.
  ASSERT_FALSE(capture.entries().empty());
  EXPECT_NE(capture.entries().back().text.find("Nowhere/x.png"), std::string::npos);
}

TEST(Template, MalformedFilesNameTheFileAndThePlace) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each entry pairs a bad text with a piece of the message it must cause. Places are paths from
  // the root with indexes from 0, so the "2" in [1, "2"] is offsets[1]. Range cases sit outside
  // what the field can hold: layers end at 31, and 3000000000 is above the int limit of
  // 2147483647.
  const Case cases[] = {
      {R"({"name": "x",)", "Bad.prefab: invalid JSON at line 1"},
      {"{\n  \"name\": 5\n}", "Bad.prefab: name: expected a string, got an integer"},
      {R"({"layer": 40})", "layer: integer 40 is outside 0..31"},
      {R"({"colour": 1})", "unknown member \"colour\" in a node"},
      {R"({"components": [{"type": "Test.Missing"}]})", "components[0].type: unknown type 'Test.Missing'"},
      {R"({"components": [{"type": "engine.Node"}]})", "engine.Node is not a component kind"},
      {R"({"components": [{"type": "engine.Transform"}]})", "set with \"transform\""},
      {R"({"components": [{"type": "Test.Panel", "fields": {"lable": "x"}}]})", "Test.Panel has no field 'lable'"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"count": "3"}}]})",
       "components[0] (Test.Panel).fields.count: expected an integer, got a string"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"count": 3000000000}}]})", "integer 3000000000 is outside"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"tint": "#12345"}}]})", "expected a colour"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"offsets": [1, "2"]}}]})",
       "fields.offsets[1]: expected an integer"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"button": {"node": "nope"}}}]})",
       "no node has the id 'nope'"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"button": {"node": "a", "component": "b"}}}]})",
       "not both"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"button": 7}}]})", "expected an object, got an integer"},
      {R"({"components": [{"type": "Test.Panel", "fields": {"buttonPanel": {"node": "c"}}}], "children": [{"id": "c"}]})",
       "node 'Node' has no Test.Panel"},
      {R"({"id": "a", "children": [{"id": "a"}]})", "children[0].id: node id 'a' is used twice"},
      {R"({"transform": {"localPosition": [1]}})", "expected a 3D vector"},
      {R"({"transform": {"localPosition": [1, 2, 3], "size": 1}})", "engine.Transform has no field 'size'"},
      {R"([1, 2])", "expected an object, got an array"},
      {R"({"layer": 2E7777777777})", "Bad.prefab: invalid JSON"},
  };
  for (auto& c : cases) {
    try {
      TemplateReader::ReadTemplate(c.json, "Bad.prefab", nullptr);
      // Reached if nothing was thrown. It records the failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const InvalidDataException& e) {
      // The expected piece may stand anywhere in the message, since many entries leave out the
      // start of the path.
      EXPECT_NE(e.message().find(c.expected), std::string::npos) << "got: " << e.message();
      // rfind with position 0 can match only at the very start, so the file name must come first,
      // and 0 is the one passing result.
      EXPECT_EQ(e.message().rfind("Bad.prefab: ", 0), 0u) << e.message();
    }
  }
}

// The brackets balance, so depth is the only thing wrong with this text. A reader that recursed
// without a limit could exhaust the stack and kill the whole test program instead of failing one
// test.
TEST(Template, DeepNestingIsRefusedNotOverflowed) {
  std::string json;
  for (int i = 0; i < 5000; ++i) json += R"({"children": [)";
  // The innermost node. Each opening piece leaves an object and an array open, which "]}" closes
  // in reverse order.
  json += "{}";
  for (int i = 0; i < 5000; ++i) json += "]}";
  EXPECT_THROW(TemplateReader::ReadTemplate(json, "deep.prefab", nullptr), InvalidDataException);
}

}  // namespace
}  // namespace engine_assets_test

// The shared test component of Support.h.
ENGINE_OBJECT_DEFINE(engine_assets_test::TestPanel)
