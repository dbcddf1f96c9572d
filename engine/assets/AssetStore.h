#pragma once
// Private to engine_assets: what bundles and the built-in resources share. A store reads files
// by path and turns them into assets through the reader its table gives for the file's extension
// and the type asked for (readers/AssetFileReader.h), keeping a weak cache (the same path and
// kind give the same object while it is alive) and the list of every object it made.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/AssetResolver.h"

namespace engine {

class Node;
class Object;
struct AssetFileReader;
class TypeInfo;
class ZipArchive;

class AssetStore : public AssetResolver {
 public:
  // `label` names the store in messages (a bundle's file, "built-in resources").
  explicit AssetStore(std::string label) : m_Label(std::move(label)) {}

  // Loads `path` ("dir/file.ext", or "sheet.png#sprite") as `type`; null when the file is missing
  // or holds no asset of that type. A damaged file raises InvalidDataException naming it.
  std::shared_ptr<Object> LoadPath(const std::string& path, const TypeInfo& type);
  // Whether the store has the file of `path` (a "#sprite" suffix ignored).
  bool HasPath(const std::string& path) const;

  // References from this store's files: its own files first, then everywhere else.
  std::shared_ptr<Object> ResolveAsset(const std::string& path, const TypeInfo& type) override;

  // Destroys every object made from this store that is still alive, and forgets them.
  void DestroyLoadedObjects();
  // Drops dead entries of the cache and of the made list.
  void Prune();
  size_t liveObjectCount() const;

  virtual bool HasFile(const std::string& file) const = 0;
  virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& file) const = 0;
  // The object of a kind made from file (and sub) that is still alive, or null.
  std::shared_ptr<Object> Cached(const std::string& kind, const std::string& file, const std::string& sub) const;
  // Caches obj as made from file (and sub) by a kind's reader, and counts it as made here.
  void Remember(const std::string& kind, const std::string& file, const std::string& sub,
                const std::shared_ptr<Object>& obj);

  // The archive a streaming clip keeps open, when the store is a bundle.
  virtual std::shared_ptr<ZipArchive> archive() const { return nullptr; }
  // References that this store does not hold.
  virtual std::shared_ptr<Object> ResolveElsewhere(const std::string& path, const TypeInfo& type) = 0;

 protected:
  const std::string& label() const { return m_Label; }

 private:
  std::shared_ptr<Object> Make(const AssetFileReader& reader, const std::string& file, const std::string& sub);
  std::optional<std::vector<std::uint8_t>> ReadMeta(const std::string& file) const;

  std::string m_Label;
  std::map<std::tuple<std::string, std::string, std::string>, std::weak_ptr<Object>> m_Cache;
  std::vector<std::weak_ptr<Object>> m_Made;
  // Handles given out for components of templates (see LoadPath).
  std::map<const Object*, std::weak_ptr<Object>> m_ComponentHandles;
};

}  // namespace engine
