/*
 * Checks the two byte buffers: ByteStream, where writes append and reads consume from their own
 * position, and ByteArray, where one position serves both and can be moved. The tests fix the byte
 * order, the strings with a length in front, the growth of the storage, and the exact exceptions
 * for bad arguments. Failures go through ExpectFailure, which compares type, message and, when
 * given, parameter name. A recurring rule is that a failed or empty read leaves position and
 * contents as they were.
 */
#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "orvex/data/ByteArray.h"
#include "orvex/data/ByteStream.h"

using namespace Orvex;

namespace {

// Pass param only where the exception names a parameter; with nullptr the name is not compared.
template <class F>
void ExpectFailure(F&& f, const char* type, const char* message, const char* param = nullptr) {
  try {
    f();
    // Reached only if f returned normally, which counts as a failure of the test.
    ADD_FAILURE() << "no exception; expected " << type;
  } catch (const engine::ArgumentException& e) {
    EXPECT_EQ(e.typeName(), type);
    EXPECT_EQ(e.message(), message);
    if (param) {
      EXPECT_EQ(e.paramName(), param);
    }
  } catch (const engine::Exception& e) {
    EXPECT_EQ(e.typeName(), type);
    EXPECT_EQ(e.message(), message);
  }
}

}  // namespace

// The number 1 shows the order at once: its one non-zero byte comes last in big endian and first
// in little endian.
TEST(ByteStream, ByteOrderTable) {
  struct Case {
    Endian endian;
    Bytes bytes;
  } cases[] = {
      {Endian::BIG_ENDIAN, {0, 0, 0, 1}},
      {Endian::LITTLE_ENDIAN, {1, 0, 0, 0}},
  };
  for (auto& c : cases) {
    ByteStream s;
    s.set_endian(c.endian);
    s.WriteInt(1);
    EXPECT_EQ(s.ToArray(), c.bytes);
    // No rewind is needed, because writing does not move the stream's read position.
    EXPECT_EQ(s.ReadInt(), 1);
    ByteArray a;
    a.set_endian(c.endian);
    a.WriteInt(1);
    EXPECT_EQ(a.ToArray(), c.bytes);
    // The array has a single position, which the write left behind the four bytes.
    a.set_position(0);
    EXPECT_EQ(a.ReadInt(), 1);
  }
  ByteStream s;
  s.set_endian(Endian::BIG_ENDIAN);
  s.WriteShort(0x0102);
  s.WriteLong(0x0102030405060708);
  s.WriteDouble(1.5);
  s.WriteFloat(-2.25f);
  // 2 + 8 + 8 + 4 bytes. The double 1.5 is 0x3FF8 followed by zeros and the float -2.25 is
  // 0xC0100000, both with the high byte first.
  EXPECT_EQ(s.ToArray(), (Bytes{1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0xC0, 0x10, 0, 0}));
  EXPECT_EQ(s.ReadShort(), 0x0102);
  EXPECT_EQ(s.ReadLong(), 0x0102030405060708);
  EXPECT_EQ(s.ReadDouble(), 1.5);
  EXPECT_EQ(s.ReadFloat(), -2.25f);
}

// Negative numbers are written and read back unsigned: -2 as an int gives 2^32 - 2 = 4294967294,
// and -1 as a short gives 65535. The two 0xFF bytes go the other way, once as -1 and once as 255.
// The reads must follow the order of the writes.
TEST(ByteStream, SignedAndUnsignedReadsOfTheSameBytes) {
  ByteStream s;
  s.WriteInt(-2);
  s.WriteShort(-1);
  s.WriteByte(0xFF);
  s.WriteByte(0xFF);
  s.WriteLong(-1);
  s.WriteBoolean(true);
  s.WriteByte(7);
  EXPECT_EQ(s.ReadUnsignedInt(), 4294967294u);
  EXPECT_EQ(s.ReadUnsignedShort(), 65535);
  EXPECT_EQ(s.ReadByte(), -1);
  EXPECT_EQ(s.ReadUnsignedByte(), 255);
  EXPECT_EQ(s.ReadUnsignedLong(), UINT64_MAX);
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_TRUE(s.ReadBoolean());  // any non-zero byte
}

