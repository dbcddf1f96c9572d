// The stored-file list is read from the assets folder, which the updater may have replaced: any
// bytes must give a list of lines without crashing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "orvex/shell/LuaRuntime.h"

namespace {

// A private assets folder for the run, removed at exit; in memory where the system has a memory
// file system, as every input is written there.
struct Folder {
  std::string path;
  Folder() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("fuzz_stored_files_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    path = dir.string();
    Orvex::LuaRuntime::SetFolders(path, "");
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& FolderPath() {
  static const Folder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FolderPath() + "/" + Orvex::LuaRuntime::StoredFilesName;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string joined;
  bool first = true;
  for (const auto& entry : luaX_getStoredFiles()) {
    if (entry.find('\n') != std::string::npos) std::abort();  // entries are single lines
    if (!first) joined += '\n';
    joined += entry;
    first = false;
  }
  // Without carriage returns the entries are exactly the file's lines, a final line feed aside.
  if (input.find('\r') == std::string_view::npos) {
    std::string_view expected = input;
    if (!expected.empty() && expected.back() == '\n') expected.remove_suffix(1);
    if (joined != expected) std::abort();
  } else if (joined.size() > size) {
    std::abort();
  }
  return 0;
}
