// The push stream as scripts use it: a Lua client (lua/push_client.lua) against frontier's push
// server on 127.0.0.1, with the connections pumped by the scheduler's per-frame step.
#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "orvex/net/Sock.h"
#include "orvex/net/bind_net.h"
#include "orvex/scheduler/Scheduler.h"
#include "script/Script.h"
#include "script/ScriptLog.h"
#include "tests/support/LuaState.h"
#include "tests/support/PushServer.h"

namespace {

using namespace std::chrono_literals;

// The scheduler's clocks stand still at 0.
const float kClock = 0;

// The news lines the server sends, in order.
const std::vector<std::string> kNews = {
    "Caravan from the east reached the market",    "Granary stores are full for the winter",
    "Scouts report wolves near the northern gate", "The smiths finished twelve new swords",
    "Festival of lanterns tonight in the square",
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ScriptPushTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new test_support::PushServer(std::string(ORVEX_SOURCE_DIR) + "/examples/frontier/tools/push_server.py");
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    Orvex::Scheduler::SetClocks(&kClock, &kClock);
    Orvex::Scheduler::RemoveAll();
    script::SetLogHandler([this](script::LogLevel, std::string_view text) { logged.emplace_back(text); });
    lua.Register(Orvex::NetworkClasses());
    const std::string path = std::string(ORVEX_TEST_DIR) + "/lua/push_client.lua";
    ASSERT_TRUE(lua.doString(ReadFile(path), "push_client.lua")) << Logged();
  }
  void TearDown() override {
    Orvex::Sock::CloseAll();
    Orvex::Scheduler::RemoveAll();
    script::SetLogHandler(nullptr);
  }

  std::string Logged() const {
    std::string all;
    for (const auto& line : logged) all += line + "\n";
    return all;
  }

  void Run(const std::string& chunk) { ASSERT_TRUE(lua.doString(chunk, "case")) << Logged(); }

  std::vector<std::string> Events() { return test_support::GlobalStrings(lua.G(), "events"); }

  // Steps frames until `count` events are in, then `settle` more to show that nothing follows.
  std::vector<std::string> FramesUntil(std::size_t count, std::chrono::milliseconds settle = 150ms) {
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (Events().size() < count && std::chrono::steady_clock::now() < limit) {
      Orvex::Scheduler::Step();
      std::this_thread::sleep_for(1ms);
    }
    const auto end = std::chrono::steady_clock::now() + settle;
    while (std::chrono::steady_clock::now() < end) {
      Orvex::Scheduler::Step();
      std::this_thread::sleep_for(1ms);
    }
    return Events();
  }

  static std::vector<std::string> Messages(std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back("message " + kNews[i]);
    return out;
  }

  static test_support::PushServer* server_;
  script::LuaServer lua;
  std::vector<std::string> logged;
};

test_support::PushServer* ScriptPushTest::server_ = nullptr;

#define REQUIRE_PUSH_SERVER()                           \
  do {                                                  \
    if (!server_->ok()) GTEST_SKIP() << server_->why(); \
  } while (0)

