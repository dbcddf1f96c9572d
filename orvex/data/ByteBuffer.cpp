/*
 * Implements the reads that both buffer classes inherit. They check how many bytes are unread,
 * copy or decode them at m_Position, then advance it; most do this through Take, while the string
 * reads check and advance by themselves so that they can decode in place. A request for an exact
 * count throws when too few bytes remain, whereas the array reads without a length accept fewer.
 */
#include "orvex/data/ByteBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/base/Utf.h"

namespace Orvex {

using detail::ThrowBytesAvailable;
using detail::ThrowInvalidOffLen;
using detail::ThrowNegative;
using detail::ThrowNullBuffer;

// Capacity is only reserved room: m_Length stays 0, so a new buffer has nothing to read. A
// negative capacity counts as 0.
ByteBuffer::ByteBuffer(int32_t capacity) {
  m_Capacity = std::max(capacity, 0);
  m_Buffer.resize(static_cast<size_t>(m_Capacity));
}

double ByteBuffer::ReadDouble() { return std::bit_cast<double>(ReadValue<uint64_t>()); }
float ByteBuffer::ReadFloat() { return std::bit_cast<float>(ReadValue<uint32_t>()); }

void ByteBuffer::ReadBytes(Bytes* bytes) {
  if (!bytes) ThrowNullBuffer("bytes");
  // Takes whichever is smaller: with an array of 8 and 5 bytes unread, 5 are copied and the last 3
  // elements keep their values.
  int32_t n = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(bytes->size()), bytesAvailable()));
  if (n > 0) std::memcpy(bytes->data(), Take(n), static_cast<size_t>(n));
}

void ByteBuffer::ReadBytes(Bytes* bytes, int32_t offset) {
  if (!bytes) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  // An offset equal to the size is allowed and reads nothing.
  if (static_cast<size_t>(offset) > bytes->size()) ThrowInvalidOffLen();
  int32_t n = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(bytes->size()) - offset, bytesAvailable()));
  if (n > 0) std::memcpy(bytes->data() + offset, Take(n), static_cast<size_t>(n));
}

void ByteBuffer::ReadBytes(Bytes* bytes, int32_t offset, int32_t length) {
  if (!bytes) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  if (length < 0) ThrowNegative("length");
  // The destination is checked before Take, so a bad range consumes nothing. Adding in 64 bits
  // keeps offset + length from overflowing.
  if (static_cast<int64_t>(offset) + length > static_cast<int64_t>(bytes->size())) ThrowInvalidOffLen();
  if (length < 1) return;
  std::memcpy(bytes->data() + offset, Take(length), static_cast<size_t>(length));
}

std::string ByteBuffer::ReadMultiByte(int32_t length, const engine::Encoding* encoding) {
  if (!encoding) detail::ThrowNullEncoding();
  if (length < 0) ThrowNegative("length");
  if (bytesAvailable() < length) ThrowBytesAvailable();
  // A random-access position may lie past the storage; no bytes are taken from there.
  if (length == 0) return encoding->GetString({});
  std::string s = encoding->GetString({m_Buffer.data() + m_Position, static_cast<size_t>(length)});
  m_Position += length;
  return s;
}

std::string ByteBuffer::ReadUTFBytes(int32_t length) { return ReadMultiByte(length, &engine::Encoding::UTF8()); }

std::string ByteBuffer::ReadUTF() {
  // The count and all of its bytes must be there before anything is consumed.
  if (bytesAvailable() < 2) ThrowBytesAvailable();
  uint16_t k = detail::Load<uint16_t>(m_Buffer.data() + m_Position, m_Endian);
  // The prefix has only been peeked at so far. A count of 5 needs 7 unread bytes, and with fewer
  // the throw leaves the position on the prefix, so the read can be repeated once more data has
  // arrived.
  if (bytesAvailable() - 2 < k) ThrowBytesAvailable();
  m_Position += 2;
  std::string s = engine::DecodeUtf8(std::span<const uint8_t>(m_Buffer.data() + m_Position, k));
  m_Position += k;
  return s;
}

}  // namespace Orvex
