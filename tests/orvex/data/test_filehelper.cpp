#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "orvex/data/FileHelper.h"

using namespace Orvex;
namespace fs = std::filesystem;

class FileHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side out of each other's
    // files. The path is cleared first because a crashed run may have left one behind under a
    // reused id.
    root = (fs::temp_directory_path() / ("orvex_filehelper_" + std::to_string(::getpid()))).string();
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  std::string root;
};

TEST_F(FileHelperTest, WritesCreateFoldersAndReadsSkipTheMark) {
  std::string path = root + "/a/b/c.txt";
  FileHelper::WriteString(path, "h\xC3\xA9");
  auto bytes = FileHelper::ReadBytes(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{'h', 0xC3, 0xA9}));  // no byte-order mark
  FileHelper::AppendText(path, "!");
  EXPECT_EQ(FileHelper::ReadString(path), "h\xC3\xA9!");
  FileHelper::AppendText(root + "/new/dir/log.txt", "1");
  EXPECT_EQ(FileHelper::ReadString(root + "/new/dir/log.txt"), "1");

  std::vector<uint8_t> withMark{0xEF, 0xBB, 0xBF, 'x'};
  FileHelper::WriteBytes(root + "/m/bom.txt", withMark);
  EXPECT_EQ(FileHelper::ReadString(root + "/m/bom.txt"), "x");
  EXPECT_EQ(FileHelper::ReadBytes(root + "/m/bom.txt"), withMark);

  EXPECT_FALSE(FileHelper::ReadBytes(root + "/missing"));
  EXPECT_FALSE(FileHelper::ReadString(root + "/missing"));
  // A path without a folder part is refused as a bad argument, not written to the working
  // directory.
  EXPECT_THROW(FileHelper::WriteString("bare-name.txt", "x"), engine::ArgumentException);
  // A folder where the file's folder should be is the platform's error.
  engine::Files::WriteAllText(root + "/m/file", "f");
  EXPECT_THROW(FileHelper::WriteString(root + "/m/file/x.txt", "x"), engine::IOException);
}

TEST_F(FileHelperTest, Md5Digests) {
  std::vector<uint8_t> empty;
  EXPECT_EQ(FileHelper::GetMD5Hash(&empty), "d41d8cd98f00b204e9800998ecf8427e");
  std::vector<uint8_t> abc{'a', 'b', 'c'};
  EXPECT_EQ(FileHelper::GetMD5Hash(&abc), "900150983cd24fb0d6963f7d28e17f72");
  // A null pointer and a missing file both give an empty text, while the empty buffer above gives
  // the digest of zero bytes.
  EXPECT_EQ(FileHelper::GetMD5Hash(static_cast<const std::vector<uint8_t>*>(nullptr)), "");
  EXPECT_EQ(FileHelper::GetMD5Hash(root + "/nothing"), "");
  FileHelper::WriteBytes(root + "/abc", abc);
  EXPECT_EQ(FileHelper::GetMD5Hash(root + "/abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ExtensionMethod, FirstLetterCase) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"", "", ""},          {"abc", "Abc", "abc"},
      {"ABC", "ABC", "aBC"}, {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"1a", "1a", "1a"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(ExtensionMethod::ToUpperFirst(c.in), c.upper);
    EXPECT_EQ(ExtensionMethod::ToLowerFirst(c.in), c.lower);
  }
}
