/*
 * Holds geometry as parallel arrays plus a triangle index list, and rejects input that would break
 * the links between them. Each full setter checks before it stores, so a rejected call leaves the
 * old data in place. Vertices have to be set before the uv, colours and triangles that are
 * measured against them. The span overloads reuse the existing storage when sizes match and
 * otherwise hand over to the full setters.
 */
#include "engine/assets/Mesh.h"

#include <algorithm>
#include <string>

#include "engine/base/Exception.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::Copy(const Mesh& source) {
  auto m = std::make_shared<Mesh>();
  m->set_name(source.name());
  m->m_Vertices = source.m_Vertices;
  m->m_Uv = source.m_Uv;
  m->m_Colors = source.m_Colors;
  m->m_Triangles = source.m_Triangles;
  m->m_Bounds = source.m_Bounds;
  return m;
}

void Mesh::set_vertices(std::vector<Vector3> v) {
  if (v.size() > static_cast<size_t>(kMaxVertices))
    throw ArgumentException(
        "Mesh '" + name() + "': " + std::to_string(v.size()) + " vertices given; a mesh holds at most 65535 vertices",
        "vertices");
  // Stored indices are never negative, because set_triangles refuses those, so only the upper end
  // is tested. With a triangle that uses index 3, passing 3 vertices throws (3 >= 3) and passing 4
  // is accepted.
  for (int index : m_Triangles)
    if (static_cast<size_t>(index) >= v.size())
      throw ArgumentException("Mesh '" + name() + "': the triangles reference vertex " + std::to_string(index) +
                                  ", beyond the " + std::to_string(v.size()) +
                                  " vertices given; set the triangles first",
                              "vertices");
  m_Vertices = std::move(v);
  // An empty array means the mesh has no such data and must stay empty; a filled one follows the
  // new vertex count. The bounds are not updated here.
  if (!m_Uv.empty()) m_Uv.resize(m_Vertices.size());
  if (!m_Colors.empty()) m_Colors.resize(m_Vertices.size());
}

void Mesh::set_uv(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != m_Vertices.size())
    throw ArgumentException("Mesh '" + name() + "': " + std::to_string(uv.size()) + " texture coordinates for " +
                                std::to_string(m_Vertices.size()) + " vertices",
                            "uv");
  m_Uv = std::move(uv);
}

void Mesh::set_colors32(std::vector<Color32> colors) {
  if (!colors.empty() && colors.size() != m_Vertices.size())
    throw ArgumentException("Mesh '" + name() + "': " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(m_Vertices.size()) + " vertices",
                            "colors32");
  m_Colors = std::move(colors);
}

void Mesh::set_triangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0)
    throw ArgumentException(
        "Mesh '" + name() + "': " + std::to_string(triangles.size()) + " triangle indices is not a multiple of 3",
        "triangles");
  // Every index is checked before the move below, so one bad index rejects the whole list.
  for (int index : triangles)
    if (index < 0 || static_cast<size_t>(index) >= m_Vertices.size())
      throw ArgumentException("Mesh '" + name() + "': triangle index " + std::to_string(index) + " is outside the " +
                                  std::to_string(m_Vertices.size()) + " vertices",
                              "triangles");
  m_Triangles = std::move(triangles);
  RecalculateBounds();
}

void Mesh::SetVertices(std::span<const Vector3> v) {
  if (v.size() != m_Vertices.size()) {
    set_vertices(std::vector<Vector3>(v.begin(), v.end()));
    return;
  }
  // The vertex count is unchanged, so the triangles, uv and colours still fit and need no new
  // check.
  std::copy(v.begin(), v.end(), m_Vertices.begin());
}

void Mesh::SetUVs(std::span<const Vector2> uv) {
  // Compared with the stored uv, not with the vertices: that array is either empty or one per
  // vertex, so an equal size already meets the rule in set_uv.
  if (uv.size() != m_Uv.size()) {
    set_uv(std::vector<Vector2>(uv.begin(), uv.end()));
    return;
  }
  std::copy(uv.begin(), uv.end(), m_Uv.begin());
}

void Mesh::SetColors32(std::span<const Color32> colors) {
  if (colors.size() != m_Colors.size()) {
    set_colors32(std::vector<Color32>(colors.begin(), colors.end()));
    return;
  }
  std::copy(colors.begin(), colors.end(), m_Colors.begin());
}

namespace {
template <class T>
void WriteRange(std::vector<T>& into, int start, std::span<const T> values, const std::string& mesh, const char* what) {
  // The order of the tests matters: the unsigned subtraction cannot wrap once start is known to be
  // at most the size. With 10 elements and start 8, two values fit and three throw, since 3 > 10 -
  // 8. An empty span at start 10 is accepted.
  if (start < 0 || static_cast<size_t>(start) > into.size() || values.size() > into.size() - static_cast<size_t>(start))
    throw ArgumentOutOfRangeException(what, "Mesh '" + mesh + "': " + std::to_string(values.size()) + " " + what +
                                                " from " + std::to_string(start) + " do not fit in " +
                                                std::to_string(into.size()));
  std::copy(values.begin(), values.end(), into.begin() + start);
}
}  // namespace

void Mesh::SetVertices(int start, std::span<const Vector3> v) { WriteRange(m_Vertices, start, v, name(), "vertices"); }

void Mesh::SetUVs(int start, std::span<const Vector2> uv) { WriteRange(m_Uv, start, uv, name(), "uv"); }

void Mesh::SetTriangles(std::span<const int> triangles) {
  // Saved by value because set_triangles recomputes the bounds; the caller's box is put back
  // afterwards.
  const Bounds keep = m_Bounds;
  // An identical list was validated when it was stored, and set_vertices has kept it valid since,
  // so the check and the copy can be skipped.
  if (triangles.size() == m_Triangles.size() && std::equal(triangles.begin(), triangles.end(), m_Triangles.begin()))
    return;
  set_triangles(std::vector<int>(triangles.begin(), triangles.end()));
  m_Bounds = keep;
}

void Mesh::RecalculateBounds() {
  if (m_Vertices.empty()) {
    m_Bounds = Bounds();
    return;
  }
  // Starts from a zero-sized box at the first vertex, not from a default one, so the origin is not
  // drawn in: vertices at x = 5 and x = 9 give 5 to 9.
  Bounds b(m_Vertices[0], Vector3::zero());
  for (const auto& v : m_Vertices) b.Encapsulate(v);
  m_Bounds = b;
}

// Empties the arrays directly, since set_vertices would refuse an empty list while triangles still
// refer to vertices.
void Mesh::Clear() {
  m_Vertices.clear();
  m_Uv.clear();
  m_Colors.clear();
  m_Triangles.clear();
  m_Bounds = Bounds();
}

}  // namespace engine
