/*
 * Registers meshes, materials and renderers with the script binder, and adds GetComponents to
 * nodes and components. HostType turns a script type argument into the engine's type description
 * and rejects a type that has none. Meshes and materials are created and passed as shared_ptr, so
 * scripts and engine objects can own them together. Setters take their argument by value and move
 * it on, which avoids a second copy of an array or pointer.
 */
#include "script/engine/bind_engine_render.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"

namespace script {
namespace {

// Needed wherever a script names a type, since the engine searches by TypeInfo and not by script
// class.
const engine::TypeInfo& HostType(TypeArg t) {
  // The order of the tests matters: cls must be known to be non-null before its hostType is read.
  // A class without a hostType, such as one with no engine type behind it, ends here with an
  // exception.
  if (!t.cls || !t.cls->hostType) throw std::runtime_error("not an engine class");
  // The cast is unchecked, so it relies on hostType having been set from a TypeInfo and nothing
  // else.
  return *static_cast<const engine::TypeInfo*>(t.cls->hostType);
}

}  // namespace

void BindRender(Binder& b) {
  using engine::Component;
  using engine::Node;
  // Every component of a type on the node, in the order they were added, as a sequence table.
  b.Class<Node>("Engine.Node").Method("GetComponents", [](const Node& n, TypeArg t) {
    // A type that HostType rejects throws before the node is searched.
    return n.GetComponents(HostType(t));
  });
  b.Class<Component>("Engine.Component").Method("GetComponents", [](const Component& c, TypeArg t) {
    // A component without a node yields an empty list instead of an error, and HostType is then
    // not called, so even an unsuitable type raises nothing. The vector type is written out
    // because both arms of the conditional need a common type.
    return c.node() ? c.node()->GetComponents(HostType(t)) : std::vector<Component*>{};
  });

  using engine::Mesh;
  using engine::Vector2;
  using engine::Vector3;
  // The arrays cross as new sequence tables; writing one replaces the mesh's array.
  b.Class<Mesh>("Engine.Mesh")
      .Base<engine::Object>()
      .Constructor([] { return std::make_shared<Mesh>(); })
      .Property("vertexCount", &Mesh::vertexCount)
      .Property(
          "vertices", [](const Mesh& m) { return m.vertices(); },
          [](Mesh& m, std::vector<Vector3> v) { m.set_vertices(std::move(v)); })
      .Property(
          "uv", [](const Mesh& m) { return m.uv(); }, [](Mesh& m, std::vector<Vector2> uv) { m.set_uv(std::move(uv)); })
      .Property(
          "triangles", [](const Mesh& m) { return m.triangles(); },
          [](Mesh& m, std::vector<int> t) { m.set_triangles(std::move(t)); })
      .Method("RecalculateBounds", &Mesh::RecalculateBounds);

  using engine::Material;
  // Calling the constructor without a shader name uses "Default". The shader property is
  // read-only, so the shader is chosen at construction.
  b.Class<Material>("Engine.Material")
      .Base<engine::Object>()
      .Constructor(
          [](std::optional<std::string> shader) { return std::make_shared<Material>(shader.value_or("Default")); })
      .Property("shader", [](const Material& m) { return m.shader(); })
      .Property("renderQueue", &Material::renderQueue, &Material::set_renderQueue)
      .Property("mainTextureOffset", &Material::mainTextureOffset, &Material::set_mainTextureOffset)
      .Property("mainTextureScale", &Material::mainTextureScale, &Material::set_mainTextureScale)
      .Method("GetVectorArray", [](const Material& m, const std::string& name) { return m.GetVectorArray(name); });

  using engine::Renderer;
  // The material getter takes a non-const Renderer because reading it may change the renderer,
  // while the sharedMaterial getter needs only a const one. A script that merely inspects should
  // read sharedMaterial.
  b.Class<Renderer>("Engine.Renderer")
      .Base<Component>()
      .Property("enabled", &Renderer::enabled, &Renderer::set_enabled)
      .Property(
          "material", [](Renderer& r) { return r.material(); },
          [](Renderer& r, std::shared_ptr<Material> m) { r.set_material(std::move(m)); })
      .Property(
          "sharedMaterial", [](const Renderer& r) { return r.sharedMaterial(); },
          [](Renderer& r, std::shared_ptr<Material> m) { r.set_sharedMaterial(std::move(m)); });
  // Adds no members of its own; the enabled and material properties come from Renderer.
  b.Class<engine::MeshRenderer>("Engine.MeshRenderer").Base<Renderer>();

  using engine::MeshFilter;
  // Follows the pattern of Renderer: mesh is read through a mutable reference, sharedMesh through
  // a const one.
  b.Class<MeshFilter>("Engine.MeshFilter")
      .Base<Component>()
      .Property(
          "mesh", [](MeshFilter& f) { return f.mesh(); },
          [](MeshFilter& f, std::shared_ptr<Mesh> m) { f.set_mesh(std::move(m)); })
      .Property(
          "sharedMesh", [](const MeshFilter& f) { return f.sharedMesh(); },
          [](MeshFilter& f, std::shared_ptr<Mesh> m) { f.set_sharedMesh(std::move(m)); });
}

}  // namespace script
