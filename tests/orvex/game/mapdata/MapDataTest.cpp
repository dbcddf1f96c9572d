// The map editor's data: grid snapping, cells, footprints, and the files it writes.
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/assets/Mesh.h"
#include "engine/base/Exception.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "orvex/game/mapdata/MapInfo.h"
#include "orvex/game/mapdata/MapObjects.h"
#include "orvex/game/mapdata/MapUtility.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;
using Json = nlohmann::ordered_json;

// Checks the map editor's number and cell helpers, the records built on them, and the text files
// those records write. The geometry tests use hand-made nodes and boxes of known size and compare
// cells, bounds and ids with worked-out values. The file tests point the application's data path
// at a temporary folder, call WriteToFile and read the bytes back with Read. Lookups by id need an
// order of calls: the list is filled, Init builds the table, and only then does GetInfo answer.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A box mesh from (x0, z0) to (x1, z1) at heights y0..y1, with its renderer.
engine::Node* Block(engine::Node* parent, const std::string& name, Vector3 lo, Vector3 hi) {
  auto n = engine::Node::Create(name, parent);
  auto mesh = std::make_shared<engine::Mesh>();
  // These four corners are enough for the bounds: they include lo and hi, so the box around them
  // runs exactly from lo to hi, though the surface is two triangles rather than six sides.
  mesh->set_vertices({lo, {hi.x, lo.y, lo.z}, {lo.x, hi.y, hi.z}, hi});
  mesh->set_triangles({0, 1, 2, 1, 3, 2});
  n->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
  n->AddComponent<engine::MeshRenderer>();
  return n.get();
}

class MapData : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    // The process id keeps test processes that run at the same time out of each other's folders;
    // the next line clears what an earlier process with the same id may have left.
    dataDir = fs::temp_directory_path() / ("orvex_mapdata_" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    // The writers do not create folders, so both targets must exist before WriteToFile is called.
    fs::create_directories(dataDir / "Game/Editor/MapEditor/MapInfo");
    fs::create_directories(dataDir / "Game/Editor/MapEditor/MapData");
    engine::Application::set_dataPath(dataDir.string());
  }
  void TearDown() override {
    engine::Player::Reset();
    fs::remove_all(dataDir);
  }
  fs::path dataDir;
};

TEST_F(MapData, SnapsToOddAndEvenCells) {
  // The table fits one rule: round to the nearest integer, halves to the even one, and subtract 1
  // unless the number itself has the wanted parity. So 2.9 becomes 3 and then 2 in both columns,
  // and 3.5 becomes 4 and then 3. -3 does not count as odd, as its remainder is -1, and gives -4.
  // 1e10 is held at 2147483647, less 1 for odd.
  struct Case {
    float num;
    int odd, even;
  } cases[] = {{2, 1, 2},    {2.9f, 2, 2}, {3, 3, 2},    {3.5f, 3, 3}, {4, 3, 4},
               {-3, -4, -4}, {2.5f, 1, 1}, {1.5f, 1, 1}, {0, -1, 0},   {1e10f, 2147483646, 2147483647}};
  for (const auto& c : cases) {
    EXPECT_EQ(MapUtility::ToOdd(c.num), c.odd) << c.num;
    EXPECT_EQ(MapUtility::ToEven(c.num), c.even) << c.num;
  }
  // Ties go to the even neighbour, values beyond the 32-bit range stop at its end, and NaN gives
  // 0.
  EXPECT_EQ(MapUtility::Nearest(2.5), 2);
  EXPECT_EQ(MapUtility::Nearest(3.5), 4);
  EXPECT_EQ(MapUtility::Nearest(-1e20), INT32_MIN);
  EXPECT_EQ(MapUtility::Nearest(NAN), 0);
}

