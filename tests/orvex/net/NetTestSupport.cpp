/*
 * Runs one helper Python process for the whole test run and stands in for the per-frame scheduler.
 * The process starts inside a function-local static and prints a line with its ports; that line is
 * parsed into the Servers struct which callers share. Its stdin pipe stays open until the static
 * is destroyed at exit. The pump maps ids to ticks: connections add and remove entries through the
 * callbacks given to SockTicker, and Frame runs them on the calling thread. A pump has to be built
 * before the connections it drives and outlive them.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "orvex/net/SockTicker.h"

extern char** environ;

namespace net_test {
namespace {

// A setup step that fails stores its reason in m_Why and returns; an empty m_Why means the servers
// run. The member defaults (-1, 0, empty) let the destructor clean up after a constructor that
// returned early.
class ServerProcess {
 public:
  ServerProcess() {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/bin/python3")) {
      m_Why = "/usr/bin/python3 is missing";
      m_Missing = true;
      return;
    }
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char dirTemplate[] = "/tmp/orvex-net-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
      m_Why = "cannot make a temporary folder";
      return;
    }
    m_Dir = dirTemplate;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
      m_Why = "pipe failed";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the write end of its own stdin, or it would never see end of file
    // when the parent closes that pipe.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = std::string(ORVEX_TEST_DIR) + "/net_servers.py";
    std::vector<char*> argv{const_cast<char*>("/usr/bin/python3"), script.data(), m_Dir.data(), nullptr};
    const int rc = posix_spawn(&m_Pid, "/usr/bin/python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy closed, read() reports end of file if the child exits early, which
    // ends the loop below before its deadline.
    close(out[1]);
    m_Stdin = in[1];
    if (rc != 0) {
      m_Why = "cannot start /usr/bin/python3";
      m_Pid = 0;
      close(out[0]);
      return;
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      // The 200 ms timeout brings the loop back to its deadline check even when the child prints
      // nothing.
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[512];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    // The closing quote in the pattern keeps "http" from matching "https". A line holding "ws":
    // 4001 gives 4001; an absent name gives 0.
    auto field = [&](const char* name) {
      std::smatch m;
      std::regex re(std::string("\"") + name + "\": (\\d+)");
      return std::regex_search(line, m, re) ? std::atoi(m[1].str().c_str()) : 0;
    };
    m_Servers.http = field("http");
    m_Servers.https = field("https");
    m_Servers.digest = field("digest");
    m_Servers.pushClose = field("push_close");
    m_Servers.ws = field("ws");
    m_Servers.wss = field("wss");
    m_Servers.caFile = m_Dir + "/ca.pem";
    std::smatch missing;
    if (std::regex_search(line, missing, std::regex("\"missing\": \"([^\"]*)\""))) {
      m_Why = missing[1].str() + " is not installed";
      m_Missing = true;
    } else if (!m_Servers.http || !m_Servers.ws || !m_Servers.wss) {
      m_Why = "the test servers did not start: " + line;
    }
  }

  ~ServerProcess() {
    // Closing the pipe gives the child end of file on stdin. It then has about a second (50 waits
    // of 20 ms) to exit before SIGKILL.
    if (m_Stdin >= 0) close(m_Stdin);
    if (m_Pid > 0) {
      int status = 0;
      for (int i = 0; i < 50 && waitpid(m_Pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // If the loop already reaped the child, this call returns -1 and not 0, so no signal goes to
      // a stale pid.
      if (waitpid(m_Pid, &status, WNOHANG) == 0) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, &status, 0);
      }
    }
    if (!m_Dir.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(m_Dir, ec);
    }
  }

  const Servers* servers(std::string* why, bool* missing) const {
    if (!m_Why.empty()) {
      if (why) *why = m_Why;
      if (missing) *missing = m_Missing;
      return nullptr;
    }
    return &m_Servers;
  }

 private:
  pid_t m_Pid = 0;
  int m_Stdin = -1;
  std::string m_Dir;
  std::string m_Why;
  bool m_Missing = false;
  Servers m_Servers;
};

}  // namespace

const Servers* GetServers(std::string* why, bool* missing) {
  // Built on the first call only, so a failed start is remembered and reported to each later
  // caller rather than tried again.
  static ServerProcess process;
  return process.servers(why, missing);
}

FramePump::FramePump() {
  Orvex::SockTicker::Install({
      [this](Orvex::SockTicker::Tick tick) {
        // Ids only grow and the map is ordered by id, so ticks run in the order they were
        // registered.
        const std::int64_t id = m_NextId++;
        m_Ticks.emplace(id, std::move(tick));
        return id;
      },
      [this](std::int64_t id) { m_Ticks.erase(id); },
  });
}

FramePump::~FramePump() { Orvex::SockTicker::Uninstall(); }

void FramePump::Frame() {
  // A tick may destroy its connection (and so remove itself): walk a snapshot of the ids.
  std::vector<std::int64_t> ids;
  ids.reserve(m_Ticks.size());
  for (auto& [id, tick] : m_Ticks) ids.push_back(id);
  for (std::int64_t id : ids) {
    auto it = m_Ticks.find(id);
    // An earlier tick in this frame may have removed this one. Ticks added during the frame are
    // not in the snapshot and wait for the next.
    if (it == m_Ticks.end()) continue;
    // The copy keeps the callable alive while it runs, even if it erases its own map entry.
    auto tick = it->second;
    tick();
  }
}

// done() is tested before the first frame and again after each one, so a condition that already
// holds runs no frame.
bool FramePump::Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Frame();
    if (done()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void FramePump::For(std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < deadline) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Port 0 lets the kernel pick a free port, which getsockname reads back. The socket never listens,
// so after close a connect to that port is refused.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace net_test
