// The built-in resources folder: loads by path without extension and type, the same object while
// alive, references resolved within the folder, and paths that try to leave it.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <span>

#include "Support.h"
#include "engine/assets/AssetReaders.h"
#include "engine/assets/Font.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"

namespace engine_assets_test {
namespace {

using namespace engine;

// Points the resources root at the test folder for one test at a time. The root is static state
// shared with other tests, so the old value is saved before it is replaced and put back
// afterwards.
class BuiltinResources : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    m_Old = Resources::root();
    Resources::set_root(Fixture("resources"));
  }
  void TearDown() override {
    Resources::set_root(m_Old);
    World::TearDown();
  }

 private:
  std::string m_Old;
};

TEST_F(BuiltinResources, LoadsByPathAndTypeAndCaches) {
  auto gray = Resources::Load<Material>("Materials/UIDefaultGray");
  ASSERT_TRUE(gray);
  EXPECT_EQ(gray->name(), "UIDefaultGray");
  ASSERT_TRUE(gray->mainTexture());
  // The material still holds its texture here, so loading that path directly must return the very
  // same object.
  EXPECT_EQ(gray->mainTexture(), Resources::Load<Texture>("Textures/dot"));
  EXPECT_EQ(Resources::Load<Material>("Materials/UIDefaultGray"), gray);
  // Two files share a name: the type picks the file.
  EXPECT_EQ(Resources::Load<TextAsset>("Text/readme")->text(), "built-in text\n");
  EXPECT_EQ(Resources::Load<Texture>("Text/readme")->width(), 2);
  auto framework = Resources::Load<Node>("__ORVEX__");
  ASSERT_TRUE(framework);
  EXPECT_EQ(framework->GetComponent<TestPanel>()->label, "framework");
  EXPECT_EQ(Resources::Load<Node>("Nothing/Here"), nullptr);
  // The path exists as a texture, and asking for another type gives null without an exception.
  EXPECT_EQ(Resources::Load<Material>("Textures/dot"), nullptr);
}

TEST_F(BuiltinResources, PathsOutsideTheFolderLoadNothing) {
  // The first two paths lead back to the real readme file and are still refused, so ".." is
  // rejected for itself and not for where it ends. A doubled slash and an empty path are refused
  // as well.
  for (const char* path : {"../resources/Text/readme", "Text/../Text/readme", "/../Text/readme", "Text//readme", ""})
    EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
  EXPECT_TRUE(Resources::Load<TextAsset>("/Text/readme"));  // a leading "/" is the folder itself
}

TEST_F(BuiltinResources, UnusedAssetSweepForgetsDeadEntries) {
  // The only owner is a temporary, so the texture is dead before the sweep runs.
  WeakRef<Texture> weak(Resources::Load<Texture>("Textures/dot"));
  EXPECT_FALSE(weak.alive());
  auto op = Resources::UnloadUnusedAssets();
  EXPECT_TRUE(op->isDone());  // outside the frame loop it runs at once
  // Loading the same path after the sweep must produce a live object again.
  auto tex = Resources::Load<Texture>("Textures/dot");
  EXPECT_TRUE(tex);
}

