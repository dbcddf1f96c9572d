// The engine UI's layout classes: padding records, layout elements, the three layout groups, the
// fitters, the rebuild entry points and the size queries.
#include "engine/ui/LayoutFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"
#include "script/Convert.h"
#include "script/engine/EngineClasses.h"

namespace script {
namespace {

using namespace engine;

void BindTextAnchor(Binder& b) {
  b.Enum<TextAnchor>("Engine.TextAnchor")
      .Value("UpperLeft", TextAnchor::UpperLeft)
      .Value("UpperCenter", TextAnchor::UpperCenter)
      .Value("UpperRight", TextAnchor::UpperRight)
      .Value("MiddleLeft", TextAnchor::MiddleLeft)
      .Value("MiddleCenter", TextAnchor::MiddleCenter)
      .Value("MiddleRight", TextAnchor::MiddleRight)
      .Value("LowerLeft", TextAnchor::LowerLeft)
      .Value("LowerCenter", TextAnchor::LowerCenter)
      .Value("LowerRight", TextAnchor::LowerRight);
}

void BindRectOffset(Binder& b) {
  b.Class<RectOffset>("Engine.RectOffset")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t, std::int32_t, std::int32_t>()
      .Property("left", &RectOffset::left, &RectOffset::left)
      .Property("right", &RectOffset::right, &RectOffset::right)
      .Property("top", &RectOffset::top, &RectOffset::top)
      .Property("bottom", &RectOffset::bottom, &RectOffset::bottom)
      .Property("horizontal", &RectOffset::horizontal)
      .Property("vertical", &RectOffset::vertical);
}

void BindLayoutElements(Binder& b) {
  b.Class<LayoutElement>("Engine.LayoutElement")
      .Base<UIBehaviour>()
      .Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::set_ignoreLayout)
      .Property("minWidth", &LayoutElement::minWidth, &LayoutElement::set_minWidth)
      .Property("minHeight", &LayoutElement::minHeight, &LayoutElement::set_minHeight)
      .Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::set_preferredWidth)
      .Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::set_preferredHeight)
      .Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::set_flexibleWidth)
      .Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::set_flexibleHeight)
      .Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::set_layoutPriority);

  b.StaticClass("Engine.LayoutRebuilder")
      .Function("MarkLayoutForRebuild", [](RectTransform* rect) { LayoutRebuilder::MarkLayoutForRebuild(rect); },
                {"rect"})
      .Function("ForceRebuildLayoutImmediate",
                [](RectTransform* layoutRoot) { LayoutRebuilder::ForceRebuildLayoutImmediate(layoutRoot); },
                {"layoutRoot"});

  auto size = [](float (*f)(const RectTransform&)) {
    return [f](const RectTransform* rect) { return rect ? f(*rect) : 0.0f; };
  };
  b.StaticClass("Engine.LayoutUtility")
      .Function("GetMinWidth", size(&LayoutUtility::GetMinWidth), {"rect"})
      .Function("GetMinHeight", size(&LayoutUtility::GetMinHeight), {"rect"})
      .Function("GetPreferredWidth", size(&LayoutUtility::GetPreferredWidth), {"rect"})
      .Function("GetPreferredHeight", size(&LayoutUtility::GetPreferredHeight), {"rect"})
      .Function("GetFlexibleWidth", size(&LayoutUtility::GetFlexibleWidth), {"rect"})
      .Function("GetFlexibleHeight", size(&LayoutUtility::GetFlexibleHeight), {"rect"})
      .Function(
          "GetMinSize",
          [](const RectTransform* rect, int axis) { return rect ? LayoutUtility::GetMinSize(*rect, axis) : 0.0f; },
          {"rect", "axis"})
      .Function("GetPreferredSize",
                [](const RectTransform* rect, int axis) {
                  return rect ? LayoutUtility::GetPreferredSize(*rect, axis) : 0.0f;
                },
                {"rect", "axis"})
      .Function(
          "GetFlexibleSize",
          [](const RectTransform* rect, int axis) { return rect ? LayoutUtility::GetFlexibleSize(*rect, axis) : 0.0f; },
          {"rect", "axis"});
}

