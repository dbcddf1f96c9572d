// Texts as layout elements, measured with the faces they are drawn with: fitters size them to
// their lines and groups place them by their preferred sizes.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/render/FontFace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Both anchors sit on the parent's top-left corner, so sizeDelta is the size of the rect itself
// and does not depend on the parent. The returned component belongs to the node.
RectTransform* Place(Node* n, float w, float h) {
  auto* rt = n->AddComponent<RectTransform>();
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({0, 1});
  rt->set_pivot({0, 1});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({0, 0});
  return rt;
}

// What the face reports for the text's lines, computed here from the face's own primitives.
struct Expected {
  float width = 0;
  float height = 0;
  std::size_t lines = 0;
};
// The width is that of the widest line. The height counts the full spaced line height for every
// line, including the last: two lines at spacing 1.5 give three line heights. Callers pass width 0
// when wrap is false.
Expected Lines(const std::string& utf8, int fontSize, float lineSpacing, bool wrap, float width) {
  const auto face = FontFace::Default();
  const auto lines = face->BreakLines(FontFace::DecodeUtf8(utf8), static_cast<float>(fontSize), width, wrap);
  Expected e;
  for (const auto& line : lines) e.width = std::max(e.width, face->MeasureLine(line, static_cast<float>(fontSize)));
  e.height = face->LineHeight(static_cast<float>(fontSize)) * lineSpacing * static_cast<float>(lines.size());
  e.lines = lines.size();
  return e;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Player::Reset();
    Canvas::SetScreenSize(400, 300);
    root = Node::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
  }
  void TearDown() override {
    // The canvas tree is released before the player is reset.
    root.reset();
    Player::Reset();
  }
  // The parent keeps the new node alive after the local pointer is gone, so the returned Text is
  // usable as long as the tree under root exists.
  Text* AddText(Node* parent, const std::string& s, float w, float h) {
    auto n = Node::Create("Text", parent);
    Place(n.get(), w, h);
    auto* t = n->AddComponent<Text>();
    t->set_text(s);
    return t;
  }
  // Resizing happens in this pass and not in the setters, so the tests run it after a change and
  // before reading a rect.
  static void Update() { CanvasUpdateRegistry::instance().PerformUpdate(); }

  std::shared_ptr<Node> root;
};

TEST_F(TextLayoutTest, FitterSizesTextToItsLines) {
  struct Case {
    const char* name;
    std::string text;
    int fontSize;
    float lineSpacing;
    HorizontalWrapMode wrap;
    ContentSizeFitter::FitMode horizontal;
    float width;  // the rect's width when the fitter leaves it alone
    // Guards the case itself: if the text did not break as intended, comparing heights would prove
    // little.
    std::size_t minLines;
  };
  // Rects start 5 high, and 10 wide where the width is fitted, so a right size can only come from
  // the fitter. The third case allows wrapping, but its rect grows to the unwrapped width, so the
  // text is not broken at 10.
  const Case cases[] = {
      {"one word", "Gold", 14, 1.0f, HorizontalWrapMode::Overflow, ContentSizeFitter::FitMode::PreferredSize, 10, 1},
      {"two lines", "Gold and silver\nwood", 20, 1.5f, HorizontalWrapMode::Overflow,
       ContentSizeFitter::FitMode::PreferredSize, 10, 2},
      {"unwrapped fits wide", "a line that is long", 14, 1.0f, HorizontalWrapMode::Wrap,
       ContentSizeFitter::FitMode::PreferredSize, 10, 1},
      {"wrapped under a fixed width", "one two three four five six", 14, 1.0f, HorizontalWrapMode::Wrap,
       ContentSizeFitter::FitMode::Unconstrained, 60, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* text = AddText(root.get(), c.text, c.width, 5);
    text->set_fontSize(c.fontSize);
    text->set_lineSpacing(c.lineSpacing);
    text->set_horizontalOverflow(c.wrap);
    auto* fitter = text->node()->AddComponent<ContentSizeFitter>();
    fitter->set_horizontalFit(c.horizontal);
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Update();

    const bool fitsWidth = c.horizontal == ContentSizeFitter::FitMode::PreferredSize;
    // The preferred width ignores wrapping, so it is compared with the unwrapped lines in every
    // case.
    const Expected unwrapped = Lines(c.text, c.fontSize, c.lineSpacing, false, 0);
    const Rect r = text->rectTransform()->rect();
    const float width = fitsWidth ? unwrapped.width : c.width;
    // The height depends on the final width: the lines are broken again at the width the rect ends
    // up with, which is 60 in the last case.
    const Expected shown = Lines(c.text, c.fontSize, c.lineSpacing, c.wrap == HorizontalWrapMode::Wrap, width);
    EXPECT_GE(shown.lines, c.minLines);
    EXPECT_GT(unwrapped.width, 0.0f);
    EXPECT_NEAR(text->preferredWidth(), unwrapped.width, 0.01f);
    EXPECT_NEAR(r.width, width, 0.01f);
    EXPECT_NEAR(r.height, shown.height, 0.01f);
    EXPECT_EQ(text->minWidth(), 0.0f);
    EXPECT_EQ(text->flexibleHeight(), -1.0f);
  }
}

TEST_F(TextLayoutTest, ChangingTextSettingsRefitsIt) {
  Text* text = AddText(root.get(), "Gold", 10, 5);
  text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
  auto* fitter = text->node()->AddComponent<ContentSizeFitter>();
  fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Update();
  struct Step {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*change)(Text&);
  };
  const Step steps[] = {
      {"text", [](Text& t) { t.set_text("Gold and silver"); }},
      {"font size", [](Text& t) { t.set_fontSize(22); }},
      {"line spacing", [](Text& t) { t.set_lineSpacing(2.0f); }},
      {"font", [](Text& t) { t.set_font(Font::Default()); }},
  };
  // Steps add up: by the line spacing step the text is already the longer one at size 22. The
  // expected size is therefore computed from the text's current settings.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change(*text);
    Update();
    const Expected e = Lines(text->text(), text->fontSize(), text->lineSpacing(), false, 0);
    EXPECT_NEAR(text->rectTransform()->rect().width, e.width, 0.01f);
    EXPECT_NEAR(text->rectTransform()->rect().height, e.height, 0.01f);
  }
  // Switching to wrapping under a narrower width breaks the lines again.
  fitter->set_horizontalFit(ContentSizeFitter::FitMode::Unconstrained);
  Update();
  // The width stays at 70 only because the fitter no longer drives it. sizeDelta sets both axes,
  // so the present height is passed back in.
  text->rectTransform()->set_sizeDelta({70, text->rectTransform()->rect().height});
  text->set_horizontalOverflow(HorizontalWrapMode::Wrap);
  Update();
  const Expected wrapped = Lines(text->text(), text->fontSize(), text->lineSpacing(), true, 70);
  EXPECT_GE(wrapped.lines, 2u);
  EXPECT_NEAR(text->rectTransform()->rect().height, wrapped.height, 0.01f);
}

