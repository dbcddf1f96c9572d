/*
 * Finds files for the script runtime, trying the downloaded folder first and the packaged one
 * second. luaX_readFile reduces a path to a name relative to either folder and, when a
 * verification key is set, checks a downloaded script against the signed digest list before
 * serving it. The verified list is cached and built again when its files, the folders or the key
 * change. All settings live in one process-wide state, and relative names find nothing until
 * SetFolders has been given a folder.
 */
#include "orvex/shell/LuaRuntime.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Files.h"
#include "engine/core/Log.h"

namespace Orvex {

namespace {

namespace fs = std::filesystem;

// A cheap sign of change: two stamps are equal when existence, size and write time all agree.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  fs::file_time_type time{};
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  // With an error code these calls report failure through their results instead of throwing, so a
  // file that vanishes between them does not end the read.
  std::error_code ec;
  FileStamp s;
  s.exists = fs::is_regular_file(path, ec);
  // A missing file keeps the default stamp, so two looks at a missing file compare equal and the
  // "no list" answer can be cached as well.
  if (!s.exists) return s;
  s.size = fs::file_size(path, ec);
  s.time = fs::last_write_time(path, ec);
  return s;
}

struct State {
  std::string downloaded;
  std::string packaged;
  std::optional<ScriptDigests::PublicKey> key;
  LuaRuntime::ErrorHandler onError;
  bool keySet = false;
  int keyMode = 0;
  uint32_t keyValue = 0;
  engine::JavaObject assetManager;

  // The verified digest list, reloaded when its files change on disk.
  FileStamp listStamp, signatureStamp;
  // True once a load was tried, even if it failed; digests says whether it succeeded. Setting this
  // to false forces a new attempt.
  bool digestsLoaded = false;
  std::optional<ScriptDigests> digests;
  std::string digestsError;
};

State& S() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* state = new State();
  return *state;
}

void Report(const std::string& message) {
  auto& s = S();
  if (s.onError)
    s.onError(message);
  else
    engine::Log::Error(message);
}

std::optional<std::vector<uint8_t>> ReadIfExists(const std::string& path) {
  if (!engine::Files::Exists(path)) return std::nullopt;
  try {
    return engine::Files::ReadAllBytes(path);
  } catch (const std::exception&) {
    // An unreadable file looks the same to callers as a missing one.
    return std::nullopt;
  }
}

// Relative to the assets folder, normalised, or nothing when it leaves the folder.
std::optional<std::string> Relative(const std::string& path) {
  auto& s = S();
  std::string rel;
  // The slash is part of the comparison, so "/a/assets2/x" does not count as inside "/a/assets".
  // An empty folder is skipped, since its prefix would be just "/" and match every absolute path.
  if (!s.downloaded.empty() && path.starts_with(s.downloaded + "/"))
    rel = path.substr(s.downloaded.size() + 1);
  else if (!s.packaged.empty() && path.starts_with(s.packaged + "/"))
    rel = path.substr(s.packaged.size() + 1);
  else if (!path.empty() && path.front() != '/')
    rel = path;
  else
    return std::nullopt;
  // "Game/../Launch/A.lua" becomes "Launch/A.lua", while "../x" keeps its leading ".." and is
  // turned down. The normalised name is also the one looked up in the digest list.
  fs::path normal = fs::path(rel).lexically_normal();
  if (normal.empty() || normal.is_absolute() || *normal.begin() == "..") return std::nullopt;
  return normal.generic_string();
}

const std::optional<ScriptDigests>& Digests() {
  auto& s = S();
  const std::string list = s.downloaded + "/" + ScriptDigests::ListName;
  const std::string sig = s.downloaded + "/" + ScriptDigests::SignatureName;
  const FileStamp listStamp = StampOf(list), sigStamp = StampOf(sig);
  // A failed load is remembered too, so a missing or rejected list is not read again for every
  // script until one of its files changes.
  if (s.digestsLoaded && listStamp == s.listStamp && sigStamp == s.signatureStamp) return s.digests;
  s.digestsLoaded = true;
  // The stamps were taken before reading, so a file replaced in between shows a different stamp
  // next time and is loaded again.
  s.listStamp = listStamp;
  s.signatureStamp = sigStamp;
  // The old list goes first, so a failed reload leaves no list in force.
  s.digests.reset();
  auto listBytes = ReadIfExists(list);
  auto sigBytes = ReadIfExists(sig);
  if (!listBytes || !sigBytes) {
    s.digestsError = "no signed digest list in the downloaded assets";
    return s.digests;
  }
  // Needs a key: luaX_readFile checks for one before it calls Digests.
  s.digests = ScriptDigests::Verify(*listBytes, *sigBytes, *s.key, &s.digestsError);
  return s.digests;
}

