/*
 * Runs the UI controls and the canvas rebuild machinery on the small scene that the World fixture
 * sets up. The tests build nodes and attach controls, then either call setters and check the
 * effect at once, or run a pass with Player::Step or Canvas::ForceUpdateCanvases before reading
 * meshes, cull flags or call logs. Callbacks append to local vectors, so the order and number of
 * notifications are checked as well as the final state. The update registry and the camera hooks
 * are static, so what one test leaves in them reaches the next.
 */
#include <functional>
#include <gmock/gmock.h>
#include <utility>

#include "UiWorld.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using engine_ui_test::Rt;
using engine_ui_test::UiNode;
using ::testing::ElementsAre;

namespace {

class ControlsTest : public engine_ui_test::World {};

// An element that logs each phase it is rebuilt in, as layout code and graphics see them.
class PhaseLogger : public UIBehaviour, public ICanvasElement {
 public:
  std::vector<std::string>* log = nullptr;
  std::string tag;
  // Writes the phase as its enum number: an element tagged p leaves p0, p1 and p2 for the layout
  // phases and p3 and p4 for the graphic ones. The log pointer is used unchecked and must be set
  // before a pass.
  void Rebuild(CanvasUpdate executing) override { log->push_back(tag + std::to_string(static_cast<int>(executing))); }
  Transform* transform() const override { return Component::transform(); }
  void LayoutComplete() override { log->push_back(tag + ".layoutComplete"); }
  void GraphicUpdateComplete() override { log->push_back(tag + ".graphicComplete"); }
  bool IsDestroyed() const override { return destroyed(); }
};

// The child is registered before the parent, so the parent-first order in the log has to come from
// the registry's sorting by hierarchy and not from the order of registration. Only c is queued for
// graphics too, which is why phases 3 and 4 show c alone.
TEST_F(ControlsTest, CanvasUpdateRunsPhasesInOrderParentsFirstAndDropsDestroyed) {
  std::vector<std::string> log;
  auto parent = UiNode("p", canvasNode.get());
  auto child = UiNode("c", parent.get());
  auto gone = UiNode("g", canvasNode.get());
  auto* c = child->AddComponent<PhaseLogger>();
  auto* p = parent->AddComponent<PhaseLogger>();
  auto* g = gone->AddComponent<PhaseLogger>();
  // The first pair fixes the element type of the list; the bare braces after it convert to that
  // type.
  for (auto [e, tag] : {std::pair{c, "c"}, {p, "p"}, {g, "g"}}) {
    e->log = &log;
    e->tag = tag;
  }
  EXPECT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(c));
  EXPECT_FALSE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(c));  // queued once
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(p);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(g);
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(c);
  Object::DestroyImmediate(gone.get());

  // A layout element asking for a rebuild while layout runs is refused.
  bool registeredDuringLayout = true;
  bool sawRebuilding = false;
  // Asks for another layout rebuild of itself from inside the Layout phase and hands both answers
  // out through pointers. Its Rebuild logs nothing, but the LayoutComplete it inherits from
  // PhaseLogger still does.
  struct Probe : PhaseLogger {
    bool* registered;
    bool* rebuilding;
    void Rebuild(CanvasUpdate executing) override {
      if (executing == CanvasUpdate::Layout) {
        *rebuilding = CanvasUpdateRegistry::IsRebuildingLayout();
        *registered = CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
      }
    }
  };
  auto* probe = canvasNode->AddComponent<Probe>();
  // A separate log keeps the probe's completion entry out of the list compared below. Without any
  // log, the inherited LayoutComplete would write through a null pointer.
  std::vector<std::string> probeLog;
  probe->log = &probeLog;
  probe->registered = &registeredDuringLayout;
  probe->rebuilding = &sawRebuilding;
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(probe);

  Player::Step(0.02f);
  EXPECT_THAT(log, ElementsAre("p0", "c0", "p1", "c1", "p2", "c2", "p.layoutComplete", "c.layoutComplete", "c3", "c4",
                               "c.graphicComplete"));
  EXPECT_TRUE(sawRebuilding);
  EXPECT_FALSE(registeredDuringLayout);
  EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
  log.clear();
  Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(log.empty());  // the queues were emptied
}

