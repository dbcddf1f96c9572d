#include "orvex/assets/Assets.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "orvex/assets/PathKey.h"
#include "orvex/scheduler/ObjectPool.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/shell/ScriptSources.h"

namespace Orvex {

namespace {

using detail::HashedPath;
using detail::PathMap;
using Bundle = Assets::Manifest::Bundle;

constexpr const char* kDefaultExtension = ".prefab";
constexpr const char* kResourcesFolder = "/Resources/";

// One cache entry per resolved path, with the type of its latest load. Types are compared by
// address, so asking for another type at the same path misses and then overwrites the entry.
struct TypeReference {
  const engine::TypeInfo* type = nullptr;
  Assets::ObjRef reference;
};

// The live target of a reference, locked once (a cache hit makes no other copy).
std::shared_ptr<engine::Object> Target(const Assets::ObjRef& reference) {
  // Some pointer may still hold an object the engine has destroyed, so a successful lock is not
  // enough: a target that is not alive counts as a miss.
  std::shared_ptr<engine::Object> target = reference->weak().lock();
  if (target && !target->alive()) target.reset();
  return target;
}

[[noreturn]] void KeyNotFound(const std::string& key) {
  throw engine::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
}

}  // namespace

struct Assets::State {
  PathMap<std::string> m_StoredAssets;
  PathMap<std::string> m_ManifestAliases;
  PathMap<std::shared_ptr<Bundle>> m_ManifestAssets;
  PathMap<std::shared_ptr<Bundle>> m_ManifestBundles;
  ObjectPool<ObjRef> m_ObjRefPool{[] { return std::make_shared<engine::WeakRef<engine::Object>>(); }, nullptr,
                                  [](const ObjRef& r) { r->reset(); }};
  PathMap<TypeReference> m_AssetTypeReferences;
  // The bundles of m_ManifestBundles in index order, so that release passes run in a fixed order.
  std::vector<std::shared_ptr<Bundle>> m_BundleOrder;
  // Names a script asked for that nothing knows, each warned about once.
  std::unordered_set<std::string> m_WarnedNames;

  Bundle& FindBundle(const std::string& name) {
    auto it = m_ManifestBundles.find(HashedPath(name));
    if (it == m_ManifestBundles.end()) KeyNotFound(name);
    return *it->second;
  }
  // Gives each caller a cell of its own. A bundle asset is tracked both in loadedAssets and in the
  // cache, which release at different times; a shared cell could go back to the pool while still
  // listed.
  ObjRef Track(const std::shared_ptr<engine::Object>& target) {
    ObjRef ref = m_ObjRefPool.Get();
    ref->set(target);
    return ref;
  }
};

Assets::State& Assets::S() {
  // Never destroyed: bundles and pooled references may be let go of late in the process.
  static State* state = [] {
    auto* s = new State();
    OrvexHelper::onInternalReload().Add(&Assets::UnloadAllAssetBundles);
    engine::Log::Info("Assets path: " + OrvexHelper::assetsPath());
    engine::SceneManager::sceneUnloaded.Add([](const engine::UnloadedScene&) {
      engine::Resources::UnloadUnusedAssets();
      Assets::UnloadUnusedAssetBundles();
    });
    // The script host reads script files through the stored-file table and text assets.
    ScriptSources::Set([](const std::string& path) { return Assets::LoadBytes(path); },
                       [](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
                         if (auto text = Assets::Load<engine::TextAsset>(path)) return text->bytes();
                         return std::nullopt;
                       });
    return s;
  }();
  return *state;
}

void Assets::SetUp() { S(); }

bool Assets::IsAlive(const ObjRef& reference) { return reference && reference->alive(); }

std::string Assets::GetAssetPath(const std::string& name) { return OrvexHelper::assetsPath() + "/" + name; }

const Assets::Manifest::Bundle* Assets::Manifest::Registered(const std::string& name) {
  auto& bundles = S().m_ManifestBundles;
  auto it = bundles.find(HashedPath(name));
  return it == bundles.end() ? nullptr : it->second.get();
}

void Assets::Initialize() {
  auto& s = S();
  UnloadAllAssetBundles();

  s.m_StoredAssets.clear();
  const std::vector<std::string> stored = luaX_getStoredFiles();
  for (size_t i = 0; i + 1 < stored.size(); i += 2) {
    if (!s.m_StoredAssets.emplace(stored[i], stored[i + 1]).second) throw engine::DuplicateKeyException(stored[i]);
  }

  s.m_ManifestAssets.clear();
  s.m_ManifestAliases.clear();
  s.m_ManifestBundles.clear();
  s.m_WarnedNames.clear();
  s.m_BundleOrder.clear();

  auto index = s.m_StoredAssets.find(HashedPath(OrvexHelper::OrvexAssetIndexName));
  if (index == s.m_StoredAssets.end()) return;
  // Listed but unusable: every load would fall back to the built-in resources and find nothing,
  // so it is an error, not a quiet empty index.
  const std::string indexFile = GetAssetPath(index->second);
  const auto bytes = luaX_readFile(indexFile, 0);
  if (!bytes) {
    engine::Log::Error("The asset index " + std::string(OrvexHelper::OrvexAssetIndexName) +
                       " cannot be read: " + indexFile);
    return;
  }
  std::optional<Manifest> manifest = Manifest::FromJson(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), OrvexHelper::OrvexAssetIndexName);
  if (!manifest) {
    engine::Log::Error("The asset index " + std::string(OrvexHelper::OrvexAssetIndexName) + " is empty: " + indexFile);
    return;
  }

