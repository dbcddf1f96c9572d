-- The engine core classes seen from scripts, one table of cases per class family. The host sets
-- the screen to 720 x 1280 at 320 dpi with a safe area of (0, 48, 720, 1184) before this runs.
local E = Engine
local V2, V3, Q, Color = E.Vector2, E.Vector3, E.Quaternion, E.Color

local function near(a, b, eps) return math.abs(a - b) < (eps or 1e-4) end

local function rows(list)
  for i, r in ipairs(list) do
    assert(r[1] == r[2], string.format("row %d: got %s, want %s", i, tostring(r[1]), tostring(r[2])))
  end
end

local cases = {}

-- Value types ----------------------------------------------------------------------------------

cases.operators = function()
  rows({
    { V3(1, 2, 3) + V3(1, 1, 1), V3(2, 3, 4) },
    { V3(1, 2, 3) - V3(1, 1, 1), V3(0, 1, 2) },
    { V3(1, 2, 3) * 2, V3(2, 4, 6) },
    { 2 * V3(1, 2, 3), V3(2, 4, 6) },
    { V3(2, 4, 6) / 2, V3(1, 2, 3) },
    { -V3(1, 2, 3), V3(-1, -2, -3) },
    { V2(1, 2) + V2(3, 4), V2(4, 6) },
    { V2(1, 2) * V2(3, 4), V2(3, 8) },
    { V2(3, 8) / 2, V2(1.5, 4) },
    { -V2(1, -2), V2(-1, 2) },
    { Color(1, 0.5, 0, 1) * 0.5, Color(0.5, 0.25, 0, 0.5) },
    { Color(1, 0.5, 0, 1) * Color(0.5, 0.5, 0.5, 0.5), Color(0.5, 0.25, 0, 0.5) },
    { Color(0.25, 0.25, 0.25, 1) + Color(0.25, 0, 0, 0), Color(0.5, 0.25, 0.25, 1) },
    { Color(1, 1, 1, 1) - Color.white, Color.clear },
    { Q.Euler(0, 90, 0) * V3.forward, V3.right },
    { Q.Euler(0, 90, 0) * Q.Euler(0, 90, 0), Q.Euler(0, 180, 0) },
    { E.Rect(1, 2, 3, 4), E.Rect(1, 2, 3, 4) },
    { E.Color32(1, 2, 3, 4), E.Color32(1, 2, 3, 4) },
    { E.Vector4(1, 2, 3, 4) + E.Vector4(1, 1, 1, 1), E.Vector4(2, 3, 4, 5) },
    { E.Vector4(1, 2, 3, 4) * 2, E.Vector4(2, 4, 6, 8) },
    { -E.Vector4(1, 0, 0, 0), E.Vector4(-1, 0, 0, 0) },
    { E.Matrix4x4.identity:GetColumn(3), E.Vector4(0, 0, 0, 1) },
    { tostring(E.Vector4(1, 2, 3, 4)), "(1.000000, 2.000000, 3.000000, 4.000000)" },
  })
  local failures = {
    { function() return V3(1, 2, 3) * V3(1, 2, 3) end, "number expected" },
    { function() return V3(1, 2, 3) + 1 end, "Engine.Vector3 expected, got number" },
    { function() return V2(1, 2) / "x" end, "number expected" },
  }
  for i, f in ipairs(failures) do
    local err = errorOf(f[1])
    assert(err:find(f[2], 1, true), "failure " .. i .. ": " .. err)
  end
end

cases.equality_uses_the_engine_tolerance = function()
  rows({
    { V3(1, 2, 3) == V3(1, 2, 3.000001), true },
    { V3(1, 2, 3) == V3(1, 2, 3.001), false },
    { V2(0.5, 0.5) == V2(0.5, 0.500001), true },
    { Color(0.5, 0.5, 0.5, 1) == Color(0.5, 0.5, 0.5000001, 1), true },
    { Q.Euler(0, 0, 0) == Q(0, 0, 0, -1), true }, -- the same rotation
    { E.Rect(0, 0, 1, 1) == E.Rect(0, 0, 1, 1.0001), false }, -- rectangles compare exactly
  })
end

