/*
 * Implements the writing side of a queue of bytes: data is appended at m_Length and the inherited
 * reads advance m_Position behind it. Writes call ExpandCapacity before storing, and it first
 * slides the unread bytes to the front and allocates only if that is not enough. Since it can
 * change m_Length, m_Position and the storage, offsets and pointers such as the one from data()
 * must be taken again after a write. The position never passes the length, which the unread count
 * depends on.
 */
#include "orvex/data/ByteStream.h"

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

ByteStream::ByteStream(int32_t capacity) : ByteBuffer(capacity) {}

// Makes room for size more bytes after m_Length. With capacity 256, length 250 and position 200, a
// request for 20 slides the 50 unread bytes to index 0 and stops, as 206 are then free. A request
// for 300 goes on to allocate 256 + 512 = 768.
void ByteStream::ExpandCapacity(int64_t size) {
  if (m_Length + size <= m_Capacity) return;
  const int32_t unread = m_Length - m_Position;
  if (m_Position > 0) {
    // The old and new ranges can overlap when more is unread than was consumed, hence memmove.
    if (unread > 0) std::memmove(m_Buffer.data(), m_Buffer.data() + m_Position, static_cast<size_t>(unread));
    m_Length = unread;
    m_Position = 0;
  }
  if (static_cast<int64_t>(m_Capacity) - unread >= size) return;
  // The request, rounded up to a multiple of 256, is added to the whole old capacity, so the
  // result is enough however much is unread.
  int64_t capacity = static_cast<int64_t>(m_Capacity) + 256 * ((size + 255) / 256);
  if (capacity > std::numeric_limits<int32_t>::max()) detail::ThrowTooLarge();
  Bytes storage(static_cast<size_t>(capacity));
  if (unread > 0) std::memcpy(storage.data(), m_Buffer.data(), static_cast<size_t>(unread));
  m_Buffer.swap(storage);
  m_Capacity = static_cast<int32_t>(capacity);
}

void ByteStream::WriteByte(uint8_t value) {
  ExpandCapacity(1);
  // m_Length is read only after ExpandCapacity, which may have lowered it.
  m_Buffer[static_cast<size_t>(m_Length++)] = value;
}

void ByteStream::WriteDouble(double value) { WriteValue(std::bit_cast<uint64_t>(value)); }
void ByteStream::WriteFloat(float value) { WriteValue(std::bit_cast<uint32_t>(value)); }

// Here capacity describes the source array. The source must not lie in this stream's own storage,
// because ExpandCapacity may slide or replace it before the copy.
void ByteStream::Write(const uint8_t* bytes, int64_t capacity, int64_t offset, int64_t length) {
  if (length < 0) ThrowNegative("length");
  if (capacity - offset < length) ThrowInvalidOffLen();
  if (length == 0) return;
  ExpandCapacity(length);
  std::memcpy(m_Buffer.data() + m_Length, bytes + offset, static_cast<size_t>(length));
  m_Length += static_cast<int32_t>(length);
}

void ByteStream::Write(const uint8_t* data, size_t size) {
  // Checked while still unsigned, so the casts to int64_t below cannot turn negative.
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) detail::ThrowTooLarge();
  Write(data, static_cast<int64_t>(size), 0, static_cast<int64_t>(size));
}

void ByteStream::WriteBytes(const Bytes* bytes) {
  if (!bytes) ThrowNullBuffer("bytes");
  Write(bytes->data(), static_cast<int64_t>(bytes->size()), 0, static_cast<int64_t>(bytes->size()));
}

void ByteStream::WriteBytes(const Bytes* bytes, int32_t offset) {
  if (!bytes) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  const auto size = static_cast<int64_t>(bytes->size());
  // As the length is derived, an offset beyond the array shows up as a negative length and throws
  // in Write.
  Write(bytes->data(), size, offset, size - offset);
}

void ByteStream::WriteBytes(const Bytes* bytes, int32_t offset, int32_t length) {
  if (!bytes) ThrowNullBuffer("bytes");
  if (offset < 0) ThrowNegative("offset");
  Write(bytes->data(), static_cast<int64_t>(bytes->size()), offset, length);
}

void ByteStream::WriteMultiByte(std::string_view value, const engine::Encoding* encoding) {
  if (!encoding) detail::ThrowNullEncoding();
  Bytes b = encoding->GetBytes(value);
  Write(b.data(), static_cast<int64_t>(b.size()), 0, static_cast<int64_t>(b.size()));
}

void ByteStream::WriteUTFBytes(std::string_view value) {
  std::string b = engine::EncodeUtf8(value);
  Write(reinterpret_cast<const uint8_t*>(b.data()), static_cast<int64_t>(b.size()), 0, static_cast<int64_t>(b.size()));
}

void ByteStream::WriteUTF(std::string_view value) {
  std::string b = engine::EncodeUtf8(value);
  if (b.size() > 65535) detail::ThrowUtfTooLong();
  // Room for prefix and text is made in one call, and m_Length moves only after both are stored,
  // so a failure on the way leaves no half-written string.
  ExpandCapacity(static_cast<int64_t>(b.size()) + 2);
  detail::Store(m_Buffer.data() + m_Length, static_cast<uint16_t>(b.size()), m_Endian);
  if (!b.empty()) std::memcpy(m_Buffer.data() + m_Length + 2, b.data(), b.size());
  m_Length += static_cast<int32_t>(b.size()) + 2;
}

Bytes ByteStream::ToArray() const { return Bytes(m_Buffer.begin(), m_Buffer.begin() + m_Length); }

void ByteStream::Clear(bool cleanup) {
  m_Length = 0;
  m_Position = 0;
  m_Capacity = 0;
  if (cleanup) Bytes().swap(m_Buffer);
}

void ByteStream::Skip(int32_t count) {
  int64_t p = static_cast<int64_t>(m_Position) + count;
  // Stopping at m_Length keeps the unread count from going negative in ExpandCapacity. Skipping 10
  // with 4 unread just empties the stream.
  m_Position = static_cast<int32_t>(std::clamp<int64_t>(p, 0, m_Length));
}

int32_t ByteStream::Find(uint8_t b) const {
  const uint8_t* start = m_Buffer.data() + m_Position;
  // The search covers unread bytes only and is not run on an empty stream. The result is relative
  // to the position: a match at index 7 with position 3 gives 4.
  const void* hit = bytesAvailable() > 0 ? std::memchr(start, b, static_cast<size_t>(bytesAvailable())) : nullptr;
  return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - start) : -1;
}

void ByteStream::WriteValue(uint8_t value, Bytes& bytes, int32_t offset) {
  // The negative test comes first because the cast to size_t would turn a negative offset into a
  // huge one. No stream is involved; only the given array changes.
  if (offset < 0 || static_cast<size_t>(offset) >= bytes.size())
    throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
  bytes[static_cast<size_t>(offset)] = value;
}

}  // namespace Orvex
