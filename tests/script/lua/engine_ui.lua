-- UI rectangles seen from scripts, with the rectangle extension functions.
local function errorOf(f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected a failure")
  return err
end

local rt = uiNode.transform
assert(rt == uiNode.transform)
assert(select("#", rt:GetAnchoredPosition()) == 2, "two numbers")
assert(select("#", rt:GetAnchoredPosition3D()) == 3, "three numbers")
rt:SetAnchoredPosition(5, 6)
local x, y = rt:GetAnchoredPosition()
assert(x == 5 and y == 6)
rt:SetAnchoredPosition3D(1, 2, 3)
local _, _, z = rt:GetAnchoredPosition3D()
assert(z == 3)
rt:SetSizeDelta(100, 50)
local w, h = rt:GetSizeDelta()
assert(w == 100 and h == 50 and rt.sizeDelta.x == 100)
assert(rt:GetPosition() ~= nil, "transform extensions work on UI rectangles too")
local err = errorOf(function() rt:SetSizeDelta(1) end)
assert(err:find("bad argument #2 to 'SetSizeDelta' (number expected, got no value)", 1, true), err)
w, h = rt:GetSizeDelta()
assert(w == 100 and h == 50, "a failed setter changes nothing")
err = errorOf(Engine.RectTransform.GetSizeDelta, Engine.Node("plain").transform)
assert(err:find("Engine.RectTransform expected, got Engine.Transform", 1, true), err)
