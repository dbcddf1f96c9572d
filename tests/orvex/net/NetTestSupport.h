#pragma once
// Shared pieces of the networking tests: the local Python servers (started once per test run),
// a frame pump standing in for the scheduler's per-frame registration, and bounded waiting.
#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/net/Sock.h"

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

// A connection that the test feeds as the I/O thread does: received blocks queued with room
// behind their bytes, and a look at the buffers handed back to the receiver.
template <class Connection>
class Queued : public Connection {
 public:
  using Connection::kPooledBuffers;
  using Connection::PoolBuffer;
  using Connection::TakePooledBuffer;
  using Type = Orvex::Sock::SockMsg::Type;

  // Queues a block whose first `received.size()` bytes arrived; `room` is whatever the buffer
  // held behind them. Returns the block's storage.
  const std::uint8_t* QueueBlock(std::string_view received, std::string_view room) {
    Orvex::Bytes block(received.begin(), received.end());
    block.insert(block.end(), room.begin(), room.end());
    const std::uint8_t* storage = block.data();
    std::lock_guard<std::mutex> guard(this->m_Channel->lock);
    this->m_Channel->Append(
        Orvex::Sock::SockMsg{Type::Message, std::move(block), {}, this->m_Channel->generation, received.size()});
    return storage;
  }

  // The storage and size of each buffer waiting for the receiver's next read.
  std::map<const std::uint8_t*, std::size_t> SpareBuffers() {
    std::lock_guard<std::mutex> guard(this->m_Channel->lock);
    std::map<const std::uint8_t*, std::size_t> spare;
    for (const Orvex::Bytes& b : this->m_Channel->spareBuffers) spare.emplace(b.data(), b.size());
    return spare;
  }
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

}  // namespace net_test
