#pragma once
// Shared by the locale tests: a built-in resources folder the tests write language files and
// templates into, and a recorder of the locale's announcements.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace locale_test {

namespace fs = std::filesystem;

// The resources folder of this test run (made on first use, removed at exit).
const fs::path& ResourcesFolder();
void WriteFile(const std::string& relativePath, const std::string& bytes);
fs::path Fixture(const std::string& name);
// Copies the pack fixture (fixtures/Resources) into the resources folder with the two pack fonts
// taken from the system's DejaVu family; false when those fonts are not installed.
bool InstallPackFixture();
std::string ReadText(const fs::path& file);

// Records "internal" and "public" in the order the locale's two announcements arrive.
class Announcements {
 public:
  Announcements();
  ~Announcements();
  std::vector<std::string> Take();

 private:
  std::vector<std::string> m_Seen;
  engine::Event<>::Token m_Internal, m_Public;
};

// The locale as it was when the process started, before any test.
struct InitialLocaleState {
  bool hadLanguage = true;
  bool tableWasEmpty = false;
  std::string titleText;
};
const InitialLocaleState& InitialLocale();

class LocaleWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace locale_test