void BindLayoutGroups(Binder& b) {
  b.Class<LayoutGroup>("Engine.LayoutGroup")
      .Base<UIBehaviour>()
      .Property("padding", &LayoutGroup::padding, &LayoutGroup::set_padding)
      .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::set_childAlignment)
      .Property("minWidth", &LayoutGroup::minWidth)
      .Property("preferredWidth", &LayoutGroup::preferredWidth)
      .Property("flexibleWidth", &LayoutGroup::flexibleWidth)
      .Property("minHeight", &LayoutGroup::minHeight)
      .Property("preferredHeight", &LayoutGroup::preferredHeight)
      .Property("flexibleHeight", &LayoutGroup::flexibleHeight)
      .Property("layoutPriority", &LayoutGroup::layoutPriority)
      .Method("CalculateLayoutInputHorizontal", &LayoutGroup::CalculateLayoutInputHorizontal)
      .Method("CalculateLayoutInputVertical", &LayoutGroup::CalculateLayoutInputVertical)
      .Method("SetLayoutHorizontal", &LayoutGroup::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &LayoutGroup::SetLayoutVertical);

  using HV = HorizontalOrVerticalLayoutGroup;
  b.Class<HV>("Engine.HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Property("spacing", &HV::spacing, &HV::set_spacing)
      .Property("childForceExpandWidth", &HV::childForceExpandWidth, &HV::set_childForceExpandWidth)
      .Property("childForceExpandHeight", &HV::childForceExpandHeight, &HV::set_childForceExpandHeight)
      .Property("childControlWidth", &HV::childControlWidth, &HV::set_childControlWidth)
      .Property("childControlHeight", &HV::childControlHeight, &HV::set_childControlHeight)
      .Property("reverseArrangement", &HV::reverseArrangement, &HV::set_reverseArrangement)
      // Children's scale does not enter their size here: these read false and take no writes.
      .Property(
          "childScaleWidth", [](const HV&) { return false; }, [](HV&, bool) {})
      .Property(
          "childScaleHeight", [](const HV&) { return false; }, [](HV&, bool) {});
  b.Class<HorizontalLayoutGroup>("Engine.HorizontalLayoutGroup").Base<HV>();
  b.Class<VerticalLayoutGroup>("Engine.VerticalLayoutGroup").Base<HV>();

  using Grid = GridLayoutGroup;
  b.Enum<Grid::Corner>("Engine.GridLayoutGroup.Corner")
      .Value("UpperLeft", Grid::Corner::UpperLeft)
      .Value("UpperRight", Grid::Corner::UpperRight)
      .Value("LowerLeft", Grid::Corner::LowerLeft)
      .Value("LowerRight", Grid::Corner::LowerRight);
  b.Enum<Grid::Axis>("Engine.GridLayoutGroup.Axis")
      .Value("Horizontal", Grid::Axis::Horizontal)
      .Value("Vertical", Grid::Axis::Vertical);
  b.Enum<Grid::Constraint>("Engine.GridLayoutGroup.Constraint")
      .Value("Flexible", Grid::Constraint::Flexible)
      .Value("FixedColumnCount", Grid::Constraint::FixedColumnCount)
      .Value("FixedRowCount", Grid::Constraint::FixedRowCount);
  b.Class<Grid>("Engine.GridLayoutGroup")
      .Base<LayoutGroup>()
      .Property("startCorner", &Grid::startCorner, &Grid::set_startCorner)
      .Property("startAxis", &Grid::startAxis, &Grid::set_startAxis)
      .Property("cellSize", &Grid::cellSize, &Grid::set_cellSize)
      .Property("spacing", &Grid::spacing, &Grid::set_spacing)
      .Property("constraint", &Grid::constraint, &Grid::set_constraint)
      .Property("constraintCount", &Grid::constraintCount, &Grid::set_constraintCount);
}

void BindFitters(Binder& b) {
  b.Enum<ContentSizeFitter::FitMode>("Engine.ContentSizeFitter.FitMode")
      .Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained)
      .Value("MinSize", ContentSizeFitter::FitMode::MinSize)
      .Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize);
  b.Class<ContentSizeFitter>("Engine.ContentSizeFitter")
      .Base<UIBehaviour>()
      .Property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::set_horizontalFit)
      .Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::set_verticalFit)
      .Method("SetLayoutHorizontal", &ContentSizeFitter::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &ContentSizeFitter::SetLayoutVertical);

  using Mode = AspectRatioFitter::AspectMode;
  b.Enum<Mode>("Engine.AspectRatioFitter.AspectMode")
      .Value("None", Mode::None)
      .Value("WidthControlsHeight", Mode::WidthControlsHeight)
      .Value("HeightControlsWidth", Mode::HeightControlsWidth)
      .Value("FitInParent", Mode::FitInParent)
      .Value("EnvelopeParent", Mode::EnvelopeParent);
  b.Class<AspectRatioFitter>("Engine.AspectRatioFitter")
      .Base<UIBehaviour>()
      .Property("aspectMode", &AspectRatioFitter::aspectMode, &AspectRatioFitter::set_aspectMode)
      .Property("aspectRatio", &AspectRatioFitter::aspectRatio, &AspectRatioFitter::set_aspectRatio)
      .Method("SetLayoutHorizontal", &AspectRatioFitter::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &AspectRatioFitter::SetLayoutVertical);
}

}  // namespace

void BindEngineLayout(Binder& b) {
  BindTextAnchor(b);
  BindRectOffset(b);
  BindLayoutElements(b);
  BindLayoutGroups(b);
  BindFitters(b);
}

}  // namespace script
