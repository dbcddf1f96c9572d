// Canvas groups and text effects in painting: a group's alpha fades everything below it, and a
// text's outline is drawn beneath its glyphs.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/render/CanvasPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// With both anchors and the pivot at zero, x and y place the bottom-left corner from the parent's
// bottom-left, and the size delta is the size itself. The parent keeps the node alive after the
// local pointer goes, so the returned pointer stays valid.
template <class G>
G* AddGraphicAt(const char* name, Node* parent, float x, float y, float w, float h) {
  auto n = Node::Create(name, parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
  return n->AddComponent<G>();
}

// Image rows run from the top while canvas y runs from the bottom: in a 100-pixel image, y = 30 is
// row 69.
Rgba8 PixelAt(const PixelBuffer& img, int x, int y) { return img.at(x, img.height() - 1 - y); }

TEST(CanvasGroupPaint, GroupAlphaFadesEverythingBelowAndGroupsMultiply) {
  // There is no fixture here, so each test resets the player itself, before and after.
  Player::Reset();
  Canvas::SetScreenSize(100, 100);
  auto root = Node::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  // A white square in a panel inside another panel, over the black clear colour.
  auto* outerPanel = AddGraphicAt<CanvasGroup>("Outer", root.get(), 0, 0, 100, 100);
  auto* innerPanel = AddGraphicAt<CanvasGroup>("Inner", outerPanel->node(), 0, 0, 100, 100);
  auto* square = AddGraphicAt<Image>("Square", innerPanel->node(), 10, 10, 40, 40);
  square->set_color({1, 1, 1, 1});
  struct Case {
    float outer, inner;
    bool ignoreParents;
    int grey;  // the square's red channel over black
  };
  // The alphas multiply down the tree: 0.5 x 0.5 x 255 is 63.75, so 64. Ignoring parents drops the
  // outer factor and leaves 127.5, so 128.
  const Case cases[] = {
      {1, 1, false, 255},      {0.5f, 1, false, 128},
      {0.5f, 0.5f, false, 64}, {0.5f, 0.5f, true, 128},  // the inner group alone
      {0, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outer << " " << c.inner << " " << c.ignoreParents);
    // The panels are reused from case to case, so all three settings are written each time.
    outerPanel->set_alpha(c.outer);
    innerPanel->set_alpha(c.inner);
    innerPanel->set_ignoreParentGroups(c.ignoreParents);
    const PixelBuffer img = CanvasPainter::PaintScreen();
    EXPECT_NEAR(PixelAt(img, 30, 30).r, c.grey, 2);
    EXPECT_EQ(PixelAt(img, 80, 80).r, 0) << "outside the square";
  }
  innerPanel->set_enabled(false);
  // The last case left the outer alpha at 0, which would hide the square whatever the inner group
  // did.
  outerPanel->set_alpha(1);
  EXPECT_EQ(PixelAt(CanvasPainter::PaintScreen(), 30, 30).r, 255) << "a disabled group fades nothing";
  Player::Reset();
}

TEST(CanvasGroupPaint, ATextsOutlineIsDrawnBeneathItsGlyphs) {
  Player::Reset();
  Canvas::SetScreenSize(120, 60);
  auto root = Node::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  auto* text = AddGraphicAt<Text>("Label", root.get(), 0, 0, 120, 60);
  text->set_text("HH");
  text->set_fontSize(40);
  text->set_alignment(TextAnchor::MiddleCenter);
  // Blue glyphs and a red outline share no channel, so the pixels of each can be counted apart.
  text->set_color({0, 0, 1, 1});
  auto count = [](const PixelBuffer& img, auto pred) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += pred(img.at(x, y)) ? 1 : 0;
    return n;
  };
  // The wide thresholds count only nearly pure pixels and pass over blended edges.
  auto red = [](Rgba8 p) { return p.r > 200 && p.b < 60; };
  auto blue = [](Rgba8 p) { return p.b > 200 && p.r < 60; };
  const PixelBuffer plain = CanvasPainter::PaintScreen();
  EXPECT_EQ(count(plain, red), 0);
  const int glyphs = count(plain, blue);
  // Proves that glyphs were drawn at all; with none, the comparisons below would mean little.
  ASSERT_GT(glyphs, 50);

  auto* outline = text->node()->AddComponent<Outline>();
  outline->set_effectColor({1, 0, 0, 1});
  outline->set_effectDistance({2, 2});
  const PixelBuffer outlined = CanvasPainter::PaintScreen();
  EXPECT_GT(count(outlined, red), 20) << "a red rim around the glyphs";
  // A tenth of the glyph pixels is allowed to differ, since edges now blend with red instead of
  // black. An outline drawn on top would cost far more.
  EXPECT_NEAR(count(outlined, blue), glyphs, glyphs / 10) << "the glyphs themselves stay on top";
  // Disabling the effect is enough to remove the rim; the component stays on the node.
  outline->set_enabled(false);
  EXPECT_EQ(count(CanvasPainter::PaintScreen(), red), 0);
  Player::Reset();
}

}  // namespace
}  // namespace engine
