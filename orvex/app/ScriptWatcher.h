#pragma once
// Orvex::ScriptWatcher: notices changed scripts for hot reload. Watches folders (and every folder
// below them, including ones made later) with inotify, and reports a change once `.lua` files
// have changed and then nothing has changed for the quiet time, so that an editor's save (often
// several writes and a rename) or a checkout of many files gives one reload. A folder that does
// not exist yet is watched from the moment its parent sees it made.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace Orvex {

class ScriptWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ScriptWatcher(const std::vector<std::string>& folders,
                         std::chrono::milliseconds quiet = std::chrono::milliseconds(100));
  ~ScriptWatcher();
  ScriptWatcher(const ScriptWatcher&) = delete;
  ScriptWatcher& operator=(const ScriptWatcher&) = delete;

  // Reads what happened since the last call without waiting. True once, when scripts changed
  // and the quiet time has passed since the last change; `changed` then lists the files (paths
  // as found, without repeats).
  bool Poll(std::vector<std::string>* changed = nullptr);
  // The folders watched right now.
  std::size_t watchCount() const { return m_Watches.size(); }

 private:
  void Watch(const std::string& folder);
  void WatchTree(const std::string& folder);
  void WatchPending();

  int m_Fd = -1;
  std::vector<std::string> m_Roots;
  std::map<int, std::string> m_Watches;  // watch descriptor -> folder
  std::vector<std::string> m_Changed;
  Clock::time_point m_LastChange{};
  std::chrono::milliseconds m_Quiet;
};

}  // namespace Orvex
