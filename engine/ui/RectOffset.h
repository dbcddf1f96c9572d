#pragma once
// engine::RectOffset: four integer insets of a rectangle (padding of a layout). A record, so a
// template writes it inline: {"left": 10, "right": 10, "top": 20, "bottom": 20}.
#include <cstdint>

#include "engine/core/Descriptor.h"
#include "engine/core/Object.h"

namespace engine {

class RectOffset : public Object {
  ENGINE_OBJECT(RectOffset, Object, "engine.RectOffset")

 public:
  RectOffset() = default;
  RectOffset(std::int32_t l, std::int32_t r, std::int32_t t, std::int32_t b) : left(l), right(r), top(t), bottom(b) {}

  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;

  std::int32_t horizontal() const { return left + right; }
  std::int32_t vertical() const { return top + bottom; }

  static void Describe(Descriptor<RectOffset>& d);
};

}  // namespace engine
