// The map editor's records from a script: constructors, fields, and lists of the same objects.
#include <gtest/gtest.h>
#include <string>

#include "orvex/game/mapdata/bind_mapdata.h"
#include "script/Script.h"
#include "tests/support/LuaState.h"

namespace {

// Binds the city and road records into a Lua state and runs one chunk whose asserts do the
// checking; the test passes when the chunk reaches its final return true.
TEST(MapInfoScript, CitiesAndRoadsAreMadeAndReadAsTheScriptInterfaceSays) {
  test_support::LuaState server;
  server.Register(
      {"map",
       {&Orvex::BindCityInfo, &Orvex::BindCityInfoCollection, &Orvex::BindRoadInfo, &Orvex::BindRoadInfoCollection}});
  // Changing a.citySize after the collection is built and reading 9 through GetInfo shows that the
  // list shares its objects with the script. Replacing the list takes effect with the next Init,
  // after which id 1 is gone and pcall receives the error.
  const char* chunk = R"(
    local a = MapInfo.CityInfo(1, 10, 20, 3, 4)
    local b = MapInfo.CityInfo(2, 30, 40, 3, 4)
    local cities = MapInfo.CityInfoCollection({a, b})
    assert(cities.cityInfoList[1] == a and #cities.cityInfoList == 2, "the list holds the same cities")
    a.citySize = 9
    cities:Init()
    assert(cities:GetInfo(1).citySize == 9, "GetInfo finds the city object")
    cities.cityInfoList = {b}
    cities:Init()
    local ok, err = pcall(cities.GetInfo, cities, 1)
    assert(not ok and err:find("The given key '1' was not present in the dictionary.", 1, true), tostring(err))
    assert(cities:ToJson():find('"battleSize": 4', 1, true), cities:ToJson())
    local roads = MapInfo.RoadInfoCollection({MapInfo.RoadInfo(7, 1, 2)})
    roads:Init()
    local r = roads:GetInfo(7)
    assert(r.cityA == 1 and r.cityB == 2 and math.type(r.id) == "integer")
    return true
  )";
  ASSERT_TRUE(server.ChunkReturnsTrue(chunk));
}

}  // namespace
