#include "engine/assets/AssetReaders.h"

#include <unordered_map>

#include "engine/base/Files.h"
#include "engine/base/Utf.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

// Filled while the program sets up; never destroyed, so no static destructor runs.
std::unordered_map<std::string, AssetReader>& Readers() {
  static auto* readers = new std::unordered_map<std::string, AssetReader>();
  return *readers;
}

}  // namespace

void RegisterAssetReader(const std::string& extension, const TypeInfo& type, AssetReadFn read) {
  Readers()[ToLower(extension)] = AssetReader{&type, std::move(read)};
}

const AssetReader* FindAssetReader(const std::string& file) {
  const std::string extension = ToLower(Path::GetExtension(file));
  if (extension.empty()) return nullptr;
  const auto it = Readers().find(extension);
  return it == Readers().end() ? nullptr : &it->second;
}

}  // namespace engine