// A kind of file a module adds: its reader is found by extension and by the type asked for, its
// objects are cached like the engine's own, its failures name the file, and the import settings
// beside it are read first, as for every kind.
TEST_F(BuiltinResources, AddedReadersLoadTheirFilesLikeTheEnginesOwnKinds) {
  static int reads = 0;
  RegisterAssetReader(".OrvexNote", TextAsset::StaticType(),
                      [](const std::string& file, std::span<const std::uint8_t> bytes) -> std::shared_ptr<Object> {
                        ++reads;
                        std::string text(bytes.begin(), bytes.end());
                        if (text == "bad") throw InvalidDataException("not a note");
                        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                        return std::make_shared<TextAsset>(Path::GetFileNameWithoutExtension(file),
                                                           std::vector<std::uint8_t>(text.begin(), text.end()));
                      });
  ScratchDir dir("readers");
  std::filesystem::create_directories(dir.path() / "Notes");
  auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; };
  write("Notes/intro.orvexnote", "hello");
  write("Notes/broken.orvexnote", "bad");
  write("Notes/settings.orvexnote", "fine");
  write("Notes/settings.orvexnote.meta", "[1, 2]");
  write("Notes/plain.txt", "plain");
  Resources::set_root(dir.path().string());

  reads = 0;
  auto note = Resources::Load<TextAsset>("Notes/intro");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->text(), "HELLO");
  EXPECT_EQ(Resources::Load<TextAsset>("Notes/intro"), note);
  EXPECT_EQ(Resources::Load("Notes/intro", Object::StaticType()), note);  // any object: the file's own kind
  EXPECT_EQ(reads, 1);
  // A type the reader does not make finds nothing; other files keep their readers.
  EXPECT_EQ(Resources::Load<Texture>("Notes/intro"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("Notes/plain")->text(), "plain");

  struct Case {
    const char* path;
    const char* message;
  };
  for (const Case& c : {Case{"Notes/broken", "Notes/broken.orvexnote: not a note"},
                        Case{"Notes/settings", "Notes/settings.orvexnote.meta"}}) {
    try {
      Resources::Load<TextAsset>(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const InvalidDataException& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  // The settings file itself never loads as an asset.
  EXPECT_EQ(Resources::LoadFile("Notes/settings.orvexnote.meta", TextAsset::StaticType()), nullptr);
}

TEST(AssetTypes, PngSpriteMeshAndFontBasics) {
  auto bytes = Files::ReadAllBytes(Fixture("game/Atlas/common.png"));
  auto tex = Texture::Decode(bytes, "common");
  ASSERT_EQ(tex->width(), 8);
  ASSERT_EQ(tex->height(), 4);
  // With a height of 4, row 3 is the top one; (7, 0) below is the bottom-right pixel.
  EXPECT_EQ(tex->GetPixel(0, 3), Color32(0, 255, 0, 255));  // top-left, counted from the bottom
  EXPECT_EQ(tex->GetPixel(7, 0), Color32(0, 0, 255, 255));
  try {
    Texture::Decode(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}, "fake.png");
    ADD_FAILURE();
  } catch (const InvalidDataException& e) {
    EXPECT_NE(e.message().find("fake.png"), std::string::npos);
  }
  // The left half of an 8 by 4 sheet: u runs from 0 to 4/8 = 0.5 and v from 0 to 1, with corners
  // in the order top-left, top-right, bottom-left, bottom-right. Four pixels at 2 per unit give a
  // natural size of 2.
  auto sprite = Sprite::Create(tex, Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f), 2.0f);
  EXPECT_EQ(sprite->uv()[0], Vector2(0, 1));
  EXPECT_EQ(sprite->uv()[1], Vector2(0.5f, 1));
  EXPECT_EQ(sprite->uv()[2], Vector2(0, 0));
  EXPECT_EQ(sprite->uv()[3], Vector2(0.5f, 0));
  EXPECT_EQ(sprite->naturalSize(), Vector2(2, 2));

  Mesh mesh;
  // The two calls mark the limit from both sides: 65536 vertices are refused and 65535 accepted.
  EXPECT_THROW(mesh.set_vertices(std::vector<Vector3>(65536)), ArgumentException);
  mesh.set_vertices(std::vector<Vector3>(65535));
  EXPECT_EQ(mesh.vertexCount(), 65535);
  mesh.set_vertices({Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 4, -1)});
  mesh.set_triangles({0, 1, 2});
  // The bounds are taken per axis over the three vertices, so z runs from -1 to 0 although only
  // one vertex leaves the plane.
  EXPECT_EQ(mesh.bounds().min(), Vector3(0, 0, -1));
  EXPECT_EQ(mesh.bounds().max(), Vector3(2, 4, 0));
  // Three vertices allow the indices 0 to 2, so 3 is one too far.
  EXPECT_THROW(mesh.set_triangles({0, 1, 3}), ArgumentException);
  EXPECT_THROW(mesh.set_vertices({Vector3()}), ArgumentException);  // triangles point past it
  // One coordinate doesn't match three vertices. This also shows that the refused set_vertices
  // above left the mesh as it was, since one vertex would have matched.
  EXPECT_THROW(mesh.set_uv({Vector2()}), ArgumentException);

  auto font = Font::Default();
  EXPECT_GT(font->data().size(), 1000u);
  EXPECT_THROW(Font::FromBytes({1, 2, 3}, "x.ttf"), InvalidDataException);
}

}  // namespace
}  // namespace engine_assets_test
