#pragma once
// The map editor's cities and the roads between them. Records of plain public fields, written by
// the engine's object-to-JSON writer (public fields in declaration order, pretty-printed) into
// the editor's MapInfo folder. The lookup maps are built by Init and never written.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Descriptor.h"
#include "engine/core/Object.h"

namespace MapInfo {

class CityInfo : public engine::Object {
  ENGINE_OBJECT(CityInfo, engine::Object, "MapInfo.CityInfo")
 public:
  CityInfo() = default;
  CityInfo(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t citySize, std::int32_t battleSize)
      : id(id), x(x), y(y), citySize(citySize), battleSize(battleSize) {}

  std::int32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t citySize = 0;
  std::int32_t battleSize = 0;

  static void Describe(engine::Descriptor<CityInfo>& d);
};

class CityInfoCollection : public engine::Object {
  ENGINE_OBJECT(CityInfoCollection, engine::Object, "MapInfo.CityInfoCollection")
 public:
  CityInfoCollection() = default;
  explicit CityInfoCollection(std::vector<std::shared_ptr<CityInfo>> infos) : cityInfoList(std::move(infos)) {}

  std::string ToJson() const;
  // data folder + "/Game/Editor/MapEditor/MapInfo/CityInfo.txt", replaced atomically; the folder
  // must exist.
  void WriteToFile() const;
  // Rebuilds the lookup by id; two cities with one id raise DuplicateKeyException.
  void Init();
  // Raises KeyNotFoundException for an id Init did not see, InvalidOperationException before Init.
  std::shared_ptr<CityInfo> GetInfo(std::int32_t cityId) const;

  std::vector<std::shared_ptr<CityInfo>> cityInfoList;

  static void Describe(engine::Descriptor<CityInfoCollection>& d);

 private:
  std::unique_ptr<std::unordered_map<std::int32_t, std::shared_ptr<CityInfo>>> cityInfoDict;
};

class RoadInfo : public engine::Object {
  ENGINE_OBJECT(RoadInfo, engine::Object, "MapInfo.RoadInfo")
 public:
  RoadInfo() = default;
  RoadInfo(std::int32_t id, std::int32_t cityA, std::int32_t cityB) : id(id), cityA(cityA), cityB(cityB) {}

  std::int32_t id = 0;
  std::int32_t cityA = 0;
  std::int32_t cityB = 0;

  static void Describe(engine::Descriptor<RoadInfo>& d);
};

class RoadInfoCollection : public engine::Object {
  ENGINE_OBJECT(RoadInfoCollection, engine::Object, "MapInfo.RoadInfoCollection")
 public:
  RoadInfoCollection() = default;
  explicit RoadInfoCollection(std::vector<std::shared_ptr<RoadInfo>> infos) : roadInfoList(std::move(infos)) {}

  std::string ToJson() const;
  // data folder + "/Game/Editor/MapEditor/MapInfo/RoadInfo.txt".
  void WriteToFile() const;
  void Init();
  std::shared_ptr<RoadInfo> GetInfo(std::int32_t roadId) const;

  std::vector<std::shared_ptr<RoadInfo>> roadInfoList;

  static void Describe(engine::Descriptor<RoadInfoCollection>& d);

 private:
  std::unique_ptr<std::unordered_map<std::int32_t, std::shared_ptr<RoadInfo>>> roadInfoDict;
};

}  // namespace MapInfo

// Writes a map editor file: data folder + folder + name, then the log line "Write To File Finish!
// FileName = <name>".
void WriteMapEditorFile(const std::string& folder, const std::string& name, const std::string& text);
