#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/native/JavaClass.h"
#include "orvex/shell/ScriptDigests.h"

// Stand-in for the publisher's additions to the native Lua runtime: the script key, the Android
// asset manager hand-over, the file reader and the list of stored files. The reader serves a file
// from the downloaded copy in the persistent assets folder when there is one, and otherwise from
// the installed application's packaged files, as the device's reader does with the update folder
// and the application package.

// Stores the key with which protected script files are read. Never logged or printed.
void luaX_initKey(int mode, uint32_t key);
// Hands over the platform's asset manager (the packaged files are found without it here).
void luaX_setAssetManager(const engine::JavaObject& assetManager);
// The whole file, or nothing. Compression type 0 is the only one the stand-in reads.
std::optional<std::vector<uint8_t>> luaX_readFile(const std::string& path, int compressionType);
// Logical names at even positions, each followed by the file name it is stored under in the
// assets folder.
std::vector<std::string> luaX_getStoredFiles();

namespace Orvex {

// Set-up of the stand-in, done by the program that hosts the game.
class LuaRuntime {
 public:
  // The stored-file list: one string per line, in the assets folder (downloaded or packaged).
  static constexpr const char* StoredFilesName = "OrvexStoredFiles";

  // downloaded: the persistent assets folder the updater writes; packaged: the application's
  // own copy of the same tree.
  static void SetFolders(std::string downloaded, std::string packaged);
  static const std::string& downloadedFolder();
  static const std::string& packagedFolder();

  // With a key, a downloaded script (a ".lua" file) is served only when the signed digest list
  // in the downloaded folder names it with its digest; otherwise the reader goes on as if the
  // downloaded copy were absent. Without a key every downloaded file is served.
  static void SetVerificationKey(std::optional<ScriptDigests::PublicKey> key);

  // Where refusals are reported; by default the engine's log at error level.
  using ErrorHandler = std::function<void(const std::string&)>;
  static void SetErrorHandler(ErrorHandler handler);

  // The key handed to luaX_initKey, for the reader of protected files.
  static bool keySet();
  static int keyMode();
  static uint32_t keyValue();
  static const engine::JavaObject& assetManager();
};

}  // namespace Orvex