TEST_F(TextLayoutTest, HorizontalGroupPlacesTextsByPreferredWidth) {
  auto row = Node::Create("Row", root.get());
  Place(row.get(), 300, 40);
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->set_spacing(6);
  group->set_childControlWidth(true);
  group->set_childControlHeight(true);
  // Without forced expansion the unused part of the 300 wide row is not shared out, and each text
  // keeps its preferred width.
  group->set_childForceExpandWidth(false);
  group->set_childForceExpandHeight(false);
  // The texts start at 0 x 0, so any size they have later was given by the group.
  Text* first = AddText(row.get(), "Level", 0, 0);
  Text* second = AddText(row.get(), "Gold and silver", 0, 0);
  for (Text* t : {first, second}) t->set_horizontalOverflow(HorizontalWrapMode::Overflow);
  Update();

  // AddText sets neither font size nor line spacing, so 14 and 1.0 have to match the defaults of
  // Text.
  const Expected a = Lines("Level", 14, 1.0f, false, 0), b = Lines("Gold and silver", 14, 1.0f, false, 0);
  const RectTransform* ra = first->rectTransform();
  const RectTransform* rb = second->rectTransform();
  EXPECT_NEAR(ra->rect().width, a.width, 0.01f);
  EXPECT_NEAR(rb->rect().width, b.width, 0.01f);
  EXPECT_NEAR(ra->rect().height, a.height, 0.01f);
  EXPECT_NEAR(group->preferredWidth(), a.width + 6 + b.width, 0.01f);
  // The second starts where the first ends, plus the spacing.
  const float aLeft = ra->localPosition().x + ra->rect().xMin();
  const float bLeft = rb->localPosition().x + rb->rect().xMin();
  EXPECT_NEAR(bLeft - aLeft, a.width + 6, 0.01f);
}

TEST_F(TextLayoutTest, WithoutMeasurerTextsReportNoSize) {
  // The measurer is shared by all texts. It is remembered here and put back below, or later tests
  // would see every text without a size.
  const TextMeasurer installed = Text::measurer();
  ASSERT_NE(installed, nullptr) << "the renderer installs the measurer";
  Text* text = AddText(root.get(), "Gold", 10, 5);
  EXPECT_GT(text->preferredWidth(), 0.0f);
  Text::set_measurer(nullptr);
  // No update runs in between, so the preferred size is worked out when asked for and not kept
  // from the earlier call.
  EXPECT_EQ(text->preferredWidth(), 0.0f);
  EXPECT_EQ(text->preferredHeight(), 0.0f);
  Text::set_measurer(installed);
  // With the measurer back in place, a zero size now comes from the empty text alone.
  text->set_text("");
  EXPECT_EQ(text->preferredWidth(), 0.0f);
  EXPECT_EQ(text->preferredHeight(), 0.0f);
}

}  // namespace
}  // namespace engine
