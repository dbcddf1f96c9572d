/*
 * Saves the map editor's cities and roads as JSON text files and finds them by id. Both
 * collections share the two lookup templates below. Init must run before GetInfo, and again after
 * the list changes, because the lookup is a separate index that does not follow the list.
 */
#include "orvex/game/mapdata/MapInfo.h"

#include "engine/assets/JsonUtility.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "orvex/game/mapdata/MapConsts.h"

// The three parts are joined as they are, so folder must begin and end with a slash. The log line
// is reached only once the write has returned.
void WriteMapEditorFile(const std::string& folder, const std::string& name, const std::string& text) {
  engine::Files::WriteAllText(engine::Application::dataPath() + folder + name, text);
  engine::Log::Info("Write To File Finish! FileName = " + name);
}

namespace MapInfo {

namespace {

template <class Info>
void BuildLookup(const std::vector<std::shared_ptr<Info>>& list,
                 std::unique_ptr<std::unordered_map<std::int32_t, std::shared_ptr<Info>>>& dict) {
  // The map is created by the first Init, so a null map tells Lookup that Init never ran. Clearing
  // it lets Init run again without colliding with its own earlier entries.
  if (!dict) dict = std::make_unique<std::unordered_map<std::int32_t, std::shared_ptr<Info>>>();
  dict->clear();
  for (const auto& info : list) {
    if (!info) continue;
    // emplace keeps the first record and reports false for a repeated id. Ids 5, 7, 5 throw at the
    // third, with 5 and 7 already in the map.
    if (!dict->emplace(info->id, info).second) throw engine::DuplicateKeyException(std::to_string(info->id));
  }
}

template <class Info>
std::shared_ptr<Info> Lookup(const std::unique_ptr<std::unordered_map<std::int32_t, std::shared_ptr<Info>>>& dict,
                             std::int32_t id) {
  if (!dict) throw engine::InvalidOperationException("Init must run before GetInfo");
  auto it = dict->find(id);
  if (it == dict->end())
    throw engine::KeyNotFoundException("The given key '" + std::to_string(id) + "' was not present in the dictionary.");
  // The caller shares the record with the list, so edits show in both; a changed id is found only
  // after another Init.
  return it->second;
}

}  // namespace

// Fields follow the declaration order, which is the order the JSON has.
void CityInfo::Describe(engine::Descriptor<CityInfo>& d) {
  d.Record()
      .Field("id", &CityInfo::id)
      .Field("x", &CityInfo::x)
      .Field("y", &CityInfo::y)
      .Field("citySize", &CityInfo::citySize)
      .Field("battleSize", &CityInfo::battleSize);
}

void CityInfoCollection::Describe(engine::Descriptor<CityInfoCollection>& d) {
  // The lookup map is not described, which keeps it out of the JSON.
  d.Record().Field("cityInfoList", &CityInfoCollection::cityInfoList);
}

std::string CityInfoCollection::ToJson() const { return engine::JsonUtility::ToJson(*this, true); }
void CityInfoCollection::WriteToFile() const { WriteMapEditorFile(MapConsts::MapInfoPath, "CityInfo.txt", ToJson()); }
void CityInfoCollection::Init() { BuildLookup(cityInfoList, cityInfoDict); }
std::shared_ptr<CityInfo> CityInfoCollection::GetInfo(std::int32_t cityId) const {
  return Lookup(cityInfoDict, cityId);
}

void RoadInfo::Describe(engine::Descriptor<RoadInfo>& d) {
  d.Record().Field("id", &RoadInfo::id).Field("cityA", &RoadInfo::cityA).Field("cityB", &RoadInfo::cityB);
}

void RoadInfoCollection::Describe(engine::Descriptor<RoadInfoCollection>& d) {
  d.Record().Field("roadInfoList", &RoadInfoCollection::roadInfoList);
}

std::string RoadInfoCollection::ToJson() const { return engine::JsonUtility::ToJson(*this, true); }
void RoadInfoCollection::WriteToFile() const { WriteMapEditorFile(MapConsts::MapInfoPath, "RoadInfo.txt", ToJson()); }
// Roads are keyed by their own id; cityA and cityB are not checked against any city.
void RoadInfoCollection::Init() { BuildLookup(roadInfoList, roadInfoDict); }
std::shared_ptr<RoadInfo> RoadInfoCollection::GetInfo(std::int32_t roadId) const {
  return Lookup(roadInfoDict, roadId);
}

}  // namespace MapInfo
