/*
 * Stores a rectangle as one corner plus a size and derives its edges on demand. A negative width
 * or height is allowed: the edge readers sort the two sides, and Contains and Overlaps build on
 * those readers. Setting the position or center moves the rectangle, while the edge setters resize
 * it.
 */
#pragma once
// 2D rectangle from (x, y) with width and height. Contains(point) includes the minimum edges and
// excludes the maximum ones, so adjacent rectangles never both contain a point. Equality is exact.
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  static constexpr Rect zero() { return {}; }

  Vector2 position() const { return {x, y}; }
  void set_position(Vector2 p) {
    x = p.x;
    y = p.y;
  }
  Vector2 size() const { return {width, height}; }
  void set_size(Vector2 s) {
    width = s.x;
    height = s.y;
  }
  Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  void set_center(Vector2 c) {
    x = c.x - width / 2.0f;
    y = c.y - height / 2.0f;
  }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  void set_min(Vector2 v) {
    set_xMin(v.x);
    set_yMin(v.y);
  }
  void set_max(Vector2 v) {
    set_xMax(v.x);
    set_yMax(v.y);
  }

  // With x = 10 and width = -4 the edges read as 6 and 10.
  float xMin() const { return Mathf::Min(x, x + width); }
  float xMax() const { return Mathf::Max(x, x + width); }
  float yMin() const { return Mathf::Min(y, y + height); }
  float yMax() const { return Mathf::Max(y, y + height); }
  // Setters keep the opposite edge in place.
  void set_xMin(float v) {
    // The far edge must be taken before x changes: x = 2, width = 8 moved to v = 4 keeps the edge
    // at 10 and leaves width = 6.
    float old = x + width;
    x = v;
    width = old - x;
  }
  void set_yMin(float v) {
    float old = y + height;
    y = v;
    height = old - y;
  }
  void set_xMax(float v) { width = v - x; }
  void set_yMax(float v) { height = v - y; }

  // A rectangle of zero width or height contains no point, because its minimum and maximum edges
  // coincide.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  // The comparisons are strict, so rectangles that merely share an edge do not overlap.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  friend bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace engine