  for (auto& bundle : manifest->bundles) {
    if (!s.m_ManifestBundles.emplace(bundle->name, bundle).second) throw engine::DuplicateKeyException(bundle->name);
    s.m_BundleOrder.push_back(bundle);
    for (const auto& asset : bundle->assets) {
      s.m_ManifestAssets.insert_or_assign(asset.path, bundle);
      for (const auto& alias : asset.aliases) s.m_ManifestAliases.insert_or_assign(alias, asset.path);
    }
  }
}

std::shared_ptr<engine::Object> Assets::Load(const std::string& path, const engine::TypeInfo& type) {
  auto& s = S();
  std::string withExtension;
  const std::string* requested = &path;
  if (!detail::HasExtension(path)) {
    withExtension = path + kDefaultExtension;
    requested = &withExtension;
  }
  const HashedPath requestedKey(*requested);
  // The cache is keyed by resolved paths and emptied whenever the aliases change, so an entry
  // under the requested path means that path is no alias: a hit needs no alias lookup.
  auto cached = s.m_AssetTypeReferences.find(requestedKey);
  if (cached != s.m_AssetTypeReferences.end() && cached->second.type == &type) {
    if (auto target = Target(cached->second.reference)) return target;
  }

  // The extension comes first: Load("Login") looks for the alias "Login.prefab", so an index
  // lists template aliases with their extension.
  auto alias = s.m_ManifestAliases.find(requestedKey);
  const bool aliased = alias != s.m_ManifestAliases.end() && alias->second != *requested;
  const std::string& key = aliased ? alias->second : *requested;
  const HashedPath hashedKey = aliased ? HashedPath(key) : requestedKey;
  if (aliased) {
    cached = s.m_AssetTypeReferences.find(hashedKey);
    if (cached != s.m_AssetTypeReferences.end() && cached->second.type == &type) {
      if (auto target = Target(cached->second.reference)) return target;
    }
  }

  std::shared_ptr<engine::Object> result;
  auto holder = s.m_ManifestAssets.find(hashedKey);
  if (holder != s.m_ManifestAssets.end()) {
    result = holder->second->LoadAsset(key, type);
  } else {
    std::string resource = *requested;
    const size_t at = resource.rfind(kResourcesFolder);
    if (at != std::string::npos && at >= 1)
      resource = resource.substr(at + std::char_traits<char>::length(kResourcesFolder));
    result = engine::Resources::Load(engine::Path::DropExtension(resource), type);
  }
  if (!result) return nullptr;

  cached = s.m_AssetTypeReferences.find(HashedPath(key));
  if (cached != s.m_AssetTypeReferences.end()) {
    cached->second.type = &type;
    cached->second.reference->set(result);
  } else {
    s.m_AssetTypeReferences.emplace(key, TypeReference{&type, s.Track(result)});
  }
  return result;
}

