// Screenshots through the scene pass: rising numbers over a unit, and a path arrow whose texture
// repeats along its length, compared with reference images.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "engine/media/Screen.h"
#include "engine/render/CanvasPainter.h"
#include "engine/render/PixelBuffer.h"
#include "engine/ui/Canvas.h"
#include "orvex/game/arrows/ArrowLine.h"
#include "orvex/game/numbers/ScreenNumberManager.h"
#include "tests/orvex/game/numbers/Glyphs.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::Vector3;

// Compares with golden/<name>.png, or writes it when ORVEX_UPDATE_GOLDEN is set.
void ExpectLooksLike(const engine::PixelBuffer& image, const std::string& name) {
  // ORVEX_TEST_DIR is a macro the build has to define, so the references are found whatever
  // directory the test runs from.
  const fs::path golden = fs::path(ORVEX_TEST_DIR) / "golden" / (name + ".png");
  // The test is on the pointer, so the variable counts as set even when it is empty. An update run
  // writes the picture and returns before any comparison, so it does not judge what it wrote.
  if (std::getenv("ORVEX_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    image.WritePng(golden.string());
    return;
  }
  const engine::PixelBuffer reference = engine::PixelBuffer::LoadPng(golden.string());
  // A negative difference stands for two images of unequal size. ASSERT_GE leaves only this
  // helper, so a caller with several images goes on to the next one.
  ASSERT_GE(image.MaxDifference(reference), 0) << "size differs from " << golden;
  // Float rounding may move an edge pixel between builds; the picture itself must not change.
  EXPECT_LE(image.CountDifferent(reference, 12), image.width() * image.height() / 200) << golden;
}

// The origin is the middle of the bottom edge: x runs from -w/2 to w/2 and y from 0 to h. A node's
// position is therefore the point its quad stands on.
std::shared_ptr<engine::Mesh> Quad(float w, float h, Color32 color) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->set_vertices({{-w / 2, 0, 0}, {-w / 2, h, 0}, {w / 2, h, 0}, {w / 2, 0, 0}});
  mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->set_colors32({color, color, color, color});
  // Both triangles share the diagonal from corner 0 to corner 2 and run clockwise with x to the
  // right and y up.
  mesh->set_triangles({0, 1, 2, 2, 3, 0});
  return mesh;
}

class ScenePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    // The reference images depend on this size, and so does the allowance in ExpectLooksLike: 160
    // * 120 / 200 gives 96 differing pixels. The canvas gets the same size below.
    engine::Screen::SetResolution(160, 120);
    engine::Canvas::SetScreenSize(160, 120);
  }
  void TearDown() override { engine::Player::Reset(); }

  // Holds a root node until the fixture is destroyed, which comes after TearDown, and hands it
  // back so that the call can wrap Node::Create.
  std::shared_ptr<engine::Node> Keep(std::shared_ptr<engine::Node> n) {
    kept.push_back(n);
    return n;
  }
  std::vector<std::shared_ptr<engine::Node>> kept;
};

