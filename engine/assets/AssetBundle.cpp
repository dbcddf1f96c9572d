/*
 * Serves assets out of zip archives. LoadFromFile wraps an opened archive in a BundleStore, which
 * indexes the entry names once and reads bytes on request; the bundle passes loads and queries on
 * to that store. A shared list of raw pointers tracks the open bundles, and unloading, destroying
 * or destructing a bundle takes it off. Once the store is gone, LoadAsset throws while the queries
 * answer empty, zero, null or false.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>

#include "engine/assets/BundleStore.h"
#include "engine/assets/Resources.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"

namespace engine {

namespace {

std::vector<AssetBundle*>& OpenBundles() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* open = new std::vector<AssetBundle*>();
  return *open;
}

// A bundle that is not on the list leaves it unchanged, so the destructor may call this again
// after Unload or DestroyNow.
void Forget(AssetBundle* b) {
  auto& open = OpenBundles();
  open.erase(std::remove(open.begin(), open.end(), b), open.end());
}

}  // namespace

// The base reads archive->path() before the member initializer moves the pointer away, as bases
// are initialized first.
BundleStore::BundleStore(std::shared_ptr<ZipArchive> archive)
    : AssetStore(archive->path()), m_Archive(std::move(archive)) {
  for (auto& name : m_Archive->EntryNames()) {
    if (name.empty() || name.back() == '/') continue;
    // A repeated name is kept once, at its first place: a, b, a gives the order a, b.
    if (m_Entries.insert(name).second) m_Order.push_back(name);
  }
}

std::optional<std::vector<std::uint8_t>> BundleStore::ReadFile(const std::string& file) const {
  if (!m_Archive) return std::nullopt;
  return m_Archive->Read(file);
}

std::shared_ptr<Object> BundleStore::ResolveElsewhere(const std::string& path, const TypeInfo& type) {
  return Resources::ResolveAnywhere(path, type);
}

AssetBundle::AssetBundle() = default;

AssetBundle::~AssetBundle() { Forget(this); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  auto archive = ZipArchive::Open(path);
  auto bundle = std::make_shared<AssetBundle>();
  bundle->set_name(Path::GetFileNameWithoutExtension(path));
  bundle->m_FilePath = path;
  bundle->m_Store = std::make_unique<BundleStore>(std::move(archive));
  OpenBundles().push_back(bundle.get());
  return bundle;
}

// Returns a copy, so unloading a bundle does not disturb a caller walking it; the pointers keep no
// bundle alive.
std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() { return OpenBundles(); }

std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& name, const TypeInfo& type) {
  if (!alive() || !m_Store) throw InvalidOperationException("Bundle '" + m_FilePath + "' has been unloaded");
  return m_Store->LoadPath(name, type);
}

bool AssetBundle::Contains(const std::string& name) const {
  if (!m_Store) return false;
  return m_Store->HasPath(name) && Path::GetExtension(name) != ".meta";
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  if (!m_Store) return out;
  for (auto& e : m_Store->entries())
    if (Path::GetExtension(e) != ".meta") out.push_back(e);
  return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  if (!m_Store) return out;
  for (auto& e : m_Store->entries())
    if (Path::GetExtension(e) == ".scene") out.push_back(e);
  return out;
}

size_t AssetBundle::loadedObjectCount() const { return m_Store ? m_Store->liveObjectCount() : 0; }

std::shared_ptr<ZipArchive> AssetBundle::archive() const { return m_Store ? m_Store->archive() : nullptr; }

AssetResolver* AssetBundle::resolver() const { return m_Store.get(); }

// A second call returns at once. With false, the objects already loaded are not destroyed here.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!m_Store) return;
  Forget(this);
  // Close first: objects destroyed below must not find this bundle through references.
  auto store = std::move(m_Store);
  store->Close();
  if (unloadAllLoadedObjects) store->DestroyLoadedObjects();
  if (alive()) Object::DestroyImmediate(this);
}

// Covers a bundle destroyed without Unload: the store is closed, and DestroyLoadedObjects is not
// called.
bool AssetBundle::DestroyNow() {
  if (m_Store) {
    Forget(this);
    m_Store->Close();
    m_Store.reset();
  }
  return Object::DestroyNow();
}

}  // namespace engine
