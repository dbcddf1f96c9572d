// The object-to-JSON writer on described fields, against a fixture of the map editor's shape, and
// read back through FromJsonOverwrite to the same 32-bit values.
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "Support.h"
#include "engine/assets/JsonUtility.h"
#include "engine/base/Exception.h"

namespace engine_assets_test {
namespace {

using namespace engine;

// Group is 5, not 2, so a value written by its place in the list would differ from one written by
// its number.
enum class ObjKind { City = 0, Road = 1, Group = 5 };

class PlacedObj : public Object {
  ENGINE_OBJECT(PlacedObj, Object, "Test.PlacedObj")
 public:
  int uId = 0;
  std::string name;
  ObjKind type = ObjKind::City;
  Vector3 position;
  std::vector<Vector3> containsPos;
  float width = 0;
  std::string note;  // not described: never written
  static void Describe(Descriptor<PlacedObj>& d) {
    // A member takes part in writing and reading through its Field call here. note has none, which
    // is how the read-back test can show it staying behind.
    d.Field("uId", &PlacedObj::uId)
        .Field("name", &PlacedObj::name)
        .Field("type", &PlacedObj::type)
        .Field("position", &PlacedObj::position)
        .Field("containsPos", &PlacedObj::containsPos)
        .Field("width", &PlacedObj::width);
  }
};
ENGINE_OBJECT_DEFINE(PlacedObj)

class PlacedCollection : public Object {
  ENGINE_OBJECT(PlacedCollection, Object, "Test.PlacedCollection")
 public:
  std::string rootName;
  std::vector<std::shared_ptr<PlacedObj>> objList;
  static void Describe(Descriptor<PlacedCollection>& d) {
    // The compact text expected in the first test has rootName before objList, the same order as
    // these two calls.
    d.Field("rootName", &PlacedCollection::rootName).Field("objList", &PlacedCollection::objList);
  }
};
ENGINE_OBJECT_DEFINE(PlacedCollection)

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Builds a new graph on each call, so a test can hold one as the original while another is
// written. The values are chosen to strain the writer: quotes, a tab, non-ASCII text, and numbers
// near both ends of the float range.
std::shared_ptr<PlacedCollection> Sample() {
  auto c = std::make_shared<PlacedCollection>();
  c->rootName = "Trees \"north\"";
  auto a = std::make_shared<PlacedObj>();
  a->uId = 6000000;
  a->name = "Tree_Id_42";
  a->type = ObjKind::Group;
  a->position = Vector3(10, 0, 20.5f);
  a->containsPos = {Vector3(9, 0, 19), Vector3(9, 0, 21)};
  a->width = 0.1f;
  a->note = "private";
  auto b = std::make_shared<PlacedObj>();
  b->uId = 6000001;
  // The bytes c3 a9 are one character in UTF-8, and the tab after them may not stand raw inside a
  // JSON string. type and containsPos keep their defaults in this object.
  b->name = "Tr\xc3\xa9\tB";
  b->position = Vector3(-1.5f, 3.4028235e38f, 1e-7f);
  c->objList = {a, b};
  return c;
}

TEST(JsonWriter, PrettyOutputMatchesTheFixture) {
  // The newline is added here because the fixture ends with one and ToJson's text does not.
  EXPECT_EQ(JsonUtility::ToJson(*Sample(), true) + "\n", ReadFileText(Fixture("writer/PlacedCollection.json")));
  EXPECT_EQ(JsonUtility::ToJson(PlacedCollection(), false), R"({"rootName":"","objList":[]})");
}

TEST(JsonWriter, ReadsBackToTheSameFloats) {
  auto original = Sample();
  PlacedCollection copy;
  // copy starts with an empty objList, so both elements found below were made by the reader.
  JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(*original, true), copy);
  ASSERT_EQ(copy.objList.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(copy.objList[i]->position.ExactlyEquals(original->objList[i]->position));
    EXPECT_EQ(copy.objList[i]->name, original->objList[i]->name);
    EXPECT_EQ(copy.objList[i]->type, original->objList[i]->type);
  }
  EXPECT_EQ(copy.rootName, original->rootName);
  // The source object held "private" here. The empty string shows that the text never carried it.
  EXPECT_EQ(copy.objList[0]->note, "");

  // Every float comes back bit for bit, including the awkward ones.
  for (float f : {0.1f, 1.0f / 3.0f, 16777217.0f, 1e-45f, -0.0f, 123456.7f, 3.4028235e38f,
                  std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    PlacedObj o, back;
    o.width = f;
    JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(o), back);
    // NaN compares unequal even to itself, so it needs its own check.
    if (std::isnan(f)) {
      EXPECT_TRUE(std::isnan(back.width));
    } else {
      // -0.0f == 0.0f is true, so a lost minus sign would pass the equality check below. Only the
      // sign bit tells the two apart.
      EXPECT_EQ(std::signbit(back.width), std::signbit(f));
      EXPECT_EQ(back.width, f) << JsonUtility::ToJson(o);
    }
  }
  // A fraction meant for an int is an error, not cut to 1.
  EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"uId": 1.5})", copy), InvalidDataException);
}

}  // namespace
}  // namespace engine_assets_test
