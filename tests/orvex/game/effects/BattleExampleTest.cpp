// The battle example played by the runner: the health bar follows the walking unit (72 canvas
// units per world unit under its orthographic camera), the path arrow, music, the Attack button's
// hit and damage number, and the map editor's two files written under --app-data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/RunRunner.h"

namespace {

namespace fs = std::filesystem;

using test_support::RunRunner;

nlohmann::ordered_json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::ordered_json::parse(s.str());
}

class BattleExample : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::temp_directory_path() / ("orvex-battle-" + std::to_string(::getpid()));
    fs::remove_all(work);
    mapInfo = work / "app" / "Game" / "Editor" / "MapEditor" / "MapInfo";
    fs::create_directories(mapInfo);  // the editor never makes folders
  }
  void TearDown() override { fs::remove_all(work); }
  std::pair<int, std::string> Play() {
    return RunRunner("run " + std::string(ORVEX_EXAMPLE) + " --frames 400 --app-data " + (work / "app").string() +
                     " --data " + (work / "data").string());
  }
  fs::path work, mapInfo;
};

TEST_F(BattleExample, TheBarFollowsTheUnitTheAttackSoundsAndTheMapFilesAreWritten) {
  auto [code, out] = Play();
  ASSERT_EQ(code, 0) << out;

  // In order: the set-up, the walk with the attack inside its first second, the files, the end.
  const char* expected[] = {
      "[battle] marker at 288.0, -108.0",  // the troop at (4, -2) plus 0.5 up
      "[battle] troop of 2: Front, Back; head marker true",
      "[battle] music battle playing true, looping true, volume 0.80",
      // map (0, 0) to (3, 4) at height 1: world (1.5, 1, 2), 5 long, 10 repeats of 0.5
      "[battle] arrow at 1.50, 1.00, 2.00, length 5.00, texture repeats 10",
      "[battle] a number with a plus refused: true",
      "[battle] ready",
      "[battle] frame 30:",
      "[battle] attack at frame 41: hit on the unit, 3D 1.0, heard to 5, muted false",
      "[battle] hit effect played: loop false, 0.5 s",
      "[battle] frame 60:",
      "[battle] damage number half a second on: visible true",
      "Write To File Finish! FileName = CityInfo.txt",
      "Write To File Finish! FileName = RoadInfo.txt",
      "[battle] map files written",
      "[battle] damage number after 1.7 s: visible false",
      "[battle] frame 150:",
      "[battle] music still true at 2.5 s",
  };
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found + 1;
  }

  // Each logged second: the unit half a unit further right, the bar at its screen point.
  const std::regex walk(
      R"(frame (\d+): unit at (-?[\d.]+), (-?[\d.]+); bar at (-?[\d.]+), (-?[\d.]+); bar drawn over)");
  int seen = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), walk); it != std::sregex_iterator(); ++it, ++seen) {
    const std::smatch& m = *it;
    const int frame = std::stoi(m[1]);
    const double x = std::stod(m[2]), y = std::stod(m[3]);
    EXPECT_NEAR(x, -3 + frame / 60.0, 1e-2) << m[0];
    EXPECT_NEAR(std::stod(m[4]), 72 * x, 0.06) << m[0];
    EXPECT_NEAR(std::stod(m[5]), 72 * (y + 1), 0.06) << m[0];
  }
  EXPECT_EQ(seen, 5) << out;

  const auto cities = ReadJson(mapInfo / "CityInfo.txt");
  const auto wantCities = nlohmann::ordered_json::parse(R"({"cityInfoList": [
      {"id": 1, "x": 10, "y": 20, "citySize": 3, "battleSize": 4},
      {"id": 2, "x": 30, "y": 44, "citySize": 2, "battleSize": 1}]})");
  EXPECT_EQ(cities, wantCities) << cities.dump();
  EXPECT_EQ(cities["cityInfoList"][0].begin().key(), "id") << "fields in declaration order";
  const auto roads = ReadJson(mapInfo / "RoadInfo.txt");
  EXPECT_EQ(roads, nlohmann::ordered_json::parse(R"({"roadInfoList": [{"id": 100, "cityA": 1, "cityB": 2}]})"))
      << roads.dump();
  EXPECT_FALSE(fs::exists(fs::path(ORVEX_EXAMPLE) / "Game")) << "nothing is written into the game folder";
}

TEST_F(BattleExample, WithoutAppDataTheFilesGoUnderTheGameFolder) {
  const fs::path game = work / "game";
  fs::copy(ORVEX_EXAMPLE, game, fs::copy_options::recursive);
  fs::create_directories(game / "Game" / "Editor" / "MapEditor" / "MapInfo");
  auto [code, out] = RunRunner("run " + game.string() + " --frames 400 --data " + (work / "data").string());
  ASSERT_EQ(code, 0) << out;
  EXPECT_EQ(ReadJson(game / "Game" / "Editor" / "MapEditor" / "MapInfo" / "RoadInfo.txt")["roadInfoList"][0]["id"],
            100);
  EXPECT_FALSE(fs::exists(mapInfo / "RoadInfo.txt"));
}

TEST_F(BattleExample, AMissingEditorFolderIsTheScriptsErrorAndTheRunFails) {
  fs::remove_all(work / "app" / "Game");
  fs::create_directories(work / "app");
  auto [code, out] = Play();
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find("Could not find a part of the path"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(work / "app" / "Game")) << "no folder is created";
}

}  // namespace
