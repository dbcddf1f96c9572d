/*
 * Finds files below a root folder and turns them into objects through a single process-wide store.
 * Load searches a directory for files that match a name without extension, ranks them and tries
 * each in turn, while LoadFile passes an exact relative path straight to the store. The store's
 * file hooks refuse paths that would leave the root. Open asset bundles serve as a second source,
 * consulted after the folder or before it depending on the entry point.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/BundleStore.h"
#include "engine/assets/FrameTasks.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Files.h"

namespace engine {

namespace {

// readlink does not terminate its result, hence the byte held back in the size and the zero
// written at n. If the link cannot be read, the folder is taken relative to the working directory.
std::string DefaultRoot() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return "Resources";
  buf[n] = 0;
  return Path::Join(Path::GetDirectoryName(buf), "Resources");
}

// A relative path that stays inside the folder: no "..", no empty or "." segments.
bool SafeRelative(std::string& path) {
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  // An embedded zero would cut the path short when it reaches the system as a C string, so the
  // file opened would differ from the one checked.
  if (path.empty() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  size_t start = 0;
  // The <= lets the loop see the empty segment after a trailing slash: "a/" is refused just as
  // "a//b" is.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

class ResourceStore : public AssetStore {
 public:
  ResourceStore() : AssetStore("built-in resources"), m_Root(DefaultRoot()) {}

  bool HasFile(const std::string& file) const override {
    std::string rel = file;
    return SafeRelative(rel) && Files::Exists(Path::Join(m_Root, rel));
  }
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& file) const override {
    std::string rel = file;
    if (!SafeRelative(rel)) return std::nullopt;
    std::string full = Path::Join(m_Root, rel);
    if (!Files::Exists(full)) return std::nullopt;
    return Files::ReadAllBytes(full);
  }
  // A bundle that lists the path but yields no object of this type does not end the search; the
  // next one is tried.
  std::shared_ptr<Object> ResolveElsewhere(const std::string& path, const TypeInfo& type) override {
    for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles())
      if (b->Contains(path))
        if (auto obj = b->LoadAsset(path, type)) return obj;
    return nullptr;
  }

  std::string m_Root;
};

ResourceStore& Store() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* store = new ResourceStore();
  return *store;
}

// Which file wins when several share a name: the usual asset kinds first, text last; for text
// assets the text files first.
int Preference(const std::string& ext, bool text) {
  static const char* const assets[] = {".prefab", ".png", ".jpg", ".jpeg", ".tga", ".bmp", ".mat",   ".mesh",
                                       ".ttf",    ".otf", ".ogg", ".wav",  ".mp3", ".txt", ".bytes", ".json"};
  static const char* const texts[] = {".txt", ".bytes", ".json", ".lua", ".csv", ".xml", ".html", ".htm", ".yaml"};
  // Subtracting 100 ranks the text extensions ahead of everything else: .txt gets -100 and .yaml
  // -92, while .prefab gets 0. Other extensions fall through to the asset order, and unknown ones
  // share the last rank, 16.
  if (text)
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i)
      if (ext == texts[i]) return i - 100;
  const auto& order = assets;
  for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
    if (ext == order[i]) return i;
  return static_cast<int>(std::size(order));
}

}  // namespace

const std::string& Resources::root() { return Store().m_Root; }

// Assigns into the existing store instead of replacing it, so references handed out by resolver()
// stay valid.
void Resources::set_root(std::string folder) {
  // Cached objects belong to the old folder; the cache must not hand them out again.
  Store() = ResourceStore();
  // Must follow the assignment, which brings the default root with it.
  Store().m_Root = std::move(folder);
}

std::shared_ptr<Object> Resources::Load(const std::string& path, const TypeInfo& type) {
  std::string rel = path;
  if (!SafeRelative(rel)) return nullptr;
  namespace fs = std::filesystem;
  const std::string stem = Path::GetFileName(rel);
  const std::string dir = Path::Join(Store().m_Root, Path::GetDirectoryName(rel));
  // Errors go into ec instead of being thrown, so a missing directory just gives no candidates and
  // a null result.
  std::error_code ec;
  std::vector<std::string> candidates;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string file = it->path().filename().string();
    std::string ext = Path::GetExtension(file);
    if (ext == ".meta" || Path::GetFileNameWithoutExtension(file) != stem || ext.empty()) continue;
    candidates.push_back(file);
  }
  const bool text = type == TextAsset::StaticType();
  // Directory order is unspecified, so equal ranks are settled by name to keep the choice
  // repeatable. For "Icon" with Icon.png and Icon.txt, a TextAsset request tries the .txt first
  // (-100 against 1); other types try the .png first (1 against 13).
  std::sort(candidates.begin(), candidates.end(), [text](const std::string& a, const std::string& b) {
    int pa = Preference(Path::GetExtension(a), text), pb = Preference(Path::GetExtension(b), text);
    return pa != pb ? pa < pb : a < b;
  });
  const std::string folder = Path::GetDirectoryName(rel);
  // A candidate that gives no object of the requested type is passed over for the next.
  for (auto& file : candidates)
    if (auto obj = Store().LoadPath(folder.empty() ? file : folder + "/" + file, type)) return obj;
  return nullptr;
}

std::shared_ptr<Object> Resources::LoadFile(const std::string& file, const TypeInfo& type) {
  return Store().LoadPath(file, type);
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  auto op = std::make_shared<AsyncOperation>();
  // The lambda holds op, so the operation lives until it completes even if the caller drops it.
  // Completion comes after all the pruning.
  FrameTasks::AtEndOfFrame([op] {
    Store().Prune();
    for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles())
      if (auto* store = dynamic_cast<BundleStore*>(b->resolver())) store->Prune();
    op->Complete();
  });
  return op;
}

AssetResolver& Resources::resolver() { return Store(); }

// Bundles come first here, so an open bundle can override a file of the folder.
std::shared_ptr<Object> Resources::ResolveAnywhere(const std::string& path, const TypeInfo& type) {
  for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles())
    if (b->Contains(path))
      if (auto obj = b->LoadAsset(path, type)) return obj;
  return Store().LoadPath(path, type);
}

}  // namespace engine