// Elements leave the queues while a pass runs: one taken out by another's rebuild is not rebuilt,
// one freed by another's completion is not told again, and the queues take all of them back in the
// next frame.
TEST_F(ControlsTest, ElementsLeavingDuringAPassAreNotCalledAgain) {
  std::vector<std::string> log;
  // Implements the interface without being a component, so a unique_ptr owns it and can really
  // free it in the middle of a pass. It has no transform and thus no place in the hierarchy to
  // sort by; the expected order is that of registration.
  struct Element : ICanvasElement {
    std::vector<std::string>* log;
    std::string tag;
    std::function<void()> onRebuild, onComplete;
    Element(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Rebuild(CanvasUpdate executing) override {
      log->push_back(tag + std::to_string(static_cast<int>(executing)));
      // Takes the callback out of the member before running it, so it fires in the first phase
      // only, although Rebuild is called again in the later ones.
      if (onRebuild) std::exchange(onRebuild, nullptr)();
    }
    Transform* transform() const override { return nullptr; }
    void LayoutComplete() override {
      log->push_back(tag + ".done");
      if (onComplete) std::exchange(onComplete, nullptr)();
    }
    void GraphicUpdateComplete() override { log->push_back(tag + ".drawn"); }
    bool IsDestroyed() const override { return false; }
  };
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    log.clear();
    auto a = std::make_unique<Element>(&log, "a");
    auto b = std::make_unique<Element>(&log, "b");
    auto c = std::make_unique<Element>(&log, "c");
    auto d = std::make_unique<Element>(&log, "d");
    Element* freed = d.get();
    // a comes before b, so b is taken out in phase 0 ahead of its own turn. It was queued for
    // layout and for graphics and must leave both queues: the log has neither b0 nor b.drawn.
    a->onRebuild = [&] { CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(b.get()); };
    // Frees d after its three layout phases but before its own LayoutComplete. The log therefore
    // holds d0, d1 and d2 but no d.done; calling it through the old pointer would touch freed
    // memory.
    c->onComplete = [&] { d.reset(); };
    for (Element* e : {a.get(), b.get(), c.get(), freed})
      CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(e);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(b.get());
    EXPECT_TRUE(CanvasUpdateRegistry::instance().IsQueuedForLayout(b.get()));
    Canvas::ForceUpdateCanvases();
    EXPECT_THAT(log, ElementsAre("a0", "c0", "d0", "a1", "c1", "d1", "a2", "c2", "d2", "a.done", "c.done"));
    EXPECT_FALSE(CanvasUpdateRegistry::instance().IsQueuedForLayout(a.get()));
    EXPECT_FALSE(CanvasUpdateRegistry::instance().IsQueuedForGraphics(b.get()));
    EXPECT_EQ(d, nullptr);
  }
}

// The image sits at (10, 20) and measures 30 by 40. Vertex 2 is at (30, 40), so the mesh is in the
// rect's own space and the position stays out of it. The rectangle takes four vertices and two
// triangles, hence six indices.
TEST_F(ControlsTest, GraphicRebuildHandsItsMeshToTheCanvasRendererOnce) {
  auto* img = AddImage("img", nullptr, 10, 20, 30, 40);
  img->set_color({1, 0, 0, 1});
  Canvas::ForceUpdateCanvases();
  const UIMesh& mesh = img->canvasRenderer()->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.indices.size(), 6u);
  EXPECT_TRUE(Vector2(mesh.vertices[2].position).ExactlyEquals({30, 40}));
  EXPECT_EQ(mesh.vertices[0].color.r, 255);
  EXPECT_EQ(mesh.vertices[0].color.g, 0);
  EXPECT_FALSE(img->verticesDirty());
  EXPECT_EQ(img->material(), Graphic::defaultGraphicMaterial());
  // A plain rect without sprite draws untextured.
  EXPECT_EQ(img->canvasRenderer()->texture(), nullptr);
}

