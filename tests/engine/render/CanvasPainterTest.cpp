#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/math/Quaternion.h"
#include "engine/render/CanvasPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

RectTransform* Place(Node* n, float x, float y, float w, float h) {
  auto* rt = n->AddComponent<RectTransform>();
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
  return rt;
}

template <class G>
G* Add(const char* name, Node* parent, float x, float y, float w, float h) {
  auto n = Node::Create(name, parent);
  Place(n.get(), x, y, w, h);
  return n->AddComponent<G>();
}

// Canvas-space (bottom-left origin) pixel of an image whose rows run top-down.
Rgba8 At(const PixelBuffer& img, int x, int y) { return img.at(x, img.height() - 1 - y); }

class CanvasPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Player::Reset();
    Canvas::SetScreenSize(160, 120);
    root = Node::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();

    auto* bg = Add<Image>("bg", root.get(), 0, 0, 0, 0);
    auto* bgRect = bg->rectTransform();
    bgRect->set_anchorMax({1, 1});
    bg->set_color({0.1f, 0.15f, 0.3f, 1});

    // A 4 x 4 checker of red and yellow with one transparent texel, drawn over 40 x 40.
    auto tex = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        tex->SetPixel(x, y, (x + y) % 2 ? Color32{255, 220, 0, 255} : Color32{220, 30, 30, 255});
    tex->SetPixel(3, 3, {0, 0, 0, 0});
    sprite = Add<Image>("sprite", root.get(), 10, 60, 40, 40);
    sprite->set_sprite(Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}));

    tinted = Add<Image>("tinted", root.get(), 30, 40, 50, 30);
    tinted->set_color({0, 1, 0, 0.5f});

    text = Add<Text>("label", root.get(), 60, 80, 100, 30);
    text->set_text("Orvex");
    text->set_fontSize(20);
    text->set_alignment(TextAnchor::MiddleLeft);

    // A red square larger than its clipping panel shows only inside the panel.
    auto* panel = Add<Image>("panel", root.get(), 100, 10, 50, 40);
    panel->set_color({1, 1, 1, 1});
    panel->node()->AddComponent<RectMask2D>();
    masked = Add<Image>("masked", panel->node(), -20, -20, 60, 60);
    masked->set_color({0.9f, 0.1f, 0.1f, 1});
  }
  void TearDown() override { Player::Reset(); }

  std::shared_ptr<Node> root;
  Image* sprite = nullptr;
  Image* tinted = nullptr;
  Text* text = nullptr;
  Image* masked = nullptr;
};

TEST_F(CanvasPainterTest, MatchesTheReferenceImage) {
  const PixelBuffer image = CanvasPainter::PaintScreen();
  const fs::path golden = fs::path(ORVEX_TEST_DIR) / "golden" / "canvas.png";
  if (std::getenv("ORVEX_UPDATE_GOLDEN")) {
    image.WritePng(golden.string());
    GTEST_SKIP() << "reference written to " << golden;
  }
  const PixelBuffer reference = PixelBuffer::LoadPng(golden.string());
  ASSERT_EQ(image.MaxDifference(reference) >= 0, true) << "size differs from the reference";
  // Glyph edges may shift by a level between font rasteriser builds; everything else is exact.
  EXPECT_LE(image.CountDifferent(reference, 8), image.width() * image.height() / 200);
  EXPECT_LE(image.MaxDifference(reference), 64);
}

