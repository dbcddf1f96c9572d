#pragma once
// The world map's grid: square cells two units wide, named by their centres (odd x and z), and
// the map editor's folders under the application's data folder.

struct MapConsts {
  static constexpr int CellWidth = 2;
  static constexpr int WorldCell = 1400;
  static constexpr int WorldWidth = 2800;
  static constexpr int LoadAreaWidth = 20;
  static constexpr const char* MapDataPath = "/Game/Editor/MapEditor/MapData/";
  static constexpr const char* MapDataLuaPath = "/OrvexAssets/Game/Map/MapData/";
  static constexpr const char* MapInfoPath = "/Game/Editor/MapEditor/MapInfo/";
  static constexpr const char* MapPrefabPath = "/Game/Editor/MapEditor/Prefabs/";
  static constexpr const char* ManorModelPath = "/Game/Art/OrvexAssets/Art/Base/";
};