cases.values_are_copied_in_and_out = function()
  local t = E.Node("copies").transform
  t.position = V3(1, 2, 3)
  local p = t.position
  p.x = 9
  assert(t.position.x == 1, "a read position is a copy")
  local s = V3(1, 1, 1)
  t.localScale = s
  s.x = 5
  assert(t.localScale.x == 1, "a written scale is a copy")
  local z = V3.zero
  z.y = 4
  assert(V3.zero.y == 0, "constants come fresh")
  local a = V3(1, 1, 1)
  local b = a + V3.zero
  b.x = 7
  assert(a.x == 1, "results are new values")
  local r = E.Rect(0, 0, 10, 10)
  local c = r.center
  c.x = 100
  assert(r.center.x == 5)
end

cases.tostring = function()
  rows({
    { tostring(V3.up), "(0.000000, 1.000000, 0.000000)" },
    { tostring(V2(1, 2)), "(1.000000, 2.000000)" },
    { tostring(Color.red), "(1.000000, 0.000000, 0.000000, 1.000000)" },
    { tostring(E.Color32(255, 128, 0, 255)), "(255, 128, 0, 255)" },
    { tostring(E.Rect(1, 2, 3, 4)), "(x:1.00, y:2.00, width:3.00, height:4.00)" },
    { tostring(Q.identity), "(0.000000, 0.000000, 0.000000, 1.000000)" },
  })
end

cases.vector_members = function()
  rows({
    { V3(3, 4, 0).magnitude, 5 },
    { V3(3, 4, 0).sqrMagnitude, 25 },
    { V3(0, 0, 5).normalized, V3.forward },
    { V3.Dot(V3(1, 2, 3), V3(4, 5, 6)), 32 },
    { V3.Cross(V3.right, V3.up), V3.forward },
    { V3.Distance(V3.zero, V3(0, 3, 4)), 5 },
    { V3.Lerp(V3.zero, V3(10, 0, 0), 0.25), V3(2.5, 0, 0) },
    { V3.Lerp(V3.zero, V3(10, 0, 0), 2), V3(10, 0, 0) },
    { V3.LerpUnclamped(V3.zero, V3(10, 0, 0), 2), V3(20, 0, 0) },
    { V3.Scale(V3(1, 2, 3), V3(2, 2, 2)), V3(2, 4, 6) },
    { V3.Max(V3(1, 5, 3), V3(4, 2, 6)), V3(4, 5, 6) },
    { V3.MoveTowards(V3.zero, V3(10, 0, 0), 3), V3(3, 0, 0) },
    { V3.ClampMagnitude(V3(10, 0, 0), 2), V3(2, 0, 0) },
    { V3.Project(V3(1, 1, 0), V3.right), V3.right },
    { V3.Angle(V3.right, V3.up), 90 },
    { V2.Angle(V2.right, V2.up), 90 },
    { V2.Distance(V2.zero, V2(3, 4)), 5 },
  })
  local v = V3(0, 3, 4)
  v:Normalize()
  assert(v == V3(0, 0.6, 0.8))
  v:Set(1, 2, 3)
  assert(v == V3(1, 2, 3))
end

cases.rotations_and_matrices = function()
  local m = E.Matrix4x4.TRS(V3(1, 2, 3), Q.Euler(0, 90, 0), V3(2, 2, 2))
  rows({
    { m:MultiplyPoint(V3.zero), V3(1, 2, 3) },
    { m:MultiplyPoint3x4(V3.forward), V3(3, 2, 3) },
    { m:MultiplyVector(V3.forward), V3(2, 0, 0) },
    { m.m03, 1 },
    { m:GetValue(1, 3), 2 },
    { (m.inverse * m):MultiplyPoint(V3(1, 2, 3)), V3(1, 2, 3) },
    { m:GetPosition(), V3(1, 2, 3) },
    { E.Matrix4x4.identity.isIdentity, true },
    { Q.Angle(Q.identity, Q.Euler(0, 90, 0)) > 89.9, true },
    { Q.Euler(V3(0, 90, 0)).eulerAngles, V3(0, 90, 0) },
    { Q.AngleAxis(90, V3.up), Q.Euler(0, 90, 0) },
    { Q.Inverse(Q.Euler(0, 90, 0)) * Q.Euler(0, 90, 0), Q.identity },
    { Q.LookRotation(V3.right) * V3.forward, V3.right },
    { Q.FromToRotation(V3.forward, V3.up) * V3.forward, V3.up },
  })
  local q = Q.identity
  q.eulerAngles = V3(0, 0, 90)
  assert(q * V3.right == V3.up)
  m.m03 = 7
  assert(m:GetPosition() == V3(7, 2, 3))
