// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/game/mapdata/MapInfo.h"
#include "orvex/game/mapdata/MapObjects.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void CellData::Describe(engine::Descriptor<CellData>& d) { d.Record().Field("CityCellData", &CellData::CityCellData); }

ENGINE_OBJECT_DEFINE(MapInfo::CityInfo)
ENGINE_OBJECT_DEFINE(MapInfo::CityInfoCollection)
ENGINE_OBJECT_DEFINE(MapInfo::RoadInfo)
ENGINE_OBJECT_DEFINE(MapInfo::RoadInfoCollection)
ENGINE_OBJECT_DEFINE(MapObj)
ENGINE_OBJECT_DEFINE(MapObjCollection)
ENGINE_OBJECT_DEFINE(MapRoad)
ENGINE_OBJECT_DEFINE(MapRoadCollection)
ENGINE_OBJECT_DEFINE(CellData)
ENGINE_OBJECT_DEFINE(MapElement)
