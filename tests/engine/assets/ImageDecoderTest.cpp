// Image files as bundles hold them, whole and damaged: each kind decodes to its pixels, and every
// refusal names the file and the reason without asking for more memory than the pixels need.
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/Texture.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) { return std::string(ORVEX_TEST_DIR) + "/fixtures/images/" + name; }

std::string RefusalOf(std::span<const std::uint8_t> bytes, const std::string& name) {
  try {
    ImageDecoder::Decode(bytes, name);
  } catch (const InvalidDataException& e) {
    return e.message();
  }
  return "(accepted)";
}

TEST(ImageDecoder, EachKindDecodesToItsPixels) {
  struct Case {
    const char* file;
    int width, height;
    std::array<int, 4> topLeft;  // -1: lossy, not compared
  };
  const Case cases[] = {
      {"rgba.png", 3, 2, {0, 37, 74, 111}},
      {"palette-trns.png", 4, 3, {255, 0, 0, 0}},         // palette entry 0 with its transparency
      {"gray1.png", 9, 2, {0, 0, 0, 0}},                  // 1-bit grey, black marked transparent
      {"rgb16-interlaced.png", 5, 5, {0, 74, 148, 255}},  // 16 bits cut to their high byte
      {"rgb24.bmp", 2, 2, {255, 0, 0, 255}},
      {"bgra32.tga", 3, 2, {0, 0, 255, 255}},
      {"baseline.jpg", 5, 3, {-1, -1, -1, 255}},
      {"progressive.jpg", 9, 7, {-1, -1, -1, 255}},
      {"gray.jpg", 4, 4, {-1, -1, -1, 255}},
      {"cmyk.jpg", 3, 2, {-1, -1, -1, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = Files::ReadAllBytes(Fixture(c.file));
    const DecodedImage image = ImageDecoder::Decode(bytes, c.file);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    for (int i = 0; i < 4; ++i)
      if (c.topLeft[i] >= 0) EXPECT_EQ(image.rgba[i], c.topLeft[i]) << "channel " << i;
  }
  // Grey JPEG pixels come out grey.
  const DecodedImage gray = ImageDecoder::Decode(Files::ReadAllBytes(Fixture("gray.jpg")), "gray.jpg");
  EXPECT_EQ(gray.rgba[0], gray.rgba[1]);
  EXPECT_EQ(gray.rgba[1], gray.rgba[2]);
}

TEST(ImageDecoder, DamagedOrOversizedFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"cut.png", "damaged PNG image (the file ends inside a chunk)"},
      {"bad-crc.png", "damaged PNG image (IHDR: CRC error)"},
      {"ztxt-length-2gib.png", "chunk data is too large"},  // refused before it is allocated
      {"tall-1x8193.png", "PNG image is too large"},
      {"wide-8193x1.jpg", "image of 8193x1 pixels is too large"},
      {"anim.gif", "not an image (PNG, JPEG, BMP or TGA)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string message = RefusalOf(Files::ReadAllBytes(Fixture(c.file)), c.file);
    EXPECT_NE(message.find(std::string(c.file) + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
  // Cut short, a file is refused, never read past its end; except that a JPEG cut inside its
  // scan data decodes at its full size with the rest filled in, as viewers show it.
  for (const char* file : {"rgba.png", "progressive.jpg", "rgb24.bmp", "bgra32.tga"}) {
    const auto bytes = Files::ReadAllBytes(Fixture(file));
    const bool jpeg = std::string(file).ends_with(".jpg");
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, bytes.size() / 2}) {
      SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(n) + " bytes");
      const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      if (jpeg && n > 3)
        EXPECT_EQ(ImageDecoder::Decode(cut, file).width, 9);
      else
        EXPECT_NE(RefusalOf(cut, file), "(accepted)");
    }
  }
  EXPECT_THROW(Texture::Decode(Files::ReadAllBytes(Fixture("cut.png")), "cut"), InvalidDataException);
  // A header alone, claiming thousands of pixels: refused before any pixel is made up.
  for (const std::uint8_t kind : {2, 10}) {
    std::vector<std::uint8_t> tga(18 + 40, 0);
    tga[2] = kind;
    tga[12] = tga[14] = 0x00, tga[13] = tga[15] = 0x10;  // 4096x4096
    tga[16] = 32;
    const std::string message = RefusalOf(tga, "big.tga");
    EXPECT_NE(message.find("big.tga: damaged image (the file ends before its 4096x4096 pixels)"), std::string::npos)
        << message;
  }
}

// The damaged images of the shared fuzz findings: refused with a reason, never a crash or a huge
// allocation. The asset-file inputs there start with the byte that picks the format.
TEST(ImageDecoder, ImagesFromTheFuzzFindingsAreRefusedCleanly) {
  const fs::path folder = fs::path(ORVEX_SHARED_DATA) / "fuzz-findings";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no fuzz findings at " << folder;
  const auto bytes = Files::ReadAllBytes((folder / "oom-png-idat-length.bin").string());
  ASSERT_GT(bytes.size(), 1u);
  const std::vector<std::uint8_t> png(bytes.begin() + 1, bytes.end());
  const std::string message = RefusalOf(png, "oom.png");
  EXPECT_NE(message.find("oom.png: damaged PNG image"), std::string::npos) << message;
}

}  // namespace
}  // namespace engine