TEST_F(MapData, ListsTheCellsOfBoxesAndFootprints) {
  // Centre 2 and size 4 span 0 to 4 on x and z, which holds the odd values 1 and 3; the cells lie
  // at y 0 and are listed by x, then z.
  const engine::Bounds box(Vector3(2, 0.5f, 2), Vector3(4, 1, 4));
  EXPECT_EQ(MapUtility::GetContainsPos(box), (std::vector<Vector3>{{1, 0, 1}, {1, 0, 3}, {3, 0, 1}, {3, 0, 3}}));
  // Negative coordinates never qualify as odd.
  EXPECT_EQ(MapUtility::GetContainsPos(engine::Bounds(Vector3(-2, 0, 0), Vector3(4, 1, 2))), (std::vector<Vector3>{}));

  MapObj obj;
  obj.type = MapObjType::Single;
  obj.position = {10, 0, 20};
  obj.width = 4;
  obj.height = 2;
  EXPECT_EQ(obj.GetCellPos(), (std::vector<Vector3>{{9, 0, 19}, {9, 0, 21}}));
  obj.height = 0;
  EXPECT_TRUE(obj.GetCellPos().empty());

  MapObj road;
  road.type = MapObjType::Road;
  // Road cells are the vertices passed through ToOdd on x and z: 2.9 gives 2, and 6 gives 5.
  road.vertexPos = {{2, 0, 2}, {2.9f, 0, 2}, {5, 0, 6}};
  EXPECT_EQ(road.GetCellPos(), (std::vector<Vector3>{{1, 0, 1}, {2, 0, 1}, {5, 0, 5}}));

  const std::vector<Vector3> list{{0, 0, 0}, {10, 0, 0}};
  // The point is exactly 5 away from the first entry, which is closer than 5.5 but not closer than
  // 5.
  EXPECT_FALSE(MapUtility::CanAddToListWithDistance(list, {3, 0, 4}, 5.5f));
  EXPECT_TRUE(MapUtility::CanAddToListWithDistance(list, {3, 0, 4}, 5.0f));  // strictly closer only
  EXPECT_TRUE(MapUtility::CanAddToListWithDistance(list, {0, 0, 0}, 0));
}

TEST_F(MapData, CombinesRendererBoxesLeavingParticlesOutAndRaisingFlatOnes) {
  auto root = engine::Node::Create("Root");
  Block(root.get(), "ground", {0, 0, 0}, {4, 0.2f, 4});
  auto* smoke = Block(root.get(), "smoke", {-50, 0, -50}, {50, 30, 50});
  smoke->AddComponent<engine::ParticleSystem>();
  // A renderer whose filter has no mesh must not stretch the box, or the maximum would reach 100.
  auto empty = engine::Node::Create("empty", root.get());
  empty->AddComponent<engine::MeshFilter>();
  empty->AddComponent<engine::MeshRenderer>();
  empty->transform()->set_position({100, 0, 100});

  const engine::Bounds all = MapUtility::GetChildrenCombineBounds(*root, false);
  EXPECT_EQ(all.min().x, -50);
  const engine::Bounds b = MapUtility::GetChildrenCombineBounds(*root, true);
  EXPECT_EQ(b.min(), (Vector3{0, -4.9f, 0}));
  EXPECT_EQ(b.max(), (Vector3{4, 5.1f, 4}));  // 0.2 tall, raised to 10 around its centre
  EXPECT_EQ(MapUtility::GetChildrenCombineBounds(*engine::Node::Create("bare"), true).size(), Vector3::zero());
}