end

cases.rects_bounds_rays = function()
  local r = E.Rect(0, 0, 10, 20)
  rows({
    { r.center, V2(5, 10) },
    { r.max, V2(10, 20) },
    { r:Contains(V2(0, 0)), true },
    { r:Contains(V2(10, 5)), false },
    { r:Overlaps(E.Rect(9, 19, 5, 5)), true },
    { E.Rect.MinMaxRect(1, 2, 4, 6), E.Rect(1, 2, 3, 4) },
    { E.Rect(V2(1, 2), V2(3, 4)), E.Rect(1, 2, 3, 4) },
  })
  r.xMin = 4
  assert(r.x == 4 and r.width == 6, "xMin keeps the right edge")
  local b = E.Bounds(V3.zero, V3(2, 2, 2))
  rows({
    { b.extents, V3.one },
    { b:Contains(V3(1, 1, 1)), true },
    { b:Contains(V3(1.1, 0, 0)), false },
    { b:ClosestPoint(V3(5, 0, 0)), V3(1, 0, 0) },
    { b:SqrDistance(V3(3, 0, 0)), 4 },
    { b:Intersects(E.Bounds(V3(2, 0, 0), V3(2, 2, 2))), true },
    { b:Intersects(E.Bounds(V3(3, 0, 0), V3(2, 2, 2))), false },
  })
  b:Encapsulate(V3(3, 0, 0))
  assert(b.max == V3(3, 1, 1) and b.min == V3(-1, -1, -1))
  local ray = E.Ray(V3.zero, V3(0, 0, 5))
  rows({ { ray.direction, V3.forward }, { ray:GetPoint(2), V3(0, 0, 2) } })
  ray.direction = V3(3, 0, 0)
  assert(ray.direction == V3.right, "a ray keeps a unit direction")
end

cases.colors = function()
  rows({
    { E.Color32.FromColor(Color(1, 0.5, 0, 1)), E.Color32(255, 128, 0, 255) },
    { E.Color32(255, 0, 0, 255):ToColor(), Color.red },
    { Color.Lerp(Color.black, Color.white, 0.5), Color(0.5, 0.5, 0.5, 1) },
    { Color.magenta, Color(1, 0, 1, 1) },
    { near(Color(1, 1, 1, 1).grayscale, 1), true },
  })
  assert(errorOf(E.Color32, 256, 0, 0, 0):find("number out of range", 1, true))
end

cases.mathf_and_random = function()
  local M = E.Mathf
  rows({
    { M.Clamp(5, 0, 3), 3 },
    { math.type(M.Clamp(5, 0, 3)), "integer" },
    { M.Clamp(-1.5, 0, 1), 0 },
    { M.Clamp01(2), 1 },
    { M.Lerp(0, 10, 0.5), 5 },
    { M.Lerp(0, 10, 2), 10 },
    { M.LerpUnclamped(0, 10, 2), 20 },
    { M.InverseLerp(0, 10, 5), 0.5 },
    { M.Repeat(370, 360), 10 },
    { M.PingPong(3, 2), 1 },
    { M.DeltaAngle(350, 10), 20 },
    { M.Round(2.5), 2 },
    { M.RoundToInt(3.5), 4 },
    { M.FloorToInt(-1.5), -2 },
    { M.CeilToInt(1.2), 2 },
    { M.Sign(0), 1 },
    { M.Min(3, 1), 1 },
    { M.Max(2.5, 1), 2.5 },
    { M.Abs(-3), 3 },
    { M.NextPowerOfTwo(100), 128 },
    { M.Approximately(1.0, 1.0000001), true },
    { M.Log(8, 2), 3 },
    { near(M.PI, math.pi), true },
    { M.Infinity, math.huge },
  })
  E.Random.InitState(42)
  local first = {}
  for i = 1, 20 do first[i] = E.Random.Range(0, 10) end
  E.Random.InitState(42)
  for i = 1, 20 do
    local v = E.Random.Range(0, 10)
    assert(v == first[i] and math.type(v) == "integer" and v >= 0 and v < 10, "seeded integers repeat")
  end
  for _ = 1, 50 do
    local f = E.Random.Range(1.5, 2.5)
    assert(f >= 1.5 and f <= 2.5)
    local u = E.Random.value
    assert(u >= 0 and u <= 1)
  end
  assert(E.Random.onUnitSphere.magnitude > 0.999)
