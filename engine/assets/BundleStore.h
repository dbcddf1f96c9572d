/*
 * Serves files out of one shared archive and answers lookups by exact entry name. A set handles
 * membership, while a separate list backs entries(). Close() drops this store's share of the
 * archive, after which HasFile() answers false.
 */
#pragma once
// Private to engine_assets: the asset store behind an open AssetBundle.
#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ZipArchive.h"

namespace engine {

class BundleStore : public AssetStore {
 public:
  explicit BundleStore(std::shared_ptr<ZipArchive> archive);

  bool HasFile(const std::string& file) const override { return m_Archive && m_Entries.count(file) > 0; }
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& file) const override;
  std::shared_ptr<ZipArchive> archive() const override { return m_Archive; }
  std::shared_ptr<Object> ResolveElsewhere(const std::string& path, const TypeInfo& type) override;

  const std::vector<std::string>& entries() const { return m_Order; }
  // Leaves m_Order alone, so entries() still returns its list after closing.
  void Close() {
    m_Archive.reset();
    m_Entries.clear();
  }

 private:
  std::shared_ptr<ZipArchive> m_Archive;
  std::set<std::string> m_Entries;
  std::vector<std::string> m_Order;
};

}  // namespace engine