TEST_F(ScenePassTest, NumbersRiseAndFadeInOverAUnit) {
  auto cam = Keep(engine::Node::Create("camera"));
  // The numbers are projected through the camera with this tag; without one their slots reach the
  // material as zero.
  cam->set_tag("MainCamera");
  cam->transform()->set_position({0, 1, -6});
  cam->AddComponent<engine::Camera>();

  // The unit: a green block standing on the ground, with a darker ground strip behind it.
  auto ground = Keep(engine::Node::Create("ground"));
  // The strip covers y -0.5 to 0.5 at z 2, so the unit at z 0 stands in front of it.
  ground->transform()->set_position({0, -0.5f, 2});
  ground->AddComponent<engine::MeshFilter>()->set_sharedMesh(Quad(12, 1, {40, 60, 40, 255}));
  ground->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<engine::Material>());
  auto unit = Keep(engine::Node::Create("unit"));
  unit->AddComponent<engine::MeshFilter>()->set_sharedMesh(Quad(1, 1.5f, {60, 160, 80, 255}));
  unit->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<engine::Material>());

  auto manager = Keep(engine::Node::Create("numbers"));
  auto* numbers = manager->AddComponent<ScreenNumberManager>();
  auto sheet = numbers_test::GlyphSheet();
  auto templ = engine::Node::Create("number");
  // The manager makes its instances as copies of this node, so the template itself stays switched
  // off.
  templ->SetActive(false);
  templ->transform()->SetParent(manager->transform(), false);
  templ->AddComponent<engine::MeshFilter>();
  auto material = std::make_shared<engine::Material>("Orvex/ScreenNumber");
  material->set_mainTexture(sheet);
  material->set_color({1, 0.85f, 0.3f, 1});
  templ->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material);
  auto* sn = templ->AddComponent<ScreenNumber>();
  // The sprites must be cut from the same sheet the material samples, because their uv corners are
  // what the number mesh stores.
  sn->m_Sprites = numbers_test::GlyphSprites(sheet);
  numbers->m_Template.set(sn);

  // One number starts just above the unit's top at 1.5, the others to its left and right. Together
  // they use the minus and letter glyphs as well as digits.
  numbers->ShowNumber("-125", 0, 1.6f, 0);
  numbers->ShowNumber("a30", -2.6f, 0.6f, 0);
  numbers->ShowNumber("999", 2.6f, 0.6f, 0);
  // The count carries on between samples, so the loop steps 6, 24 and then 30 frames and shows the
  // same numbers at three ages, all below their 1.5 s life.
  int frame = 0;
  for (int at : {6, 30, 60}) {  // 0.1, 0.5 and 1.0 s
    while (frame < at) {
      engine::Player::Step(1.0f / 60);
      ++frame;
    }
    SCOPED_TRACE(at);
    ExpectLooksLike(engine::CanvasPainter::PaintScreen(), "numbers_" + std::to_string(at));
  }
}

TEST_F(ScenePassTest, AnArrowRepeatsItsTextureAlongItsLength) {
  auto cam = Keep(engine::Node::Create("camera"));
  cam->set_tag("MainCamera");
  // The camera looks straight down on x 1.5, z 2, the midpoint between (0, 0) and (3, 4), the
  // coordinates passed to Draw below.
  cam->transform()->set_position({1.5f, 10, 2});
  cam->transform()->set_eulerAngles({90, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->set_orthographic(true);
  camera->set_orthographicSize(3);

  // One chevron per tile, pointing along u (towards the end), on a transparent ground; the
  // texture wraps.
  auto tex = std::make_shared<engine::Texture>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The distance from row 8 pushes the band back, which makes the point. Row 8 has d = 0 and
      // fills x 8 to 11; row 0 has d = 8 and fills x 0 to 3, so the tip lies towards larger u.
      const int d = std::abs(y - 8);
      if (15 - x >= 4 + d && 15 - x < 8 + d) tex->SetPixel(x, y, {255, 200, 40, 255});
    }
  tex->set_wrapMode(engine::TextureWrapMode::Repeat);
  auto material = std::make_shared<engine::Material>();
  material->set_mainTexture(tex);

  auto arrow = Keep(engine::Node::Create("arrow"));
  auto strip = std::make_shared<engine::Mesh>();
  // The corners are not listed around the edge: 0 and 1 are opposite ends of a diagonal. The uv
  // list and the triangles 0, 1, 2 and 0, 3, 1 depend on this order and must change with it.
  strip->set_vertices({{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}, {0.5f, -0.25f, 0}, {-0.5f, 0.25f, 0}});
  strip->set_uv({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
  strip->set_triangles({0, 1, 2, 0, 3, 1});
  arrow->AddComponent<engine::MeshFilter>()->set_sharedMesh(strip);
  arrow->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material);
  auto* line = arrow->AddComponent<ArrowLine>();
  line->m_ArrowSize = 0.5f;
  line->Draw(0, 0, 3, 4, 0);
  engine::Player::Step(1.0f / 60);
  ExpectLooksLike(engine::CanvasPainter::PaintScreen(), "arrow");
}

}  // namespace
