#pragma once
// Orvex::ScriptWatcher: notices changed scripts for hot reload. Watches folders (and every folder
// below them, including ones made later) with inotify. Changes are gathered into one batch, so
// that an editor's save (often several writes and a rename) or a checkout of many files gives one
// reload. The batch is reported when
//   - every script in it is complete (its last event closed a write or moved it into place) and
//     nothing has changed for the settle time, or
//   - something has changed but is not complete (a file still open for writing, deleted, or moved
//     away) and nothing has changed for the quiet time.
// A save reloads after the short settle time; files written one after another, as a checkout or
// an editor's "save all" writes them, keep the batch open and give one reload. A folder that does
// not exist yet is watched from the moment its parent sees it made.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Orvex {

class ScriptWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::milliseconds kQuiet{100};
  static constexpr std::chrono::milliseconds kSettle{40};

  explicit ScriptWatcher(const std::vector<std::string>& folders, std::chrono::milliseconds quiet = kQuiet,
                         std::chrono::milliseconds settle = kSettle);
  ~ScriptWatcher();
  ScriptWatcher(const ScriptWatcher&) = delete;
  ScriptWatcher& operator=(const ScriptWatcher&) = delete;

  // Reads what happened since the last call without waiting. True once per batch, when it is
  // due (see above); `changed` then lists the files (paths as found, without repeats).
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
  std::set<std::string> m_Unfinished;  // scripts whose last event was not a completed write
  Clock::time_point m_LastChange{};
  std::chrono::milliseconds m_Quiet;
  std::chrono::milliseconds m_Settle;
};

}  // namespace Orvex