// Searches the asset and alias tables, not Bundle::scenes, and adds no extension; an unknown path
// does nothing. The bundle then stays in use until a release pass finds neither a live asset of it
// nor one of its scenes in the SceneManager.
void Assets::LoadScene(const std::string& path) {
  auto& s = S();
  auto alias = s.m_ManifestAliases.find(HashedPath(path));
  const std::string& key = alias != s.m_ManifestAliases.end() ? alias->second : path;
  auto holder = s.m_ManifestAssets.find(HashedPath(key));
  if (holder != s.m_ManifestAssets.end()) holder->second->Load(true);
}

namespace {

// Edits (insert, delete, replace) between a and b, or more than `limit` once it exceeds that.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > limit) return limit + 1;
  std::vector<std::size_t> row(a.size() + 1);
  for (std::size_t i = 0; i <= a.size(); ++i) row[i] = i;
  for (std::size_t j = 1; j <= b.size(); ++j) {
    std::size_t diagonal = row[0];
    row[0] = j;
    std::size_t best = row[0];
    for (std::size_t i = 1; i <= a.size(); ++i) {
      const std::size_t above = row[i];
      row[i] = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[i]);
    }
    if (best > limit) return limit + 1;
  }
  return row[a.size()];
}

}  // namespace

void Assets::WarnUnknownName(const std::string& name) {
  auto& s = S();
  // A load adds the extension of templates first, so "Titel" is compared as "Titel.prefab" too.
  const std::string withExtension = detail::HasExtension(name) ? name : name + kDefaultExtension;
  auto known = [&s](const std::string& n) {
    return s.m_ManifestAssets.contains(n) || s.m_ManifestAliases.contains(n) || s.m_StoredAssets.contains(n);
  };
  if (known(name) || known(withExtension) || !s.m_WarnedNames.insert(name).second) return;
  std::string nearest;
  std::size_t best = std::max<std::size_t>(3, name.size() / 2);
  auto consider = [&](const std::string& known) {
    const std::size_t d = std::min(EditDistance(name, known, best), EditDistance(withExtension, known, best));
    if (d < best || (d == best && nearest.empty())) {
      best = d;
      nearest = known;
    }
  };
  for (const auto& [path, bundle] : s.m_ManifestAssets) consider(path);
  for (const auto& [alias, path] : s.m_ManifestAliases) consider(alias);
  for (const auto& [stored, file] : s.m_StoredAssets) consider(stored);
  std::string text = "Assets: nothing is known by the name \"" + name + "\"";
  text += nearest.empty() ? " (no known name is near it)" : "; the nearest known name is \"" + nearest + "\"";
  engine::Log::Warning(text);
}

std::optional<std::vector<std::uint8_t>> Assets::LoadBytes(const std::string& path) {
  auto& s = S();
  // The path as given goes first, so a file readable there hides a stored file of the same name.
  if (auto bytes = luaX_readFile(path, 0)) return bytes;
  const std::string relative = engine::Path::RemovePrefix(path, OrvexHelper::assetsPath());
  auto stored = s.m_StoredAssets.find(HashedPath(relative));
  if (stored == s.m_StoredAssets.end()) return std::nullopt;
  return luaX_readFile(GetAssetPath(stored->second), 0);
}

std::shared_ptr<engine::Node> Assets::InstantiatePrefab(const std::string& prefabPath) {
  auto prefab = Load<engine::Node>(prefabPath);
  if (!prefab) return nullptr;
  return InstantiatePrefab(*prefab);
}