bool IsScript(const std::string& rel) { return rel.ends_with(".lua"); }

}  // namespace

void LuaRuntime::SetFolders(std::string downloaded, std::string packaged) {
  // Paths are built as folder + "/" + name, so trailing slashes are dropped: "/data/assets//"
  // becomes "/data/assets". A lone "/" is kept.
  auto& s = S();
  while (downloaded.size() > 1 && downloaded.back() == '/') downloaded.pop_back();
  while (packaged.size() > 1 && packaged.back() == '/') packaged.pop_back();
  s.downloaded = std::move(downloaded);
  s.packaged = std::move(packaged);
  // The stamps do not record the folder, and two folders without a list would have equal stamps.
  s.digestsLoaded = false;
}

const std::string& LuaRuntime::downloadedFolder() { return S().downloaded; }
const std::string& LuaRuntime::packagedFolder() { return S().packaged; }

void LuaRuntime::SetVerificationKey(std::optional<ScriptDigests::PublicKey> key) {
  S().key = key;
  // A list accepted under the old key must be verified again, though its files are unchanged.
  S().digestsLoaded = false;
}

void LuaRuntime::SetErrorHandler(ErrorHandler handler) { S().onError = std::move(handler); }

bool LuaRuntime::keySet() { return S().keySet; }
int LuaRuntime::keyMode() { return S().keyMode; }
uint32_t LuaRuntime::keyValue() { return S().keyValue; }
const engine::JavaObject& LuaRuntime::assetManager() { return S().assetManager; }

}  // namespace Orvex

void luaX_initKey(int mode, uint32_t key) {
  auto& s = Orvex::S();
  s.keySet = true;
  s.keyMode = mode;
  s.keyValue = key;
}

void luaX_setAssetManager(const engine::JavaObject& assetManager) { Orvex::S().assetManager = assetManager; }

std::optional<std::vector<uint8_t>> luaX_readFile(const std::string& path, int compressionType) {
  if (compressionType != 0) return std::nullopt;
  auto& s = Orvex::S();
  const auto rel = Orvex::Relative(path);
  if (!rel) {
    // An absolute path elsewhere is read as it is; a relative one may not leave the folder.
    const bool elsewhere = !path.empty() && path.front() == '/' && !path.starts_with(s.downloaded + "/") &&
                           !path.starts_with(s.packaged + "/");
    return elsewhere ? Orvex::ReadIfExists(path) : std::nullopt;
  }
  if (!s.downloaded.empty()) {
    if (auto bytes = Orvex::ReadIfExists(s.downloaded + "/" + *rel)) {
      if (!s.key || !Orvex::IsScript(*rel)) return bytes;
      const auto& digests = Orvex::Digests();
      // The bytes checked are the very ones returned; the file is not read a second time after the
      // check.
      if (digests && digests->Matches(*rel, *bytes)) return bytes;
      Orvex::Report("Refused downloaded script " + *rel + ": " +
                    (!digests                  ? s.digestsError
                     : digests->Contains(*rel) ? std::string("its digest does not match the signed list")
                                               : std::string("it is not in the signed digest list")));
    }
  }
  // Reached when the downloaded copy is missing, unreadable or refused.
  if (!s.packaged.empty()) return Orvex::ReadIfExists(s.packaged + "/" + *rel);
  return std::nullopt;
}

std::vector<std::string> luaX_getStoredFiles() {
  std::vector<std::string> list;
  const std::string name = Orvex::LuaRuntime::StoredFilesName;
  // A downloaded list replaces the packaged one as a whole; the two are not merged.
  auto bytes = luaX_readFile(name, 0);
  // No list is a game without stored files; a list that is there but unusable hides every
  // bundle, so it is an error naming the file.
  auto& s = Orvex::S();
  // Gives the path of the first copy present, or the bare name when there is none, which is how
  // the test below tells an absent list from an unreadable one.
  auto where = [&s, &name] {
    for (const std::string* folder : {&s.downloaded, &s.packaged})
      if (!folder->empty() && std::filesystem::exists(*folder + "/" + name)) return *folder + "/" + name;
    return name;
  };
  if (!bytes) {
    if (const std::string file = where(); file != name)
      engine::Log::Error("The stored-file list " + name + " cannot be read: " + file);
    return list;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    engine::Log::Error("The stored-file list " + name + " is empty: " + where());
  // "a\r\nb\n" gives "a" and "b". Blank lines in the middle stay as empty entries, because
  // dropping one would shift the name and file pairs after it.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    list.emplace_back(line);
  }
  // A final line feed ends the last entry; it does not start an empty one.
  return list;
}