TEST_F(MapData, CollectionsNumberTheirObjectsAndReadIdsFromNames) {
  auto group = engine::Node::Create("Forest");
  // An id counts only when the digits run to the end of the name, so 42a gives 0, as does a name
  // without an id part.
  for (const char* name : {"Tree_Id_42", "Tree_Id_42a", "Rock"}) engine::Node::Create(name, group.get());
  Block(group->GetChild(0), "trunk", {0, 0, 0}, {4, 1, 4});
  group->GetChild(0)->AddComponent<MapElement>()->width = 4;
  const MapObjCollection c(*group, "Map/Trees", "", MapObjType::Group);
  ASSERT_EQ(c.objList.size(), 3u);
  EXPECT_EQ(c.rootName, "Forest");
  const int ids[] = {42, 0, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.objList[i]->uId, 6000000 + i);
    EXPECT_EQ(c.objList[i]->id, ids[i]);
    EXPECT_EQ(c.objList[i]->assetName, c.objList[i]->name);  // no asset name given
  }
  EXPECT_EQ(c.objList[0]->width, 4);
  // The trunk's farthest corners are about 5.7 apart (4, 1 and 4 along the axes), so a single
  // corner stands for all four.
  EXPECT_EQ(c.objList[0]->containsPos.size(), 1u);  // corners within 10 of each other
  EXPECT_TRUE(c.objList[0]->vertexPos.empty());     // only roads keep their vertices
}

TEST_F(MapData, MapElementsKeepTheirFootprintAndMakeATriggerBox) {
  auto n = engine::Node::Create("City_Id_7");
  n->transform()->set_localPosition({10, 0, 20});
  Block(n.get(), "walls", {-3, 0, -2}, {3, 4, 2});
  auto* e = n->AddComponent<MapElement>();  // created with width and height 0
  e->width = 6;
  e->height = 4;
  // The edges lie half the size away from the node's position: 10 - 6/2 = 7 on x and 20 - 4/2 = 18
  // on z.
  EXPECT_EQ(e->xMin(), 7);
  EXPECT_EQ(e->zMin(), 18);
  EXPECT_EQ(e->xMax(), 13);
  EXPECT_EQ(e->zMax(), 22);
  // Setting an edge moves the node and leaves the width alone: 0 + 6/2 = 3.
  e->set_xMin(0);
  EXPECT_EQ(n->transform()->localPosition(), (Vector3{3, 0, 20}));
  auto* box = n->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), (Vector3{6, 4, 4}));
  EXPECT_EQ(box->center(), (Vector3{0, 2, 0}));  // the walls' centre less the local x and z
}

TEST_F(MapData, LooksCitiesAndRoadsUpByIdAfterInit) {
  MapInfo::CityInfoCollection cities(
      {std::make_shared<MapInfo::CityInfo>(1, 0, 0, 2, 3), std::make_shared<MapInfo::CityInfo>(5, 10, 4, 2, 3)});
  // EXPECT_THROW checks only the type, so the inner catch reads the message and then throws the
  // exception on.
  EXPECT_THROW(
      {
        try {
          cities.GetInfo(1);
        } catch (const engine::InvalidOperationException& e) {
          EXPECT_STREQ(e.what(), "Init must run before GetInfo");
          throw;
        }
      },
      engine::InvalidOperationException);
  cities.Init();
  EXPECT_EQ(cities.GetInfo(5)->x, 10);
  try {
    cities.GetInfo(9);
    ADD_FAILURE();
  } catch (const engine::KeyNotFoundException& e) {
    EXPECT_STREQ(e.what(), "The given key '9' was not present in the dictionary.");
  }
  // The list can be changed directly, but a duplicate id surfaces only in the next Init, which
  // refuses it instead of keeping one of the two.
  cities.cityInfoList.push_back(std::make_shared<MapInfo::CityInfo>(5, 0, 0, 0, 0));
  try {
    cities.Init();
    ADD_FAILURE();
  } catch (const engine::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: 5");
  }
  MapInfo::RoadInfoCollection roads({std::make_shared<MapInfo::RoadInfo>(3, 1, 5)});
  roads.Init();
  EXPECT_EQ(roads.GetInfo(3)->cityB, 5);
}

