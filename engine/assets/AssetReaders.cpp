#include "engine/assets/AssetReaders.h"

#include <unordered_map>
#include <vector>

#include "engine/assets/readers/AssetFileReader.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/base/Utf.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

struct ReaderTable {
  // In the order they are tried: the first that handles the extension and serves the type reads.
  std::vector<AssetFileReader> engine{PrefabReader(), TextureReader(),  SpriteReader(), FontReader(),
                                      AudioReader(),  MaterialReader(), MeshReader()};
  std::unordered_map<std::string, AssetFileReader> added;  // by extension
  AssetFileReader text = TextReader();
};

// Filled while the program sets up; never destroyed, so no static destructor runs.
ReaderTable& Table() {
  static auto* table = new ReaderTable();
  return *table;
}

}  // namespace

bool AssetFileReader::Handles(const std::string& lowerExtension) const {
  if (extensions.empty()) return true;
  for (const std::string& e : extensions)
    if (e == lowerExtension) return true;
  return false;
}

void RegisterAssetReader(const std::string& extension, const TypeInfo& type, AssetReadFn read) {
  const std::string ext = ToLower(extension);
  const TypeInfo* made = &type;
  Table().added[ext] = AssetFileReader{"added " + ext,
                                       {ext},
                                       [made](const TypeInfo& requested) { return made->IsA(requested); },
                                       false,
                                       [read = std::move(read)](AssetFile& f) -> std::shared_ptr<Object> {
                                         try {
                                           return read(f.file, f.bytes);
                                         } catch (const InvalidDataException& e) {
                                           const std::string what = e.what();
                                           // Readers usually name the file themselves.
                                           if (what.rfind(f.file, 0) == 0) throw;
                                           throw InvalidDataException(f.file + ": " + what);
                                         }
                                       }};
}

const AssetFileReader* FindAssetFileReader(const std::string& file, const TypeInfo& type) {
  const std::string ext = ToLower(Path::GetExtension(file));
  // Import settings belong to their file; scenes load through the scene manager.
  if (ext == ".meta" || ext == ".scene") return nullptr;
  ReaderTable& t = Table();
  for (const AssetFileReader& r : t.engine)
    if (r.Handles(ext) && r.accepts(type)) return &r;
  if (!ext.empty())
    if (auto it = t.added.find(ext); it != t.added.end() && it->second.accepts(type)) return &it->second;
  return t.text.accepts(type) ? &t.text : nullptr;
}

}  // namespace engine
