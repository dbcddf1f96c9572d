-- Engine objects seen from scripts: nodes, transforms, components, value types, destroyed
-- objects and the transform extension functions.
local Node, Transform, Vector3 = Engine.Node, Engine.Transform, Engine.Vector3

local function near(a, b) return math.abs(a - b) < 1e-4 end

local cases = {}

cases.nodes_and_transforms = function()
  local root = Node("root")
  local child = Node("child")
  child:SetParent(root)
  assert(root.childCount == 1 and root:GetChild(0) == child, "same node, same userdata")
  assert(child.parent == root and child.name == "child")
  child.name = "renamed"
  assert(root:Find("renamed") == child)
  local t = child.transform
  assert(t == child.transform and t.node == child)
  t.localPosition = Vector3(1, 2, 3)
  local p = t.localPosition
  assert(p.x == 1 and p.y == 2 and p.z == 3)
  assert(root:GetComponent(Transform) == root.transform, "components by class table")
  assert(Vector3(1, 2, 3) + Vector3(1, 1, 1) == Vector3(2, 3, 4))
  assert(tostring(Vector3.up) == "(0.000000, 1.000000, 0.000000)")
end

cases.destroyed_nodes = function()
  local n = Node("doomed")
  local t = n.transform
  Engine.Object.DestroyImmediate(n)
  assert(not IsAlive(n) and not IsAlive(t))
  local err = errorOf(n.SetActive, n, false)
  assert(err:find("attempt to use a destroyed Engine.Node", 1, true), err)
  err = errorOf(function() return n.name end)
  assert(err:find("attempt to use a destroyed Engine.Node", 1, true), err)
  err = errorOf(function() return t:GetPosition() end)
  assert(err:find("attempt to use a destroyed Engine.Transform", 1, true), err)
end

cases.transform_extensions = function()
  local parent = Node("parent")
  parent.transform.localPosition = Vector3(10, 0, 0)
  local n = Node("n")
  n:SetParent(parent)
  local t = n.transform
  assert(select("#", t:GetPosition()) == 3)
  t:SetPosition(1, 2, 3)
  local x, y, z = t:GetPosition()
  assert(near(x, 1) and near(y, 2) and near(z, 3))
  x = t:GetLocalPosition()
  assert(near(x, -9), "local position is relative to the parent")
  t:SetLocalScale(2, 2, 2)
  assert(select(1, t:GetLocalScale()) == 2)
  t:SetLocalEulerAngles(0, 90, 0)
  local _, ey = t:GetLocalEulerAngles()
  assert(near(ey, 90))
  assert(select("#", t:SetLocalPosition(0, 0, 0)) == 0, "setters return nothing")
  assert(Transform.GetPosition(t) ~= nil, "also reachable on the class table")
end

cases.transform_extension_failures = function()
  local t = Node("n").transform
  t:SetPosition(4, 5, 6)
  local failures = {
    { function() t:SetPosition(1, 2) end, "bad argument #3 to 'SetPosition' (number expected, got no value)" },
    { function() t:SetPosition(1, "y", 3) end, "bad argument #2 to 'SetPosition' (number expected, got string)" },
    { function() Transform.GetPosition(Node("x")) end, "Engine.Transform expected, got Engine.Node" },
    { function() Transform.SetPosition({}, 1, 2, 3) end, "Engine.Transform expected, got table" },
    { function() Transform.GetPosition() end, "Engine.Transform expected, got no value" },
  }
  for i, f in ipairs(failures) do
    local err = errorOf(f[1])
    assert(err:find(f[2], 1, true), "case " .. i .. ": " .. err)
  end
  local x, y, z = t:GetPosition()
  assert(x == 4 and y == 5 and z == 6, "a failed setter changes nothing")
end

require("cases")(cases)
