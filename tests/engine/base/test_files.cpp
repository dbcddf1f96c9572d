/*
 * Exercises file reading, writing and appending against real folders, then path helpers that work
 * on text alone. The fixture names a root folder by process id and clears it on both sides of a
 * test, but does not create it. Failures are expected as distinct exception kinds, so a caller can
 * tell a missing file from a missing folder or a refused access.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"

using namespace engine;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = (std::filesystem::temp_directory_path() / ("orvex_files_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(root);
  }
  void TearDown() override {
    // A folder without write permission cannot be emptied, so the right is given back before the
    // removal. This call throws if root does not exist, so a test using this fixture must create
    // it.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(root);
  }
  std::string root;
};

TEST_F(FilesTest, WriteReadAppendAndReplace) {
  std::string dir = root + "/a/b/c";
  Files::CreateDirectories(dir);
  EXPECT_TRUE(Files::DirectoryExists(dir));
  Files::CreateDirectories(dir);  // existing folder is fine
  std::string file = dir + "/t.txt";
  EXPECT_FALSE(Files::Exists(file));
  Files::WriteAllText(file, "h\xC3\xA9llo");
  EXPECT_TRUE(Files::Exists(file));
  auto bytes = Files::ReadAllBytes(file);
  // Compared as raw bytes, because ReadAllText drops a leading mark and would hide one.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "h\xC3\xA9llo");  // no byte-order mark
  Files::AppendAllText(file, "!");
  EXPECT_EQ(Files::ReadAllText(file), "h\xC3\xA9llo!");
  Files::WriteAllText(file, "x");
  EXPECT_EQ(Files::ReadAllText(file), "x");
  // No temporary file is left beside it.
  int count = 0;
  // Two whole-file writes and an append have gone into this folder by now, and t.txt alone may
  // remain.
  for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++count;
  EXPECT_EQ(count, 1);

  std::vector<uint8_t> bom = {0xEF, 0xBB, 0xBF, 'o', 'k', 0xFF};
  Files::WriteAllBytes(file, bom);
  // The three leading bytes are the UTF-8 byte-order mark and are dropped. 0xFF can never occur in
  // UTF-8, so it is read as the replacement character, EF BF BD.
  EXPECT_EQ(Files::ReadAllText(file), "ok\xEF\xBF\xBD");
  // Appending creates a missing file, but not a missing folder, as the next test shows.
  Files::AppendAllText(root + "/new.txt", "n");
  EXPECT_EQ(Files::ReadAllText(root + "/new.txt"), "n");
}

TEST_F(FilesTest, PlatformErrorsPropagateAndKeepTheOldFile) {
  Files::CreateDirectories(root);
  EXPECT_THROW(Files::ReadAllBytes(root + "/missing.bin"), FileNotFoundException);
  EXPECT_THROW(Files::ReadAllBytes(root + "/nofolder/missing.bin"), DirectoryNotFoundException);
  EXPECT_THROW(Files::WriteAllText(root + "/nofolder/x.txt", "x"), DirectoryNotFoundException);
  EXPECT_THROW(Files::AppendAllText(root + "/nofolder/x.txt", "x"), DirectoryNotFoundException);
  EXPECT_THROW(Files::ReadAllBytes(root), UnauthorizedAccessException);
  // The superuser is not held back by permission bits, so the write would succeed and the check
  // would fail.
  if (::geteuid() != 0) {
    std::string file = root + "/keep.txt";
    Files::WriteAllText(file, "old");
    ::chmod(root.c_str(), 0555);
    // Mode 0555 takes write permission from the folder, not from keep.txt. Overwriting in place
    // would still work, so the refusal shows that the new text first goes to another file in that
    // folder, which is why "old" survives.
    EXPECT_THROW(Files::WriteAllText(file, "new"), UnauthorizedAccessException);
    ::chmod(root.c_str(), 0755);
    EXPECT_EQ(Files::ReadAllText(file), "old");
  }
}

TEST(Path, Helpers) {
  // Only the last extension goes, so "c.tar.gz" leaves "c.tar".
  EXPECT_EQ(Path::GetFileNameWithoutExtension("a/b/c.tar.gz"), "c.tar");
  EXPECT_EQ(Path::GetFileNameWithoutExtension("atlas"), "atlas");
  EXPECT_EQ(Path::GetFileName("a/b/c.png"), "c.png");
  EXPECT_EQ(Path::GetDirectoryName("a/b/c.png"), "a/b");
  EXPECT_EQ(Path::GetDirectoryName("c.png"), "");
  EXPECT_EQ(Path::GetDirectoryName("/c.png"), "/");
  EXPECT_TRUE(Path::HasExtension("x/y.prefab"));
  // The dot belongs to the folder, not the file name. In the next case a final dot with nothing
  // after it does not count either.
  EXPECT_FALSE(Path::HasExtension("x.d/y"));
  EXPECT_FALSE(Path::HasExtension("x/y."));
  EXPECT_EQ(Path::DropExtension("a/b.c/d.png"), "a/b.c/d");
  EXPECT_EQ(Path::DropExtension("a/b.c/d"), "a/b.c/d");
  EXPECT_EQ(Path::Join("a", "b"), "a/b");
  EXPECT_EQ(Path::Join("a/", "b"), "a/b");
  // An absolute second path replaces the first instead of being added to it.
  EXPECT_EQ(Path::Join("a", "/abs"), "/abs");
  EXPECT_EQ(Path::RemovePrefix("Assets/Game/x.png", "Assets"), "Game/x.png");
  // The prefix must end at a separator: "Assets" is not taken off "AssetsX", which would leave
  // "X/y".
  EXPECT_EQ(Path::RemovePrefix("AssetsX/y", "Assets"), "AssetsX/y");
}
