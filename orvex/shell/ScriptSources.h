#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvex {

// Where the script host reads script files from, kept apart from the host so that the libraries
// that supply them (the asset manager) link no Lua. fileBytes gets the full path (when unset, the
// native runtime's file reader is used); textAsset gets the asset path (when unset there is none).
class ScriptSources {
 public:
  using Bytes = std::vector<uint8_t>;
  using Source = std::function<std::optional<Bytes>(const std::string&)>;

  static void Set(Source fileBytes, Source textAsset);
  // Copies, so a source may install others while it runs.
  static Source fileBytes();
  static Source textAsset();
};

}  // namespace Orvex
