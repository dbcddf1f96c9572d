/*
 * Carries out the writes, growth and block copies of the random-access buffer, while the reads
 * come from ByteBuffer. Writes pass through Claim, which places bytes at m_Position, ends the
 * length there and calls CheckCapacity when the storage is too small. A write in the middle
 * therefore cuts off what follows: with length 10 and position 2, WriteInt leaves length 6. Growth
 * swaps in new storage, so pointers into the old one go stale, and operations whose source is this
 * same array copy the bytes out first.
 */
#include "orvex/data/ByteArray.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/base/Utf.h"
#include "orvex/data/ByteOrder.h"
#include "orvex/data/Errors.h"

namespace Orvex {

using detail::ThrowBytesAvailable;
using detail::ThrowInvalidOffLen;
using detail::ThrowNegative;
using detail::ThrowNullBuffer;

ByteArray::ByteArray(int32_t capacity) : ByteBuffer(capacity) {}

// Sets the length to size in every case, so a smaller size shortens the array. Growth takes the
// largest of the request, 256 and twice the old capacity: from 256, a request for 300 gives 512
// and one for 1000 gives 1000.
void ByteArray::CheckCapacity(int64_t size) {
  if (size > std::numeric_limits<int32_t>::max()) detail::ThrowTooLarge();
  if (m_Capacity < size) {
    int64_t capacity = std::max<int64_t>({size, 256, 2 * static_cast<int64_t>(m_Capacity)});
    // Doubling may pass the int32_t range although the request itself fits; capping still leaves
    // room for size, which was checked above.
    if (capacity > std::numeric_limits<int32_t>::max()) capacity = std::numeric_limits<int32_t>::max();
    Bytes storage(static_cast<size_t>(capacity));
    // Only bytes within the old length are carried over, so m_Length must still hold its old value
    // here.
    if (m_Length > 0) std::memcpy(storage.data(), m_Buffer.data(), static_cast<size_t>(m_Length));
    m_Buffer.swap(storage);
    m_Capacity = static_cast<int32_t>(capacity);
  }
  m_Length = static_cast<int32_t>(size);
}

// The position is left alone, so after shortening it may lie past the end, where reads find no
// bytes available.
void ByteArray::set_length(int32_t value) { CheckCapacity(value < 0 ? 0 : value); }

void ByteArray::WriteDouble(double value) { WriteValue(std::bit_cast<uint64_t>(value)); }
void ByteArray::WriteFloat(float value) { WriteValue(std::bit_cast<uint32_t>(value)); }
void ByteArray::WriteByte(uint8_t value) { *Claim(1) = value; }

// Here capacity is the size of the source array, not of this buffer. A zero length returns before
// Claim, so an empty write does not cut the array at the position.
void ByteArray::Write(const uint8_t* bytes, int64_t capacity, int64_t offset, int64_t length) {
  if (length < 0) ThrowNegative("length");
  if (capacity - offset < length) ThrowInvalidOffLen();
  if (length == 0) return;
  std::memcpy(Claim(length), bytes + offset, static_cast<size_t>(length));
}

void ByteArray::WriteBytes(const Bytes* bytes) {
  if (!bytes) ThrowNullBuffer("bytes");
  // GetBuffer hands out this very storage, and Claim may swap it away while it is being read. The
  // copy has a different address, so the second call takes the normal path.
  if (bytes == &m_Buffer) {
    Bytes copy(*bytes);
    return WriteBytes(&copy);
  }
  Write(bytes->data(), static_cast<int64_t>(bytes->size()), 0, static_cast<int64_t>(bytes->size()));
}

void ByteArray::WriteBytes(const Bytes* bytes, int32_t offset) {
  if (!bytes) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  if (bytes == &m_Buffer) {
    Bytes copy(*bytes);
    return WriteBytes(&copy, offset);
  }
  // An offset past the end makes size - offset negative, which Write reports as a negative length.
  const auto size = static_cast<int64_t>(bytes->size());
  Write(bytes->data(), size, offset, size - offset);
}

void ByteArray::WriteBytes(const Bytes* bytes, int32_t offset, int32_t length) {
  if (!bytes) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  if (bytes == &m_Buffer) {
    Bytes copy(*bytes);
    return WriteBytes(&copy, offset, length);
  }
  Write(bytes->data(), static_cast<int64_t>(bytes->size()), offset, length);
}

void ByteArray::WriteMultiByte(std::string_view value, const engine::Encoding* encoding) {
  if (!encoding) detail::ThrowNullEncoding();
  Bytes b = encoding->GetBytes(value);
  Write(b.data(), static_cast<int64_t>(b.size()), 0, static_cast<int64_t>(b.size()));
}

void ByteArray::WriteUTFBytes(std::string_view value) {
  std::string b = engine::EncodeUtf8(value);
  Write(reinterpret_cast<const uint8_t*>(b.data()), static_cast<int64_t>(b.size()), 0, static_cast<int64_t>(b.size()));
}

void ByteArray::WriteUTF(std::string_view value) {
  std::string b = engine::EncodeUtf8(value);
  // The prefix is a 16-bit count of encoded bytes, not characters. Checking before Claim means a
  // string that is too long leaves the array unchanged.
  if (b.size() > 65535) detail::ThrowUtfTooLong();
  uint8_t* p = Claim(static_cast<int64_t>(b.size()) + 2);
  detail::Store(p, static_cast<uint16_t>(b.size()), m_Endian);
  if (!b.empty()) std::memcpy(p + 2, b.data(), b.size());
}

Bytes ByteArray::ToArray() const { return Bytes(m_Buffer.begin(), m_Buffer.begin() + m_Length); }

void ByteArray::Clear() {
  // Swapping with an empty temporary gives the memory back. The byte order is kept, and the next
  // write allocates afresh.
  Bytes().swap(m_Buffer);
  m_Length = 0;
  m_Position = 0;
  m_Capacity = 0;
}

void ByteArray::Skip(int32_t count) {
  // The sum is taken in 64 bits so it cannot overflow. The upper clamp is the integer range, not
  // the length, because a later write may start past the end.
  int64_t p = static_cast<int64_t>(m_Position) + count;
  m_Position = static_cast<int32_t>(std::clamp<int64_t>(p, 0, std::numeric_limits<int32_t>::max()));
}

void ByteArray::Move(int32_t srcOffset, int32_t dstOffset, int32_t length) {
  if (srcOffset < 0) ThrowNegative("srcOffset");
  if (dstOffset < 0) ThrowNegative("dstOffset");
  if (length < 0) ThrowNegative("length");
  if (static_cast<int64_t>(srcOffset) + length > m_Length) ThrowInvalidOffLen();
  if (length == 0) return;
  const int64_t end = static_cast<int64_t>(dstOffset) + length;
  // Called only when the end passes the length, since CheckCapacity would otherwise shorten the
  // array: moving 10 bytes to offset 20 in an array of 100 must leave 100. It also comes before
  // the data pointers are taken, as growth replaces the storage.
  if (end > m_Length) CheckCapacity(end);
  std::memmove(m_Buffer.data() + dstOffset, m_Buffer.data() + srcOffset, static_cast<size_t>(length));
}

void ByteArray::ReadByteArray(ByteArray* target) { ReadByteArray(target, 0, bytesAvailable()); }

void ByteArray::ReadByteArray(ByteArray* target, int32_t offset) { ReadByteArray(target, offset, bytesAvailable()); }

void ByteArray::ReadByteArray(ByteArray* target, int32_t offset, int32_t length) {
  if (!target) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  if (length < 0) ThrowNegative("length");
  if (bytesAvailable() < length) ThrowBytesAvailable();
  if (target == this) {
    // Reading into itself: take the bytes out first, the target's growth may move them.
    Bytes copy(m_Buffer.begin() + m_Position, m_Buffer.begin() + m_Position + length);
    // The position counts the bytes read even though the length is then reset: with length 10 and
    // position 6, reading 4 bytes to offset 0 ends with position 10 and length 4.
    m_Position += length;
    CheckCapacity(static_cast<int64_t>(offset) + length);
    if (length > 0) std::memcpy(m_Buffer.data() + offset, copy.data(), copy.size());
    return;
  }
  // The target's length changes even for a count of 0, becoming offset. Its position is not
  // touched.
  target->CheckCapacity(static_cast<int64_t>(offset) + length);
  if (length > 0)
    std::memcpy(target->m_Buffer.data() + offset, m_Buffer.data() + m_Position, static_cast<size_t>(length));
  m_Position += length;
}

// A null source passes 0 here so that the full overload raises the error.
void ByteArray::WriteByteArray(const ByteArray* source) { WriteByteArray(source, 0, source ? source->m_Length : 0); }

void ByteArray::WriteByteArray(const ByteArray* source, int32_t offset) {
  WriteByteArray(source, offset, source ? source->m_Length : 0);
}

void ByteArray::WriteByteArray(const ByteArray* source, int32_t offset, int32_t length) {
  if (!source) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  if (length < 0) ThrowNegative("length");
  // Asking for too much is trimmed, not refused: a source of length 10 with offset 4 and length 10
  // yields 6 bytes. An offset at or past the end writes nothing.
  int64_t n = std::min<int64_t>(length, static_cast<int64_t>(source->m_Length) - offset);
  if (n <= 0) return;
  if (source == this) {
    Bytes copy(m_Buffer.begin() + offset, m_Buffer.begin() + offset + n);
    std::memcpy(Claim(n), copy.data(), copy.size());
    return;
  }
  std::memcpy(Claim(n), source->m_Buffer.data() + offset, static_cast<size_t>(n));
}

}  // namespace Orvex