std::shared_ptr<engine::Node> Assets::InstantiatePrefab(const engine::Node& prefab) {
  auto& s = S();
  Bundle* holder = nullptr;
  // A template without the marker is copied but not tracked. For a marked one the bundle is looked
  // up before copying, so a path the current index lacks throws without leaving a stray node.
  if (auto* marker = prefab.GetComponent<PrefabObject>()) {
    auto it = s.m_ManifestAssets.find(HashedPath(marker->path));
    if (it == s.m_ManifestAssets.end()) KeyNotFound(marker->path);
    holder = it->second.get();
  }
  std::shared_ptr<engine::Node> node = engine::Instantiate(prefab);
  if (holder) holder->loadedAssets.push_back(s.Track(node));
  return node;
}

void Assets::UnloadUnusedAssetBundles() {
  auto& s = S();
  for (auto it = s.m_AssetTypeReferences.begin(); it != s.m_AssetTypeReferences.end();) {
    if (IsAlive(it->second.reference)) {
      ++it;
      continue;
    }
    s.m_ObjRefPool.Release(it->second.reference);
    it = s.m_AssetTypeReferences.erase(it);
  }
  // Only a bundle in use for itself holds a count this pass may take back; one opened just as a
  // dependency loses its counts through its dependents.
  for (const auto& bundle : s.m_BundleOrder)
    if (bundle->used) bundle->Unref(true);
}

void Assets::UnloadAllAssetBundles() {
  auto& s = S();
  for (auto& [key, entry] : s.m_AssetTypeReferences) s.m_ObjRefPool.Release(entry.reference);
  s.m_AssetTypeReferences.clear();
  for (const auto& bundle : s.m_BundleOrder) bundle->Unload();
}

// --- Bundle records ---------------------------------------------------------------------------

std::shared_ptr<engine::Object> Assets::Manifest::Bundle::LoadAsset(const std::string& assetName,
                                                                    const engine::TypeInfo& type) {
  auto& s = S();
  std::shared_ptr<engine::AssetBundle> file = Load(true);
  std::shared_ptr<engine::Object> result;
  if (type == engine::Node::StaticType()) {
    if (auto prefab = file->LoadAsset<engine::Node>(assetName)) {
      // The engine hands out the same template while it lives: mark it once.
      auto* marker = prefab->GetComponent<PrefabObject>();
      if (!marker) marker = prefab->AddComponent<PrefabObject>();
      marker->path = assetName;
      marker->set_hideFlags(engine::HideFlags_HideInInspector);
      result = prefab;
    }
  } else {
    // A template's component comes as the bundle's own handle, which holds the template: the
    // same path then gives the same component whatever kind it is asked for, so what one holder
    // sets on it (an atlas's replacement) every other sees.
    result = file->LoadAsset(assetName, type);
  }
  if (result) loadedAssets.push_back(s.Track(result));

  if (assets.size() == 1 && dependents == 0) {
    auto* clip = result && result->GetType() == engine::AudioClip::StaticType()
                     ? static_cast<engine::AudioClip*>(result.get())
                     : nullptr;
    if (!clip || clip->loadType() != engine::AudioClipLoadType::Streaming) UnloadAssetBundle(false);
  }
  return result;
}

// Runs before Load changes any count, so a cycle or an unknown name leaves the counts as they
// were. For a -> b -> c -> b the trail is a, b, c when b returns, and the message reads "b -> c ->
// b". The flag is set only after a complete walk, so a failing check is repeated at the next open.
void Assets::Manifest::Bundle::CheckDependencies() {
  if (m_DependenciesChecked) return;
  auto& s = S();
  // Depth-first over the dependency edges; a bundle met again while still on the trail closes a
  // cycle, which would otherwise make the opens below recurse without end.
  std::vector<const Bundle*> trail;
  std::vector<const Bundle*> done;
  auto visit = [&](auto& self, const Bundle& b) -> void {
    if (std::find(done.begin(), done.end(), &b) != done.end()) return;
    auto on = std::find(trail.begin(), trail.end(), &b);
    if (on != trail.end()) {
      std::string cycle;
      for (auto it = on; it != trail.end(); ++it) cycle += (*it)->name + " -> ";
      throw engine::InvalidDataException("The asset index has a dependency cycle: " + cycle + b.name);
    }
    trail.push_back(&b);
    for (const auto& dep : b.depends) self(self, s.FindBundle(dep));
    trail.pop_back();
    done.push_back(&b);
  };
  visit(visit, *this);
  m_DependenciesChecked = true;
}

