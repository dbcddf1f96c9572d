// TCP connections against local servers: connect, receive, sends that complete partially, close.
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/sha.h>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/core/Player.h"
#include "orvex/net/TcpSock.h"

namespace {

using namespace std::chrono_literals;
using Orvex::Bytes;
using Orvex::Sock;

// Counts and lists what a connection raises. A message is listed without its text, because TCP
// keeps no message boundaries; the text is joined in received instead. The handlers capture this,
// so an object must stay at its address.
class TestTcp : public Orvex::TcpSock {
 public:
  using TcpSock::Connect;
  using TcpSock::Send;
  std::vector<std::string> events;
  std::string received;
  int opens = 0, closes = 0, errors = 0;
  std::string lastError;

  TestTcp() {
    onOpen = [this] {
      ++opens;
      events.push_back("open");
    };
    onClose = [this] {
      ++closes;
      events.push_back("close");
    };
    onError = [this](const std::string& t) {
      ++errors;
      lastError = t;
      events.push_back("error");
    };
    onMessage = [this](const Sock::Message& m) {
      received += m.text();
      events.push_back("msg");
    };
  }
};

// The pump is a member while the sockets are locals of the test bodies, so the sockets are gone
// before the pump uninstalls itself.
class TcpSockTest : public ::testing::Test {
 protected:
  // The macro returns from SetUp on a skip or a failure, and GoogleTest then leaves out the test
  // body, so tests may use servers without a null check.
  void SetUp() override { NETTEST_REQUIRE_SERVERS(servers); }
  const net_test::Servers* servers = nullptr;
  net_test::FramePump pump;
};

std::string Sha256Hex(const Bytes& data) {
  unsigned char md[SHA256_DIGEST_LENGTH];
  SHA256(data.data(), data.size(), md);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned char c : md) {
    // The high half comes first: 0xAF gives "a" (10) and then "f" (15).
    s += hex[c >> 4];
    s += hex[c & 15];
  }
  return s;
}

TEST_F(TcpSockTest, ConnectToAClosedPortRaisesOneErrorAndLeavesStateNone) {
  TestTcp sock;
  sock.Connect("127.0.0.1", net_test::ClosedPort());
  // Even for a refused port the state is Connecting until a frame delivers the outcome.
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::Connecting);
  ASSERT_TRUE(pump.Until([&] { return sock.errors > 0; }));
  // The extra frames give a second error or a late close the time to show up.
  pump.For(50ms);
  EXPECT_EQ(sock.errors, 1);
  EXPECT_EQ(sock.opens + sock.closes, 0);
  EXPECT_EQ(sock.lastError, "Connection refused");
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::None);
}

TEST_F(TcpSockTest, APortOutOfRangeIsAnErrorEvent) {
  TestTcp sock;
  // 70000 is above 65535, the highest TCP port. The wait passes whether the error comes inside
  // Connect or in a later frame, and the text only has to be non-empty.
  sock.Connect("127.0.0.1", 70000);
  ASSERT_TRUE(pump.Until([&] { return sock.errors > 0; }));
  EXPECT_FALSE(sock.lastError.empty());
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::None);
}

// The digest server reads "N\n" and N bytes (slowly at first, so that large sends complete
// partially) and answers with the count and SHA-256 of what it got.
TEST_F(TcpSockTest, SendsCompletePartiallyWrittenDataInOrderAndIgnoreBadCalls) {
  TestTcp sock;
  Bytes junk{'j', 'u', 'n', 'k'};
  sock.Send(junk);  // before the connection opens: ignored
  sock.Connect("localhost", servers->digest);
  sock.Send(junk);  // still connecting: ignored
  ASSERT_TRUE(pump.Until([&] { return sock.connected(); }));

  // Several large sends back to back: each outruns the socket buffer, none may interleave.
  std::vector<Bytes> parts;
  Bytes all;
  for (int p = 0; p < 4; ++p) {
    // 2 << 20 is 2 MiB, so the four parts make 8388608 bytes.
    Bytes part(2 << 20);
    // The part number shifts the pattern, so parts that are swapped or mixed change the digest:
    // byte 1 is 31 >> 3 = 3 in part 0 and 38 >> 3 = 4 in part 1.
    for (std::size_t i = 0; i < part.size(); ++i) part[i] = static_cast<std::uint8_t>((i * 31 + p * 7) >> 3);
    all.insert(all.end(), part.begin(), part.end());
    parts.push_back(std::move(part));
  }
  sock.Send(std::to_string(all.size()) + "\n");
  // These three calls come after the length line on purpose: any byte they let through would count
  // as part of the data and change the digest. In the second, 2 + 3 = 5 goes past the 4 bytes of
  // junk.
  sock.Send(junk, 0, 0);   // size 0
  sock.Send(junk, 2, 3);   // beyond the array
  sock.Send(junk, -1, 2);  // negative offset
  for (const Bytes& part : parts) sock.Send(part, 0, static_cast<int>(part.size()));

  const std::string expect = std::to_string(all.size()) + " " + Sha256Hex(all) + "\n";
  // Waits for the full length, since the reply may arrive in pieces: 7 digits, a space, 64 hex
  // digits and a newline make 73 characters. The limit is 15 s, not the default 5, because the
  // server reads slowly at first.
  ASSERT_TRUE(pump.Until([&] { return sock.received.size() >= expect.size(); }, 15s)) << sock.received;
  EXPECT_EQ(sock.received, expect);
  EXPECT_EQ(sock.errors + sock.closes, 0);
}

