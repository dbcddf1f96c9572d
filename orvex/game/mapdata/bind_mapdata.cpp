/*
 * Exposes the city and road records and their collections to scripts. Each function registers one
 * class on the binder with a constructor, its fields as properties and, for the collections, their
 * methods. Get and Set build the property accessors from a member pointer, so a field needs only
 * one line.
 */
#include "orvex/game/mapdata/bind_mapdata.h"

#include <memory>
#include <vector>

#include "orvex/game/mapdata/MapInfo.h"
#include "script/Script.h"

namespace Orvex {

using MapInfo::CityInfo;
using MapInfo::CityInfoCollection;
using MapInfo::RoadInfo;
using MapInfo::RoadInfoCollection;

namespace {
// A public field as a read/write property.
template <class T, class V>
auto Get(V T::*field) {
  // Returns by value. For a list this copies the vector but shares the records: changing a
  // record's field shows in the collection, while adding to the fetched list does not until it is
  // assigned back.
  return [field](const T& o) { return o.*field; };
}
template <class T, class V>
auto Set(V T::*field) {
  // The value arrives as its own copy and is moved in, replacing the old field whole. Nothing else
  // runs, so assigning a list does not call Init.
  return [field](T& o, V v) { o.*field = std::move(v); };
}
}  // namespace

// The lists cross as sequence tables of the same record objects, read and written whole.
void BindCityInfo(script::Binder& b) {
  b.Class<CityInfo>("MapInfo.CityInfo")
      .Constructor([](std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t citySize, std::int32_t battleSize) {
        // All five arguments are 32-bit integers, so the compiler would not notice two in the
        // wrong order.
        return std::make_shared<CityInfo>(id, x, y, citySize, battleSize);
      })
      .Property("id", Get(&CityInfo::id), Set(&CityInfo::id))
      .Property("x", Get(&CityInfo::x), Set(&CityInfo::x))
      .Property("y", Get(&CityInfo::y), Set(&CityInfo::y))
      .Property("citySize", Get(&CityInfo::citySize), Set(&CityInfo::citySize))
      .Property("battleSize", Get(&CityInfo::battleSize), Set(&CityInfo::battleSize));
}

void BindCityInfoCollection(script::Binder& b) {
  using List = std::vector<std::shared_ptr<CityInfo>>;
  // The constructor takes its list by value and moves it on, so the vector is not copied a second
  // time; the shared pointers keep the records alive.
  b.Class<CityInfoCollection>("MapInfo.CityInfoCollection")
      .Constructor([](List infos) { return std::make_shared<CityInfoCollection>(std::move(infos)); })
      .Method("ToJson", &CityInfoCollection::ToJson)
      .Method("WriteToFile", &CityInfoCollection::WriteToFile)
      .Method("Init", &CityInfoCollection::Init)
      .Method("GetInfo", &CityInfoCollection::GetInfo)
      .Property("cityInfoList", Get(&CityInfoCollection::cityInfoList), Set(&CityInfoCollection::cityInfoList));
}

void BindRoadInfo(script::Binder& b) {
  b.Class<RoadInfo>("MapInfo.RoadInfo")
      .Constructor([](std::int32_t id, std::int32_t cityA, std::int32_t cityB) {
        // The order is id, cityA, cityB, again all of one type.
        return std::make_shared<RoadInfo>(id, cityA, cityB);
      })
      .Property("id", Get(&RoadInfo::id), Set(&RoadInfo::id))
      .Property("cityA", Get(&RoadInfo::cityA), Set(&RoadInfo::cityA))
      .Property("cityB", Get(&RoadInfo::cityB), Set(&RoadInfo::cityB));
}

void BindRoadInfoCollection(script::Binder& b) {
  using List = std::vector<std::shared_ptr<RoadInfo>>;
  // Has the same shape as the city collection, with the same rule that a changed list must be
  // assigned back.
  b.Class<RoadInfoCollection>("MapInfo.RoadInfoCollection")
      .Constructor([](List infos) { return std::make_shared<RoadInfoCollection>(std::move(infos)); })
      .Method("ToJson", &RoadInfoCollection::ToJson)
      .Method("WriteToFile", &RoadInfoCollection::WriteToFile)
      .Method("Init", &RoadInfoCollection::Init)
      .Method("GetInfo", &RoadInfoCollection::GetInfo)
      .Property("roadInfoList", Get(&RoadInfoCollection::roadInfoList), Set(&RoadInfoCollection::roadInfoList));
}

}  // namespace Orvex
