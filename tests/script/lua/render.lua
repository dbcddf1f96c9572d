-- The engine's rendering classes seen from scripts: vectors, meshes, materials, renderers, mesh
-- filters and GetComponents.
local Node, Vector2, Vector3, Vector4 = Engine.Node, Engine.Vector2, Engine.Vector3, Engine.Vector4

local cases = {}

cases.vector4 = function()
  local v = Vector4(1, 2, 3, 4)
  assert(v.x == 1 and v.y == 2 and v.z == 3 and v.w == 4)
  v.w = 9
  assert(v.w == 9)
  local short = Vector4(5, 6)
  assert(short.z == 0 and short.w == 0)
  assert(Vector4.one.w == 1 and Vector4.zero.x == 0)
end

cases.meshes = function()
  local mesh = Engine.Mesh()
  assert(mesh.vertexCount == 0 and #mesh.vertices == 0)
  mesh.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)}
  mesh.uv = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)}
  mesh.triangles = {0, 1, 2}
  assert(mesh.vertexCount == 3)
  local uv = mesh.uv
  assert(#uv == 3 and uv[3].x == 1 and uv[3].y == 1)
  uv[1] = Vector2(7, 7)
  assert(mesh.uv[1].x == 0, "the table is a copy")
  local ok, err = pcall(function() mesh.uv = {Vector2(0, 0)} end)
  assert(not ok and err:find("1 texture coordinates for 3 vertices", 1, true), err)
end

cases.renderers_and_filters = function()
  local n = Node("drawn")
  local filter = n:AddComponent(Engine.MeshFilter)
  local renderer = n:AddComponent(Engine.MeshRenderer)
  assert(filter.sharedMesh == nil)
  local mesh = Engine.Mesh()
  filter.sharedMesh = mesh
  assert(filter.sharedMesh == mesh)
  local own = filter.mesh
  assert(own ~= mesh and filter.sharedMesh == own, "mesh gives the filter's own copy")

  local shared = Engine.Material("Orvex/ScreenNumber")
  renderer.sharedMaterial = shared
  assert(renderer.sharedMaterial == shared and shared.shader == "Orvex/ScreenNumber")
  local instance = renderer.material
  assert(instance ~= shared and renderer.material == instance and renderer.sharedMaterial == instance)
  instance.renderQueue = 3100
  instance.mainTextureOffset = Vector2(0.25, -0.5)
  instance.mainTextureScale = Vector2(0.5, 0.5)
  assert(instance.renderQueue == 3100 and shared.renderQueue == 2000)
  assert(instance.mainTextureOffset.y == -0.5 and instance.mainTextureScale.x == 0.5)
  assert(#instance:GetVectorArray("_NumVars") == 0)
  renderer.enabled = false
  assert(renderer.enabled == false)

  local all = n:GetComponents(Engine.Renderer)
  assert(#all == 1 and all[1] == renderer)
  n:AddComponent(Engine.MeshRenderer)
  assert(#filter:GetComponents(Engine.MeshRenderer) == 2)
  assert(#n:GetComponents(Engine.MeshFilter) == 1)
  assert(#n:GetComponents(Engine.Camera or Engine.Behaviour) == 0)
end

require("cases")(cases)
