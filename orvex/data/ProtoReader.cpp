/*
 * Decodes values one after another by moving m_Cur from m_Data towards m_End. Callers alternate
 * TryReadFieldHeader with the read that suits the field, or with Skip; no field state is kept
 * here, so a read of the wrong kind takes other bytes as its value. Length-delimited reads go
 * through ReadLength, which checks the whole block before the cursor crosses it. A varint that
 * fails partway leaves the cursor behind the bytes it already took.
 */
#include "orvex/data/ProtoReader.h"

#include <bit>
#include <cstring>

#include "engine/base/Exception.h"
#include "engine/base/Utf.h"
#include "orvex/data/AsciiScan.h"

namespace Orvex {

void ProtoReader::ThrowPastEnd() {
  throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

ProtoReader::ProtoReader(const std::vector<uint8_t>* data) {
  if (!data) throw engine::NullReferenceException("Object reference not set to an instance of an object.");
  m_Data = m_Cur = data->data();
  m_End = m_Data + data->size();
}

ProtoReader::ProtoReader(std::span<const uint8_t> data)
    : m_Data(data.data()), m_Cur(data.data()), m_End(data.data() + data.size()) {}

void ProtoReader::PastEnd() {
  // m_Cur stays at the end, so the count alone makes position() show the failed byte. Fixed-size
  // and block reads fail through Require or ThrowPastEnd and leave it unchanged.
  ++m_Overrun;
  ThrowPastEnd();
}

bool ProtoReader::TryReadFieldHeader(uint32_t& header) {
  if (m_Cur < m_End) {
    header = ReadUInt32();
    return true;
  }
  header = 0;
  return false;
}

// Joins groups of seven bits, lowest first: 0xAC 0x02 gives 0x2C | (2 << 7) = 300.
uint32_t ProtoReader::ReadUInt32Slow() {
  uint32_t b = NextByte();
  if (b < 0x80) return b;
  uint32_t v = b & 0x7F;
  b = NextByte();
  v |= (b & 0x7F) << 7;
  if (b < 0x80) return v;
  b = NextByte();
  v |= (b & 0x7F) << 14;
  if (b < 0x80) return v;
  b = NextByte();
  v |= (b & 0x7F) << 21;
  if (b < 0x80) return v;
  // The fifth byte gives bits 28..31 and is not examined further.
  b = NextByte();
  return v | (b << 28);
}

int32_t ProtoReader::ReadInt32() {
  uint32_t b = NextByte();
  if (b < 0x80) return static_cast<int32_t>(b);
  uint32_t v = b & 0x7F;
  for (int shift = 7; shift < 28; shift += 7) {
    b = NextByte();
    v |= (b & 0x7F) << shift;
    if (b < 0x80) return static_cast<int32_t>(v);
  }
  b = NextByte();
  v |= b << 28;
  // The value -1 arrives as nine 0xFF bytes and 0x01: five are read by now, four more match in the
  // loop, and the last is taken after it. A five-byte negative ends in 0x0F and skips this branch.
  if ((b & 0xF0) == 0xF0) {
    // A negative value written as 64 bits: up to four 0xFF bytes, then the last one.
    // Data that ends inside them is cut short like any other read.
    int ones = 0;
    while (ones < 4) {
      if (m_Cur >= m_End) PastEnd();
      if (*m_Cur != 0xFF) break;
      ++m_Cur;
      ++ones;
    }
    if (ones == 4) NextByte();
  }
  return static_cast<int32_t>(v);
}

uint64_t ProtoReader::ReadUInt64() {
  // Fast path when the longest varint fits in what remains.
  if (m_End - m_Cur >= 10) {
    const uint8_t* p = m_Cur;
    uint64_t v = 0;
    for (int i = 0; i < 10; ++i) {
      uint64_t b = p[i];
      // At i = 9 the shift is 63, so just the lowest bit of the tenth byte survives.
      v |= (b & 0x7F) << (7 * i);
      if (b < 0x80) {
        m_Cur = p + i + 1;
        return v;
      }
    }
    m_Cur = p + 10;
    return v;
  }
  uint64_t v = 0;
  for (int i = 0; i < 10; ++i) {
    uint64_t b = NextByte();
    v |= (b & 0x7F) << (7 * i);
    if (b < 0x80) break;
  }
  return v;
}

int64_t ProtoReader::ReadInt64() { return static_cast<int64_t>(ReadUInt64()); }

int32_t ProtoReader::ReadSInt32() {
  uint32_t n = ReadUInt32();
  // Zigzag decoding: n = 3 gives 1 ^ 0xFFFFFFFF = -2, and n = 4 gives 2 ^ 0 = 2.
  return static_cast<int32_t>((n >> 1) ^ (0u - (n & 1)));
}

int64_t ProtoReader::ReadSInt64() {
  uint64_t n = ReadUInt64();
  return static_cast<int64_t>((n >> 1) ^ (0ull - (n & 1)));
}

float ProtoReader::ReadFloat() { return std::bit_cast<float>(ReadFixed32()); }
double ProtoReader::ReadDouble() { return std::bit_cast<double>(ReadFixed64()); }

bool ProtoReader::ReadBoolean() {
  uint32_t v = ReadUInt32();
  if (v == 0) return false;
  if (v == 1) return true;
  throw engine::InvalidOperationException("Unexpected boolean value");
}

// Leaves the cursor on the first byte of the block; the caller must move it past the n bytes.
size_t ProtoReader::ReadLength() {
  const size_t n = ReadUInt32();
  Require(n);
  return n;
}

std::vector<uint8_t> ProtoReader::ReadBytes() {
  const size_t n = ReadLength();
  std::vector<uint8_t> out(m_Cur, m_Cur + n);
  m_Cur += n;
  return out;
}

std::string ProtoReader::ReadString() {
  std::string out;
  ReadString(out);
  return out;
}

void ProtoReader::ReadString(std::string& out) {
  const size_t n = ReadLength();
  const char* bytes = reinterpret_cast<const char*>(m_Cur);
  m_Cur += n;
  // Copied first, then checked where the copy already sits in cache.
  out.assign(bytes, n);
  if (detail::IsAscii(out.data(), n) || engine::IsValidUtf8(out)) return;
  // Invalid bytes read as U+FFFD, decoded into the same storage.
  const std::string_view text(bytes, n);
  out.clear();
  for (size_t pos = 0; pos < n;) engine::AppendCodePoint(out, engine::DecodeCodePoint(text, pos, false));
}

std::string_view ProtoReader::ReadStringView() {
  const size_t n = ReadLength();
  const char* bytes = reinterpret_cast<const char*>(m_Cur);
  m_Cur += n;
  const std::string_view text(bytes, n);
  if (detail::IsAscii(bytes, n) || engine::IsValidUtf8(text)) return text;
  m_Decoded = engine::DecodeUtf8(text);
  return m_Decoded;
}

void ProtoReader::Skip(WireType type) {
  switch (type) {
    case WireType::Variant:
      ReadUInt64();
      return;
    case WireType::Fixed64:
      Require(8);
      m_Cur += 8;
      return;
    case WireType::String:
      // The right side of += is evaluated first, so the cursor has already passed the length
      // prefix when n is added to it.
      m_Cur += ReadLength();
      return;
    case WireType::Fixed32:
      Require(4);
      m_Cur += 4;
      return;
    default:
      throw engine::InvalidOperationException("");
  }
}

}  // namespace Orvex
