#pragma once
// What the game-host tests share: a fresh data folder per test and the captured log as text.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

namespace app_test {

// A data folder of this process's own under the system's temporary folder, emptied.
inline std::string TempDir(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orvex_app_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  return dir.string();
}

// The captured log, a line per entry.
inline std::string Joined(const engine::LogCapture& log) {
  std::string all;
  for (const auto& e : log.entries()) all += e.text + "\n";
  return all;
}

}  // namespace app_test