TEST_F(MapData, WritesTheThreeFilesInTheirShape) {
  engine::LogCapture log;
  MapInfo::CityInfoCollection cities({std::make_shared<MapInfo::CityInfo>(1, -2, 3, 4, 5)});
  cities.Init();
  cities.WriteToFile();
  MapInfo::RoadInfoCollection().WriteToFile();
  auto road = std::make_shared<MapRoad>(8, 1, Vector3{1.0000001f, 0, 0.1f}, 2, 5, Vector3{10, 0, 4}, 3);
  road->wayPointList = {{2, 0, 1}, {4.5f, 0, 2}};
  MapRoadCollection({road}).WriteToFile();

  const Json c = Json::parse(Read(dataDir / "Game/Editor/MapEditor/MapInfo/CityInfo.txt"));
  // ordered_json keeps the keys as they stand in the file, so their order is compared too, while
  // dump drops the layout.
  EXPECT_EQ(c.dump(), R"({"cityInfoList":[{"id":1,"x":-2,"y":3,"citySize":4,"battleSize":5}]})");
  EXPECT_EQ(Json::parse(Read(dataDir / "Game/Editor/MapEditor/MapInfo/RoadInfo.txt")).dump(), R"({"roadInfoList":[]})");
  const std::string roadText = Read(dataDir / "Game/Editor/MapEditor/MapData/MapRoadData.txt");
  EXPECT_NE(roadText.find('\n'), std::string::npos) << "pretty-printed";
  const Json r = Json::parse(roadText)["roadList"][0];
  std::vector<std::string> names;
  for (const auto& [k, v] : r.items()) names.push_back(k);
  EXPECT_EQ(names, (std::vector<std::string>{"roadId", "cityAId", "cityAPosition", "cityASize", "cityBId",
                                             "cityBPosition", "cityBSize", "wayPointList"}));
  // The literal is the next float above 1, so a writer with too few digits would make it read back
  // as 1.
  EXPECT_EQ(r["cityAPosition"]["x"].get<float>(), 1.0000001f);  // reads back to the same float
  EXPECT_EQ(r["cityAPosition"]["z"].get<float>(), 0.1f);
  EXPECT_TRUE(r["cityASize"].is_number_integer());
  EXPECT_EQ(r["wayPointList"][1]["x"].get<float>(), 4.5f);

  std::vector<std::string> lines;
  for (const auto& e : log.entries()) lines.push_back(e.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Write To File Finish! FileName = CityInfo.txt",
                                             "Write To File Finish! FileName = RoadInfo.txt",
                                             "Write To File Finish! FileName = MapRoadData.txt"}));
}

TEST_F(MapData, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  fs::remove_all(dataDir / "Game/Editor/MapEditor/MapData");
  EXPECT_THROW(MapRoadCollection().WriteToFile(), engine::DirectoryNotFoundException);
  EXPECT_FALSE(fs::exists(dataDir / "Game/Editor/MapEditor/MapData"));  // never created

  const fs::path file = dataDir / "Game/Editor/MapEditor/MapInfo/CityInfo.txt";
  MapInfo::CityInfoCollection({std::make_shared<MapInfo::CityInfo>(1, 0, 0, 0, 0)}).WriteToFile();
  const std::string before = Read(file);
  // A child process whose file-size limit cuts the write midway.
  const pid_t child = ::fork();
  if (child == 0) {
    // Without this the signal for crossing the limit would kill the child; when it is ignored, the
    // write fails with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<std::shared_ptr<MapInfo::CityInfo>> many;
    for (int i = 0; i < 200; ++i) many.push_back(std::make_shared<MapInfo::CityInfo>(i, i, i, i, i));
    // Both outcomes leave through _exit, so the child does not run on into the parent's checks or
    // TearDown, which would delete the folder they share. Code 3 means the IOException came.
    try {
      MapInfo::CityInfoCollection(many).WriteToFile();
    } catch (const engine::IOException&) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the cut write is reported";
  EXPECT_EQ(Read(file), before);
  int files = 0;
  // This test wrote only CityInfo.txt into the folder, so a second regular file would be a
  // leftover of the cut write.
  for (const auto& entry : fs::directory_iterator(file.parent_path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left";
}

}  // namespace
