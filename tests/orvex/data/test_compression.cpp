/*
 * Checks gzip, zlib and LZMA compression by round trips, by exact header bytes and by exchanging
 * files with command-line tools. The inputs come from two generators with fixed seeds, one giving
 * text that compresses well and one giving noise. Damaged, empty or oversized input must end in
 * InvalidDataException, while bad ranges are refused as argument errors. The tool test works in a
 * temporary folder of its own.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "orvex/data/Compression.h"

using namespace Orvex;
using Algorithm = Compression::Algorithm;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

namespace {

// The seed is fixed, so the same size gives the same bytes on every run.
Bytes Text(size_t n) {
  // Compressible but not trivial: words with a little noise.
  std::mt19937 rng(42);
  static const char* words[] = {"orvex ", "view ", "root ", "table ", "cell ", "\xE6\x97\xA5 ", "42 "};
  Bytes out;
  while (out.size() < n) {
    const char* w = words[rng() % 7];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  // The loop may run past n by part of a word. The cut can split a multi-byte character, which
  // does not matter as the result is used as plain bytes.
  out.resize(n);
  return out;
}

// Random bytes hardly compress, which exercises output about as large as the input.
Bytes Noise(size_t n) {
  std::mt19937 rng(7);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orvex_compression_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  // The command goes through the shell, which the redirections need; 0 means it succeeded.
  static int Run(const std::string& command) { return std::system(command.c_str()); }
  fs::path dir;
};

}  // namespace

TEST(Compression, RoundTripsForEveryAlgorithm) {
  for (Algorithm a : {Algorithm::GZIP, Algorithm::ZLIB, Algorithm::LZMA}) {
    // The sizes include nothing at all and a single byte, where the packed form is longer than the
    // input.
    for (const Bytes& input : {Bytes{}, Bytes{1}, Text(1000), Text(300000), Noise(70000)}) {
      Bytes packed = Compression::Compress(&input, a);
      EXPECT_EQ(Compression::Uncompress(&packed, a), input) << static_cast<int>(a) << " " << input.size();
    }
  }
  Bytes x = Text(5000);
  // Without an algorithm argument; this text must shrink to less than half.
  EXPECT_LT(Compression::Compress(&x).size(), x.size() / 2);
  EXPECT_EQ(Compression::Compress(&x)[0], 0x1F);  // gzip is the default
}

TEST(Compression, LzmaHeaderFor100Bytes) {
  Bytes x = Text(100);
  Bytes packed = Compression::Compress(&x, Algorithm::LZMA);
  ASSERT_GT(packed.size(), 13u);
  // One properties byte, then the dictionary size in four bytes with the low byte first,
  // 0x00400000 or 4 MiB, then the unpacked length in eight bytes, 0x64 = 100.
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 13),
            (Bytes{0x5D, 0x00, 0x00, 0x40, 0x00, 0x64, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Compression, RangesAndArgumentChecks) {
  Bytes x = Text(400);
  // The 100 bytes from index 10 up to 109, matching the offset and length given to Compress below.
  Bytes part(x.begin() + 10, x.begin() + 110);
  Bytes packed = Compression::Compress(&x, 10, 100, Algorithm::GZIP);
  EXPECT_EQ(Compression::Uncompress(&packed), part);
  // Filler on both sides shows that the decoder starts at the offset and stops at the given
  // length; bytes outside the range would break the stream.
  Bytes framed(5, 0xEE);
  framed.insert(framed.end(), packed.begin(), packed.end());
  framed.insert(framed.end(), 3, 0xEE);
  EXPECT_EQ(Compression::Uncompress(&framed, 5, static_cast<int32_t>(packed.size())), part);

  // x has 400 bytes, so offset 300 with length 101 ends one byte too far. A null array is refused
  // even when the length is 0.
  struct Case {
    std::function<void()> call;
    const char* type;
    const char* message;
  } cases[] = {
      {[&] { Compression::Compress(nullptr, 0, 0); }, "System.ArgumentNullException", "ArgumentNull_Buffer"},
      {[&] { Compression::Compress(&x, -1, 1); }, "System.ArgumentOutOfRangeException",
       "ArgumentOutOfRange_NeedNonNegNum"},
      {[&] { Compression::Compress(&x, 0, -1); }, "System.ArgumentOutOfRangeException",
       "ArgumentOutOfRange_NeedNonNegNum"},
      {[&] { Compression::Compress(&x, 300, 101); }, "System.ArgumentException", "Argument_InvalidOffLen"},
      {[&] { Compression::Uncompress(&x, 0x7FFFFFFF, 0x7FFFFFFF); }, "System.ArgumentException",
       "Argument_InvalidOffLen"},
      {[&] { Compression::Uncompress(nullptr); }, "System.ArgumentNullException", "ArgumentNull_Buffer"},
  };
  for (auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const engine::Exception& e) {
      EXPECT_EQ(e.typeName(), c.type);
      EXPECT_EQ(e.message(), c.message);
    }
  }
  // An algorithm outside the enumeration hands the input back whole.
  EXPECT_EQ(Compression::Compress(&x, 1, 2, static_cast<Algorithm>(9)), x);
  EXPECT_EQ(Compression::Uncompress(&x, static_cast<Algorithm>(-1)), x);
}

TEST(Compression, CorruptAndTruncatedInputFails) {
  Bytes x = Text(20000);
  for (Algorithm a : {Algorithm::GZIP, Algorithm::ZLIB, Algorithm::LZMA}) {
    Bytes packed = Compression::Compress(&x, a);
    // Half a stream has a valid beginning but no end, and the part already decoded must not be
    // returned as a result.
    Bytes truncated(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packed.size() / 2));
    EXPECT_THROW(Compression::Uncompress(&truncated, a), engine::InvalidDataException) << static_cast<int>(a);
    Bytes corrupt = packed;
    // Flips bits in every seventh byte. Starting at 20 leaves the 13-byte LZMA header intact, so
    // the damage has to be found in the data itself.
    for (size_t i = 20; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
    EXPECT_THROW(Compression::Uncompress(&corrupt, a), engine::InvalidDataException) << static_cast<int>(a);
  }
  // Empty input is no stream in any of the formats.
  const Bytes empty;
  for (Algorithm a : {Algorithm::GZIP, Algorithm::ZLIB, Algorithm::LZMA}) {
    EXPECT_THROW(Compression::Uncompress(&empty, a), engine::InvalidDataException) << static_cast<int>(a);
    // An empty range inside a filled array must fail just like an empty array.
    EXPECT_THROW(Compression::Uncompress(&x, 3, 0, a), engine::InvalidDataException) << static_cast<int>(a);
  }
  // The text starts with one of the words, none of which begins with gzip's 0x1F.
  Bytes notGzip = Text(100);
  EXPECT_THROW(Compression::Uncompress(&notGzip), engine::InvalidDataException);
  // LZMA headers: too short, a negative length other than -1, properties out of range.
  Bytes shortHeader{0x5D, 0, 0, 0x40};
  EXPECT_THROW(Compression::Uncompress(&shortHeader, Algorithm::LZMA), engine::InvalidDataException);
  Bytes packed = Compression::Compress(&x, Algorithm::LZMA);
  Bytes negative = packed;
  // Bytes 5 to 12 hold the length, low byte first. All 0xFF would be -1, which stands for an
  // unknown length, so lowering the first byte to 0xFE makes it -2.
  for (int i = 5; i < 13; ++i) negative[i] = 0xFF;
  negative[5] = 0xFE;
  EXPECT_THROW(Compression::Uncompress(&negative, Algorithm::LZMA), engine::InvalidDataException);
  Bytes badProps = packed;
  // The properties byte packs three small numbers with 9 * 5 * 5 = 225 combinations, so 224 is the
  // highest valid value.
  badProps[0] = 225;
  EXPECT_THROW(Compression::Uncompress(&badProps, Algorithm::LZMA), engine::InvalidDataException);
  // A header that claims far more than the data holds fails instead of allocating it.
  Bytes huge = packed;
  // The highest byte of the length, so the header now claims 2^60 bytes more than the 20000 that
  // are there.
  huge[12] = 0x10;
  EXPECT_THROW(Compression::Uncompress(&huge, Algorithm::LZMA), engine::InvalidDataException);
  // The limit for outside data.
  Bytes gz = Compression::Compress(&x);
  // The stream is valid, but its 20000 bytes exceed the limit of 1000 passed here.
  EXPECT_THROW(Compression::Uncompress(std::span<const uint8_t>(gz), Algorithm::GZIP, 1000),
               engine::InvalidDataException);
}

// Needs gzip, xz and python3 on the machine. Files go both ways, which shows that the formats are
// the standard ones and not merely readable by the code that wrote them.
TEST_F(TempDir, ReadsWhatTheToolsWriteAndTheToolsReadWhatWeWrite) {
  Bytes x = Text(50000);
  engine::Files::WriteAllBytes(Path("plain"), x);
  // The input file is kept because the xz command reads it again; the paths are quoted for the
  // shell.
  ASSERT_EQ(Run("gzip -k -c '" + Path("plain") + "' > '" + Path("plain.gz") + "'"), 0);
  ASSERT_EQ(Run("xz --format=lzma -k -c '" + Path("plain") + "' > '" + Path("plain.lzma") + "'"), 0);
  Bytes gz = engine::Files::ReadAllBytes(Path("plain.gz"));
  Bytes lz = engine::Files::ReadAllBytes(Path("plain.lzma"));
  EXPECT_EQ(Compression::Uncompress(&gz, Algorithm::GZIP), x);
  EXPECT_EQ(Compression::Uncompress(&lz, Algorithm::LZMA), x);  // unknown length, end marker

  // Two gzip members one after another read as their concatenation.
  Bytes twice = gz;
  // Decoding must go on after the end of the first member instead of stopping there.
  twice.insert(twice.end(), gz.begin(), gz.end());
  Bytes xx = x;
  xx.insert(xx.end(), x.begin(), x.end());
  EXPECT_EQ(Compression::Uncompress(&twice), xx);

  engine::Files::WriteAllBytes(Path("ours.gz"), Compression::Compress(&x, Algorithm::GZIP));
  engine::Files::WriteAllBytes(Path("ours.zlib"), Compression::Compress(&x, Algorithm::ZLIB));
  engine::Files::WriteAllBytes(Path("ours.lzma"), Compression::Compress(&x, Algorithm::LZMA));
  ASSERT_EQ(Run("gzip -d -c '" + Path("ours.gz") + "' > '" + Path("ours.gz.out") + "'"), 0);
  // Python's zlib module unpacks the zlib file, with the two paths passed as arguments.
  ASSERT_EQ(Run("/usr/bin/python3 -c \"import sys,zlib; "
                "open(sys.argv[2],'wb').write(zlib.decompress(open(sys.argv[1],'rb').read()))\" '" +
                Path("ours.zlib") + "' '" + Path("ours.zlib.out") + "'"),
            0);
  ASSERT_EQ(Run("xz --format=lzma -d -c '" + Path("ours.lzma") + "' > '" + Path("ours.lzma.out") + "'"), 0);
  // The tools' output is compared byte for byte with the original text.
  EXPECT_EQ(engine::Files::ReadAllBytes(Path("ours.gz.out")), x);
  EXPECT_EQ(engine::Files::ReadAllBytes(Path("ours.zlib.out")), x);
  EXPECT_EQ(engine::Files::ReadAllBytes(Path("ours.lzma.out")), x);
}
