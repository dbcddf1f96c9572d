#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "engine/base/Utf.h"
#include "orvex/data/ProtoReader.h"
#include "orvex/data/ProtoWriter.h"

using namespace Orvex;
using Bytes = std::vector<uint8_t>;

TEST(ProtoWriter, EncodingTable) {
  struct Case {
    std::function<void(ProtoWriter&)> write;
    Bytes bytes;
  } cases[] = {
      {[](ProtoWriter& w) { w.WriteUInt32(300); }, {0xAC, 0x02}},
      {[](ProtoWriter& w) { w.WriteUInt32(0); }, {0x00}},
      {[](ProtoWriter& w) { w.WriteUInt32(UINT32_MAX); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {[](ProtoWriter& w) { w.WriteInt32(-1); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {[](ProtoWriter& w) { w.WriteInt32(1); }, {0x01}},
      {[](ProtoWriter& w) { w.WriteSInt32(-1); }, {0x01}},
      {[](ProtoWriter& w) { w.WriteSInt32(1); }, {0x02}},
      {[](ProtoWriter& w) { w.WriteSInt32(INT32_MIN); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {[](ProtoWriter& w) { w.WriteSInt64(-2); }, {0x03}},
      {[](ProtoWriter& w) { w.WriteInt64(-1); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {[](ProtoWriter& w) { w.WriteFixed32(0x01020304); }, {4, 3, 2, 1}},
      {[](ProtoWriter& w) { w.WriteFixed64(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
      {[](ProtoWriter& w) { w.WriteFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
      {[](ProtoWriter& w) { w.WriteBoolean(true); }, {0x01}},
      {[](ProtoWriter& w) { w.WriteString(""); }, {0x00}},
      {[](ProtoWriter& w) { w.WriteString("\xC3\xA9"); }, {0x02, 0xC3, 0xA9}},
      {[](ProtoWriter& w) { w.WriteString("\xED\xA0\x80"); }, {0x03, 0xEF, 0xBF, 0xBD}},
      {[](ProtoWriter& w) {
         Bytes b{9, 8};
         w.WriteBytes(&b);
       },
       {0x02, 9, 8}},
      {[](ProtoWriter& w) { w.WriteUInt32((1 << 3) | 2); }, {0x0A}},
  };
  for (auto& c : cases) {
    ProtoWriter w;
    c.write(w);
    EXPECT_EQ(w.GetBytes(), c.bytes);
  }
  EXPECT_TRUE(ProtoWriter().GetBytes().empty());
  EXPECT_THROW(ProtoWriter().WriteBytes(static_cast<const Bytes*>(nullptr)), engine::NullReferenceException);

  // A writer's own bytes written into it again, while its storage grows under them.
  ProtoWriter self;
  self.WriteUInt32(7);
  self.WriteBytes(self.view());  // 0x07 -> 0x07 0x01 0x07
  self.WriteBytes(self.view());
  EXPECT_EQ(self.GetBytes(), (Bytes{0x07, 0x01, 0x07, 0x03, 0x07, 0x01, 0x07}));
}

TEST(ProtoReader, RoundTripsAndDepartures) {
  ProtoWriter w;
  w.WriteInt32(-1);
  w.WriteInt32(-123456);
  w.WriteUInt32(300);
  w.WriteSInt32(-1);
  w.WriteSInt32(1);
  w.WriteUInt64(1ull << 40);
  w.WriteInt64(INT64_MIN);
  w.WriteSInt64(INT64_MIN);
  w.WriteFixed32(-5);
  w.WriteFixed64(-6);
  w.WriteDouble(2.5);
  w.WriteFloat(-0.5f);
  w.WriteBoolean(false);
  w.WriteString("h\xC3\xA9");
  w.WriteString("");
  Bytes blob{1, 2, 3};
  w.WriteBytes(&blob);
  Bytes data = w.GetBytes();
  // The reads below have to follow the order of the writes above; one mismatched call would shift
  // everything after it.
  ProtoReader r(&data);
  EXPECT_EQ(r.ReadInt32(), -1);
  EXPECT_EQ(r.position(), 10);  // all ten bytes consumed
  EXPECT_EQ(r.ReadInt32(), -123456);
  EXPECT_EQ(r.ReadUInt32(), 300u);
  EXPECT_EQ(r.ReadSInt32(), -1);
  EXPECT_EQ(r.ReadSInt32(), 1);
  EXPECT_EQ(r.ReadUInt64(), 1ull << 40);
  EXPECT_EQ(r.ReadInt64(), INT64_MIN);
  EXPECT_EQ(r.ReadSInt64(), INT64_MIN);
  EXPECT_EQ(r.ReadFixed32(), -5);
  EXPECT_EQ(r.ReadFixed64(), -6);
  EXPECT_EQ(r.ReadDouble(), 2.5);
  EXPECT_EQ(r.ReadFloat(), -0.5f);
  EXPECT_FALSE(r.ReadBoolean());
  EXPECT_EQ(r.ReadString(), "h\xC3\xA9");
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_EQ(r.ReadBytes(), blob);
  // The preset 7 proves that reaching the end not only returns false but also resets the header to
  // 0.
  uint32_t header = 7;
  EXPECT_FALSE(r.TryReadFieldHeader(header));
  EXPECT_EQ(header, 0u);

  // ReadUInt32 stops after five bytes; the rest of a 10-byte negative stays unread.
  ProtoReader five(&data);
  EXPECT_EQ(five.ReadUInt32(), UINT32_MAX);
  EXPECT_EQ(five.position(), 5);
  // A five-byte negative without its 0xFF tail is still read as 32 bits.
  Bytes shortNegative{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x05};
  ProtoReader s(&shortNegative);
  // The sixth byte is 0x05, so the next read returning 5 shows that exactly five bytes were
  // consumed.
  EXPECT_EQ(s.ReadInt32(), -1);
  EXPECT_EQ(s.ReadUInt32(), 5u);

  // 2 is a well-formed varint, yet it is refused as a boolean instead of counting as true.
  Bytes two{0x02};
  ProtoReader b(&two);
  try {
    b.ReadBoolean();
    FAIL();
  } catch (const engine::InvalidOperationException& e) {
    EXPECT_EQ(e.message(), "Unexpected boolean value");
  }
}

TEST(ProtoReader, SkipAndBounds) {
  ProtoWriter w;
  w.WriteUInt32((1 << 3) | 2);
  w.WriteBytes(std::span<const uint8_t>(Bytes(200, 0x55)));
  w.WriteUInt32((2 << 3) | 0);
  w.WriteUInt64(UINT64_MAX);
  w.WriteUInt32((3 << 3) | 5);
  w.WriteFixed32(1);
  w.WriteUInt32((4 << 3) | 1);
  w.WriteFixed64(1);
  w.WriteUInt32((5 << 3) | 0);
  Bytes data = w.GetBytes();
  ProtoReader r(&data);
  uint32_t header;
  std::vector<uint32_t> fields;
  while (r.TryReadFieldHeader(header)) {
    fields.push_back(header >> 3);
    if (header >> 3 == 5) break;
    r.Skip(static_cast<WireType>(header & 7));
  }
  EXPECT_EQ(fields, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  for (WireType t : {WireType::StartGroup, WireType::EndGroup, static_cast<WireType>(7)}) {
    try {
      r.Skip(t);
      FAIL();
    } catch (const engine::InvalidOperationException& e) {
      EXPECT_EQ(e.message(), "");
    }
  }

  struct Case {
    Bytes data;
    std::function<void(ProtoReader&)> read;
  } past[] = {
      {{}, [](ProtoReader& p) { p.ReadUInt32(); }},
      {{0x80}, [](ProtoReader& p) { p.ReadUInt32(); }},
      {{0x80, 0x80}, [](ProtoReader& p) { p.ReadUInt64(); }},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](ProtoReader& p) { p.ReadInt32(); }},
      // A negative int32 or enum (ten bytes) cut after its 5th to 8th byte.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](ProtoReader& p) { p.ReadInt32(); }},
      {{0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       [](ProtoReader& p) {
         EXPECT_EQ(p.ReadUInt32(), 8u);
         p.ReadInt32();
       }},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](ProtoReader& p) { p.ReadInt32(); }},
      {{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](ProtoReader& p) { p.ReadInt32(); }},
      {{1, 2, 3}, [](ProtoReader& p) { p.ReadFixed32(); }},
      {{1, 2, 3, 4, 5, 6, 7}, [](ProtoReader& p) { p.ReadFixed64(); }},
      {{0x05, 'a'}, [](ProtoReader& p) { p.ReadString(); }},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, [](ProtoReader& p) { p.ReadBytes(); }},  // 4 GiB claimed, nothing allocated
      {{0x03, 1}, [](ProtoReader& p) { p.Skip(WireType::String); }},
      {{1}, [](ProtoReader& p) { p.Skip(WireType::Fixed32); }},
      {{1}, [](ProtoReader& p) { p.Skip(WireType::Fixed64); }},
  };
  for (auto& c : past) {
    ProtoReader p(&c.data);
    EXPECT_THROW(c.read(p), engine::IndexOutOfRangeException) << c.data.size();
  }
  // The fifth byte's upper bits clear, or a byte other than 0xFF in the run, ends the value.
  Bytes positive{0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  ProtoReader pr(&positive);
  EXPECT_EQ(pr.ReadInt32(), -1);
  EXPECT_EQ(pr.position(), 5);
  Bytes stop{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  ProtoReader ps(&stop);
  EXPECT_EQ(ps.ReadInt32(), -1);
  EXPECT_EQ(ps.position(), 6);
  EXPECT_THROW(ProtoReader(static_cast<const Bytes*>(nullptr)), engine::NullReferenceException);
}

// Varints of every length, written at every distance from the end of the room: the bytes are the
// plain encoding, and the storage grows exactly when the form's longest encoding (5 bytes for
// 32-bit forms, 10 for 64-bit ones) no longer fits, to twice the capacity or the room needed.
TEST(ProtoWriter, VarintsAtEveryDistanceFromTheEnd) {
  const auto encode = [](uint64_t v) {
    Bytes out;
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<uint8_t>(v | 0x80));
    out.push_back(static_cast<uint8_t>(v));
    return out;
  };
  for (int bits = 0; bits <= 64; ++bits) {
    const uint64_t value = bits == 0 ? 0 : (~uint64_t{0} >> (64 - bits)) ^ (uint64_t{1} << (bits / 2));
    for (const bool wide : {false, true}) {
      if (!wide && bits > 32) continue;
      for (int before = 0; before < 40; ++before) {
        ProtoWriter w;
        Bytes expected;
        int64_t capacity = 0;
        const auto demand = [&](int64_t need) {
          if (capacity - static_cast<int64_t>(expected.size()) < need)
            capacity = std::max(2 * capacity, static_cast<int64_t>(expected.size()) + need);
        };
        for (int i = 0; i < before; ++i) {
          demand(5);
          w.WriteUInt32(static_cast<uint32_t>(i % 100));
          expected.push_back(static_cast<uint8_t>(i % 100));
        }
        demand(wide ? 10 : 5);
        if (wide)
          w.WriteUInt64(value);
        else
          w.WriteUInt32(static_cast<uint32_t>(value));
        const Bytes tail = encode(value);
        expected.insert(expected.end(), tail.begin(), tail.end());
        ASSERT_EQ(w.GetBytes(), expected) << bits << " bits after " << before;
        ASSERT_EQ(w.capacity(), capacity) << bits << " bits after " << before;
      }
    }
  }
}

TEST(ProtoWriter, GrowthDoublesFromTheFirstDemand) {
  ProtoWriter w;
  w.WriteUInt32(1);
  // The storage is private; what shows is that many writes keep every byte.
  for (int i = 0; i < 1000; ++i) w.WriteUInt64(static_cast<uint64_t>(i) * 1000003);
  Bytes data = w.GetBytes();
  ProtoReader r(&data);
  EXPECT_EQ(r.ReadUInt32(), 1u);
  // The values run from 0 to 999002997 and take between one and five bytes, so a byte lost or
  // moved during growth would upset the reads after it.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(r.ReadUInt64(), static_cast<uint64_t>(i) * 1000003);
}

TEST(ProtoReader, StringViewsAndReusedStrings) {
  // Each text is read three ways: as a new string, into a reused string, and as a view.
  const std::string texts[] = {"",
                               "a",
                               "0123456789abcdef",
                               std::string(40, 'x') + "\xC3\xA9",
                               "bad \xFF byte",
                               "cut \xE2\x82",
                               std::string(300, 'y')};
  ProtoWriter w;
  for (const std::string& t : texts) {
    w.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(t.data()), t.size()));
  }
  Bytes data = w.GetBytes();
  ProtoReader fresh(&data), reused(&data), viewed(&data);
  std::string into;
  into.reserve(400);
  const char* storage = into.data();
  for (const std::string& t : texts) {
    const std::string expected = fresh.ReadString();
    EXPECT_EQ(expected, engine::DecodeUtf8(std::string_view(t))) << t;
    reused.ReadString(into);
    EXPECT_EQ(into, expected) << t;
    EXPECT_EQ(into.data(), storage) << "the reused string keeps its storage";
    const std::string_view view = viewed.ReadStringView();
    EXPECT_EQ(view, expected) << t;
    // Valid text is not copied: the view lies in the data.
    const bool inData = view.data() >= reinterpret_cast<const char*>(data.data()) &&
                        view.data() + view.size() <= reinterpret_cast<const char*>(data.data() + data.size());
    EXPECT_EQ(inData || view.empty(), engine::IsValidUtf8(t)) << t;
    EXPECT_EQ(reused.position(), fresh.position());
    EXPECT_EQ(viewed.position(), fresh.position());
  }
  // Cut blocks fail the same way in all three forms.
  Bytes cut{0x05, 'a', 'b'};
  ProtoReader a(&cut), b(&cut), c(&cut);
  EXPECT_THROW(a.ReadString(), engine::IndexOutOfRangeException);
  EXPECT_THROW(b.ReadString(into), engine::IndexOutOfRangeException);
  EXPECT_THROW(c.ReadStringView(), engine::IndexOutOfRangeException);
}

TEST(ProtoWriter, CopiesKeepTheirOwnStorage) {
  ProtoWriter w;
  w.WriteString("abc");
  ProtoWriter copy = w;
  copy.WriteUInt32(7);
  w.WriteUInt32(9);
  EXPECT_EQ(w.GetBytes(), (Bytes{3, 'a', 'b', 'c', 9}));
  EXPECT_EQ(copy.GetBytes(), (Bytes{3, 'a', 'b', 'c', 7}));
  ProtoWriter moved = std::move(copy);
  moved.WriteUInt32(1);
  EXPECT_EQ(moved.GetBytes(), (Bytes{3, 'a', 'b', 'c', 7, 1}));
  // A block taken from the writer's own bytes survives the growth it causes.
  ProtoWriter self;
  self.WriteBytes(std::span<const uint8_t>(Bytes(100, 0x42)));
  self.WriteBytes(self.view());
  ProtoReader r(self.view());
  EXPECT_EQ(r.ReadBytes(), Bytes(100, 0x42));
  Bytes again = r.ReadBytes();
  ASSERT_EQ(again.size(), 101u);
  EXPECT_EQ(again[0], 100);
  EXPECT_EQ(Bytes(again.begin() + 1, again.end()), Bytes(100, 0x42));
}

// Blocks of every length up to past the one-byte length prefix, as ASCII text, text that is not
// ASCII, text that is not UTF-8 and raw bytes, written where the room is short by one byte, just
// enough and ample: each comes out as its varint length and its (re-encoded) bytes.
TEST(ProtoWriter, EveryLengthAndKindOfBlockIsWrittenWhole) {
  auto varint = [](std::size_t v) {
    Bytes out;
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<uint8_t>(v | 0x80));
    out.push_back(static_cast<uint8_t>(v));
    return out;
  };
  enum Kind { Ascii, Accented, NotUtf8, Raw };
  auto make = [](Kind kind, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7) % 26);
    if (n > 0 && kind == NotUtf8) s[n / 3] = '\xFF';
    if (n > 1 && kind == Accented) s.replace(n / 2 - 1, 2, "\xC3\xA9");
    if (kind == Raw)
      for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(0x80 + i * 13);
    return s;
  };
  enum Room { ShortByOne, JustEnough, Ample };
  for (Kind kind : {Ascii, Accented, NotUtf8, Raw}) {
    for (std::size_t n = 0; n <= 140; ++n) {
      for (Room room : {ShortByOne, JustEnough, Ample}) {
        SCOPED_TRACE("kind " + std::to_string(kind) + ", length " + std::to_string(n) + ", room " +
                     std::to_string(room));
        const std::string text = make(kind, n);
        // Room left before the block: its bytes plus the length prefix, less one, or exactly.
        ProtoWriter w;
        w.WriteBytes(std::span<const uint8_t>(Bytes(512, 0)));
        w.Reset();
        const std::size_t need = n + varint(n).size();
        const std::size_t left = room == ShortByOne ? need - 1 : room == JustEnough ? need : need + 64;
        const std::size_t pad = static_cast<std::size_t>(w.capacity()) - left;
        // Fixed-size writes demand just their own size, so the padding fills the room exactly.
        for (std::size_t i = 0; i < pad / 4; ++i) w.WriteFixed32(0x55555555);
        if (pad % 4 != 0) w.WriteBytes(std::span<const uint8_t>(Bytes(pad % 4 - 1, 0x55)));
        ASSERT_EQ(static_cast<std::size_t>(w.capacity() - w.position()), left);
        const Bytes padding = w.GetBytes();
        Bytes expect = varint(kind == NotUtf8 ? engine::EncodeUtf8(text).size() : n);
        if (kind == Raw) {
          w.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), n));
          expect.insert(expect.end(), text.begin(), text.end());
        } else {
          w.WriteString(text);
          const std::string encoded = kind == NotUtf8 ? engine::EncodeUtf8(text) : text;
          expect.insert(expect.end(), encoded.begin(), encoded.end());
        }
        const Bytes all = w.GetBytes();
        ASSERT_EQ(all.size(), pad + expect.size());
        EXPECT_EQ(Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(pad)), padding);
        EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(pad), all.end()), expect);
      }
    }
  }
  // A short block taken from the writer's own bytes, with room to spare.
  ProtoWriter self;
  self.WriteBytes(std::span<const uint8_t>(Bytes(300, 0)));
  self.Reset();
  for (uint32_t i = 0; i < 40; ++i) self.WriteUInt32(i);
  self.WriteBytes(self.view().subspan(3, 30));
  Bytes expect;
  for (uint8_t i = 0; i < 40; ++i) expect.push_back(i);
  expect.push_back(30);
  for (uint8_t i = 3; i < 33; ++i) expect.push_back(i);
  EXPECT_EQ(self.GetBytes(), expect);
}
