/*
 * Turns the children of a parent node into plain records and then into JSON. MapObjCollection
 * builds a MapObj from each child; that constructor copies the name and placement, samples ground
 * points through MapUtility and takes the footprint from the node's MapElement if it has one. A
 * MapObj keeps no link to its node, so later moves of the node do not reach it, and GetCellPos
 * works from the stored values alone. MapElement is the live side: its edges are computed from the
 * transform at each call, and its edge setters move the node.
 */
#include "orvex/game/mapdata/MapObjects.h"

#include <algorithm>
#include <climits>

#include "engine/assets/JsonUtility.h"
#include "engine/base/NumberParse.h"
#include "engine/media/BoxCollider.h"
#include "orvex/game/mapdata/MapConsts.h"
#include "orvex/game/mapdata/MapInfo.h"
#include "orvex/game/mapdata/MapUtility.h"

namespace {

// The number after the first "_Id_", or 0 when there is none or it is not a 32-bit integer.
std::int32_t IdOf(const std::string& name) {
  // The text to parse runs from just past the marker to the end of the name, so "Tower_Id_12"
  // gives 12, while a second suffix would become part of that text.
  const auto at = name.find("_Id_");
  if (at == std::string::npos) return 0;
  return engine::TryParseInt32(std::string_view(name).substr(at + 4)).value_or(0);
}

}  // namespace

void MapObj::Describe(engine::Descriptor<MapObj>& d) {
  d.Record()
      .Field("uId", &MapObj::uId)
      .Field("id", &MapObj::id)
      .Field("name", &MapObj::name)
      .Field("assetPath", &MapObj::assetPath)
      .Field("assetName", &MapObj::assetName)
      .Field("rootName", &MapObj::rootName)
      .Field("type", &MapObj::type)
      .Field("position", &MapObj::position)
      .Field("rotation", &MapObj::rotation)
      .Field("containsPos", &MapObj::containsPos)
      .Field("vertexPos", &MapObj::vertexPos)
      .Field("width", &MapObj::width)
      .Field("height", &MapObj::height);
}

// An empty assetName falls back to the node's name. The parameters hide the members of the same
// name here, so the emptiness test reads the argument, which is moved from only when it has text.
MapObj::MapObj(std::int32_t uId, const engine::Node& child, std::string assetPath, std::string assetName,
               std::string rootName, MapObjType type)
    : uId(uId),
      id(IdOf(child.name())),
      name(child.name()),
      assetPath(std::move(assetPath)),
      assetName(assetName.empty() ? child.name() : std::move(assetName)),
      rootName(std::move(rootName)),
      type(type) {
  position = child.transform()->localPosition();
  rotation = child.transform()->localEulerAngles();
  containsPos = MapUtility::GetContainsPos(child, 10);
  // Distance 0 turns no distinct point away, so a road keeps each different rounded vertex for
  // GetCellPos. For other types vertexPos stays empty.
  if (type == MapObjType::Road) vertexPos = MapUtility::GetContainsPos(child, 0);
  // Without a MapElement both sizes stay 0, and GetCellPos then gives no cells unless the object
  // is a road.
  if (const auto* element = child.GetComponent<MapElement>()) {
    width = element->width;
    height = element->height;
  }
}

std::string MapObj::ToJson() const { return engine::JsonUtility::ToJson(*this, true); }

