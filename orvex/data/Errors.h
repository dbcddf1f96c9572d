/*
 * Gives each kind of failure one function that throws a fixed exception type and text, so the same
 * mistake reads the same wherever it is found. The functions are [[noreturn]], so a caller can
 * write a one-line check and rely on the tested condition in the code after it.
 */
#pragma once
// The failure kinds and message keys the data classes raise.
#include <string>

#include "engine/base/Exception.h"

namespace Orvex::detail {

[[noreturn]] inline void ThrowBytesAvailable() { throw engine::OutOfMemoryException("bytesAvailable"); }
[[noreturn]] inline void ThrowNullBuffer(const char* param) {
  throw engine::ArgumentNullException(param, "ArgumentNull_Buffer");
}
[[noreturn]] inline void ThrowNegative(const char* param) {
  throw engine::ArgumentOutOfRangeException(param, "ArgumentOutOfRange_NeedNonNegNum");
}
[[noreturn]] inline void ThrowInvalidOffLen() { throw engine::ArgumentException("Argument_InvalidOffLen"); }
[[noreturn]] inline void ThrowNullEncoding() {
  throw engine::NullReferenceException("Object reference not set to an instance of an object.");
}
[[noreturn]] inline void ThrowTooLarge() {
  throw engine::OutOfMemoryException("Array dimensions exceeded supported range.");
}
[[noreturn]] inline void ThrowUtfTooLong() {
  throw engine::ArgumentOutOfRangeException("value", "The UTF-8 form of the string is longer than 65535 bytes.");
}

}  // namespace Orvex::detail