TEST_F(TcpSockTest, DataAndCloseOfOneFrameAreDeliveredTogetherDataFirst) {
  TestTcp sock;
  sock.Connect("127.0.0.1", servers->pushClose);
  ASSERT_TRUE(pump.Until([&] { return sock.connected(); }));
  sock.Send("x");
  // Let both the data and the peer's close reach the queue before the next frame.
  std::this_thread::sleep_for(300ms);
  // Drops the "open" recorded earlier, so the list holds just what the next frame raises.
  sock.events.clear();
  // A single Frame and not Until, which would also pass if the close came one frame after the
  // data.
  pump.Frame();
  EXPECT_EQ(sock.events, (std::vector<std::string>{"msg", "close"}));
  EXPECT_EQ(sock.received, "last words");
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::Closed);
}

TEST_F(TcpSockTest, CloseWithoutEventThenConnectAgain) {
  TestTcp sock;
  sock.Connect("127.0.0.1", servers->digest);
  ASSERT_TRUE(pump.Until([&] { return sock.connected(); }));
  sock.Close(false);
  EXPECT_FALSE(sock.connected());
  // Without an event the state stays at Closing, and the Connect below must work from there.
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::Closing);
  pump.For(100ms);
  EXPECT_EQ(sock.closes, 0);

  sock.Connect("127.0.0.1", servers->digest);
  ASSERT_TRUE(pump.Until([&] { return sock.connected(); }));
  // The counter runs over both attempts on the same object, so 2 means that each opened once.
  EXPECT_EQ(sock.opens, 2);
  sock.Send("3\nabc");
  ASSERT_TRUE(pump.Until([&] { return !sock.received.empty(); }));
  // The request announces 3 bytes, "abc", so the reply starts with that count and a space. The
  // digest after it is not compared.
  EXPECT_EQ(sock.received.substr(0, 2), "3 ") << "the new connection works";
  EXPECT_EQ(sock.closes + sock.errors, 0);
}

TEST_F(TcpSockTest, CloseWithEventHappensOnce) {
  TestTcp sock;
  sock.Connect("127.0.0.1", servers->digest);
  ASSERT_TRUE(pump.Until([&] { return sock.connected(); }));
  sock.Close(true);
  // The first call has already moved the state on, so this one must not queue a second close
  // event.
  sock.Close(true);  // already closing: nothing
  ASSERT_TRUE(pump.Until([&] { return sock.closes > 0; }));
  sock.Close(true);  // closed: nothing
  pump.For(100ms);
  EXPECT_EQ(sock.closes, 1);
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::Closed);
  // Sending on a closed connection is dropped and raises no error from the call.
  sock.Send("ignored");
  EXPECT_EQ(sock.errors, 0);
}

TEST_F(TcpSockTest, ReconnectingWhileTheOldAttemptIsPendingKeepsOnlyTheNewOne) {
  TestTcp sock;
  // The first attempt is replaced before it can complete; its completions must not open or
  // close the second one.
  sock.Connect("127.0.0.1", net_test::ClosedPort());
  sock.Connect("127.0.0.1", servers->digest);
  ASSERT_TRUE(pump.Until([&] { return sock.connected(); }));
  pump.For(100ms);
  EXPECT_EQ(sock.opens, 1);
  EXPECT_EQ(sock.errors + sock.closes, 0);
  EXPECT_TRUE(sock.connected());
}

TEST_F(TcpSockTest, DestroyingConnectionsWithOperationsInFlightIsSafe) {
  for (int i = 0; i < 20; ++i) {
    auto connecting = std::make_unique<TestTcp>();
    connecting->Connect("localhost", servers->digest);
    // Destroyed right after Connect, with no frame in between, so the attempt is still pending
    // from the main thread's view.
    connecting.reset();

    auto sending = std::make_unique<TestTcp>();
    sending->Connect("127.0.0.1", servers->digest);
    ASSERT_TRUE(pump.Until([&] { return sending->connected(); }));
    // The 256 KiB send is followed at once by the reset, so the write may still be under way when
    // its connection goes.
    sending->Send(Bytes(256 * 1024, 'z'));
    sending.reset();
  }
  // Runs frames for completions that arrive after their connection is gone. The count of 0 below
  // shows that all 40 connections took their ticks out.
  pump.For(50ms);
  EXPECT_EQ(pump.registered(), 0u);
}

}  // namespace

namespace {

// The teardown closes what scripts left open, without events, and leaves closed ones alone.
TEST_F(TcpSockTest, TheTeardownClosesOpenConnections) {
  // Three states meet the teardown: connected, still connecting and never connected.
  TestTcp open, opening, idle;
  open.Connect("127.0.0.1", servers->digest);
  ASSERT_TRUE(pump.Until([&] { return open.connected(); }));
  opening.Connect("127.0.0.1", net_test::ClosedPort());
  // No frame runs after the second Connect, so its refusal is not delivered yet and the teardown
  // finds it still pending.
  engine::Player::Shutdown();
  for (TestTcp* sock : {&open, &opening})
    EXPECT_TRUE(sock->readyState() == Sock::ReadyState::Closing || sock->readyState() == Sock::ReadyState::Closed);
  EXPECT_EQ(idle.readyState(), Sock::ReadyState::None);
  // Close events might only surface on later frames, so the counters are read after 100 ms of
  // them.
  pump.For(100ms);
  EXPECT_EQ(open.closes + opening.closes, 0);
}

}  // namespace