std::vector<engine::Vector3> MapObj::GetCellPos() const {
  std::vector<engine::Vector3> cells;
  if (type == MapObjType::Road) {
    for (const engine::Vector3& p : vertexPos) {
      const engine::Vector3 cell(static_cast<float>(MapUtility::ToOdd(p.x)), 0.0f,
                                 static_cast<float>(MapUtility::ToOdd(p.z)));
      // Different vertices can snap to one cell: x 7 and x 8 both give 7. The linear search drops
      // the repeat and keeps the order of first appearance.
      if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
    return cells;
  }
  // 64-bit loop bounds: a footprint near the 32-bit edge must not overflow the counters.
  const std::int64_t px = MapUtility::Nearest(position.x), pz = MapUtility::Nearest(position.z);
  // Cells are 2 wide, so the loops step by 2 from half a size below the centre. Position (10, 0,
  // 20) with height 4 and width 2 visits x 9 and 11 and z 20, which ToOdd turns into 19: cells (9,
  // 0, 19) and (11, 0, 19). A size below 2 halves to 0 and its loop never runs.
  const std::int64_t h2 = height / 2, w2 = width / 2;
  for (std::int64_t x = px - h2 + 1; x <= px + h2 - 1; x += 2)
    for (std::int64_t z = pz - w2 + 1; z <= pz + w2 - 1; z += 2)
      cells.emplace_back(static_cast<float>(MapUtility::ToOdd(static_cast<float>(x))), 0.0f,
                         static_cast<float>(MapUtility::ToOdd(static_cast<float>(z))));
  return cells;
}

void MapObjCollection::Describe(engine::Descriptor<MapObjCollection>& d) {
  d.Record().Field("rootName", &MapObjCollection::rootName).Field("objList", &MapObjCollection::objList);
}

MapObjCollection::MapObjCollection(const engine::Node& parent, const std::string& assetPath,
                                   const std::string& assetName, MapObjType type)
    : rootName(parent.name()) {
  // City ids start at 1000000 and Road ids at 2000000, so the road child at index 3 gets 2000003.
  // Ids of different types stay apart only while a parent has at most 1000000 children.
  const std::int64_t base = (static_cast<std::int64_t>(type) + 1) * 1000000;
  for (int i = 0; i < parent.childCount(); ++i)
    objList.push_back(std::make_shared<MapObj>(static_cast<std::int32_t>(base + i), *parent.GetChild(i), assetPath,
                                               assetName, rootName, type));
}

std::string MapObjCollection::ToJson() const { return engine::JsonUtility::ToJson(*this, true); }

void MapRoad::Describe(engine::Descriptor<MapRoad>& d) {
  d.Record()
      .Field("roadId", &MapRoad::roadId)
      .Field("cityAId", &MapRoad::cityAId)
      .Field("cityAPosition", &MapRoad::cityAPosition)
      .Field("cityASize", &MapRoad::cityASize)
      .Field("cityBId", &MapRoad::cityBId)
      .Field("cityBPosition", &MapRoad::cityBPosition)
      .Field("cityBSize", &MapRoad::cityBSize)
      .Field("wayPointList", &MapRoad::wayPointList);
}

void MapRoadCollection::Describe(engine::Descriptor<MapRoadCollection>& d) {
  d.Record().Field("roadList", &MapRoadCollection::roadList);
}

std::string MapRoadCollection::ToJson() const { return engine::JsonUtility::ToJson(*this, true); }

void MapRoadCollection::WriteToFile() const { WriteMapEditorFile(MapConsts::MapDataPath, "MapRoadData.txt", ToJson()); }

void MapElement::Describe(engine::Descriptor<MapElement>& d) {
  d.Field("width", &MapElement::width)
      .Field("height", &MapElement::height)
      .Field("autoGenerateCollider", &MapElement::autoGenerateCollider);
}

// The halving is in whole numbers: width 5 at x 10 gives 10 - 2 = 8. A half left by the position
// rounds to the even neighbour.
std::int32_t MapElement::xMin() const { return MapUtility::Nearest(transform()->localPosition().x - width / 2); }
std::int32_t MapElement::zMin() const { return MapUtility::Nearest(transform()->localPosition().z - height / 2); }
// Built on xMin rather than on the position, so that xMax - xMin is the full width even when it is
// odd: 8 + 5 = 13. The sum is made in 64 bits and then clamped, because a 32-bit sum could
// overflow.
std::int32_t MapElement::xMax() const {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(xMin()) + width, INT32_MIN, INT32_MAX));
}
std::int32_t MapElement::zMax() const {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(zMin()) + height, INT32_MIN, INT32_MAX));
}

// Moves the node and leaves the width alone, so xMax shifts along with xMin. The same whole-number
// half is added back as xMin takes off: 8 with width 5 puts x at 10, and xMin reads 8 again.
void MapElement::set_xMin(std::int32_t v) {
  engine::Vector3 p = transform()->localPosition();
  p.x = static_cast<float>(static_cast<std::int64_t>(v) + width / 2);
  transform()->set_localPosition(p);
}

void MapElement::set_zMin(std::int32_t v) {
  engine::Vector3 p = transform()->localPosition();
  p.z = static_cast<float>(static_cast<std::int64_t>(v) + height / 2);
  transform()->set_localPosition(p);
}

void MapElement::Awake() {
  if (!autoGenerateCollider) return;
  auto* collider = GetComponent<engine::BoxCollider>();
  // A collider already on the node is reused, and its centre, size and trigger flag are
  // overwritten below.
  if (!collider) collider = node()->AddComponent<engine::BoxCollider>();
  const engine::Bounds b = MapUtility::GetChildrenCombineBounds(*node(), true);
  const engine::Vector3 local = transform()->localPosition();
  // Only x and z are taken relative to the node; y passes through. A box centred at (30, 2, 40) on
  // a node at local (28, 5, 40) gives the centre (2, 2, 0).
  collider->set_center(b.center - engine::Vector3(local.x, 0, local.z));
  collider->set_size(b.size());
  collider->set_isTrigger(true);
}

// The calls are made for their effect, and the casts mark the dropped results as intended. A new
// type that templates must know needs its own line here.
void RegisterMapDataTypes() {
  (void)MapInfo::CityInfo::StaticType();
  (void)MapInfo::CityInfoCollection::StaticType();
  (void)MapInfo::RoadInfo::StaticType();
  (void)MapInfo::RoadInfoCollection::StaticType();
  (void)MapObj::StaticType();
  (void)MapObjCollection::StaticType();
  (void)MapRoad::StaticType();
  (void)MapRoadCollection::StaticType();
  (void)CellData::StaticType();
  (void)MapElement::StaticType();
}