std::shared_ptr<engine::AssetBundle> Assets::Manifest::Bundle::Load(bool openForUse) {
  auto& s = S();
  if (!openForUse || !used) {
    CheckDependencies();
    size_t opened = 0;
    try {
      for (const auto& dep : depends) {
        s.FindBundle(dep).Load(false);
        ++opened;
      }
    } catch (...) {
      // Take back the opens of this call, so a failed dependency leaves no count behind.
      for (size_t i = 0; i < opened; ++i) s.FindBundle(depends[i]).Unref(false);
      throw;
    }
    ++referenceCount;
    if (openForUse) used = true;
  }
  if (fileOpen()) return assetBundle;
  assetBundle.reset();

  auto stored = s.m_StoredAssets.find(HashedPath(name));
  try {
    if (stored == s.m_StoredAssets.end()) throw engine::Exception("Can't Find AssetBundle By Bundle. [" + name + "]");
    // A file not downloaded into the assets folder is read from the installed application.
    std::string file = GetAssetPath(stored->second);
    const std::string& packaged = LuaRuntime::packagedFolder();
    if (!engine::Files::Exists(file) && !packaged.empty()) {
      const std::string installed = packaged + "/" + stored->second;
      if (!engine::Files::Exists(installed))
        throw engine::FileNotFoundException("The file of AssetBundle " + name + " is missing: looked for " + file +
                                            " (data folder) and " + installed + " (game folder)");
      file = installed;
    }
    assetBundle = engine::AssetBundle::LoadFromFile(file);
  } catch (...) {
    // Opened as a dependency: nobody would take this count back.
    if (!openForUse) Unref(false);
    throw;
  }
  return assetBundle;
}

void Assets::Manifest::Bundle::Unref(bool openForUse) {
  auto& s = S();
  if (openForUse) {
    // One pass that keeps the live references in their order and gives the dead ones back.
    size_t kept = 0;
    for (size_t i = 0; i < loadedAssets.size(); ++i) {
      if (!IsAlive(loadedAssets[i]))
        s.m_ObjRefPool.Release(loadedAssets[i]);
      else if (kept++ != i)
        loadedAssets[kept - 1] = std::move(loadedAssets[i]);
    }
    loadedAssets.resize(kept);
    if (!loadedAssets.empty()) return;
    if (!scenes.empty()) {
      for (int i = 0, n = engine::SceneManager::sceneCount(); i < n; ++i) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        if (scene && std::find(scenes.begin(), scenes.end(), scene->name()) != scenes.end()) return;
      }
    }
    used = false;
  }
  if (--referenceCount == 0) UnloadAssetBundle(true);
  for (const auto& dep : depends) s.FindBundle(dep).Unref(false);
}

// Ignores the counts and leaves those of the dependencies standing, so it suits a pass over all
// bundles, such as UnloadAllAssetBundles, and not a single one.
void Assets::Manifest::Bundle::Unload() {
  auto& s = S();
  used = false;
  referenceCount = 0;
  UnloadAssetBundle(true);
  while (!loadedAssets.empty()) {
    s.m_ObjRefPool.Release(loadedAssets.front());
    loadedAssets.pop_front();
  }
}

void Assets::Manifest::Bundle::UnloadAssetBundle(bool unloadAllLoadedObjects) {
  if (!assetBundle) return;
  // Moved out first, so the record already reads as closed while the engine unloads. A file the
  // engine has destroyed is just dropped.
  std::shared_ptr<engine::AssetBundle> file = std::move(assetBundle);
  if (file->alive()) file->Unload(unloadAllLoadedObjects);
}

}  // namespace Orvex
