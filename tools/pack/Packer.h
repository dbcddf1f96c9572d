#pragma once
// orvex-pack: turns a source folder of assets into bundle files, the "OrvexAssetIndex" JSON and
// the stored-file list that the asset manager reads. What goes into which bundle comes from an
// optional "orvex-pack.json" manifest at the source root, else from the folder convention
// (every top-level folder is one bundle, "Lua/" is copied as loose files). See README.md.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Orvex::Pack {

inline constexpr const char* kManifestFileName = "orvex-pack.json";
inline constexpr const char* kIndexName = "OrvexAssetIndex";
inline constexpr const char* kIndexFileName = "OrvexAssetIndex.json";
inline constexpr const char* kStoredFileListName = "OrvexStoredFiles";
inline constexpr const char* kBundleExtension = ".bundle";

struct PlannedAsset {
  std::string path;  // asset path relative to the source root, "/" separated
  std::vector<std::string> aliases;
};

struct PlannedBundle {
  std::string name;
  std::string fileName;                   // relative to the output folder
  std::vector<PlannedAsset> assets;       // sorted by path
  std::vector<std::string> extraEntries;  // sidecar ".meta" files packed beside their assets
  std::vector<std::string> scenes;        // scene names (file name without folder and extension)
  std::vector<std::string> depends;       // in first-reference order, then the manifest's own
  int dependents = 0;
};

struct Plan {
  std::vector<PlannedBundle> bundles;
  std::vector<std::string> looseFiles;  // copied as they are, stored under their own path
  std::vector<std::string> warnings;
};

// Reads the source folder and decides bundles, dependencies and loose files. Throws
// std::runtime_error naming the file and the fault for a bad manifest, a malformed JSON asset,
// a duplicate bundle name or a dependency cycle.
Plan MakePlan(const std::filesystem::path& source);

// Called after each written file: done, total, the file just written.
using ProgressFn = std::function<void(size_t done, size_t total, const std::string& item)>;

// Writes the plan into `output` (created when missing): one zip per bundle, the index, the loose
// files and the stored-file list (one string per line: each logical name followed by the file it
// is stored under; the index first).
void WritePlan(const Plan& plan, const std::filesystem::path& source, const std::filesystem::path& output,
               const ProgressFn& progress = {});

// The index JSON text of a plan.
std::string IndexJson(const Plan& plan);

}  // namespace Orvex::Pack