end

-- Objects, nodes and transforms ------------------------------------------------------------------

cases.instantiate_forms = function()
  local original = E.Node("Original")
  local child = E.Node("Child")
  child:SetParent(original)
  original.transform.position = V3(5, 0, 0)
  local parent = E.Node("Parent")
  parent.transform.position = V3(0, 10, 0)
  local copies = {
    { E.Object.Instantiate(original), nil, V3(5, 0, 0) },
    { E.Object.Instantiate(original, parent.transform), parent, V3(5, 10, 0) },
    { E.Object.Instantiate(original, parent.transform, true), parent, V3(5, 0, 0) },
    { E.Object.Instantiate(original, V3(1, 2, 3), Q.identity), nil, V3(1, 2, 3) },
    { E.Object.Instantiate(original, V3(1, 2, 3), Q.identity, parent.transform), parent, V3(1, 2, 3) },
  }
  for i, c in ipairs(copies) do
    local copy = c[1]
    assert(copy ~= original and copy.name == "Original", "case " .. i)
    assert(copy.parent == c[2], "case " .. i .. " parent")
    assert(copy.transform.position == c[3], "case " .. i .. ": " .. tostring(copy.transform.position))
    assert(copy:Find("Child") ~= child and copy:Find("Child") ~= nil, "case " .. i .. " subtree")
  end
  local cam = original:AddComponent(E.Camera)
  cam.depth = 3
  local camCopy = E.Object.Instantiate(cam)
  assert(camCopy ~= cam and camCopy.node ~= original and camCopy.depth == 3, "a component copies its node")
end

