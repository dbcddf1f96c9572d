#pragma once
// Shared by the asset manager tests: the fixture game packed by orvex-pack into an installed
// application folder, a persistent data folder whose assets folder plays the downloaded copy, and
// a component kind the fixture templates carry.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/core/Behaviour.h"
#include "orvex/assets/Assets.h"

namespace assets_test {

namespace fs = std::filesystem;

class Marker : public engine::Behaviour {
  ENGINE_OBJECT(Marker, engine::Behaviour, "AssetsTest.Marker")
 public:
  std::string label;
  static void Describe(engine::Descriptor<Marker>& d) { d.Field("label", &Marker::label); }
};

// The packed fixture game (the installed application) and the persistent data folder.
const fs::path& PackedGame();
const fs::path& DataFolder();
fs::path Fixture(const std::string& name);

std::string ReadText(const fs::path& file);
void WriteText(const fs::path& file, const std::string& text);

class AssetsWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The persistent assets folder: files written here replace the installed ones.
  static fs::path Downloaded() { return DataFolder() / "assets"; }
  // Puts a downloaded stored-file list in place: the installed list plus `extra` lines.
  static void DownloadStoredFiles(const std::string& extra, const std::string& replaceName = {},
                                  const std::string& replaceFile = {});
  static const Orvex::Assets::Manifest::Bundle& Bundle(const std::string& name);
  static void Frames(int n);
};

}  // namespace assets_test
