#pragma once
// Shared pieces of the networking tests: the local Python servers (started once per test run),
// a frame pump standing in for the scheduler's per-frame registration, and bounded waiting.
#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace net_test {

struct Servers {
  int http = 0;
  int https = 0;
  int digest = 0;
  int pushClose = 0;
  int ws = 0;
  int wss = 0;
  std::string caFile;
};

// Starts /usr/bin/python3 with net_servers.py on first use; nullptr (with the reason in *why)
// when they do not run. *missing tells whether that is because a tool they need is not
// installed (a skip) rather than a failure of the servers themselves.
const Servers* GetServers(std::string* why, bool* missing);

// For fixtures: skips or fails the test when the servers do not run.
#define NETTEST_REQUIRE_SERVERS(servers)              \
  do {                                                \
    std::string why_;                                 \
    bool missing_ = false;                            \
    servers = net_test::GetServers(&why_, &missing_); \
    if (!servers && missing_) GTEST_SKIP() << why_;   \
    if (!servers) FAIL() << why_;                     \
  } while (0)

// Installs itself as the connections' per-frame registration for its lifetime.
class FramePump {
 public:
  FramePump();
  ~FramePump();
  FramePump(const FramePump&) = delete;
  FramePump& operator=(const FramePump&) = delete;

  // Runs every registered tick once.
  void Frame();
  // Runs frames until done() is true or the time is up; returns done().
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Runs frames for the given time (to show that nothing more arrives).
  void For(std::chrono::milliseconds time);
  std::size_t registered() const { return m_Ticks.size(); }

 private:
  std::map<std::int64_t, std::function<void()>> m_Ticks;
  std::int64_t m_NextId = 1;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

}  // namespace net_test
