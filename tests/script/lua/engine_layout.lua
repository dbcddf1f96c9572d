-- The layout, canvas and effect classes from scripts: each property is written and read back as
-- the table says (the engine keeps some values in range), members the engine does not model read
-- their defaults and keep them, and a layout set up from here lays out in the next canvas update.
local cases = {
    {row, "spacing", 12, 12},
    {row, "childAlignment", Engine.TextAnchor.MiddleCenter, 4},
    {row, "childControlWidth", false, false},
    {row, "childForceExpandHeight", false, false},
    {row, "reverseArrangement", true, true},
    {row, "childScaleWidth", true, false},
    {grid, "cellSize", Engine.Vector2(30, 20), Engine.Vector2(30, 20)},
    {grid, "startCorner", Engine.GridLayoutGroup.Corner.LowerRight, 3},
    {grid, "startAxis", Engine.GridLayoutGroup.Axis.Vertical, 1},
    {grid, "constraint", Engine.GridLayoutGroup.Constraint.FixedColumnCount, 1},
    {grid, "constraintCount", 0, 1},
    {element, "preferredWidth", 40, 40},
    {element, "flexibleHeight", 2, 2},
    {element, "layoutPriority", 3, 3},
    {fitter, "horizontalFit", Engine.ContentSizeFitter.FitMode.PreferredSize, 2},
    {aspect, "aspectMode", Engine.AspectRatioFitter.AspectMode.FitInParent, 3},
    {aspect, "aspectRatio", -5, 0.001},
    {scaler, "uiScaleMode", Engine.CanvasScaler.ScaleMode.ScaleWithScreenSize, 1},
    {scaler, "screenMatchMode", Engine.CanvasScaler.ScreenMatchMode.Expand, 1},
    {scaler, "matchWidthOrHeight", 7, 1},
    {scaler, "physicalUnit", Engine.CanvasScaler.Unit.Millimeters, 1},
    {group, "alpha", 0.25, 0.25},
    {group, "alpha", 3, 1},
    {group, "interactable", false, false},
    {group, "blocksRaycasts", false, false},
    {group, "ignoreParentGroups", true, true},
    {shadow, "effectDistance", Engine.Vector2(2, -3), Engine.Vector2(2, -3)},
    {shadow, "useGraphicAlpha", false, false},
    {scroll, "movementType", Engine.ScrollRect.MovementType.Clamped, 2},
    {scroll, "decelerationRate", 4, 1},
    {scroll, "horizontal", false, false},
    {scroll, "verticalScrollbarVisibility", 2, 0},
    {scroll, "horizontalScrollbarSpacing", 5, 0},
    {field, "lineType", Engine.InputField.LineType.MultiLineSubmit, 1},
    {field, "contentType", Engine.InputField.ContentType.IntegerNumber, 1},
    {field, "readOnly", true, true},
}
local function close(a, b)
    if type(a) == "number" then return math.abs(a - b) < 1e-5 end
    if type(a) == "userdata" then return a.x == b.x and a.y == b.y end
    return a == b
end
for i, c in ipairs(cases) do
    local object, name, value, want = c[1], c[2], c[3], c[4]
    object[name] = value
    local got = object[name]
    assert(close(got, want), string.format("case %d: %s = %s reads %s, expected %s", i, name,
        tostring(value), tostring(got), tostring(want)))
end

-- A fresh row: padding from a record made here, then the next update lays the children out.
row.childControlWidth = true
row.childForceExpandWidth = true
row.reverseArrangement = false
row.childAlignment = Engine.TextAnchor.UpperLeft
row.spacing = 10
row.padding = Engine.RectOffset(5, 5, 0, 0)
assert(row.padding.horizontal == 10)
Engine.Canvas.ForceUpdateCanvases()
assert(row.minWidth == 20, "two children, spacing 10, padding 10: " .. row.minWidth)
assert(Engine.LayoutUtility.GetPreferredWidth(kids[1].transform) == 40)
-- 200 wide: past the preferred 60 (padding, spacing, the first child's 40), both children expand
-- by an equal share of the 140 left.
local first, second = kids[1].transform, kids[2].transform
assert(math.abs(first.rect.width - 110) < 1e-4, "first " .. first.rect.width)
assert(math.abs(second.rect.width - 70) < 1e-4, "second " .. second.rect.width)
assert(math.abs(second.anchoredPosition.x - (5 + 110 + 10 + 70 / 2)) < 1e-4)

-- The event system and its raycast results.
assert(Engine.EventSystem.current ~= nil)
local data = Engine.PointerEventData(Engine.EventSystem.current)
data.position = Engine.Vector2(10, 10)
local hits = Engine.EventSystem.current:RaycastAll(data)
assert(type(hits) == "table")
local empty = Engine.RaycastResult()
assert(empty.isValid == false and empty.gameObject == nil)
