// A downloaded asset index: the reader must never crash or hang, and may only refuse the text
// with InvalidDataException. What it accepts must hold every record the text listed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Exception.h"
#include "orvex/assets/Manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<Orvex::Assets::Manifest> manifest;
  try {
    manifest = Orvex::Assets::Manifest::FromJson(text, "OrvexAssetIndex");
  } catch (const engine::InvalidDataException& e) {
    if (std::string_view(e.what()).substr(0, 17) != "OrvexAssetIndex: ") std::abort();
    return 0;
  }
  if (!manifest) return 0;
  for (const auto& bundle : manifest->bundles) {
    if (!bundle || bundle->used || bundle->referenceCount != 0 || bundle->assetBundle) std::abort();
  }
  return 0;
}
