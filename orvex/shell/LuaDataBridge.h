#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"

namespace Orvex {

// A behaviour that only carries three arrays set on its template, for scripts to read.
class LuaDataBridge : public engine::Behaviour {
  ENGINE_OBJECT(LuaDataBridge, engine::Behaviour, "LuaDataBridge")

 public:
  std::vector<int32_t> ints;
  std::vector<float> floats;
  std::vector<std::string> strs;

  static void Describe(engine::Descriptor<LuaDataBridge>& d);
};

}  // namespace Orvex
