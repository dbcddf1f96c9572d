/*
 * Turns a path into a live object: LoadPath picks a reader by extension and type, looks in the
 * weak cache, and on a miss has Make read the bytes and settings, run the reader and Remember the
 * result. The cache, the made list and the component handles are all weak, so the callers'
 * references decide how long an object lives. An object that was destroyed but is still held
 * counts as absent in the cache, so the next load makes a new one.
 */
#include "engine/assets/AssetStore.h"

#include <algorithm>

#include "engine/assets/JsonSupport.h"
#include "engine/assets/readers/AssetFileReader.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Cuts at the first '#': "sheet.png#ok" gives file "sheet.png" and sub "ok". Without a '#' the sub
// is empty.
void SplitSub(const std::string& path, std::string& file, std::string& sub) {
  auto hash = path.find('#');
  file = hash == std::string::npos ? path : path.substr(0, hash);
  sub = hash == std::string::npos ? std::string() : path.substr(hash + 1);
}

}  // namespace

bool AssetStore::HasPath(const std::string& path) const {
  std::string file, sub;
  SplitSub(path, file, sub);
  return HasFile(file);
}

std::shared_ptr<Object> AssetStore::LoadPath(const std::string& path, const TypeInfo& type) {
  std::string file, sub;
  SplitSub(path, file, sub);
  const AssetFileReader* reader = FindAssetFileReader(file, type);
  if (!reader || !HasFile(file)) return nullptr;
  // The key must be built the same way as in Make. A reader that ignores the sub gets an empty
  // one, so "a.ext" and "a.ext#x" share one object.
  std::shared_ptr<Object> obj = Cached(reader->kind, file, reader->keyedBySub ? sub : std::string());
  if (!obj) {
    obj = Make(*reader, file, sub);
    if (!obj) return nullptr;
  }
  if (reader->kind == kTemplateKind && type.IsA(Component::StaticType())) {
    // The handle owns the template and the component: while anyone holds the component, the
    // template lives, so the same path keeps giving this component whatever kind it is asked for;
    // and a component destroyed meanwhile stays readable as destroyed instead of being freed.
    Component* c = static_cast<Node*>(obj.get())->GetComponent(type);
    if (!c) return nullptr;
    struct Holder {
      std::shared_ptr<Object> node, component;
    };
    // One handle per component while it lives, so scripts holding it see one object.
    std::weak_ptr<Object>& cached = m_ComponentHandles[c];
    // A live handle keeps its component's memory owned, so this address cannot have passed to
    // another component. Once the handle is gone the entry is expired and is overwritten below.
    if (auto handle = cached.lock()) return handle;
    auto holder = std::make_shared<Holder>(Holder{obj, c->SharedFromThis<Object>()});
    // Points at the component but shares ownership of the holder, so the last copy of the handle
    // releases both node and component.
    std::shared_ptr<Object> handle(holder, c);
    cached = handle;
    return handle;
  }
  return obj->Is(type) ? obj : nullptr;
}

// Having the file decides, not the type: a file found here that holds no such asset gives null
// without a search elsewhere.
std::shared_ptr<Object> AssetStore::ResolveAsset(const std::string& path, const TypeInfo& type) {
  if (HasPath(path)) return LoadPath(path, type);
  return ResolveElsewhere(path, type);
}

std::shared_ptr<Object> AssetStore::Cached(const std::string& kind, const std::string& file,
                                           const std::string& sub) const {
  auto it = m_Cache.find({kind, file, sub});
  if (it == m_Cache.end()) return nullptr;
  auto obj = it->second.lock();
  return obj && obj->alive() ? obj : nullptr;
}

void AssetStore::Remember(const std::string& kind, const std::string& file, const std::string& sub,
                          const std::shared_ptr<Object>& obj) {
  // Replaces the entry of an object that died or was destroyed; the made list keeps its old entry
  // until Prune.
  m_Cache[{kind, file, sub}] = obj;
  m_Made.push_back(obj);
}

std::optional<std::vector<std::uint8_t>> AssetStore::ReadMeta(const std::string& file) const {
  if (!HasFile(file + ".meta")) return std::nullopt;
  return ReadFile(file + ".meta");
}

std::shared_ptr<Object> AssetStore::Make(const AssetFileReader& reader, const std::string& file,
                                         const std::string& sub) {
  using namespace json_support;
  auto bytes = ReadFile(file);
  if (!bytes) return nullptr;
  const std::string name = Path::GetFileNameWithoutExtension(file);
  // Import settings are read for every kind: a damaged one fails the load whatever the file is.
  auto meta = ReadMeta(file);
  Json settings = meta ? Parse(*meta, file + ".meta") : Json::object();
  const Where at(file + ".meta");
  if (meta) ReadObject(settings, at);
  AssetFile f{file, sub, name, *bytes, settings, meta.has_value(), at, *this};
  std::shared_ptr<Object> obj = reader.read(f);
  // A null result is not remembered, so the next load runs the reader again.
  if (obj) Remember(reader.kind, file, reader.keyedBySub ? sub : std::string(), obj);
  return obj;
}

void AssetStore::DestroyLoadedObjects() {
  std::vector<std::weak_ptr<Object>> made;
  // Taking the list first keeps the loop valid if a destruction leads to another load here, which
  // would append to m_Made.
  made.swap(m_Made);
  m_Cache.clear();
  for (auto& w : made)
    if (auto obj = w.lock(); obj && obj->alive()) Object::DestroyImmediate(obj.get());
}

void AssetStore::Prune() {
  // Only expired handles go: a destroyed component that is still held keeps its entry, unlike the
  // two lists below.
  std::erase_if(m_ComponentHandles, [](const auto& entry) { return entry.second.expired(); });
  std::erase_if(m_Made, [](const std::weak_ptr<Object>& w) {
    auto p = w.lock();
    return !p || !p->alive();
  });
  for (auto it = m_Cache.begin(); it != m_Cache.end();) {
    auto p = it->second.lock();
    if (!p || !p->alive())
      it = m_Cache.erase(it);
    else
      ++it;
  }
}

size_t AssetStore::liveObjectCount() const {
  size_t n = 0;
  for (auto& w : m_Made)
    if (auto p = w.lock(); p && p->alive()) ++n;
  return n;
}

}  // namespace engine
