#pragma once
// The placed map objects, road paths and cell lists of the map editor: records of plain public
// fields written by the engine's object-to-JSON writer. MapElement marks a placed object's
// footprint on its node.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

enum class MapObjType : std::int32_t {
  City = 0,
  Road = 1,
  BorderLine = 2,
  BattleField = 3,
  Terrain = 4,
  Group = 5,
  Single = 6
};

class MapObj : public engine::Object {
  ENGINE_OBJECT(MapObj, engine::Object, "MapObj")
 public:
  MapObj() = default;
  // Built from a placed node: its name (and the id after "_Id_"), placement, covered ground
  // points and footprint.
  MapObj(std::int32_t uId, const engine::Node& child, std::string assetPath, std::string assetName,
         std::string rootName, MapObjType type);

  std::string ToJson() const;
  // The cells (odd x, 0, odd z) the object covers: a road's vertex cells once each in order; any
  // other object the cells of its footprint around its nearest position (x from the height, z
  // from the width).
  std::vector<engine::Vector3> GetCellPos() const;

  std::int32_t uId = 0;
  std::int32_t id = 0;
  std::string name;
  std::string assetPath;
  std::string assetName;
  std::string rootName;
  MapObjType type = MapObjType::City;
  engine::Vector3 position;
  engine::Vector3 rotation;
  std::vector<engine::Vector3> containsPos;
  std::vector<engine::Vector3> vertexPos;
  std::int32_t width = 0;
  std::int32_t height = 0;

  static void Describe(engine::Descriptor<MapObj>& d);
};

class MapObjCollection : public engine::Object {
  ENGINE_OBJECT(MapObjCollection, engine::Object, "MapObjCollection")
 public:
  MapObjCollection() = default;
  // One MapObj per child of `parent`, uId (type + 1) x 1000000 + child index.
  MapObjCollection(const engine::Node& parent, const std::string& assetPath, const std::string& assetName,
                   MapObjType type);

  std::string ToJson() const;

  std::string rootName;
  std::vector<std::shared_ptr<MapObj>> objList;

  static void Describe(engine::Descriptor<MapObjCollection>& d);
};

class MapRoad : public engine::Object {
  ENGINE_OBJECT(MapRoad, engine::Object, "MapRoad")
 public:
  MapRoad() = default;
  MapRoad(std::int32_t roadId, std::int32_t cityAId, engine::Vector3 cityAPosition, std::int32_t cityASize,
          std::int32_t cityBId, engine::Vector3 cityBPosition, std::int32_t cityBSize)
      : roadId(roadId),
        cityAId(cityAId),
        cityAPosition(cityAPosition),
        cityASize(cityASize),
        cityBId(cityBId),
        cityBPosition(cityBPosition),
        cityBSize(cityBSize) {}

  std::int32_t roadId = 0;
  std::int32_t cityAId = 0;
  engine::Vector3 cityAPosition;
  std::int32_t cityASize = 0;
  std::int32_t cityBId = 0;
  engine::Vector3 cityBPosition;
  std::int32_t cityBSize = 0;
  std::vector<engine::Vector3> wayPointList;

  static void Describe(engine::Descriptor<MapRoad>& d);
};

class MapRoadCollection : public engine::Object {
  ENGINE_OBJECT(MapRoadCollection, engine::Object, "MapRoadCollection")
 public:
  MapRoadCollection() = default;
  explicit MapRoadCollection(std::vector<std::shared_ptr<MapRoad>> list) : roadList(std::move(list)) {}

  std::string ToJson() const;
  // data folder + "/Game/Editor/MapEditor/MapData/MapRoadData.txt".
  void WriteToFile() const;

  std::vector<std::shared_ptr<MapRoad>> roadList;

  static void Describe(engine::Descriptor<MapRoadCollection>& d);
};

class CellData : public engine::Object {
  ENGINE_OBJECT(CellData, engine::Object, "CellData")
 public:
  std::vector<std::int32_t> CityCellData;

  static void Describe(engine::Descriptor<CellData>& d);
};

// A placed map object's footprint, in world units around its local position.
class MapElement : public engine::Behaviour {
  ENGINE_OBJECT(MapElement, engine::Behaviour, "MapElement")
 public:
  std::int32_t xMin() const;
  void set_xMin(std::int32_t v);
  std::int32_t zMin() const;
  void set_zMin(std::int32_t v);
  std::int32_t xMax() const;
  std::int32_t zMax() const;

  std::int32_t width = 0;
  std::int32_t height = 0;
  bool autoGenerateCollider = true;

  static void Describe(engine::Descriptor<MapElement>& d);

 protected:
  // A trigger box around the object's renderers, made when the component is.
  void Awake() override;
};

// Makes the map editor's types known to templates.
void RegisterMapDataTypes();