TEST_F(ControlsTest, CanvasRendererTakesAnEngineMesh) {
  auto* img = AddImage("particles", nullptr, 0, 0, 10, 10);
  Mesh mesh;
  mesh.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  mesh.set_uv({{0, 0}, {0, 1}, {1, 1}});
  mesh.set_triangles({0, 1, 2});
  CanvasRenderer* cr = img->canvasRenderer();
  cr->SetMesh(&mesh);
  ASSERT_EQ(cr->mesh().vertices.size(), 3u);
  EXPECT_EQ(cr->mesh().indices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(cr->mesh().vertices[1].color.a, 255);  // no colours given: white
  EXPECT_TRUE(cr->mesh().vertices[2].uv0.ExactlyEquals({1, 1}));
  cr->Clear();
  EXPECT_TRUE(cr->mesh().vertices.empty());
}

// The slider has to move its fill before it raises the event. In the reverse order the listener
// would measure the old width, and the slider would then overwrite the widened anchor.
TEST_F(ControlsTest, SliderUpdatesTheFillBeforeListenersSoAKeeperCanWidenIt) {
  // Slider 200 wide; the fill area spans it, the fill rect runs from 0 to the value.
  auto sliderNode = UiNode("slider", canvasNode.get());
  engine_ui_test::Place(Rt(sliderNode), 100, 100, 200, 20);
  sliderNode->AddComponent<Image>();  // the background takes the press
  auto area = UiNode("Fill Area", sliderNode.get());
  Rt(area)->set_anchorMin({0, 0});
  Rt(area)->set_anchorMax({1, 1});
  Rt(area)->set_sizeDelta({0, 0});
  auto fill = UiNode("Fill", area.get());
  Rt(fill)->set_sizeDelta({0, 0});
  auto* slider = sliderNode->AddComponent<Slider>();
  slider->set_fillRect(Rt(fill));

  const float minWidth = 20;
  std::vector<float> widthsSeen;
  slider->onValueChanged().Add([&](float v) {
    RectTransform* f = slider->fillRect();
    const float w = f->rect().width;
    widthsSeen.push_back(w);
    if (v == 0 || w >= minWidth) return;
    Vector2 max = f->anchorMax();
    // w / v recovers the full width of the fill area. At value 0.05 the fill is 10 wide, 10 / 0.05
    // gives 200, and 20 / 200 puts the right anchor at 0.1, which makes the fill 20 wide. The
    // return above also keeps a zero v out of this division.
    max.x = minWidth / (w / v);
    f->set_anchorMax(max);
  });
  slider->set_value(0.05f);
  ASSERT_EQ(widthsSeen.size(), 1u);
  EXPECT_NEAR(widthsSeen[0], 10, 1e-4);  // the listener saw the slider's own fill
  EXPECT_NEAR(slider->fillRect()->anchorMax().x, 0.1f, 1e-6);
  EXPECT_NEAR(slider->fillRect()->rect().width, 20, 1e-4);
  EXPECT_EQ(slider->fillRect()->anchorMax().y, 1);

  slider->set_value(0.05f);  // no change: no call
  EXPECT_EQ(widthsSeen.size(), 1u);
  slider->set_value(0.5f);
  EXPECT_EQ(slider->fillRect()->anchorMax().x, 0.5f);
  slider->set_value(7);  // clamped to max
  EXPECT_EQ(slider->value(), 1);
  slider->set_wholeNumbers(true);
  slider->set_maxValue(10);
  slider->set_value(3.4f);
  EXPECT_EQ(slider->value(), 3);

  // Pressing on the slider sets the value from the point under the pointer.
  slider->set_wholeNumbers(false);
  slider->set_maxValue(1);
  // The slider spans x from 100 to 300, so a press at 150 lies a quarter of the way along: 50 /
  // 200 = 0.25.
  Down(150, 110);
  Up(150, 110);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-5);
}

