#include "engine/assets/AssetReaders.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Filled while the program sets up; never destroyed, so no static destructor runs.
std::unordered_map<std::string, AssetReader>& Readers() {
  static auto* readers = new std::unordered_map<std::string, AssetReader>();
  return *readers;
}

}  // namespace

void RegisterAssetReader(const std::string& extension, const TypeInfo& type, AssetReadFn read) {
  Readers()[Lower(extension)] = AssetReader{&type, std::move(read)};
}

const AssetReader* FindAssetReader(const std::string& file) {
  const auto slash = file.find_last_of('/');
  const auto dot = file.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  const auto it = Readers().find(Lower(std::string_view(file).substr(dot)));
  return it == Readers().end() ? nullptr : &it->second;
}

}  // namespace engine