TEST_F(ScriptPushTest, StreamsEndingInTheirOwnWayGiveTheirEventsInOrder) {
  REQUIRE_PUSH_SERVER();
  struct Case {
    const char* query;
    std::vector<std::string> expected;  // after "connecting true" and "open"
  };
  const std::vector<Case> cases = {
      // chunks, then the last chunk and the server closes: one message per chunk, then the close
      {"news?count=3&close=1",
       [] {
         auto e = Messages(3);
         e.push_back("close true");
         return e;
       }()},
      // one block framed by Content-Length: one message holding the whole body
      {"news?count=2&close=1&framing=length", {"message " + kNews[0] + "\n" + kNews[1], "close true"}},
      // the stream stays open: every line arrives and nothing closes
      {"news", Messages(kNews.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Run("events = {} Listen('" + server_->url() + c.query + "')");
    std::vector<std::string> expected = {"connecting true", "open"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(FramesUntil(expected.size()), expected) << Logged();
    Run("current:Close(false)");
  }
}

TEST_F(ScriptPushTest, ResponseHeadersAndStateAreReadable) {
  REQUIRE_PUSH_SERVER();
  Run("events = {} Listen('" + server_->url() + "news?count=1')");
  FramesUntil(3, 0ms);
  Run("assert(Header('transfer-encoding') == 'chunked', tostring(Header('transfer-encoding')))"
      "assert(Header('X-Missing') == nil)"
      "assert(current.connected == true)"
      "assert(current.statusCode == 200, current.statusCode)"
      "assert(current.responseHeaders.count >= 3, current.responseHeaders.count)"
      "assert(current.maxContentSize == 64 * 1024 * 1024)");
}

TEST_F(ScriptPushTest, TheScriptClosesWithOrWithoutACloseEvent) {
  REQUIRE_PUSH_SERVER();
  struct Case {
    bool closeEvent;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases = {
      {true, {"closed by the script, connected false", "close true"}},
      {false, {"closed by the script, connected false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeEvent);
    Run(std::string("events = {} Listen('") + server_->url() +
        "news', {closeAfter = 2, closeEvent = " + (c.closeEvent ? "true" : "false") + "})");
    std::vector<std::string> expected = {"connecting true", "open"};
    for (auto& m : Messages(2)) expected.push_back(m);
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    // No third message after the close, whatever the server still sends.
    EXPECT_EQ(FramesUntil(expected.size(), 300ms), expected) << Logged();
  }
}

TEST_F(ScriptPushTest, AFailingHandlerIsLoggedAndTheStreamGoesOn) {
  REQUIRE_PUSH_SERVER();
  Run("events = {} Listen('" + server_->url() + "news?count=3&close=1', {failOnFirst = true})");
  std::vector<std::string> expected = {"connecting true", "open"};
  for (auto& m : Messages(3)) expected.push_back(m);
  expected.push_back("close true");
  EXPECT_EQ(FramesUntil(expected.size()), expected);
  EXPECT_NE(Logged().find("the handler failed on purpose"), std::string::npos) << Logged();
  EXPECT_NE(Logged().find("push_client.lua:"), std::string::npos) << "the error names its file and line\n" << Logged();
}

TEST_F(ScriptPushTest, ConnectionsThatCannotOpenRaiseOneError) {
  struct Case {
    std::string url;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // nothing listens: the platform's text, once, and the state goes back to None
      {"http://127.0.0.1:" + std::to_string(test_support::ClosedPort()) + "/news",
       {"connecting true", "error Connection refused"}},
      // a scheme that is not HTTP: the error at once, inside Connect, and no connection at all
      {"ftp://127.0.0.1/news", {"error 必须是http://或者https://开头", "connecting false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Run("events = {} Listen('" + c.url + "')");
    EXPECT_EQ(FramesUntil(c.expected.size(), 100ms), c.expected) << Logged();
    Run("assert(current.readyState == Orvex.Sock.ReadyState.None, current.readyState)"
        "assert(not current.connected)");
  }
  // Raised inside the script's own call, a failing handler fails that call.
  Run("local ok, err = pcall(function()"
      "  local p = Orvex.HttpPush() p.onError = function() error('handler inside Connect') end"
      "  p:Connect('ftp://127.0.0.1/')"
      "end)"
      "assert(not ok and tostring(err):find('handler inside Connect'), tostring(err))");
}

TEST_F(ScriptPushTest, ADroppedClientIsCollectedWhileItsStreamIsOpen) {
  REQUIRE_PUSH_SERVER();
  Run("events = {} held = ListenUnheld('" + server_->url() + "news')");
  FramesUntil(1, 0ms);
  ASSERT_EQ(Events().size(), 1u) << Logged();
  // Its handlers do not reach the client: without `held` it is garbage, and its stream goes.
  Run("held = nil collectgarbage() collectgarbage()");
  const std::size_t before = Events().size();
  EXPECT_EQ(FramesUntil(0, 300ms).size(), before) << "a collected client raised events";
}

// The WebSocket client from scripts: a wrong scheme is refused at once; a server that answers a
// plain 404 fails the handshake with one error and no close event; sub-protocols pass as a table.
TEST_F(ScriptPushTest, WebSocketHandshakesFromScripts) {
  REQUIRE_PUSH_SERVER();
  // "http://127.0.0.1:PORT/" -> "127.0.0.1:PORT"
  const std::string host = server_->url().substr(7, server_->url().size() - 8);
  Run("events = {}"
      "local ws = Orvex.WebSocket()"
      "ws.onError = function(text) events[#events + 1] = 'error ' .. text end "
      "ws.onOpen = function() events[#events + 1] = 'open' end "
      "ws.onClose = function() events[#events + 1] = 'close' end "
      "ws:Connect('http://127.0.0.1/')"
      "assert(events[1] == 'error 必须是ws://或者wss://开头', events[1])"
      "events = {}"
      "ws:Connect('ws://" +
      host +
      "/chat', {'chat', 'superchat'})"
      "current = ws");
  const std::vector<std::string> expected = {
      "open", "error WebSocket handshake failed: the server answered status 404 instead of 101"};
  EXPECT_EQ(FramesUntil(expected.size(), 150ms), expected) << Logged();
  Run("assert(not current.connected) assert(current.statusCode == 404)");
}

}  // namespace
