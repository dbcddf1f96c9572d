/*
 * Plans how a folder of assets is split into bundles and writes the result. MakePlan takes its
 * rules from the manifest, or from the top-level folders when there is none, sorts files into
 * bundles and loose files, derives dependencies between bundles from the references in JSON assets
 * and refuses cycles. WritePlan carries the plan out and adds the index made by IndexJson and the
 * list of stored files. Problems that stop the work are thrown as runtime errors through Fail,
 * while doubtful cases are collected as warnings in the plan. The plan holds relative paths, so
 * WritePlan needs the same source folder again.
 */
#include "tools/pack/Packer.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/assets/ZipArchive.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"

namespace fs = std::filesystem;
using nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace Orvex::Pack {

namespace {

// How files get into a bundle. Rules are tried in order and the first match takes the file, so a
// narrow rule has to stand before a wider one.
struct BundleRule {
  std::string name;
  std::vector<std::string> include;  // "Folder/" prefixes or exact paths
  std::vector<std::string> depends;
  bool split = false;  // one bundle per asset, "{stem}" in the name
};

// The rules MakePlan works from, either read from the manifest or filled in by the folder
// convention. The patterns in files name loose files and win over the bundle rules.
struct Manifest {
  std::vector<BundleRule> bundles;
  std::map<std::string, std::vector<std::string>> aliases;
  std::vector<std::string> files;
};

// Being noreturn, it can end a catch block of a function that returns a value, as ReadText does.
[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw std::runtime_error(file + ": " + what);
}

std::string ReadText(const fs::path& path) {
  try {
    return engine::Files::ReadAllText(path.string());
  } catch (const engine::Exception& e) {
    Fail(path.string(), "can't be read: " + e.message());
  }
}

// The display name appears in syntax errors. A file that can't be read is reported by ReadText
// with its full path, and that error passes through the catch below, which takes only JSON
// exceptions.
json ParseJson(const fs::path& path, const std::string& displayName) {
  try {
    return json::parse(ReadText(path));
  } catch (const json::exception& e) {
    // nlohmann's text starts with its own tag; keep only the readable part.
    std::string what = e.what();
    auto pos = what.find("] ");
    Fail(displayName, "invalid JSON: " + (pos == std::string::npos ? what : what.substr(pos + 2)));
  }
}

// A pattern ending in '/' is a prefix, anything else must be the whole path: "UI/" matches
// "UI/a.png" but not "UI2/a.png", and "UI" matches neither.
bool Matches(const std::string& path, const std::string& pattern) {
  if (!pattern.empty() && pattern.back() == '/') return path.compare(0, pattern.size(), pattern) == 0;
  return path == pattern;
}

// Null stands for a missing key and gives an empty list. A value of another kind, or a single item
// that is no string, fails the whole manifest.
std::vector<std::string> StringList(const json& value, const std::string& file, const std::string& key) {
  std::vector<std::string> out;
  if (value.is_null()) return out;
  if (!value.is_array()) Fail(file, "\"" + key + "\" must be an array of strings");
  for (auto& item : value) {
    if (!item.is_string()) Fail(file, "\"" + key + "\" must be an array of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}

Manifest ReadManifest(const fs::path& file) {
  const std::string name = kManifestFileName;
  json doc = ParseJson(file, name);
  if (!doc.is_object()) Fail(name, "the manifest must be a JSON object");
  Manifest m;
  if (doc.contains("bundles")) {
    if (!doc["bundles"].is_array()) Fail(name, "\"bundles\" must be an array");
    for (auto& b : doc["bundles"]) {
      if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
        Fail(name, "every bundle needs a \"name\" string");
      BundleRule rule;
      rule.name = b["name"].get<std::string>();
      // The null default lets StringList treat a missing key as an empty list.
      rule.include = StringList(b.value("include", json()), name, "include");
      rule.depends = StringList(b.value("depends", json()), name, "depends");
      if (b.contains("split")) {
        if (!b["split"].is_boolean()) Fail(name, "\"split\" of bundle '" + rule.name + "' must be true or false");
        rule.split = b["split"].get<bool>();
      }
      // MakePlan replaces the placeholder without looking whether it is there, so its presence has
      // to be settled here.
      if (rule.split && rule.name.find("{stem}") == std::string::npos)
        Fail(name, "split bundle '" + rule.name + "' needs \"{stem}\" in its name");
      m.bundles.push_back(std::move(rule));
    }
  }
  if (doc.contains("aliases")) {
    if (!doc["aliases"].is_object()) Fail(name, "\"aliases\" must map asset paths to arrays of aliases");
    for (auto& [path, list] : doc["aliases"].items()) m.aliases[path] = StringList(list, name, "aliases");
  }
  m.files = StringList(doc.value("files", json()), name, "files");
  return m;
}

// Drops only the last extension: "UI/a.b.png" gives "a.b".
std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

std::string Extension(const std::string& path) { return fs::path(path).extension().string(); }

// Turns a stem into something CheckBundleName accepts: "UI/Main Menu.prefab" becomes "main_menu".
// Different stems can give the same result, as "Main Menu" and "main_menu" do; in a split rule
// such assets share one bundle.
std::string SafeStem(const std::string& path) {
  std::string s = Stem(path);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
      c = '_';
  }
  return s;
}

// The name becomes a file name in the output folder, so path separators are refused. The index has
// its own entry in the list of stored files, which is why its name can't be taken.
void CheckBundleName(const std::string& name) {
  if (name.empty()) Fail(kManifestFileName, "a bundle name is empty");
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) Fail(kManifestFileName, "bundle name '" + name + "' may only hold letters, digits, '_', '-' and '.'");
  }
  if (name == kIndexName) Fail(kManifestFileName, "bundle name '" + name + "' is reserved for the asset index");
}

// Meta files count too, so a reference inside one makes its bundle depend on another just as a
// reference in the asset does.
bool IsJsonAsset(const std::string& path) {
  std::string ext = Extension(path);
  return ext == ".prefab" || ext == ".scene" || ext == ".mat" || ext == ".meta";
}

// Every {"asset": "path"} object anywhere in the document.
void CollectReferences(const json& value, std::vector<std::string>& out) {
  if (value.is_object()) {
    auto it = value.find("asset");
    if (it != value.end() && it->is_string()) {
      std::string ref = it->get<std::string>();
      // Anything from '#' on is cut, because references are looked up by plain asset path:
      // "a.prefab#x" becomes "a.prefab".
      auto hash = ref.find('#');
      if (hash != std::string::npos) ref.resize(hash);
      out.push_back(ref);
    }
    // The search goes on below an object that is itself a reference, so nested references are
    // found as well. Duplicates stay in the list.
    for (auto& [key, item] : value.items()) CollectReferences(item, out);
  } else if (value.is_array()) {
    for (auto& item : value) CollectReferences(item, out);
  }
}

}  // namespace

// Works in passes whose order matters: collect and sort the files, settle the rules, assign files
// to bundles, add dependencies from references, then check and count them. Each pass relies on the
// results of those before it.
Plan MakePlan(const fs::path& source) {
  if (!fs::is_directory(source)) Fail(source.string(), "is not a folder");
  Plan plan;
  const fs::path manifestPath = source / kManifestFileName;
  const bool haveManifest = fs::exists(manifestPath);
  Manifest manifest = haveManifest ? ReadManifest(manifestPath) : Manifest{};

  std::vector<std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    // The name inside the source folder: a linked file keeps the name of its link.
    std::string rel = entry.path().lexically_relative(source).generic_string();
    if (rel == kManifestFileName) continue;
    bool hidden = false;
    // One component with a leading dot is enough, so a file deep inside a hidden folder is left
    // out too.
    for (auto& part : fs::path(rel)) hidden = hidden || part.string().starts_with(".");
    if (hidden) continue;
    // The stored-file list holds one name per line.
    if (rel.find('\n') != std::string::npos || rel.find('\r') != std::string::npos)
      Fail(rel, "file names may not hold line breaks");
    files.push_back(rel);
  }
  // Directory iteration has no fixed order. Sorting makes the order of assets and split bundles,
  // and with it the index, the same for the same source.
  std::sort(files.begin(), files.end());

  if (!haveManifest) {
    // Folder convention: every top-level folder is one bundle named after it in lower case.
    std::set<std::string> folders;
    for (auto& f : files) {
      auto slash = f.find('/');
      // Files directly in the source folder belong to no folder bundle and end up as warnings
      // further down.
      if (slash == std::string::npos) continue;
      folders.insert(f.substr(0, slash));
    }
    for (auto& folder : folders) {
      if (folder == "Lua") {
        manifest.files.push_back("Lua/");
        continue;
      }
      BundleRule rule;
      // Folders whose names become equal here, such as "UI" and "ui", are refused later as a name
      // used twice.
      rule.name = SafeStem(folder);
      rule.include = {folder + "/"};
      manifest.bundles.push_back(std::move(rule));
    }
  }

  // Holds positions and not pointers, since plan.bundles moves its elements when it grows.
  std::map<std::string, size_t> bundleIndex;
  std::map<std::string, std::string> assetBundle;  // asset path -> bundle name
  // Meta files are not assigned by themselves: "a.png.meta" follows "a.png" to wherever that goes.
  std::set<std::string> metaFiles;
  for (auto& f : files)
    if (Extension(f) == ".meta") metaFiles.insert(f);

  // Finds or creates the bundle of that name. A declared name may occur once only, while a split
  // rule comes here for each asset and gets the existing bundle back when the name is known. The
  // returned reference holds only until the next call, which may make the vector move.
  auto addBundle = [&](const std::string& name, const BundleRule& rule, bool declared) -> PlannedBundle& {
    CheckBundleName(name);
    // The size before the push is the position the new bundle is about to take.
    auto [it, fresh] = bundleIndex.emplace(name, plan.bundles.size());
    if (fresh) {
      PlannedBundle b;
      b.name = name;
      b.fileName = name + kBundleExtension;
      b.depends = rule.depends;
      plan.bundles.push_back(std::move(b));
    } else if (declared) {
      Fail(kManifestFileName, "bundle name '" + name + "' is used twice");
    }
    return plan.bundles[it->second];
  };
  // Declared bundles exist even when empty, so that their names can be depended on.
  for (auto& rule : manifest.bundles)
    if (!rule.split) addBundle(rule.name, rule, true);

  for (auto& f : files) {
    if (metaFiles.count(f)) continue;
    bool loose =
        std::any_of(manifest.files.begin(), manifest.files.end(), [&](const std::string& p) { return Matches(f, p); });
    const BundleRule* rule = nullptr;
    for (auto& r : manifest.bundles)
      if (std::any_of(r.include.begin(), r.include.end(), [&](const std::string& p) { return Matches(f, p); })) {
        rule = &r;
        break;
      }
    if (loose) {
      plan.looseFiles.push_back(f);
      if (metaFiles.count(f + ".meta")) plan.looseFiles.push_back(f + ".meta");
      continue;
    }
    // A file that nothing claims is not an error; it is left out of the output with a warning.
    if (!rule) {
      plan.warnings.push_back(f + ": in no bundle and not a loose file; skipped");
      continue;
    }
    std::string name = rule->name;
    // 6 is the length of "{stem}". With the name "ui-{stem}", the file "UI/Main Menu.prefab" goes
    // to "ui-main_menu". Only the first placeholder is replaced; a second one would leave braces
    // that CheckBundleName refuses.
    if (rule->split) name.replace(name.find("{stem}"), 6, SafeStem(f));
    PlannedBundle& bundle = addBundle(name, *rule, false);
    PlannedAsset asset{f, {}};
    auto alias = manifest.aliases.find(f);
    if (alias != manifest.aliases.end()) asset.aliases = alias->second;
    bundle.assets.push_back(std::move(asset));
    if (metaFiles.count(f + ".meta")) bundle.extraEntries.push_back(f + ".meta");
    if (Extension(f) == ".scene") bundle.scenes.push_back(Stem(f));
    // This map has to be complete before references are resolved, because an asset may refer to
    // one that sorts after it.
    assetBundle[f] = name;
  }
  for (auto& [path, list] : manifest.aliases)
    if (!assetBundle.count(path))
      plan.warnings.push_back(std::string(kManifestFileName) + ": aliases for '" + path + "', which no bundle holds");

  // Dependencies: a JSON asset that references an asset of another bundle makes its bundle
  // depend on that one.
  for (auto& bundle : plan.bundles) {
    std::vector<std::string> entries;
    for (auto& a : bundle.assets) entries.push_back(a.path);
    entries.insert(entries.end(), bundle.extraEntries.begin(), bundle.extraEntries.end());
    for (auto& entry : entries) {
      if (!IsJsonAsset(entry)) continue;
      // A file with one of the JSON extensions that doesn't parse stops the whole plan.
      json doc = ParseJson(source / entry, entry);
      std::vector<std::string> refs;
      CollectReferences(doc, refs);
      for (auto& ref : refs) {
        auto it = assetBundle.find(ref);
        if (it == assetBundle.end()) {
          plan.warnings.push_back(entry + ": references '" + ref + "', which no bundle holds (a built-in resource?)");
          continue;
        }
        // References inside one bundle need no dependency, and adding one would trip the check
        // against self-dependence below.
        if (it->second == bundle.name) continue;
        // However many references lead to the same bundle, they add it once, and not at all when
        // the manifest already lists it.
        if (std::find(bundle.depends.begin(), bundle.depends.end(), it->second) == bundle.depends.end())
          bundle.depends.push_back(it->second);
      }
    }
  }
  // Runs after the references are in, so declared and derived dependencies are checked and counted
  // alike.
  for (auto& bundle : plan.bundles)
    for (auto& dep : bundle.depends) {
      auto it = bundleIndex.find(dep);
      if (it == bundleIndex.end())
        Fail(kManifestFileName, "bundle '" + bundle.name + "' depends on unknown bundle '" + dep + "'");
      if (dep == bundle.name) Fail(kManifestFileName, "bundle '" + dep + "' depends on itself");
      plan.bundles[it->second].dependents++;
    }

  // The asset manager opens dependencies recursively, so a cycle would never end: refuse it.
  std::vector<int> state(plan.bundles.size(), 0);
  std::vector<std::string> trail;
  std::function<void(size_t)> visit = [&](size_t i) {
    if (state[i] == 2) return;
    // Pushed before the check, so that on a cycle the repeated name also closes the trail.
    trail.push_back(plan.bundles[i].name);
    if (state[i] == 1) {
      std::string cycle;
      // Starts at the first occurrence and so drops the way into the cycle: a trail of x, a, b, a
      // is reported as "a -> b -> a".
      auto start = std::find(trail.begin(), trail.end(), plan.bundles[i].name);
      for (auto it = start; it != trail.end(); ++it) cycle += (cycle.empty() ? "" : " -> ") + *it;
      Fail(kManifestFileName, "bundle dependencies form a cycle: " + cycle);
    }
    state[i] = 1;
    // The lookup can't fail here, since unknown names were refused above.
    for (auto& dep : plan.bundles[i].depends) visit(bundleIndex.at(dep));
    state[i] = 2;
    trail.pop_back();
  };
  for (size_t i = 0; i < plan.bundles.size(); ++i) visit(i);
  return plan;
}