cases.finding_objects = function()
  local tagged = E.Node("Hero")
  tagged.tag = "Player"
  local second = E.Node("Sidekick")
  second.tag = "Player"
  assert(E.Node.FindWithTag("Player") == tagged)
  assert(#E.Node.FindNodesWithTag("Player") == 2)
  second:SetActive(false)
  assert(#E.Node.FindNodesWithTag("Player") == 1, "inactive nodes are not found")
  assert(E.Node.FindWithTag("NoSuchTag") == nil)
  local ps = tagged:AddComponent(E.ParticleSystem)
  assert(E.Object.FindObjectOfType(E.ParticleSystem) == ps)
  assert(#E.Object.FindObjectsOfType(E.ParticleSystem) >= 1)
  local holder = E.Node("Holder")
  local a = E.Node("A")
  a:SetParent(holder)
  a:AddComponent(E.BoxCollider)
  holder:AddComponent(E.BoxCollider)
  assert(#holder:GetComponentsInChildren(E.BoxCollider) == 2)
  assert(#a:GetComponentsInParent(E.BoxCollider) == 2)
  assert(a.transform:GetComponentInParent(E.BoxCollider) ~= nil)
  assert(holder.scene == E.SceneManager.GetActiveScene(), "a node knows its scene")
  E.Object.DontDestroyOnLoad(a)
  assert(holder.scene ~= E.SceneManager.GetActiveScene(), "the root moved to the persistent scene")
  E.Object.DestroyImmediate(holder)
end

cases.transform_operations = function()
  local target = E.Node("Target")
  target.transform.position = V3(0, 0, 10)
  local t = E.Node("Mover").transform
  t:LookAt(target.transform)
  assert(t.forward == V3.forward)
  t:LookAt(V3(10, 0, 0))
  assert(t.forward == V3.right)
  t.rotation = Q.identity
  t:Translate(V3(1, 0, 0))
  t:Translate(0, 1, 0, E.Space.World)
  assert(t.position == V3(1, 1, 0))
  t:Rotate(V3.up, 90)
  assert(t:TransformDirection(V3.forward) == V3.right)
  assert(t:InverseTransformDirection(V3.right) == V3.forward)
  t:SetPositionAndRotation(V3(2, 0, 0), Q.identity)
  t.localScale = V3(2, 2, 2)
  assert(t:TransformPoint(V3(1, 0, 0)) == V3(4, 0, 0))
  assert(t:TransformPoint(1, 0, 0) == V3(4, 0, 0))
  assert(t:TransformVector(V3(1, 0, 0)) == V3(2, 0, 0))
  assert(t.localToWorldMatrix:MultiplyPoint(V3.zero) == V3(2, 0, 0))
  assert((t.worldToLocalMatrix * t.localToWorldMatrix).isIdentity)
  local parent = E.Node("P").transform
  for i = 1, 3 do E.Node("c" .. i).transform:SetParent(parent) end
  parent:GetChild(2):SetAsFirstSibling()
  assert(parent:GetChild(0).name == "c3" and parent:GetChild(0):GetSiblingIndex() == 0)
  assert(parent:Find("c1").parent == parent and parent:GetChild(1):IsChildOf(parent))
end

-- Scenes ----------------------------------------------------------------------------------------

cases.scenes = function()
  local SM = E.SceneManager
  local before = SM.sceneCount
  local extra = SM.CreateScene("Extra")
  assert(SM.sceneCount == before + 1 and extra:IsValid() and extra.isLoaded and extra.name == "Extra")
  assert(SM.GetSceneByName("Extra") == extra and SM.GetSceneAt(before) == extra)
  local n = E.Node("Moved")
  SM.MoveNodeToScene(n, extra)
  assert(n.scene == extra and extra.rootCount == 1 and extra:GetRootNodes()[1] == n)
  local unloaded = {}
  SM.sceneUnloaded = function(scene) unloaded[#unloaded + 1] = scene end
  assert(SM.UnloadScene(extra))
  SM.sceneUnloaded = nil
  assert(#unloaded == 1 and unloaded[1].name == "Extra" and not unloaded[1]:IsValid())
  assert(not extra:IsValid() and extra.name == "Extra", "a kept handle still tells which scene it was")
  assert(not IsAlive(n), "its nodes went with it")
  assert(not SM.UnloadScene("NoSuchScene"))
  assert(not SM.GetSceneByName("NoSuchScene"):IsValid())
  assert(E.LoadSceneMode.Single == 0 and E.LoadSceneMode.Additive == 1)
end

-- Media: cameras, physics, textures, animation, particles ----------------------------------------

cases.cameras = function()
  local node = E.Node("Main Camera")
  node.tag = "MainCamera"
  local cam = node:AddComponent(E.Camera)
  assert(E.Camera.main == cam)
  assert(near(cam.aspect, 720 / 1280))
  local p = cam:WorldToScreenPoint(V3(0, 0, 10))
  assert(near(p.x, 360) and near(p.y, 640) and near(p.z, 10), tostring(p))
  local w = cam:ScreenToWorldPoint(V3(360, 640, 5))
  assert(w == V3(0, 0, 5), tostring(w))
  assert(cam:ScreenPointToRay(V3(360, 640, 0)).direction == V3.forward)
  assert(cam:WorldToViewportPoint(V3(0, 0, 10)) == V3(0.5, 0.5, 10))
  cam.orthographic = true
  cam.orthographicSize = 5
  local top = cam:ViewportToWorldPoint(V3(0.5, 1, 1))
  assert(near(top.y, 5), tostring(top))
  cam.cullingMask = 1 << 5
  cam.clearFlags = E.CameraClearFlags.SolidColor
  assert(cam.cullingMask == 32 and cam.clearFlags == 2)
  assert(cam.pixelWidth == 720 and cam.pixelHeight == 1280)
  node.tag = "Untagged"
  assert(E.Camera.main ~= cam)
end

cases.physics_raycast = function()
  local function box(name, position, size)
    local n = E.Node(name)
    n.transform.position = position
    local c = n:AddComponent(E.BoxCollider)
    c.size = size or V3(2, 2, 2)
    return n, c
  end
  local near1, c1 = box("Near", V3(0, 0, 10))
  local far1 = box("Far", V3(0, 0, 20))
  local ok, hit = E.Physics.Raycast(E.Ray(V3.zero, V3.forward))
  assert(ok and hit.collider == c1 and hit.transform == near1.transform)
  assert(near(hit.distance, 9) and hit.point == V3(0, 0, 9) and hit.normal == V3(0, 0, -1), tostring(hit.point))
  local all = E.Physics.RaycastAll(E.Ray(V3.zero, V3.forward))
  assert(#all == 2 and all[1].collider == c1 and all[2].transform == far1.transform, "nearest first")
  rows({
    { (E.Physics.Raycast(E.Ray(V3.zero, V3.forward), 5)), false },
    { (E.Physics.Raycast(V3(0, 5, 0), V3.forward)), false },
    { (E.Physics.Raycast(V3(0, 0.5, 0), V3.forward, 100)), true },
    { (E.Physics.Raycast(E.Ray(V3.zero, V3.back))), false },
  })
  near1.layer = 8
  ok, hit = E.Physics.Raycast(E.Ray(V3.zero, V3.forward), 100, ~(1 << 8))
  assert(ok and hit.transform == far1.transform, "the mask leaves layer 8 out")
  c1.enabled = false
  ok, hit = E.Physics.Raycast(E.Ray(V3.zero, V3.forward))
  assert(ok and hit.transform == far1.transform, "disabled colliders are not hit")
  far1:SetActive(false)
  assert(not E.Physics.Raycast(E.Ray(V3.zero, V3.forward)), "inactive nodes are not hit")
  -- Turned and scaled boxes: a box 1 wide scaled 4 times along x, turned 90 degrees, spans z.
  local turned, c3 = box("Turned", V3(10, 0, 0), V3(1, 1, 1))
  turned.transform.localScale = V3(4, 1, 1)
  turned.transform.rotation = Q.Euler(0, 90, 0)
  ok, hit = E.Physics.Raycast(V3(10, 0, -10), V3.forward)
  assert(ok and hit.collider == c3 and near(hit.point.z, -2) and hit.normal == V3.back, tostring(hit.point))
  local inside
  inside, hit = c3:Raycast(E.Ray(V3(10, 0, 0), V3.forward), 10)
  assert(inside and hit.distance == 0, "a ray from inside hits at its origin")
end

cases.shaders_textures_resources = function()
  local s = E.Shader.Find("UI/Default")
  assert(s ~= nil and s == E.Shader.Find("UI/Default") and s.name == "UI/Default" and s.isSupported)
  assert(E.Shader.Find("") == nil)
  local tex = E.Texture2D(4, 2)
  assert(tex.width == 4 and tex.height == 2)
  tex:SetPixel(1, 1, Color.red)
  tex:Apply()
  assert(tex:GetPixel(1, 1) == Color.red and tex:GetPixel(0, 0) == Color.clear)
  tex.filterMode = E.FilterMode.Point
  assert(tex.filterMode == E.FilterMode.Point)
  local sprite = E.Sprite.Create(tex, E.Rect(0, 0, 2, 2), V2(0.5, 0.5), 50)
  assert(sprite.texture == tex and sprite.pivot == V2(1, 1) and sprite.pixelsPerUnit == 50)
  local holder = E.Node("Sprites")
  local renderer = holder:AddComponent(E.SpriteRenderer)
  renderer.sprite = sprite
  renderer.flipX = true
  assert(renderer.sprite == sprite and renderer.flipX and not renderer.flipY)
  assert(sprite.border == E.Vector4.zero and renderer.enabled ~= nil, "a sprite renderer is a renderer")
  local label = E.Node("Label"):AddComponent(E.TextMesh)
  label.text, label.fontSize, label.color = "HP", 24, Color.red
  assert(label.text == "HP" and label.fontSize == 24 and label.color == Color.red)
  assert(E.Resources.Load("No/Such/Thing") == nil)
  assert(E.Resources.Load("No/Such/Thing", E.Texture2D) == nil)
  local err = errorOf(E.AssetBundle.LoadFromFile, "/no/such/bundle.zip")
  assert(err:find("/no/such/bundle.zip", 1, true), err)
  assert(#E.AssetBundle.GetAllLoadedAssetBundles() == 0)
end

cases.animation_and_particles = function()
  local n = E.Node("Effects")
  local ps = n:AddComponent(E.ParticleSystem)
  ps.loop = false
  ps.emissionRate = 20
  ps:Simulate(1)
  assert(near(ps.time, 1) and ps.isPaused and ps.particleCount == 20, ps.particleCount)
  ps:Play()
  assert(ps.isPlaying and not ps.isPaused)
  ps:Clear()
  assert(ps.particleCount == 0)
  ps:Stop()
  assert(not ps.isEmitting)
  local trail = n:AddComponent(E.TrailRenderer)
  trail.time = -1
  assert(trail.time == 0 and trail.positionCount == 0)
  local animator = n:AddComponent(E.Animator)
  assert(E.Animator.StringToHash("Idle") == E.Animator.StringToHash("Idle"))
  assert(E.Animator.StringToHash("Idle") ~= E.Animator.StringToHash("Run"))
  assert(animator:GetCurrentAnimatorStateInfo(0).shortNameHash == 0, "no states, no current state")
  animator.speed = 2
  assert(animator.speed == 2)
  local anim = n:AddComponent(E.Animation)
  assert(not anim.isPlaying and not anim:Play("NoSuchClip"))
end

-- The program: screen, input, time, application, preferences, log ------------------------------

cases.screen = function()
  local S = E.Screen
  rows({
    { S.width, 720 },
    { S.height, 1280 },
    { S.dpi, 320 },
    { S.safeArea, E.Rect(0, 48, 720, 1184) },
    { S.orientation, E.ScreenOrientation.Portrait },
  })
  S.orientation = E.ScreenOrientation.LandscapeRight
  assert(S.orientation == E.ScreenOrientation.LandscapeRight)
  S.orientation = E.ScreenOrientation.AutoRotation
end

cases.input_without_input = function()
  local I = E.Input
  rows({
    { I.touchCount, 0 },
    { #I.touches, 0 },
    { I.GetKey(E.KeyCode.Escape), false },
    { I.GetKeyUp("escape"), false },
    { I.GetMouseButton(0), false },
    { I.mousePosition, V3.zero },
    { I.mouseScrollDelta, V2.zero },
    { I.GetAxis("Horizontal"), 0 },
    { E.KeyCode.Escape, 27 },
    { E.KeyCode.A, 97 },
    { E.TouchPhase.Began, 0 },
    { E.TouchPhase.Ended, 3 },
  })
  assert(errorOf(I.GetTouch, 0):find("Index out of bounds.", 1, true))
  assert(errorOf(I.GetKey, "nosuchkey"):find("Input Key named: nosuchkey is unknown", 1, true))
end

cases.time_and_application = function()
  local A = E.Application
  rows({
    { A.platform, E.RuntimePlatform.LinuxPlayer },
    { A.isPlaying, true },
    { A.isMobilePlatform, false },
    { type(A.persistentDataPath), "string" },
    { type(A.version), "string" },
  })
  A.targetFrameRate = 30
  A.runInBackground = true
  assert(A.targetFrameRate == 30 and A.runInBackground)
  A.targetFrameRate = -1
  A.runInBackground = false
  E.Time.timeScale = 2
  assert(E.Time.timeScale == 2)
  E.Time.timeScale = -1
  assert(E.Time.timeScale == 0, "negative time scales count as 0")
  E.Time.timeScale = 1
  assert(E.Time.frameCount >= 0 and E.Time.fixedDeltaTime > 0)
end

cases.preferences = function()
  local P = E.PlayerPrefs
  P.DeleteAll()
  P.SetInt("level", 7)
  P.SetFloat("volume", 0.25)
  P.SetString("name", "Ada")
  rows({
    { P.GetInt("level"), 7 },
    { P.GetFloat("volume"), 0.25 },
    { P.GetString("name"), "Ada" },
    { P.GetInt("missing", 3), 3 },
    { P.GetString("missing"), "" },
    { P.GetFloat("level", 1.5), 1.5 }, -- a key holds one kind
    { P.HasKey("level"), true },
    { P.HasKey("missing"), false },
  })
  P.DeleteKey("level")
  assert(not P.HasKey("level"))
  P.Save()
end

cases.log_and_its_event = function()
  local seen = {}
  E.Application.logMessageReceived = function(text, stack, kind)
    seen[#seen + 1] = { text, kind, type(stack) }
  end
  E.Debug.Log("hello")
  E.Debug.Log(42)
  E.Debug.LogWarning("careful")
  E.Debug.LogFormat("{0} and {1}", "one", 2)
  E.Debug.Assert(true, "not logged")
  E.Application.logMessageReceived = nil
  E.Debug.Log("after")
  assert(#seen == 4, #seen)
  rows({
    { seen[1][1], "hello" },
    { seen[1][2], E.LogType.Log },
    { seen[2][1], "42" },
    { seen[3][2], E.LogType.Warning },
    { seen[4][1], "one and 2" },
    { seen[1][3], "string" },
  })
end

require("cases")(cases, function()
  -- Each case starts from an empty scene.
  for _, n in ipairs(E.SceneManager.GetActiveScene():GetRootNodes()) do E.Object.DestroyImmediate(n) end
end)