TEST_F(CanvasPainterTest, DrawsInDepthOrderWithTintsTexturesAndClips) {
  const PixelBuffer image = CanvasPainter::PaintScreen();
  const Rgba8 background{26, 38, 76, 255};
  EXPECT_EQ(At(image, 2, 2), background);
  // Near the middle of the bottom-left texel of the checker: red, with a little of its yellow
  // neighbours mixed in by the bilinear filter.
  const Rgba8 red = At(image, 15, 65);
  EXPECT_NEAR(red.r, 220, 6);
  EXPECT_NEAR(red.g, 30, 25);
  EXPECT_NEAR(red.b, 30, 6);
  // The transparent top-right texel lets the background through at its centre.
  const Rgba8 hole = At(image, 45, 95);
  EXPECT_LT(std::abs(hole.r - background.r) + std::abs(hole.b - background.b), 60);
  // Half-transparent green over the background.
  EXPECT_EQ(At(image, 75, 45), (Rgba8{13, 147, 38, 255}));
  // The mask: red inside the panel, background just outside it where the square reaches.
  EXPECT_EQ(At(image, 101, 11), (Rgba8{230, 26, 26, 255}));
  EXPECT_EQ(At(image, 95, 11), background);
  EXPECT_EQ(At(image, 125, 52), background);
  // Some text pixels are drawn in white.
  int bright = 0;
  for (int y = 80; y < 110; ++y)
    for (int x = 60; x < 160; ++x) bright += At(image, x, y).r > 200 && At(image, x, y).b > 200;
  EXPECT_GT(bright, 40);
}

TEST_F(CanvasPainterTest, SkipsInactiveNodesHiddenLayersAndCulledGraphics) {
  const PixelBuffer full = CanvasPainter::PaintScreen();
  text->node()->SetActive(false);
  const PixelBuffer noText = CanvasPainter::PaintScreen();
  EXPECT_GT(full.CountDifferent(noText, 0), 40);
  text->node()->SetActive(true);

  sprite->node()->set_layer(5);
  PaintOptions options;
  options.visibleLayers = ~(1u << 5);
  const PixelBuffer hidden = CanvasPainter::PaintScreen(options);
  EXPECT_EQ(At(hidden, 15, 65), (Rgba8{26, 38, 76, 255}));

  // Moved wholly outside its clip rect, the masked square is culled and draws nothing.
  masked->rectTransform()->set_anchoredPosition({200, 0});
  const PixelBuffer culled = CanvasPainter::PaintScreen();
  EXPECT_TRUE(masked->canvasRenderer()->cull());
  EXPECT_EQ(At(culled, 101, 11), (Rgba8{255, 255, 255, 255}));
}

TEST_F(CanvasPainterTest, MaskClipsChildrenToItsGraphicAndCanHideIt) {
  // A mask turned 45 degrees: its child shows inside the diamond only.
  auto* shape = Add<Image>("shape", root.get(), 0, 0, 40, 40);
  shape->rectTransform()->set_pivot({0.5f, 0.5f});
  shape->rectTransform()->set_anchoredPosition({80, 60});
  shape->rectTransform()->set_localRotation(Quaternion::Euler({0, 0, 45}));
  shape->set_color({0, 0, 1, 1});
  auto* mask = shape->node()->AddComponent<Mask>();
  auto* fill = Add<Image>("fill", shape->node(), -100, -100, 200, 200);
  fill->set_color({0, 1, 0, 1});
  fill->rectTransform()->set_localRotation(Quaternion::Euler({0, 0, -45}));
  PixelBuffer image = CanvasPainter::PaintScreen();
  const Rgba8 green{0, 255, 0, 255};
  EXPECT_EQ(At(image, 80, 60), green);
  EXPECT_EQ(At(image, 80, 85), green);   // inside the diamond's top corner (half-diagonal 28)
  EXPECT_NE(At(image, 100, 80), green);  // inside the square's box, outside the diamond
  mask->set_showMaskGraphic(false);
  fill->set_enabled(false);
  image = CanvasPainter::PaintScreen();
  EXPECT_NE(At(image, 80, 60), (Rgba8{0, 0, 255, 255}));  // the mask's own graphic is hidden
}

TEST_F(CanvasPainterTest, ScreenCaptureWritesFramesFromTheLoop) {
  const fs::path dir = fs::temp_directory_path() / "orvex_capture_test";
  fs::remove_all(dir);
  ScreenCapture::Install(dir.string(), 2, {3});
  Player::StepFrames(4, 1.0f / 30);
  ScreenCapture::Uninstall();
  Player::set_renderEnabled(false);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  const PixelBuffer shot = PixelBuffer::LoadPng((dir / files.front()).string());
  EXPECT_EQ(shot.width(), 160);
  EXPECT_EQ(shot.height(), 120);
  for (const auto& f : files) EXPECT_TRUE(f.starts_with("frame_"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
