#pragma once
// Byte-order helpers shared by the buffers: load and store fixed-width values in a given order.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "orvex/data/Endian.h"

namespace Orvex::detail {

template <class T>
inline T ByteSwap(T v) {
  if constexpr (sizeof(T) == 1) {
    return v;
  } else if constexpr (sizeof(T) == 2) {
    return static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(v)));
  } else if constexpr (sizeof(T) == 4) {
    return static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(v)));
  } else {
    return static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(v)));
  }
}

inline bool IsMachineOrder(Endian e) {
  return (e == Endian::LITTLE_ENDIAN) == (std::endian::native == std::endian::little);
}

// T is an integer type; floats go through their bit patterns.
template <class T>
inline T Load(const uint8_t* p, Endian e) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return IsMachineOrder(e) ? v : ByteSwap(v);
}

template <class T>
inline void Store(uint8_t* p, T v, Endian e) {
  if (!IsMachineOrder(e)) v = ByteSwap(v);
  std::memcpy(p, &v, sizeof(T));
}

}  // namespace Orvex::detail
