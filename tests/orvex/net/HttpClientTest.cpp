// HttpPush and WebSocket against the local Python servers, plain and over TLS.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "engine/core/Log.h"
#include "orvex/net/HttpPush.h"
#include "orvex/net/WebSocket.h"

namespace {

using namespace std::chrono_literals;
using Orvex::Sock;

// The text the server is expected to send as chunk i: the alphabet from letter i on, wrapping
// after 'z'. ChunkText(1, 5) is "bcdef" and ChunkText(25, 3) is "zab", so neighbouring chunks
// differ and a swapped, lost or repeated one shows up in a comparison.
std::string ChunkText(int i, int size) {
  std::string s;
  for (int k = 0; k < size; ++k) s += static_cast<char>('a' + (i + k) % 26);
  return s;
}

// Works for both client classes: it records what their callbacks report and makes the listed base
// members public for the tests. The callbacks capture this, so an instance must not be moved or
// copied once built.
template <class Base>
class Recorded : public Base {
 public:
  using Base::m_Port;
  using Base::m_RequestHeaders;
  using Base::RequestText;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  int opens = 0, closes = 0;
  Recorded() {
    this->onOpen = [this] { ++opens; };
    this->onClose = [this] { ++closes; };
    this->onError = [this](const std::string& t) { errors.push_back(t); };
    this->onMessage = [this](const Sock::Message& m) { messages.push_back(m.text()); };
  }
};
using Push = Recorded<Orvex::HttpPush>;
using Ws = Recorded<Orvex::WebSocket>;

class HttpClientTest : public ::testing::Test {
 protected:
  // servers is null until this has run, and Http dereferences it, so URLs can be built only from
  // inside a test body.
  void SetUp() override { NETTEST_REQUIRE_SERVERS(servers); }
  std::string Http(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(servers->http) + target;
  }
  const net_test::Servers* servers = nullptr;
  engine::LogCapture log;  // header lines are logged; keep the test output quiet
  net_test::FramePump pump;
};

TEST_F(HttpClientTest, PushDeliversEachChunkOnceThenTheServersClose) {
  Push push;
  push.Connect(Http("/chunked?n=5&size=26&ext=1"));
  // Waits for the close rather than for five messages, so a chunk delivered twice would already be
  // in the list when its size is checked.
  ASSERT_TRUE(pump.Until([&] { return push.closes > 0; })) << push.messages.size();
  ASSERT_EQ(push.messages.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(push.messages[i], ChunkText(i, 26));
  EXPECT_EQ(push.opens, 1);
  EXPECT_EQ(push.statusCode(), 200);
  EXPECT_EQ(push.responseHeaders().Get("server"), "orvex-test");
  EXPECT_TRUE(push.errors.empty());
  // The raw header stays out of the log: the name is kept and the value replaced.
  EXPECT_TRUE(log.Contains("Set-Cookie: [redacted]"));
  EXPECT_FALSE(log.Contains("s3cr3t"));
}

TEST_F(HttpClientTest, PushAssemblesBytewiseSplitAndSizedResponses) {
  Push bytewise, split, sized;
  bytewise.Connect(Http("/bytewise"));
  split.Connect(Http("/split"));
  sized.Connect(Http("/sized"));
  // The three connections run side by side under one pump, so their blocks may interleave; each
  // object must keep its own parsing state.
  ASSERT_TRUE(pump.Until([&] { return bytewise.closes && split.closes && sized.closes; }, 10s));
  EXPECT_EQ(bytewise.messages, (std::vector<std::string>{ChunkText(0, 5), ChunkText(1, 5), ChunkText(2, 5)}));
  EXPECT_EQ(split.messages, (std::vector<std::string>{"abcd", "xyz"}));
  EXPECT_EQ(split.responseHeaders().Get("X-Test"), "ab");
  EXPECT_EQ(sized.messages, (std::vector<std::string>{"0123456789abcdefghij"}));
  for (Push* p : {&bytewise, &split, &sized}) EXPECT_TRUE(p->errors.empty());
}

TEST_F(HttpClientTest, PushSendsTheExactRequestText) {
  Push push;
  push.Connect(Http("/stream?id=7"));
  ASSERT_TRUE(pump.Until([&] { return !push.messages.empty(); }));
  // The first message is the request as the server received it, so the comparison covers header
  // order, spelling and the closing blank line. Only the port varies between runs.
  EXPECT_EQ(push.messages[0],
            "GET /stream?id=7 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(servers->http) +
                "\r\nAccept-Charset: UTF-8,*;q=0.5\r\nConnection: Keep-Alive\r\nCache-Control: no-cache\r\n\r\n");
}

TEST_F(HttpClientTest, PushWithoutFramingHeadersErrsAndClosesWithoutCloseEvent) {
  Push push;
  push.Connect(Http("/noframing"));
  ASSERT_TRUE(pump.Until([&] { return !push.errors.empty(); }));
  // Keeps the frames going after the first error, so a second error or a late close event would
  // have time to arrive.
  pump.For(100ms);
  EXPECT_EQ(push.errors.size(), 1u);
  EXPECT_EQ(push.closes, 0);
  EXPECT_FALSE(push.connected());
}

TEST_F(HttpClientTest, WrongSchemesAndUnsafeUrlsAreRefusedBeforeConnecting) {
  Push push;
  // Each refusal is reported before Connect returns, which is why errors is checked without
  // pumping. The list is not cleared between calls, so the count climbs from 1 to 3.
  push.Connect("ftp://127.0.0.1/x");
  EXPECT_EQ(push.errors, (std::vector<std::string>{"必须是http://或者https://开头"}));
  push.Connect("HTTP://127.0.0.1/x");
  EXPECT_EQ(push.errors.size(), 2u) << "the scheme's letters are exact";
  push.Connect(Http("/stream?id=7\r\nX-Injected: 1"));
  EXPECT_EQ(push.errors.size(), 3u);
  EXPECT_EQ(push.readyState(), Sock::ReadyState::None);

  Ws ws;
  ws.Connect(Http("/"));
  EXPECT_EQ(ws.errors, (std::vector<std::string>{"必须是ws://或者wss://开头"}));
  ws.Connect("ws://127.0.0.1:" + std::to_string(servers->ws) + "/", {"chat\r\nX-Injected: 1"});
  EXPECT_EQ(ws.errors.size(), 2u);
  EXPECT_EQ(ws.readyState(), Sock::ReadyState::None);
  // Gives a connection that had been started by mistake the time to report its open.
  pump.For(50ms);
  EXPECT_EQ(push.opens + ws.opens, 0);
}

TEST_F(HttpClientTest, HttpsWithoutPortUses443) {
  Push push;
  // Port and request text are settled by the time Connect returns, so the test needs no server on
  // 443 and closes straight away.
  push.Connect("https://localhost/stream?id=7");
  EXPECT_EQ(push.m_Port, 443);
  EXPECT_NE(push.RequestText().find("Host: localhost:443\r\n"), std::string::npos);
  push.Close(false);
}

// Linux keeps one entry in this directory for each live thread of the process.
std::size_t ThreadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Megabytes in a row: the receiver reads ahead several times per wake and hands the reads over as
// one block, so chunks smaller than a read, as large as several reads and larger than a whole wake
// each cross block boundaries; every one arrives once, whole and in order.
TEST_F(HttpClientTest, LongStreamsDeliverEveryChunkWholeAndInOrder) {
  struct Case {
    int chunks;
    int size;
  };
  // Each case sends between 1.5 and 1.7 million bytes, for example 200 * 8193 = 1,638,600. The
  // size 8193 is one more than 8192, so chunk ends drift against power-of-two block sizes instead
  // of lining up with them.
  const Case cases[] = {{1500, 1000}, {200, 8193}, {24, 70000}, {8, 200000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("chunks of " + std::to_string(c.size) + " bytes");
    Push push;
    push.Connect(Http("/chunked?n=" + std::to_string(c.chunks) + "&size=" + std::to_string(c.size)));
    ASSERT_TRUE(pump.Until([&] { return push.closes > 0 || !push.errors.empty(); }, 30s));
    // errors.front() is evaluated only when the expectation fails, and then the list is not empty.
    EXPECT_TRUE(push.errors.empty()) << push.errors.front();
    ASSERT_EQ(push.messages.size(), static_cast<std::size_t>(c.chunks));
    int whole = 0;
    // Counting the matches gives one short failure line instead of a dump of every differing
    // chunk, some of them 200,000 characters long.
    for (int i = 0; i < c.chunks; ++i) whole += push.messages[i] == ChunkText(i, c.size);
    EXPECT_EQ(whole, c.chunks);
  }
}

TEST_F(HttpClientTest, ThousandConcurrentPushesDeliverEveryChunkInOrder) {
  constexpr int kConnections = 1000, kChunks = 100, kSize = 24;
  const std::size_t threadsBefore = ThreadCount();
  std::size_t threadsMost = threadsBefore;
  // Held by pointer because the callbacks capture their object's address, which growth of the
  // vector would otherwise change.
  std::vector<std::unique_ptr<Push>> pushes;
  for (int i = 0; i < kConnections; ++i) {
    pushes.push_back(std::make_unique<Push>());
    pushes.back()->Connect(Http("/chunked?n=" + std::to_string(kChunks) + "&size=" + std::to_string(kSize)));
  }
  const bool done = pump.Until(
      [&] {
        // Sampled each time the condition is polled, while connections are still active; a count
        // taken after the wait would miss threads that had already ended.
        threadsMost = std::max(threadsMost, ThreadCount());
        for (auto& p : pushes)
          if (!p->closes && p->errors.empty()) return false;
        return true;
      },
      60s);
  ASSERT_TRUE(done);
  std::vector<std::string> expect;
  for (int c = 0; c < kChunks; ++c) expect.push_back(ChunkText(c, kSize));
  int complete = 0;
  for (auto& p : pushes) {
    EXPECT_TRUE(p->errors.empty()) << p->errors.front();
    // The comparison adds 1 only when all 100 messages match in content and order.
    complete += p->messages == expect;
  }
  EXPECT_EQ(complete, kConnections);
  // One I/O thread serves them all (the first connection of the run may start it).
  EXPECT_LE(threadsMost, threadsBefore + 1);
}

TEST_F(HttpClientTest, WebSocketHandshakeWithAndWithoutSubProtocols) {
  const std::string url = "ws://127.0.0.1:" + std::to_string(servers->ws) + "/";
  Ws plain, offered;
  plain.Connect(url);
  offered.Connect(url, {"other", "chat"});
  // The request headers are already filled in when Connect returns, so they can be checked before
  // any frame has run.
  EXPECT_FALSE(plain.m_RequestHeaders.Has("Sec-WebSocket-Protocol"));
  EXPECT_EQ(offered.m_RequestHeaders.Get("Sec-WebSocket-Protocol"), "other,chat");
  ASSERT_TRUE(pump.Until([&] { return plain.statusCode() == 101 && offered.statusCode() == 101; }));
  pump.For(50ms);
  EXPECT_TRUE(plain.errors.empty());
  EXPECT_TRUE(offered.errors.empty());
  EXPECT_EQ(offered.responseHeaders().Get("Sec-WebSocket-Protocol"), "chat");
  EXPECT_TRUE(plain.connected());
  EXPECT_EQ(plain.opens, 1);
}

TEST_F(HttpClientTest, WebSocketKeysAreFreshBase64AndTheAcceptKeyFollowsTheProtocol) {
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    const std::string key = Orvex::WebSocket::CreateBase64Key();
    // A WebSocket key is 16 bytes in Base64. Fifteen of them make 20 characters, and the last one
    // makes two more plus "==", 24 in all.
    EXPECT_EQ(key.size(), 24u);
    EXPECT_EQ(key.substr(22), "==");
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 8u);
  // The sample handshake of the WebSocket protocol.
  EXPECT_EQ(Orvex::WebSocket::AcceptKeyFor("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");

  Ws ws;
  const std::string url = "ws://127.0.0.1:" + std::to_string(servers->ws) + "/";
  ws.Connect(url);
  // Copied into a string of its own, because the second Connect replaces the header it is read
  // from.
  const std::string first = *ws.m_RequestHeaders.Get("Sec-WebSocket-Key");
  ws.Connect(url);
  EXPECT_NE(*ws.m_RequestHeaders.Get("Sec-WebSocket-Key"), first);
  ASSERT_TRUE(pump.Until([&] { return ws.statusCode() == 101; }));
  EXPECT_TRUE(ws.errors.empty());
}

TEST_F(HttpClientTest, WebSocketAnswersThatBreakTheHandshakeAreErrorsWithoutCloseEvent) {
  struct Case {
    const char* bad;
    const char* mention;
  };
  const Case cases[] = {{"accept", "Sec-WebSocket-Accept"},
                        {"status", "status 200"},
                        {"upgrade", "Upgrade"},
                        {"connection", "Connection"},
                        {"protocol", "not offered"},
                        {"extension", "the extension \"permessage-deflate\", which was not offered"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    Ws ws;
    // These requests go to the plain HTTP server, which picks its faulty answer from the query.
    // "chat" is offered in each case, so the "protocol" case can answer with a name outside the
    // offer.
    ws.Connect("ws://127.0.0.1:" + std::to_string(servers->http) + "/ws-bad?bad=" + c.bad, {"chat"});
    ASSERT_TRUE(pump.Until([&] { return !ws.errors.empty(); }));
    // Further frames would bring out a second error or a close event before the counts are
    // checked.
    pump.For(30ms);
    ASSERT_EQ(ws.errors.size(), 1u);
    EXPECT_NE(ws.errors[0].find(c.mention), std::string::npos) << ws.errors[0];
    EXPECT_EQ(ws.closes, 0);
    EXPECT_FALSE(ws.connected());
  }
}

class TlsTest : public HttpClientTest {
 protected:
  // The CA file is a static setting shared by all sockets, so it is put back after each test.
  // googletest calls TearDown even when an ASSERT ended the body early, so one test's CA does not
  // reach the next.
  void TearDown() override { Orvex::TcpSock::set_caFile(""); }
  std::string Https(const char* host, const std::string& target) const {
    return std::string("https://") + host + ":" + std::to_string(servers->https) + target;
  }
};

TEST_F(TlsTest, HttpsPushVerifiesAgainstTheConfiguredCa) {
  Orvex::TcpSock::set_caFile(servers->caFile);
  Push push;
  push.Connect(Https("localhost", "/chunked?n=3&size=10"));
  ASSERT_TRUE(pump.Until([&] { return push.closes > 0 || !push.errors.empty(); }));
  EXPECT_TRUE(push.errors.empty()) << push.errors.front();
  EXPECT_EQ(push.messages, (std::vector<std::string>{ChunkText(0, 10), ChunkText(1, 10), ChunkText(2, 10)}));
}

TEST_F(TlsTest, UntrustedCertificatesAndWrongHostNamesFailTheHandshake) {
  // Must connect before set_caFile is called below; with the test CA configured this handshake
  // would no longer fail for lack of trust.
  Push untrusted;  // the system's trust store does not know the test CA
  untrusted.Connect(Https("localhost", "/chunked"));
  ASSERT_TRUE(pump.Until([&] { return !untrusted.errors.empty(); }));
  EXPECT_NE(untrusted.errors[0].find("certificate verify failed"), std::string::npos) << untrusted.errors[0];

  Orvex::TcpSock::set_caFile(servers->caFile);
  Push wrongHost;  // the certificate names localhost only
  // Same server and a trusted CA, so the host name is the only thing left that can fail.
  wrongHost.Connect(Https("127.0.0.1", "/chunked"));
  ASSERT_TRUE(pump.Until([&] { return !wrongHost.errors.empty(); }));
  EXPECT_NE(wrongHost.errors[0].find("mismatch"), std::string::npos) << wrongHost.errors[0];

  Orvex::TcpSock::set_caFile("/nonexistent/ca.pem");
  Push missingCa;
  missingCa.Connect(Https("localhost", "/chunked"));
  // Only the arrival of an error is required here, not its wording.
  ASSERT_TRUE(pump.Until([&] { return !missingCa.errors.empty(); }));

  pump.For(50ms);
  // A failed handshake must leave no trace of a connection: no open event, no message, and a state
  // back at None.
  for (Push* p : {&untrusted, &wrongHost, &missingCa}) {
    EXPECT_EQ(p->opens, 0);
    EXPECT_TRUE(p->messages.empty());
    EXPECT_EQ(p->readyState(), Sock::ReadyState::None);
  }
}

TEST_F(TlsTest, WssHandshakeOverTls) {
  Orvex::TcpSock::set_caFile(servers->caFile);
  Ws ws;
  ws.Connect("wss://localhost:" + std::to_string(servers->wss) + "/");
  // Also stops on an error, so a failed handshake is reported with its text at once instead of by
  // a timeout.
  ASSERT_TRUE(pump.Until([&] { return ws.statusCode() == 101 || !ws.errors.empty(); }));
  EXPECT_TRUE(ws.errors.empty()) << ws.errors.front();
  EXPECT_TRUE(ws.connected());
}

}  // namespace
