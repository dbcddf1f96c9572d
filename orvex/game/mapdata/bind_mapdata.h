#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for MapInfo.CityInfo, MapInfo.CityInfoCollection, MapInfo.RoadInfo and
// MapInfo.RoadInfoCollection.
void BindCityInfo(script::Binder& b);
void BindCityInfoCollection(script::Binder& b);
void BindRoadInfo(script::Binder& b);
void BindRoadInfoCollection(script::Binder& b);

}  // namespace Orvex
