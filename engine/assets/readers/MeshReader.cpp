// Meshes (".mesh"): vertices, texture coordinates, colours and triangles.
#include "engine/assets/Mesh.h"
#include "engine/assets/readers/AssetFileReader.h"

namespace engine {

namespace {

using namespace json_support;

// Reads the four lists into local vectors first and gives them to the mesh only once the whole
// file has parsed. A missing list stays empty and is still set.
std::shared_ptr<Object> ReadMesh(AssetFile& f) {
  Json doc = Parse(f.bytes, f.file);
  Where at(f.file);
  ReadObject(doc, at);
  CheckKeys(doc, {"vertices", "uv", "colors", "triangles"}, at, "a mesh");
  auto mesh = std::make_shared<Mesh>();
  mesh->set_name(f.name);
  // Walks one optional list and passes each element to fn with its indexed location, so an error
  // names the exact element. The size limit is tested before any element is converted, which
  // bounds the memory the vectors can take.
  auto list = [&](const char* key, FieldType type, auto fn) {
    const Json* v = Member(doc, key);
    if (!v) return;
    Where w = at.Key(key);
    ReadArray(*v, w);
    if (v->size() > static_cast<size_t>(Mesh::kMaxVertices) * 6) w.Fail("too many entries");
    for (size_t i = 0; i < v->size(); ++i) fn((*v)[i], w.Index(i), type);
  };
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  std::vector<int> triangles;
  list("vertices", FieldType::Vector3,
       [&](const Json& x, const Where& w, FieldType t) { vertices.push_back(ReadMath(x, t, w).As<Vector3>()); });
  list("uv", FieldType::Vector2,
       [&](const Json& x, const Where& w, FieldType t) { uv.push_back(ReadMath(x, t, w).As<Vector2>()); });
  list("colors", FieldType::Color32,
       [&](const Json& x, const Where& w, FieldType t) { colors.push_back(ReadMath(x, t, w).As<Color32>()); });
  list("triangles", FieldType::Int, [&](const Json& x, const Where& w, FieldType) {
    // An index is held to 0 through kMaxVertices - 1 here, whatever number of vertices this file
    // really has.
    triangles.push_back(static_cast<int>(ReadInteger(x, w, 0, Mesh::kMaxVertices - 1)));
  });
  // The setters know nothing of the file, so an ArgumentException from them is reported again
  // through the file's location.
  try {
    mesh->set_vertices(std::move(vertices));
    mesh->set_uv(std::move(uv));
    mesh->set_colors32(std::move(colors));
    mesh->set_triangles(std::move(triangles));
  } catch (const ArgumentException& e) {
    at.Fail(e.message());
  }
  return mesh;
}

}  // namespace

// Builds the table entry for meshes. A request matches when Mesh is the requested type or derives
// from it.
AssetFileReader MeshReader() {
  return {"mesh", {".mesh"}, [](const TypeInfo& type) { return Mesh::StaticType().IsA(type); }, false, &ReadMesh};
}

}  // namespace engine
