// Bundle files: arbitrary bytes opened as a zip archive, then every entry loaded as every asset
// kind. Damaged archives and entries must raise engine exceptions, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    engine::Log::set_consoleEnabled(false);
    return "/tmp/orvex_fuzz_bundle_" + std::to_string(getpid()) + ".bundle";
  }();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  try {
    auto bundle = engine::AssetBundle::LoadFromFile(path);
    for (auto& name : bundle->GetAllAssetNames()) {
      for (const engine::TypeInfo* t :
           {&engine::Object::StaticType(), &engine::TextAsset::StaticType(), &engine::Node::StaticType(),
            &engine::AudioClip::StaticType(), &engine::Material::StaticType()}) {
        try {
          bundle->LoadAsset(name, *t);
        } catch (const engine::Exception&) {}
      }
    }
    bundle->Unload(true);
  } catch (const engine::Exception&) {}
  std::remove(path.c_str());
  return 0;
}