TEST(ByteStream, UtfStrings) {
  ByteStream s;
  // Ten bytes for seven characters, so a count of characters instead of bytes would be noticed.
  std::string text = "h\xC3\xA9llo \xE6\x97\xA5";
  s.WriteUTF(text);
  Bytes raw = s.ToArray();
  ASSERT_EQ(raw.size(), 2 + text.size());
  EXPECT_EQ(raw[0], text.size());  // little-endian byte count
  EXPECT_EQ(s.ReadUTF(), text);
  s.WriteUTFBytes("ab");
  // In Latin-1 this character is a single byte, so one byte is read below and comes back as two
  // bytes of UTF-8.
  s.WriteMultiByte("\xC3\xA9", &engine::Encoding::Latin1());
  EXPECT_EQ(s.ReadUTFBytes(2), "ab");
  EXPECT_EQ(s.ReadMultiByte(1, &engine::Encoding::Latin1()), "\xC3\xA9");
  // The encoding is needed even when there are no bytes to decode.
  ExpectFailure([&] { s.ReadMultiByte(0, nullptr); }, "System.NullReferenceException",
                "Object reference not set to an instance of an object.");
  // A lone surrogate leaves as U+FFFD.
  s.WriteUTF("\xED\xA0\x80");
  EXPECT_EQ(s.ReadUTF(), "\xEF\xBF\xBD");
  // The count in front has two bytes, so 65535 is the longest string it can describe; this one is
  // one byte longer.
  ExpectFailure([&] { s.WriteUTF(std::string(65536, 'a')); }, "System.ArgumentOutOfRangeException",
                "The UTF-8 form of the string is longer than 65535 bytes.");
  // The refused string must not have left its count or any of its text in the stream.
  EXPECT_EQ(s.bytesAvailable(), 0);
}

TEST(ByteStream, FailedReadsLeaveTheBufferUnchanged) {
  ByteStream s;
  EXPECT_EQ(s.bytesAvailable(), 0);
  EXPECT_EQ(s.Find(1), -1);
  Bytes dst(4, 9);
  // Without a length the read takes what is there, which is nothing, so dst keeps its nines and
  // nothing is thrown.
  s.ReadBytes(&dst);
  EXPECT_EQ(dst, Bytes(4, 9));
  ExpectFailure([&] { s.ReadInt(); }, "System.OutOfMemoryException", "bytesAvailable");

  // A UTF count that promises more than is there consumes nothing.
  s.WriteShort(10);
  s.WriteUTFBytes("abc");
  // The count asks for 10 bytes but 3 follow it. The position must go back in front of the count,
  // which leaves 2 + 3 = 5 bytes available.
  ExpectFailure([&] { s.ReadUTF(); }, "System.OutOfMemoryException", "bytesAvailable");
  EXPECT_EQ(s.bytesAvailable(), 5);
  ExpectFailure([&] { s.ReadLong(); }, "System.OutOfMemoryException", "bytesAvailable");
  // One byte more than the five that are left.
  ExpectFailure([&] { s.ReadUTFBytes(6); }, "System.OutOfMemoryException", "bytesAvailable");
  EXPECT_EQ(s.bytesAvailable(), 5);
  // The count is still readable as a plain short, so none of the failed reads moved the position.
  EXPECT_EQ(s.ReadShort(), 10);
}

