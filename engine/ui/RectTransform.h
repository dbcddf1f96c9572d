#pragma once
// engine::RectTransform: the transform of a UI node, a rectangle placed relative to its parent's.
//  Stored   anchorMin, anchorMax, pivot, sizeDelta and the anchored position (x, y, and z).
//  Derived  rect (own local space, pivot at the origin), the local position (anchor reference +
//           anchored position), offsetMin / offsetMax, corners.
// Every change takes effect at once: the local position is rewritten, and when the rect's size or
// placement changed, the UI behaviours of the node hear OnRectTransformDimensionsChange and the
// child rects follow. Writing the local position (through Transform) moves the anchored position;
// reparenting keeps the anchored position, so the local position follows the new parent.
// A parent without a rect counts as a zero rect at its origin.
// The rect is kept once worked out: a change of anchors, pivot, size or parent drops it here and
// in every rect below, and a new rect transform anywhere (one may replace a parent's plain
// transform) drops them all, so reading it walks no parent chain in a steady frame.
#include <array>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class LayoutRebuilder;

class RectTransform : public Transform {
  ENGINE_OBJECT(RectTransform, Transform, "engine.RectTransform")

 public:
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // A new rect transform may stand in for a parent's plain one, so every kept rect is dropped.
  RectTransform();

  Vector2 anchorMin() const { return m_AnchorMin; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return m_AnchorMax; }
  void set_anchorMax(Vector2 v);
  Vector2 pivot() const { return m_Pivot; }
  void set_pivot(Vector2 v);
  Vector2 sizeDelta() const { return m_SizeDelta; }
  void set_sizeDelta(Vector2 v);
  Vector2 anchoredPosition() const { return {m_AnchoredPosition.x, m_AnchoredPosition.y}; }
  void set_anchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const { return m_AnchoredPosition; }
  void set_anchoredPosition3D(Vector3 v);
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);

  // The rect in this node's local space: x = -pivot.x * width, y = -pivot.y * height.
  Rect rect() const;

  // Corners in the order bottom-left, top-left, top-right, bottom-right, at z = 0.
  void GetLocalCorners(std::array<Vector3, 4>& corners) const;
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;
  void GetLocalCorners(Vector3* corners) const;
  void GetWorldCorners(Vector3* corners) const;

  // Sets the size along one axis relative to the current anchors (sizeDelta absorbs the rest).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, with the given inset from it and size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Rewrites the local position and refreshes cached sizes; changes are applied at once anyway,
  // so this is only needed after editing a parent that is not a rect.
  void ForceUpdateRectTransforms() { Recalculate(); }

  static void Describe(Descriptor<RectTransform>& d);

 protected:
  void OnTransformChanged() override;
  void OnTransformParentChanged() override;
  // A new rect (or one whose node came back to life) places itself from its anchored position.
  void HandleBecameLive() override;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  Rect ComputeRect() const;
  // Drops the kept rect here and below; a dropped rect's children have dropped theirs already.
  void InvalidateRect();
  // Writes the local position from the anchored position and tells the node and the children
  // when the rect changed.
  void Recalculate();
  void NotifyDimensionsChanged();

  Vector2 m_AnchorMin{0.5f, 0.5f};
  Vector2 m_AnchorMax{0.5f, 0.5f};
  Vector2 m_Pivot{0.5f, 0.5f};
  Vector2 m_SizeDelta{100.0f, 100.0f};
  Vector3 m_AnchoredPosition;
  Rect m_LastRect{-50.0f, -50.0f, 100.0f, 100.0f};
  mutable Rect m_Rect;
  // The value of s_RectEpoch when m_Rect was worked out; 0 when it was dropped.
  mutable std::uint64_t m_RectEpoch = 0;
  static std::uint64_t s_RectEpoch;
  // The layout rebuild waiting for this rect as its root, if any (owned by the rebuilders' pool).
  friend class LayoutRebuilder;
  LayoutRebuilder* m_PendingLayout = nullptr;
  bool m_Writing = false;
};

}  // namespace engine