// Both toggles start on. a is switched off before the two join the group, so the group begins with
// b alone on and joining raises nothing. Turning a on then switches b off first, and listeners
// hear b=off before a=on.
TEST_F(ControlsTest, ToggleRaisesOnChangeOnlyAndGroupsAreExclusive) {
  auto a = UiNode("a", canvasNode.get());
  auto b = UiNode("b", canvasNode.get());
  auto groupNode = UiNode("group", canvasNode.get());
  auto* group = groupNode->AddComponent<ToggleGroup>();
  auto* ta = a->AddComponent<Toggle>();
  auto* tb = b->AddComponent<Toggle>();
  std::vector<std::string> seen;
  ta->onValueChanged().Add([&](bool v) { seen.push_back(std::string("a=") + (v ? "on" : "off")); });
  tb->onValueChanged().Add([&](bool v) { seen.push_back(std::string("b=") + (v ? "on" : "off")); });
  ta->set_isOn(true);  // already on
  EXPECT_TRUE(seen.empty());
  ta->set_isOn(false);
  EXPECT_THAT(seen, ElementsAre("a=off"));
  seen.clear();
  ta->set_group(group);
  tb->set_group(group);
  ta->set_isOn(true);
  EXPECT_THAT(seen, ElementsAre("b=off", "a=on"));
  seen.clear();
  ta->set_isOn(false);  // the group keeps one on
  EXPECT_TRUE(ta->isOn());
  EXPECT_TRUE(seen.empty());
  group->set_allowSwitchOff(true);
  ta->set_isOn(false);
  EXPECT_THAT(seen, ElementsAre("a=off"));
  EXPECT_FALSE(group->AnyTogglesOn());
}

// Listeners hear changes of the clamped value, not calls of the setter: 2 is reported, 9 clamps to
// 2 and changes nothing, -3 clamps to 0 and is reported. With no options left the value rests at 0
// and the caption is blank.
TEST_F(ControlsTest, DropdownKeepsItsValueInRangeAndShowsTheCaption) {
  auto n = UiNode("dd", canvasNode.get());
  auto label = UiNode("Label", n.get());
  auto* caption = label->AddComponent<Text>();
  auto* dd = n->AddComponent<Dropdown>();
  dd->set_captionText(caption);
  dd->AddOptions(std::vector<std::string>{"Easy", "Normal", "Hard"});
  std::vector<int> seen;
  dd->onValueChanged().Add([&](int v) { seen.push_back(v); });
  EXPECT_EQ(caption->text(), "Easy");
  dd->set_value(2);
  dd->set_value(9);  // clamped to the last option, which it already is
  dd->set_value(-3);
  EXPECT_THAT(seen, ElementsAre(2, 0));
  EXPECT_EQ(caption->text(), "Easy");
  dd->ClearOptions();
  EXPECT_EQ(caption->text(), "");
  EXPECT_EQ(dd->value(), 0);
}

// Appended text is taken one code point at a time, and the whole text so far is raised after each
// accepted one. A character refused by the limit raises nothing, so four accepted characters and
// one backspace make five entries.
TEST_F(ControlsTest, InputFieldRaisesTheWholeTextOnEveryEdit) {
  auto n = UiNode("field", canvasNode.get());
  auto label = UiNode("Text", n.get());
  auto* shown = label->AddComponent<Text>();
  auto* field = n->AddComponent<InputField>();
  field->set_textComponent(shown);
  std::vector<std::string> seen, ended;
  field->onValueChanged().Add([&](const std::string& t) { seen.push_back(t); });
  field->onEndEdit().Add([&](const std::string& t) { ended.push_back(t); });
  field->set_characterLimit(4);
  field->ActivateInputField();
  // The two escaped bytes are one accented letter in UTF-8 and count once towards the limit. The
  // second escape ends at the l because that is no hex digit; a letter from a to f in its place
  // would be read as part of the escape.
  field->AppendText("h\xC3\xA9llo");  // five code points, the limit keeps four
  field->Backspace();
  EXPECT_THAT(seen, ElementsAre("h", "h\xC3\xA9", "h\xC3\xA9l", "h\xC3\xA9ll", "h\xC3\xA9l"));
  EXPECT_EQ(shown->text(), "h\xC3\xA9l");
  field->set_text("abc\ndef");  // single line: the break is dropped, the limit applies
  EXPECT_EQ(field->text(), "abcd");
  field->DeactivateInputField();
  EXPECT_THAT(ended, ElementsAre("abcd"));
  field->set_contentType(InputField::ContentType::IntegerNumber);
  field->set_text("");
  // The x is refused but the 2 after it still arrives. The result has three characters, within the
  // limit of 4 that is still set.
  field->AppendText("-1x2");
  EXPECT_EQ(field->text(), "-12");
}

