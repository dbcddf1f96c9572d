/*
 * Places, scales and turns a strip between two points, then rewrites its texture coordinates to
 * suit the new length.
 */
#include "orvex/game/arrows/ArrowLine.h"

#include <array>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/media/MeshFilter.h"
#include "orvex/game/arrows/UVdh.h"

using engine::Vector2;
using engine::Vector3;

void ArrowLine::Describe(engine::Descriptor<ArrowLine>& d) {
  d.Field("m_ArrowSize", &ArrowLine::m_ArrowSize)
      .Field("m_StartPos", &ArrowLine::m_StartPos)
      .Field("m_EndPos", &ArrowLine::m_EndPos);
}

void RegisterArrowTypes() {
  (void)ArrowLine::StaticType();
  (void)UVdh::StaticType();
}

void ArrowLine::Awake() {
  // Set before the lookup, so the mesh is sought once only; one assigned to the filter later is
  // not picked up.
  if (m_MeshTaken) return;
  m_MeshTaken = true;
  if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh()) m_Mesh = filter->mesh();
}

void ArrowLine::Draw(float startX, float startY, float endX, float endY, float z) {
  Draw(Vector3(startX, z, startY), Vector3(endX, z, endY));
}

void ArrowLine::Draw(Vector3 start, Vector3 end) {
  Awake();  // a component drawn before its node was ever active still takes its mesh
  m_StartPos = start;
  m_EndPos = end;
  const Vector3 d = end - start;
  const float length = d.magnitude();
  engine::Transform* t = transform();
  t->set_position(start + d * 0.5f);
  Vector3 scale = t->localScale();
  scale.x = length;
  t->set_localScale(scale);
  // The angle is measured from world z, while the strip runs along x, hence the 90 degrees taken
  // off: an end straight along +x gives 90 - 90 = 0, one along +z gives -90.
  const float a = std::atan2(end.x - start.x, end.z - start.z);
  t->set_localEulerAngles(Vector3(90.0f, a * 57.295776f - 90.0f, 0.0f));
  if (!m_Mesh) return;
  // A length of 6 with an arrow size of 1.5 gives 4 repeats.
  const float repeats = length / m_ArrowSize;
  const std::array<Vector2, 4> uv{Vector2(0, 0), Vector2(repeats, 1), Vector2(repeats, 0), Vector2(0, 1)};
  m_Mesh->SetUVs(std::span<const Vector2>(uv));
}
