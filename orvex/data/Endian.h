#pragma once
// glibc's <endian.h> defines BIG_ENDIAN and LITTLE_ENDIAN as macros; take it in first and drop
// them so the enumerators keep the names scripts use.
#include <endian.h>
#undef BIG_ENDIAN
#undef LITTLE_ENDIAN

#include <cstdint>

namespace Orvex {

enum class Endian : int32_t {
  BIG_ENDIAN = 0,     // most significant byte first
  LITTLE_ENDIAN = 1,  // least significant byte first
};

}  // namespace Orvex
