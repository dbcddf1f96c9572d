/*
 * Turns inotify events into batches of changed scripts. The constructor normalizes the root
 * folders and sets the first watches; from then on everything happens inside Poll, which drains
 * the event queue without blocking, adds watches for new folders, notes changed scripts and
 * decides whether the batch is due. m_Watches translates an event's descriptor back into a folder,
 * so it has to follow the kernel's own list. There is no thread or timer here: a batch is only
 * reported when Poll is called again after the wait.
 */
#include "orvex/app/ScriptWatcher.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Orvex {

namespace {

constexpr std::uint32_t kEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF;

bool IsScript(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0; }

}  // namespace

// The settle time is held to at most the quiet time: with 100 ms quiet, a settle time of 200 ms
// becomes 100.
ScriptWatcher::ScriptWatcher(const std::vector<std::string>& folders, std::chrono::milliseconds quiet,
                             std::chrono::milliseconds settle)
    : m_Quiet(quiet), m_Settle(std::min(settle, quiet)) {
  for (const std::string& folder : folders) {
    std::error_code ec;
    // Event paths are compared with the roots as plain text, so a root is made absolute and loses
    // its trailing slash: "/game/./scripts/" becomes "/game/scripts".
    std::string root = fs::absolute(folder, ec).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    m_Roots.push_back(std::move(root));
  }
  m_Fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // With no descriptor Poll returns false at once and no folder is watched.
  if (m_Fd < 0) {
    engine::Log::Warning("hot reload is off: inotify is not available");
    return;
  }
  WatchPending();
}

ScriptWatcher::~ScriptWatcher() {
  if (m_Fd >= 0) ::close(m_Fd);
}

void ScriptWatcher::Watch(const std::string& folder) {
  for (const auto& [wd, path] : m_Watches)
    if (path == folder) return;
  const int wd = ::inotify_add_watch(m_Fd, folder.c_str(), kEvents);
  if (wd >= 0) m_Watches[wd] = folder;
}

void ScriptWatcher::WatchTree(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  // The folder is watched before its contents are listed, so a subfolder made meanwhile is either
  // met by the walk or reported as an event.
  Watch(folder);
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) Watch(it->path().string());
}

// A root folder missing so far is watched once it exists; until then its nearest existing
// parent is watched, so that its creation is seen.
void ScriptWatcher::WatchPending() {
  std::error_code ec;
  for (const std::string& root : m_Roots) {
    if (fs::is_directory(root, ec)) {
      WatchTree(root);
      continue;
    }
    // Climbs only to the first parent that exists: for "/a/b/c" with just "/a" present, "/a" is
    // watched, and the climb is repeated when "b" appears.
    for (fs::path p = fs::path(root).parent_path(); !p.empty(); p = p.parent_path()) {
      if (fs::is_directory(p, ec)) {
        Watch(p.string());
        break;
      }
      if (p == p.root_path()) break;
    }
  }
}

bool ScriptWatcher::Poll(std::vector<std::string>* changed) {
  if (m_Fd < 0) return false;
  // Each event restarts the wait, and the newest one decides whether the script counts as
  // finished. The time is that of reading the event, not of the change itself.
  auto note = [this](const std::string& path, bool complete) {
    if (std::find(m_Changed.begin(), m_Changed.end(), path) == m_Changed.end()) m_Changed.push_back(path);
    if (complete)
      m_Unfinished.erase(path);
    else
      m_Unfinished.insert(path);
    m_LastChange = Clock::now();
  };
  alignas(inotify_event) char buffer[16384];
  while (true) {
    const ssize_t n = ::read(m_Fd, buffer, sizeof buffer);
    // The descriptor is non-blocking, so an empty queue ends the loop with -1 instead of waiting.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in length, as the name follows the fixed part; the step must use this event's
      // own len.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      // The kernel has dropped this watch, for instance because the folder was deleted. Without
      // the erase, Watch would take a folder made again at the same path for one already watched.
      if (e->mask & IN_IGNORED) {
        m_Watches.erase(e->wd);
        continue;
      }
      const auto folder = m_Watches.find(e->wd);
      if (folder == m_Watches.end() || e->len == 0) continue;
      const std::string path = folder->second + "/" + e->name;
      const bool inRoot = std::any_of(m_Roots.begin(), m_Roots.end(), [&](const std::string& root) {
        // The added slash keeps "/game/scripts2/a.lua" from counting as inside "/game/scripts".
        return path.compare(0, root.size() + 1, root + "/") == 0;
      });
      if (e->mask & IN_ISDIR) {
        if (!(e->mask & (IN_CREATE | IN_MOVED_TO))) continue;
        // A folder made or moved in may already hold scripts written before its watch existed:
        // a new folder inside a root, or a root (or a folder on the way to one) made at last.
        const bool onTheWay = std::any_of(m_Roots.begin(), m_Roots.end(), [&](const std::string& root) {
          return root == path || root.compare(0, path.size() + 1, path + "/") == 0;
        });
        if (!inRoot && !onTheWay) continue;
        WatchPending();
        if (inRoot) WatchTree(path);
        std::error_code ec;
        for (const std::string& root : m_Roots) {
          const std::string& scan = inRoot ? path : root;
          if (!inRoot && root.compare(0, path.size(), path) != 0) continue;
          for (auto it = fs::recursive_directory_iterator(scan, ec); !ec && it != fs::recursive_directory_iterator();
               it.increment(ec))
            if (it->is_regular_file(ec) && IsScript(it->path().filename().string()))
              note(it->path().string(), /*complete=*/true);
          // Inside a root the new folder itself is scanned, whichever root the loop is at, so one
          // pass is enough.
          if (inRoot) break;
        }
        continue;
      }
      if (inRoot && IsScript(e->name)) note(path, (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0);
    }
  }
  if (m_Changed.empty()) return false;
  const auto still = Clock::now() - m_LastChange;
  // With the default times, a batch of closed files is due 40 ms after the last event, and one
  // with a deleted or still unclosed script after 100 ms.
  if (still < (m_Unfinished.empty() ? m_Settle : m_Quiet)) return false;
  if (changed) *changed = m_Changed;
  m_Changed.clear();
  m_Unfinished.clear();
  return true;
}

}  // namespace Orvex