// SetNativeSize collapses the anchors onto anchorMin, so that sizeDelta is the size itself and not
// an addition to a stretched area. The size comes from the sprite's 64 by 32 region, not from the
// 128 by 64 texture, and is scaled by 100 over the pixels per unit: 64 * 100 / 200 = 32.
TEST_F(ControlsTest, ImageNativeSizeFollowsSpritePixelsPerUnit) {
  auto* img = AddImage("icon", nullptr, 0, 0, 10, 10);
  auto* rt = img->rectTransform();
  rt->set_anchorMin({0.2f, 0.3f});
  rt->set_anchorMax({0.8f, 0.9f});
  auto tex = std::make_shared<Texture>(128, 64);
  img->set_sprite(Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f}, 100));
  img->SetNativeSize();
  EXPECT_TRUE(rt->anchorMax().ExactlyEquals({0.2f, 0.3f}));
  EXPECT_TRUE(rt->sizeDelta().ExactlyEquals({64, 32}));
  // Sprites drawn at 200 pixels per unit on a canvas of reference 100 come out half size.
  img->set_sprite(Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f}, 200));
  img->SetNativeSize();
  EXPECT_TRUE(rt->sizeDelta().ExactlyEquals({32, 16}));
  EXPECT_EQ(img->mainTexture(), tex);
  img->set_sprite(nullptr);  // none: a plain rectangle again
  EXPECT_EQ(img->mainTexture(), nullptr);
}

// The screen point becomes a ray that is cut with the plane of the rect. Point (40, 20) gives a
// ray from (20, 10, -10) along +z, which meets the plane z = 0 at (20, 10). With the rect at z =
// -20 the plane lies 10 units behind the ray's origin, and the call returns false.
TEST_F(ControlsTest, ScreenToLocalWithACameraRayFailsBehindTheCamera) {
  // A stand-in camera whose rays start 10 units in front of the screen at half the point.
  RectTransformUtility::SetCameraHooks(
      [](Camera*, Vector2 p) {
        return Ray{{p.x * 0.5f, p.y * 0.5f, -10}, {0, 0, 1}};
      },
      [](Camera*, Vector3 w) {
        return Vector2{w.x * 2, w.y * 2};
      });
  int token = 0;
  // Both hooks ignore their camera argument, so no Camera has to exist behind this pointer and
  // nothing may dereference it. It just has to differ from null, which selects the overlay ray
  // further down.
  auto* camera = reinterpret_cast<Camera*>(&token);
  auto n = UiNode("r", nullptr);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*Rt(n), {40, 20}, camera, local));
  EXPECT_TRUE(local.ExactlyEquals({20, 10}));
  EXPECT_TRUE(RectTransformUtility::WorldToScreenPoint(camera, {20, 10, 0}).ExactlyEquals({40, 20}));
  Rt(n)->set_anchoredPosition3D({0, 0, -20});  // behind the camera
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*Rt(n), {40, 20}, camera, local));
  // Without a camera the overlay ray crosses the plane wherever it lies.
  EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*Rt(n), {40, 20}, nullptr, local));
  EXPECT_TRUE(local.ExactlyEquals({40, 20}));
  // Takes the hooks out again: they are static, and the test with a real camera below must not run
  // through them.
  RectTransformUtility::SetCameraHooks(nullptr, nullptr);
}

