#pragma once
// engine::LightmapSettings: the global list of baked lightmaps that renderers index with their
// lightmapIndex. Reading gives a copy; installing replaces the whole list.
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

struct LightmapData {
  std::shared_ptr<Texture> lightmapColor;  // the "far" colour map
  std::shared_ptr<Texture> lightmapDir;    // the "near" directional map
};

class LightmapSettings {
 public:
  static std::vector<LightmapData> lightmaps() { return s_Lightmaps; }
  static void set_lightmaps(std::vector<LightmapData> list) { s_Lightmaps = std::move(list); }

 private:
  static inline std::vector<LightmapData> s_Lightmaps;
};

}  // namespace engine
