#pragma once

namespace Orvex {

// Wire types of a field header: (field number x 8) + wire type, written as a varint.
enum class WireType : int {
  Variant = 0,
  Fixed64 = 1,
  String = 2,
  StartGroup = 3,
  EndGroup = 4,
  Fixed32 = 5,
};

}  // namespace Orvex