// The ordered JSON type keeps keys in the order written here, so equal plans give equal text.
std::string IndexJson(const Plan& plan) {
  ordered_json bundles = ordered_json::array();
  for (auto& b : plan.bundles) {
    ordered_json assets = ordered_json::array();
    for (auto& a : b.assets) assets.push_back({{"path", a.path}, {"aliases", a.aliases}});
    bundles.push_back({{"name", b.name},
                       {"assets", assets},
                       {"scenes", b.scenes},
                       {"depends", b.depends},
                       {"dependents", b.dependents}});
  }
  ordered_json doc = {{"bundles", bundles}};
  return doc.dump(2) + "\n";
}

namespace {

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  try {
    return engine::Files::ReadAllBytes(path.string());
  } catch (const engine::Exception& e) {
    Fail(path.string(), "can't be read: " + e.message());
  }
}

bool Compressible(const std::string& path) {
  // Already compressed formats gain nothing from deflate.
  std::string ext = Extension(path);
  return !(ext == ".png" || ext == ".ogg" || ext == ".mp3" || ext == ".jpg" || ext == ".zip");
}

}  // namespace

// Writes the bundles, then the loose files, then the index and last the list. A failure on the way
// throws and leaves the files written so far in place, but the index and the list are not replaced
// before all bundles and loose files are.
void WritePlan(const Plan& plan, const fs::path& source, const fs::path& output, const ProgressFn& progress) {
  fs::create_directories(output);
  // The 2 stands for the index and the list of stored files, so the last progress call reports
  // done equal to total.
  size_t total = plan.bundles.size() + plan.looseFiles.size() + 2;
  size_t done = 0;
  auto step = [&](const std::string& item) {
    ++done;
    if (progress) progress(done, total, item);
  };
  // Pairs of a name and the file that holds it. Bundles differ in the two by the extension, while
  // a loose file is stored under its own path.
  std::vector<std::pair<std::string, std::string>> stored;
  stored.emplace_back(kIndexName, kIndexFileName);
  for (auto& b : plan.bundles) {
    fs::path target = output / b.fileName;
    fs::path tmp = target;
    // The suffix is appended to the full file name. The archive grows under this name and takes
    // its final one when complete, so a failed write leaves no partial bundle under the final
    // name.
    tmp += ".tmp";
    {
      // The block ends the writer's life before the rename, so the file is no longer held open
      // when it moves.
      engine::ZipWriter zip(tmp.string());
      for (auto& a : b.assets) zip.Add(a.path, ReadBytes(source / a.path), Compressible(a.path));
      for (auto& e : b.extraEntries) zip.Add(e, ReadBytes(source / e));
      zip.Close();
    }
    fs::rename(tmp, target);
    stored.emplace_back(b.name, b.fileName);
    step(b.fileName);
  }
  for (auto& f : plan.looseFiles) {
    fs::path target = output / f;
    // Loose files keep their folders, which may not exist in the output yet.
    fs::create_directories(target.parent_path());
    // Overwriting lets the same output folder be used again; without it the copy would fail on a
    // file from an earlier run.
    fs::copy_file(source / f, target, fs::copy_options::overwrite_existing);
    stored.emplace_back(f, f);
    step(f);
  }
  engine::Files::WriteAllText((output / kIndexFileName).string(), IndexJson(plan));
  step(kIndexFileName);
  std::string list;
  // Two lines per entry, first the name and then the file, so a line break inside a name would
  // shift all entries after it.
  for (auto& [name, file] : stored) list += name + "\n" + file + "\n";
  engine::Files::WriteAllText((output / kStoredFileListName).string(), list);
  step(kStoredFileListName);
}

}  // namespace Orvex::Pack