TEST_F(ControlsTest, ScreenToLocalThroughARealCamera) {
  // An orthographic camera at the origin looking along +z: 5 units up and down fill the 720
  // pixels of the screen, so 72 pixels are one unit.
  auto camNode = Node::Create("camera");
  auto* camera = camNode->AddComponent<Camera>();
  camera->set_orthographic(true);
  camera->set_orthographicSize(5);
  auto n = UiNode("r", nullptr);
  Rt(n)->set_anchoredPosition3D({0, 0, 10});
  const Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*Rt(n), centre, camera, local));
  EXPECT_LT((local - Vector2(0, 0)).magnitude(), 1e-3f);
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*Rt(n), centre + Vector2(72, 36), camera, local));
  EXPECT_LT((local - Vector2(1, 0.5f)).magnitude(), 1e-3f);
  // The way back is compared in pixels, so its tolerance is wider: an error of 1e-4 units is
  // already 0.0072 pixels.
  EXPECT_LT((RectTransformUtility::WorldToScreenPoint(camera, {1, 0.5f, 10}) - (centre + Vector2(72, 36))).magnitude(),
            1e-2f);
}

// The panel covers x from 100 to 200 on screen. The child at 300 inside it starts at 400 and is
// culled; moved to 50 it spans 150 to 170 and is drawn again. The flags are read after a canvas
// pass, which has to run again once the child has moved.
TEST_F(ControlsTest, RectMaskCullsGraphicsWhollyOutside) {
  auto* panel = AddImage("panel", nullptr, 100, 100, 100, 100);
  panel->node()->AddComponent<RectMask2D>();
  auto* inside = AddImage("inside", panel->node(), 10, 10, 20, 20);
  auto* outside = AddImage("outside", panel->node(), 300, 10, 20, 20);
  Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(inside->canvasRenderer()->cull());
  EXPECT_TRUE(outside->canvasRenderer()->cull());
  EXPECT_TRUE(inside->canvasRenderer()->hasRectClipping());
  Rt(outside->node()->SharedFromThis<Node>())->set_anchoredPosition({50, 10});
  Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(outside->canvasRenderer()->cull());
}

// One axis is finished before the other begins. Inputs are gathered from the children up, since a
// parent's size may depend on theirs, and the results are then applied from the parent down.
// Vertical inputs come last, so a height can depend on a width already set.
TEST_F(ControlsTest, LayoutRebuildCallsElementsChildrenFirstThenControllersParentsFirst) {
  std::vector<std::string> log;
  // Acts as element and controller at once, so one node logs both kinds of call. Its sizes are
  // constant and its setters move nothing, which leaves the call order as the thing under test.
  struct Both : UIBehaviour, ILayoutElement, ILayoutGroup {
    std::vector<std::string>* log = nullptr;
    void CalculateLayoutInputHorizontal() override { log->push_back(node()->name() + ".inH"); }
    void CalculateLayoutInputVertical() override { log->push_back(node()->name() + ".inV"); }
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return -1; }
    void SetLayoutHorizontal() override { log->push_back(node()->name() + ".setH"); }
    void SetLayoutVertical() override { log->push_back(node()->name() + ".setV"); }
  };
  auto outer = UiNode("outer", canvasNode.get());
  auto inner = UiNode("inner", outer.get());
  outer->AddComponent<Both>()->log = &log;
  inner->AddComponent<Both>()->log = &log;
  // Uses up layout work queued while the hierarchy was built. With the log cleared after it, the
  // entries compared below stem from the explicit mark alone.
  Canvas::ForceUpdateCanvases();
  log.clear();
  // Marking the inner rect rebuilds from the outer group, the layout root.
  LayoutRebuilder::MarkLayoutForRebuild(Rt(inner));
  Canvas::ForceUpdateCanvases();
  EXPECT_THAT(log, ElementsAre("inner.inH", "outer.inH", "outer.setH", "inner.setH", "inner.inV", "outer.inV",
                               "outer.setV", "inner.setV"));
}

}  // namespace
