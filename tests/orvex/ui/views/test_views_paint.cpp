// What a player sees: the mask dimming the view beneath a popup, and views hidden by render layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/media/Camera.h"
#include "engine/render/CanvasPainter.h"
#include "tests/orvex/ui/views/ViewsWorld.h"

namespace views_test {
namespace {

namespace fs = std::filesystem;
using engine::PixelBuffer;
using engine::Rgba8;

// Screen point (origin bottom-left) to the image's row-0-at-top pixel.
Rgba8 At(const PixelBuffer& image, int x, int y) { return image.at(x, image.height() - 1 - y); }

// Counts by colour and not by place, so the layer test needs no knowledge of where the view lands.
// A pixel of (230, 30, 30) counts, while (230, 204, 30) fails on green.
int CountRed(const PixelBuffer& image) {
  int n = 0;
  for (const Rgba8& p : image.pixels())
    if (p.r > 200 && p.g < 40 && p.b < 40) ++n;
  return n;
}

class ViewsPaint : public ViewsWorld {};

TEST_F(ViewsPaint, APopupDimsTheViewBeneathThroughTheRootsMask) {
  // Black at alpha 0.5 leaves half of each channel, so the blue that reads 204 once the popup is
  // closed reads 102 beneath it.
  root->m_DefaultMaskColor = engine::Color(0, 0, 0, 0.5f);
  Lua(R"(
    Full = View("Full", "UI/Full")
    P = View("P", "UI/Popup", 0)
    root:Open(Full)
    root:Open(P, Orvex.UIStyle.Get(true, false, false))
  )");
  Frames();
  const PixelBuffer image = engine::CanvasPainter::PaintScreen();
  const fs::path golden = fs::path(ORVEX_TEST_DIR) / "golden" / "popup.png";
  // With the variable set, the test ends before any comparison, since an image just written as the
  // reference would only match itself.
  if (std::getenv("ORVEX_UPDATE_GOLDEN")) {
    image.WritePng(golden.string());
    GTEST_SKIP() << "reference written to " << golden;
  }
  const PixelBuffer reference = PixelBuffer::LoadPng(golden.string());
  // A negative result stands for a size mismatch, so the assert stops the test before the limits
  // below are applied to images that do not line up.
  ASSERT_GE(image.MaxDifference(reference), 0) << "size differs from the reference";
  // One pixel in 200 may differ: a 1280 by 720 image would allow 921600 / 200 = 4608.
  EXPECT_LE(image.CountDifferent(reference, 8), image.width() * image.height() / 200);
  EXPECT_LE(image.MaxDifference(reference), 64);
  // The full-screen view at half brightness beneath the mask; the popup's panel undimmed.
  const Rgba8 dimmed = At(image, 20, 20);
  EXPECT_NEAR(dimmed.r, 26, 3);
  EXPECT_NEAR(dimmed.g, 51, 3);
  EXPECT_NEAR(dimmed.b, 102, 3);
  const Rgba8 panel = At(image, 640, 360);
  EXPECT_NEAR(panel.r, 230, 3);
  EXPECT_NEAR(panel.g, 204, 3);
  // Closing the popup takes the mask away in the next frame.
  Lua("root:Close(P)");
  Frames();
  const Rgba8 bright = At(engine::CanvasPainter::PaintScreen(), 20, 20);
  EXPECT_NEAR(bright.b, 204, 3);
}

TEST_F(ViewsPaint, AViewHiddenByLayerUnderACameraCanvasIsNotDrawn) {
  auto camNode = engine::Node::Create("UICamera");
  auto* camera = camNode->AddComponent<engine::Camera>();
  // Clears bit 7 alone, so the camera skips layer 7, where the closed view is found further down.
  camera->set_cullingMask(~(1 << 7));
  auto* canvas = rootNode->GetComponent<engine::Canvas>();
  canvas->set_worldCamera(camera);
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  Lua(R"(
    Hidden = View("Hidden", "UI/Hidden")
    root:Open(Hidden)
  )");
  Frames();
  // Without this first count, the zero after closing would also pass for a view that never drew
  // red.
  EXPECT_GT(CountRed(engine::CanvasPainter::PaintScreen()), 1000) << "shown while open";
  Lua("root:Close(Hidden, false)");
  Frames();
  // Active and on layer 7 together show that the empty picture comes from the culling mask and not
  // from deactivation.
  EXPECT_TRUE(Entity("Hidden")->view->gameObject.get()->activeSelf()) << "the SetLayer mode keeps it active";
  EXPECT_EQ(Entity("Hidden")->view->gameObject.get()->layer(), 7);
  EXPECT_EQ(CountRed(engine::CanvasPainter::PaintScreen()), 0) << "on the culled layer, as on a device";
  Lua("root:Open(Hidden)");
  Frames();
  EXPECT_GT(CountRed(engine::CanvasPainter::PaintScreen()), 1000) << "shown again on the root's layer";
}

}  // namespace
}  // namespace views_test
