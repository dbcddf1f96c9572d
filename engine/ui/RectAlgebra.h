#pragma once
// The arithmetic of UI rectangles, kept apart from the node so it can be checked on its own.
// P is the parent's rect in the parent's local space, a0/a1 the anchors, p the pivot, s the size
// delta and ap the anchored position.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine::RectAlgebra {

// width = P.w * (a1.x - a0.x) + s.x, and the same for the height.
inline Vector2 Size(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta) {
  return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// The rect in its own local space: the pivot sits at the origin.
inline Rect LocalRect(Vector2 size, Vector2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

// The point of the parent's rect that an anchored position of zero puts the pivot on:
// R = P.min + P.size * (a0 + (a1 - a0) * p).
inline Vector2 AnchorReference(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  return {parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
          parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

inline Vector2 OffsetMin(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot) {
  return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

inline Vector2 OffsetMax(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot) {
  return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}

// Setting offsetMin keeps offsetMax: both the size delta and the anchored position move.
inline void ApplyOffsetMin(Vector2 offsetMin, Vector2 pivot, Vector2& anchoredPosition, Vector2& sizeDelta) {
  const Vector2 offset = offsetMin - OffsetMin(anchoredPosition, sizeDelta, pivot);
  sizeDelta -= offset;
  anchoredPosition += Vector2::Scale(offset, Vector2::one() - pivot);
}

inline void ApplyOffsetMax(Vector2 offsetMax, Vector2 pivot, Vector2& anchoredPosition, Vector2& sizeDelta) {
  const Vector2 offset = offsetMax - OffsetMax(anchoredPosition, sizeDelta, pivot);
  sizeDelta += offset;
  anchoredPosition += Vector2::Scale(offset, pivot);
}

}  // namespace engine::RectAlgebra