// Arguments are checked before any data is touched, on a stream that stays empty throughout the
// table.
TEST(ByteStream, ArgumentChecks) {
  ByteStream s;
  Bytes empty;
  s.WriteBytes(&empty);  // an empty array writes nothing
  Bytes src{1, 2, 3, 4};
  Bytes dst(4);
  // Both arrays have 4 bytes, so offset 3 with length 2 is one too far. Two lengths of 0x7FFFFFFF
  // would overflow a 32-bit sum and must still be refused. With the length left out, WriteBytes at
  // offset 5 works out 4 - 5 = -1 and reports the length, while ReadBytes at offset 5 reports the
  // pair.
  struct Case {
    std::function<void()> call;
    const char* type;
    const char* message;
    const char* param;
  } cases[] = {
      {[&] { s.ReadBytes(nullptr, 0, 1); }, "System.ArgumentNullException", "ArgumentNull_Buffer", "bytes"},
      {[&] { s.ReadBytes(&dst, -1, 1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "offset"},
      {[&] { s.ReadBytes(&dst, 0, -1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "length"},
      {[&] { s.ReadBytes(&dst, 3, 2); }, "System.ArgumentException", "Argument_InvalidOffLen", nullptr},
      {[&] { s.ReadBytes(&dst, 0x7FFFFFFF, 0x7FFFFFFF); }, "System.ArgumentException", "Argument_InvalidOffLen",
       nullptr},
      {[&] { s.ReadBytes(&dst, -1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "offset"},
      {[&] { s.ReadBytes(&dst, 5); }, "System.ArgumentException", "Argument_InvalidOffLen", nullptr},
      {[&] { s.ReadMultiByte(-1, &engine::Encoding::UTF8()); }, "System.ArgumentOutOfRangeException",
       "ArgumentOutOfRange_NeedNonNegNum", "length"},
      {[&] { s.WriteBytes(nullptr); }, "System.ArgumentNullException", "ArgumentNull_Buffer", "bytes"},
      {[&] { s.WriteBytes(&src, -1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "offset"},
      {[&] { s.WriteBytes(&src, 5); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "length"},
      {[&] { s.WriteBytes(&src, 1, -1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "length"},
      {[&] { s.WriteBytes(&src, 2, 3); }, "System.ArgumentException", "Argument_InvalidOffLen", nullptr},
      {[&] { s.WriteBytes(&src, 1, 0x7FFFFFFF); }, "System.ArgumentException", "Argument_InvalidOffLen", nullptr},
  };
  for (auto& c : cases) ExpectFailure(c.call, c.type, c.message, c.param);
  // None of the rejected writes may have added a byte.
  EXPECT_EQ(s.ToArray().size(), 0u);
  // An explicit length takes 2 and 3; without one the next call takes the rest of the array from
  // offset 3, the single 4.
  s.WriteBytes(&src, 1, 2);
  s.WriteBytes(&src, 3);
  EXPECT_EQ(s.ToArray(), (Bytes{2, 3, 4}));
  s.ReadBytes(&dst, 1, 0);  // a zero length does nothing, even past the data
  // Four bytes are asked for and three are held. This must fail without consuming them, as the
  // next read still needs all three.
  ExpectFailure([&] { s.ReadBytes(&dst, 0, 4); }, "System.OutOfMemoryException", "bytesAvailable");
  // Without a length the three available bytes go in from offset 1, and dst[0] keeps its zero.
  s.ReadBytes(&dst, 1);
  EXPECT_EQ(dst, (Bytes{0, 2, 3, 4}));
}

TEST(ByteStream, GrowthCompactionSkipAndFind) {
  ByteStream s;
  s.WriteByte(1);
  // ToArray gives the bytes written, not the larger storage behind them.
  EXPECT_EQ(s.ToArray().size(), 1u);
  Bytes block(255, 7);
  s.WriteBytes(&block);  // exactly fills 256
  Bytes big(300, 8);
  s.WriteBytes(&big);  // a full stream grows by 512
  Bytes all = s.ToArray();
  // 1 + 255 + 300 bytes, with nothing lost when the storage was replaced.
  EXPECT_EQ(all.size(), 556u);

  // Write 300, read 200, write 300: the 100 unread bytes move to the front; 400 fit in 512.
  ByteStream t;
  Bytes first(300), second(300);
  // The first block counts up and wraps at 256, the second counts down from 255, so a byte moved
  // to the wrong place shows by its value.
  for (int i = 0; i < 300; ++i) first[i] = static_cast<uint8_t>(i), second[i] = static_cast<uint8_t>(255 - i % 256);
  t.WriteBytes(&first);  // capacity 512
  Bytes sink(200);
  t.ReadBytes(&sink);
  EXPECT_EQ(t.ToArray().size(), 300u);  // consumed bytes stay until a write needs room
  t.WriteBytes(&second);
  Bytes now = t.ToArray();
  ASSERT_EQ(now.size(), 400u);
  // The first unread byte had index 200 and value 200, so it is now at the front.
  EXPECT_EQ(now[0], 200);
  EXPECT_EQ(t.bytesAvailable(), 400);
  // This leaves 201 to 255 and then 0 to 43 from the first block. None of them is 100, so the
  // search below has to run on into the second block, where 255 - 155 = 100.
  EXPECT_EQ(t.ReadUnsignedByte(), 200);

  EXPECT_EQ(t.Find(100), 254);  // counted from the position: 99 bytes of the first block, then 155
  // Skipping past the end stops at the end instead of failing.
  t.Skip(1000);
  EXPECT_EQ(t.bytesAvailable(), 0);
  // Going back makes even the byte read above available again, since consumed bytes are still
  // stored.
  t.Skip(-5000);
  EXPECT_EQ(t.bytesAvailable(), 400);  // never before the start
  t.Clear(true);
  EXPECT_EQ(t.ToArray().size(), 0u);
  // A cleared stream can be used again at once.
  t.WriteInt(3);
  EXPECT_EQ(t.ReadInt(), 3);
}

// All eight bytes differ, so a value cut to 32 bits or with two bytes swapped cannot come back
// equal.
TEST(ByteStream, LongValuesUseAllEightBytes) {
  for (Endian e : {Endian::BIG_ENDIAN, Endian::LITTLE_ENDIAN}) {
    ByteStream s;
    s.set_endian(e);
    s.WriteLong(0x0123456789ABCDEFll);
    EXPECT_EQ(s.ReadLong(), 0x0123456789ABCDEFll);
  }
  Bytes b(2);
  // Writes one byte into the caller's array at index 1. Index 2 is just past the end and throws.
  ByteStream::WriteValue(5, b, 1);
  EXPECT_EQ(b[1], 5);
  EXPECT_THROW(ByteStream::WriteValue(5, b, 2), engine::IndexOutOfRangeException);
}

// Follows one array through writes inside, at and past its end. Length is where the last write
// ended, position may lie beyond it, and the storage is usually larger than both.
TEST(ByteArray, PositionLengthAndGrowth) {
  ByteArray a;
  a.WriteLong(0x0807060504030201);
  EXPECT_EQ(a.length(), 8);
  EXPECT_EQ(a.GetBuffer().size(), 256u);
  a.set_position(2);
  // Two bytes written at position 2 end at 4, so the last four bytes of the long are no longer
  // part of the array.
  a.WriteShort(0x7777);
  EXPECT_EQ(a.length(), 4);  // a write that ends early shortens the array
  EXPECT_EQ(a.ToArray(), (Bytes{1, 2, 0x77, 0x77}));
  // A negative position becomes 0.
  a.set_position(-3);
  EXPECT_EQ(a.position(), 0);
  EXPECT_EQ(a.bytesAvailable(), 4);
  // A position past the end is kept as it is, and the available count is 0 rather than 4 - 10.
  a.set_position(10);
  EXPECT_EQ(a.bytesAvailable(), 0);
  ExpectFailure([&] { a.ReadByte(); }, "System.OutOfMemoryException", "bytesAvailable");
  a.WriteByte(9);  // past the end: the array extends to the write
  EXPECT_EQ(a.length(), 11);
  EXPECT_EQ(a.ToArray()[10], 9);
  // The long covered indexes 0 to 7, so index 8 was never written and must read as zero.
  EXPECT_EQ(a.ToArray()[8], 0);

  // One array goes through all rows, so each capacity depends on the row before. Storage starts at
  // 256 and doubles, so 257 gives 512. Twice 512 is too little for 1500, which is then taken
  // exactly, and 1501 doubles that to 3000.
  struct Growth {
    int32_t length;
    size_t capacity;
  } growth[] = {{1, 256}, {256, 256}, {257, 512}, {1500, 1500}, {1501, 3000}};
  ByteArray g;
  for (auto& c : growth) {
    g.set_length(c.length);
    EXPECT_EQ(g.GetBuffer().size(), c.capacity) << c.length;
  }
  // A negative length counts as 0.
  g.set_length(-1);
  EXPECT_EQ(g.length(), 0);

  ByteArray u;
  u.set_endian(Endian::BIG_ENDIAN);
  u.WriteUTF("\xC3\xA9t\xC3\xA9");
  // The count is 5 bytes, not 3 characters, and its high byte comes first.
  EXPECT_EQ(u.ToArray(), (Bytes{0, 5, 0xC3, 0xA9, 't', 0xC3, 0xA9}));
  u.set_position(0);
  EXPECT_EQ(u.ReadUTF(), "\xC3\xA9t\xC3\xA9");
  // Skipping back stops at the start of the array.
  u.Skip(-100);
  EXPECT_EQ(u.position(), 0);
}

// Records where the bytes it was handed lie, so a test can see that they lie in the storage.
class WatchingEncoding : public engine::Encoding {
 public:
  std::string name() const override { return "watching"; }
  std::string GetString(std::span<const uint8_t> bytes) const override {
    seen = bytes.data();
    return engine::Encoding::UTF8().GetString(bytes);
  }
  std::vector<uint8_t> GetBytes(std::string_view text) const override {
    return engine::Encoding::UTF8().GetBytes(text);
  }
  size_t GetByteCount(std::string_view text) const override { return text.size(); }
  // Mutable because GetString is const but has to record the pointer.
  mutable const uint8_t* seen = nullptr;
};

TEST(ByteArray, EmptyReadsPastTheStorage) {
  // A position past the storage (none at all, or past its end) with nothing to read: no pointer
  // outside the storage is formed.
  struct Case {
    // The positions range from one byte past the storage to far past it, including an array with
    // no storage at all.
    int32_t capacity;
    int32_t position;
  } cases[] = {{0, 5}, {0, 1 << 30}, {16, 17}, {256, 100000}};
  for (auto& c : cases) {
    ByteArray a(c.capacity);
    a.set_position(c.position);
    EXPECT_EQ(a.ReadUTFBytes(0), "") << c.capacity << " " << c.position;
    WatchingEncoding watching;
    // Starts as an address outside the storage, so the check below passes only if GetString was
    // really called and replaced it.
    watching.seen = reinterpret_cast<const uint8_t*>(&watching);
    EXPECT_EQ(a.ReadMultiByte(0, &watching), "") << c.capacity << " " << c.position;
    const uint8_t* storage = a.GetBuffer().data();
    // An empty span may carry a null pointer, or one anywhere in the storage up to one past its
    // last byte.
    EXPECT_TRUE(watching.seen == nullptr ||
                (watching.seen >= storage && watching.seen <= storage + a.GetBuffer().size()))
        << c.capacity << " " << c.position;
    // A read of nothing must not pull the position back to the length.
    EXPECT_EQ(a.position(), c.position);
    // The position is accepted, but asking for even one byte there fails.
    ExpectFailure([&] { a.ReadUTFBytes(1); }, "System.OutOfMemoryException", "bytesAvailable");
  }
}

TEST(ByteArray, MoveAndArrayToArrayCopies) {
  ByteArray a;
  Bytes src{1, 2, 3, 4, 5, 6};
  a.WriteBytes(&src);
  // The arguments are source, destination and length. Copying forwards byte by byte would read
  // bytes it had already overwritten and give 1, 2, 1, 2, 1, 2.
  a.Move(0, 2, 4);  // overlapping, as if through a temporary
  EXPECT_EQ(a.ToArray(), (Bytes{1, 2, 1, 2, 3, 4}));
  a.Move(4, 6, 2);  // past the length: the array extends to the copy's end
  EXPECT_EQ(a.ToArray(), (Bytes{1, 2, 1, 2, 3, 4, 3, 4}));
  // The array is 8 bytes long at this point, so offset 7 with length 2 ends one byte too far.
  struct Case {
    std::function<void()> call;
    const char* type;
    const char* message;
    const char* param;
  } cases[] = {
      {[&] { a.Move(-1, 0, 1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "srcOffset"},
      {[&] { a.Move(0, -1, 1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum",
       "dstOffset"},
      {[&] { a.Move(0, 0, -1); }, "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum", "length"},
      {[&] { a.Move(7, 0, 2); }, "System.ArgumentException", "Argument_InvalidOffLen", nullptr},
      {[&] { a.Move(0x7FFFFFFF, 0, 0x7FFFFFFF); }, "System.ArgumentException", "Argument_InvalidOffLen", nullptr},
      {[&] { a.ReadByteArray(nullptr); }, "System.ArgumentNullException", "ArgumentNull_Buffer", "bytes"},
      {[&] { a.WriteByteArray(nullptr); }, "System.ArgumentNullException", "ArgumentNull_Buffer", "bytes"},
      {[&] {
         ByteArray t;
         a.ReadByteArray(&t, -1, 0);
       },
       "System.ArgumentOutOfRangeException", "ArgumentOutOfRange_NeedNonNegNum", "offset"},
  };
  for (auto& c : cases) ExpectFailure(c.call, c.type, c.message, c.param);

  a.set_position(2);
  ByteArray target;
  // Takes the bytes 1 and 2 from position 2 and puts them at offset 3 of an empty target. The gap
  // before them is filled with zeros, and only the source's position moves on, to 4.
  a.ReadByteArray(&target, 3, 2);
  EXPECT_EQ(target.length(), 5);
  EXPECT_EQ(target.ToArray(), (Bytes{0, 0, 0, 1, 2}));
  EXPECT_EQ(a.position(), 4);
  // Four bytes are left, so five must fail, and the next read still finds all four.
  ExpectFailure([&] { a.ReadByteArray(&target, 0, 5); }, "System.OutOfMemoryException", "bytesAvailable");
  // The copy ends at 4, so the target shrinks from five bytes to four.
  a.ReadByteArray(&target);  // all that is left, at 0
  EXPECT_EQ(target.ToArray(), (Bytes{3, 4, 3, 4}));

  ByteArray out;
  // Two bytes lie from offset 6 to the end, and those are copied. Too long a length is cut here,
  // where ReadByteArray throws.
  out.WriteByteArray(&a, 6, 100);  // bounded by the source's length
  EXPECT_EQ(out.ToArray(), (Bytes{3, 4}));
  out.WriteByteArray(&a, 50);  // nothing past the end
  out.WriteByteArray(&out);    // itself: the copy is taken first
  EXPECT_EQ(out.ToArray(), (Bytes{3, 4, 3, 4}));
  out.Clear();
  EXPECT_EQ(out.length(), 0);
  // Clear gives up the storage too, not just the length.
  EXPECT_EQ(out.GetBuffer().size(), 0u);
}
