// Header collection, URL parts, line reading, response header parsing and push framing, fed with
// byte blocks directly (no socket), so every block boundary can be chosen.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "orvex/data/ByteStream.h"
#include "orvex/net/HttpPush.h"
#include "orvex/net/InternalExtensionMethod.h"
#include "orvex/net/Uri.h"
#include "orvex/net/WebHeaderCollection.h"

namespace {

using Orvex::Bytes;
using Orvex::InternalExtensionMethod;
using Orvex::WebHeaderCollection;

// Turns text into bytes without a terminator. A plain literal ends at its first NUL, so bytes
// after one would need a string_view with an explicit length.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(WebHeaderCollection, NamesIgnoreCaseValuesJoinAndTextFormKeepsOrder) {
  WebHeaderCollection h;
  // With one argument the whole line is split at its colon and the value trimmed; with two, name
  // and value come separately.
  h.Add("Content-Type:  text/plain  ");
  h.Add("x-multi", "a");
  h.Add("X-Multi: b");
  h.Add("Empty:");
  EXPECT_EQ(h.Get("content-type"), "text/plain");
  EXPECT_EQ(h.Get("X-MULTI"), "a,b");
  EXPECT_EQ(h.Get("empty"), "");
  EXPECT_FALSE(h.Get("absent").has_value());
  // Four calls give three entries, since "X-Multi" joins the existing "x-multi". The text form
  // below keeps the first spelling and the place of the first Add.
  EXPECT_EQ(h.count(), 3u);
  EXPECT_EQ(h.ToString(), "Content-Type: text/plain\r\nx-multi: a,b\r\nEmpty: \r\n\r\n");
  h.Add("Time: 12:30:00");
  EXPECT_EQ(h.Get("time"), "12:30:00") << "split at the first colon only";
  EXPECT_THROW(h.Add("no colon here"), engine::ArgumentException);
  h.Remove("X-MULTI");
  EXPECT_FALSE(h.Has("x-multi"));
  h.Clear();
  // Even an empty collection yields the blank line that ends an HTTP header block.
  EXPECT_EQ(h.ToString(), "\r\n");
}

TEST(InternalExtensionMethod, ContainsTestsCommaSeparatedPartsIgnoringCase) {
  WebHeaderCollection h;
  EXPECT_FALSE(InternalExtensionMethod::Contains(h, "Transfer-Encoding"));
  h.Add("Transfer-Encoding", "gzip, Chunked");
  // Without a third argument only the presence of the header is tested; with one, a whole list
  // part must match. "chunk" therefore fails against "Chunked", and the space after the comma does
  // not count.
  EXPECT_TRUE(InternalExtensionMethod::Contains(h, "transfer-encoding"));
  EXPECT_TRUE(InternalExtensionMethod::Contains(h, "Transfer-Encoding", "chunked"));
  EXPECT_TRUE(InternalExtensionMethod::Contains(h, "Transfer-Encoding", "GZIP"));
  EXPECT_FALSE(InternalExtensionMethod::Contains(h, "Transfer-Encoding", "chunk"));
  EXPECT_FALSE(InternalExtensionMethod::Contains(h, "Connection", "chunked"));
}

TEST(InternalExtensionMethod, ReadLineTakesCompleteLinesOnly) {
  Orvex::ByteStream s(0);
  const Bytes data = B("first\r\nsecond\nna\xC3\xAFve\r\n\r\npartial");
  s.Write(data.data(), data.size());
  EXPECT_EQ(InternalExtensionMethod::ReadLine(s), "first");
  EXPECT_EQ(InternalExtensionMethod::ReadLine(s), "second") << "a bare line feed ends a line too";
  EXPECT_EQ(InternalExtensionMethod::ReadLine(s), "na\xC3\xAFve");
  EXPECT_EQ(InternalExtensionMethod::ReadLine(s), "");
  EXPECT_FALSE(InternalExtensionMethod::ReadLine(s).has_value());
  // The seven bytes of "partial" stay in the stream, so the line feed written next completes the
  // line from its start.
  EXPECT_EQ(s.bytesAvailable(), 7) << "an incomplete line is not consumed";
  const Bytes lf = B("\n");
  s.Write(lf.data(), lf.size());
  EXPECT_EQ(InternalExtensionMethod::ReadLine(s), "partial");
}

TEST(Uri, PartsAndDefaultPorts) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* target;
  };
  // The cases cover the normalizing steps as well: the host is lowercased, user info and fragment
  // are dropped, a missing path becomes "/", and a space or non-ASCII byte is percent-encoded, so
  // \xC3\xA9 turns into %C3%A9.
  const Case cases[] = {
      {"http://h:8080/stream?id=7", "h", 8080, "/stream?id=7"},
      {"http://Example.COM", "example.com", 80, "/"},
      {"ws://10.0.0.1/chat", "10.0.0.1", 80, "/chat"},
      {"https://h", "h", 443, "/"},
      {"wss://h:9/?q=1#frag", "h", 9, "/?q=1"},
      {"http://h?x=1", "h", 80, "/?x=1"},
      {"http://user:pw@h:81/p", "h", 81, "/p"},
      {"http://h/a b/\xC3\xA9", "h", 80, "/a%20b/%C3%A9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<Orvex::Uri> uri = Orvex::Uri::TryParse(c.url);
    ASSERT_TRUE(uri.has_value());
    EXPECT_EQ(uri->host, c.host);
    EXPECT_EQ(uri->EffectivePort(), c.port);
    EXPECT_EQ(uri->pathAndQuery, c.target);
  }
}

TEST(Uri, RefusesMalformedUrlsAndControlCharacters) {
  // A line break in a URL would otherwise end up in the request text and start a header line
  // there. The port 99999 is above the largest possible one, 65535, and a scheme has to begin with
  // a letter.
  const char* bad[] = {"h:80/x",
                       "http://",
                       "http://h:99999/",
                       "http://h:8x/",
                       "http://h\r\nX-Evil: 1/",
                       "http://h/p\r\nX-Evil: 1",
                       "http://h/?q=\n",
                       "http://ho st/",
                       "htt ps://h/",
                       "room/x://h/",
                       "1http://h/"};
  for (const char* url : bad) {
    SCOPED_TRACE(url);
    std::string error;
    EXPECT_FALSE(Orvex::Uri::TryParse(url, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
  std::string withNul = "http://h/p";
  // Appended to a std::string because a const char* would end at the NUL and the parser would
  // never see it.
  withNul += '\0';
  EXPECT_FALSE(Orvex::Uri::TryParse(withNul).has_value());
}

// An HttpPush that the test feeds directly, as the frame pump would.
class FedPush : public Orvex::HttpPush {
 public:
  using HttpPush::OnDataReceived;
  using HttpPush::OnOpen;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  FedPush() {
    onMessage = [this](const Message& m) { messages.push_back(m.text()); };
    onError = [this](const std::string& t) { errors.push_back(t); };
  }
  // Delivers the bytes in blocks of blockSize, the last one possibly shorter: 20 bytes in blocks
  // of 7 arrive as 7, 7 and 6. blockSize must be above zero, or the loop would not advance.
  void Feed(std::string_view bytes, std::size_t blockSize) {
    for (std::size_t i = 0; i < bytes.size(); i += blockSize) OnDataReceived(B(bytes.substr(i, blockSize)));
  }
};

// The two odd lines test the header parser: "X-Note" has a second colon inside its value, and
// "Flag" has no colon and is stored with the value "(empty)".
const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Note: a:b\r\nFlag\r\n\r\n";

TEST(HttpPushFraming, EveryChunkIsOneMessageWhateverTheBlockBoundaries) {
  // Chunk sizes are hexadecimal, so 1a announces 26 bytes, and the text from the semicolon to the
  // line end is an extension that is not part of the size.
  const std::string body =
      "5\r\nhello\r\n"
      "1a;name=x\r\nabcdefghijklmnopqrstuvwxyz\r\n"
      "3\nbye\n"  // bare line feeds
      "0\r\n\r\n";
  const std::vector<std::string> expect{"hello", "abcdefghijklmnopqrstuvwxyz", "bye"};
  // A block of 1 puts a boundary between every two bytes, including each CR and LF, while 4096
  // holds the whole response at once.
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(block);
    engine::LogCapture quiet;
    FedPush push;
    push.Feed(kChunkedHead + body, block);
    EXPECT_EQ(push.statusCode(), 200);
    EXPECT_EQ(push.responseHeaders().Get("x-note"), "a:b");
    EXPECT_EQ(push.responseHeaders().Get("Flag"), "(empty)");
    EXPECT_EQ(push.messages, expect);
    EXPECT_TRUE(push.errors.empty());
  }
}

// The receiver's buffer arrives whole with the count of bytes read into it. The push client
// reads the chunks in place up to that count, never the stale bytes behind it, and hands the
// buffer back at its full size within the frame, so the next read refills it without growing
// it. A chunk cut by a block boundary completes alike whether its blocks come in one frame or
// in frames of their own.
TEST(HttpPushFraming, BlocksAreReadUpToTheirCountAndHandedBackWhole) {
  // received is the part that counts as read; room is the rest of the same buffer, holding bytes
  // that must be ignored.
  struct Block {
    std::string received;
    std::string room;
  };
  const std::vector<Block> blocks = {
      {kChunkedHead + "5\r\nhel", "lo\r\n0\r\n\r\n"},
      {"lo\r\n3\r\nabc\r\n", "9\r\nstale one"},
      {"4\r", "\nXXXX\r\n"},
      {"\nfull\r\n", ""},
      {"2\r\nok\r\n0\r\n\r\n", std::string(300, 'z')},
  };
  for (bool framePerBlock : {false, true}) {
    SCOPED_TRACE(framePerBlock ? "a frame per block" : "all blocks in one frame");
    engine::LogCapture quiet;
    net_test::FramePump pump;
    net_test::Queued<Orvex::HttpPush> push;
    std::vector<std::string> got;
    push.onMessage = [&](const Orvex::Sock::Message& m) { got.push_back(m.text()); };
    std::map<const std::uint8_t*, std::size_t> body;  // storage and full size of the body blocks
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const std::uint8_t* storage = push.QueueBlock(blocks[i].received, blocks[i].room);
      // The first block carries the response header, so only the later ones are required to come
      // back.
      if (i > 0) body.emplace(storage, blocks[i].received.size() + blocks[i].room.size());
      if (framePerBlock) pump.Frame();
    }
    // Handles all blocks at once in the first mode; in the second they have already been processed
    // one frame at a time.
    pump.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"hello", "abc", "full", "ok"}));
    const std::map<const std::uint8_t*, std::size_t> spare = push.SpareBuffers();
    // Buffers are matched by address and full size, which shows that the same storage came back,
    // not a copy or a shrunken one.
    for (const auto& [storage, size] : body) {
      const auto found = spare.find(storage);
      ASSERT_NE(found, spare.end()) << "a body block did not go back to the receiver";
      EXPECT_EQ(found->second, size) << "a body block went back without its room";
    }
  }
}

TEST(HttpPushFraming, ALastChunkOfZeroEndsWithoutAMessage) {
  engine::LogCapture quiet;
  FedPush push;
  push.Feed(kChunkedHead + "0\r\n\r\n", 4096);
  EXPECT_TRUE(push.messages.empty());
  EXPECT_TRUE(push.errors.empty());
}

TEST(HttpPushFraming, BodyInTheHeaderBlockIsHandedOnInOnePiece) {
  engine::LogCapture quiet;
  // The subclass sees the bytes after the blank line in one call.
  class Recording : public Orvex::HttpSock {
   public:
    using HttpSock::OnDataReceived;
    std::vector<std::string> blocks;
    // Copies each block as it comes, so the list shows both the content and how the bytes were
    // divided into calls.
    void OnResponseReceived(Bytes data) override { blocks.emplace_back(data.begin(), data.end()); }
  } sock;
  sock.OnDataReceived(B("HTTP/1.1 204 No"));
  // The cuts fall inside the status text and between the CR and LF of a header line. Nothing may
  // be handed on until the blank line is complete.
  sock.OnDataReceived(B(" Content\r\nServer: x\r"));
  EXPECT_TRUE(sock.blocks.empty());
  sock.OnDataReceived(B("\n\r\nbody part one"));
  sock.OnDataReceived(B("two"));
  EXPECT_EQ(sock.statusCode(), 204);
  EXPECT_EQ(sock.responseHeaders().Get("server"), "x");
  EXPECT_EQ(sock.blocks, (std::vector<std::string>{"body part one", "two"}));
}

TEST(HttpPushFraming, ContentLengthBlocks) {
  engine::LogCapture quiet;
  FedPush push;
  push.Feed("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123", 4096);
  // The header block brings 4 of the 10 bytes and this one the other 6; the message is delivered
  // once, when the count is reached.
  push.Feed("456789", 4096);
  EXPECT_EQ(push.messages, (std::vector<std::string>{"0123456789"}));
  EXPECT_TRUE(push.errors.empty());
}

TEST(HttpPushFraming, NeitherChunkedNorContentLengthIsAnErrorAndCloses) {
  engine::LogCapture quiet;
  FedPush push;
  int closes = 0;
  push.onClose = [&] { ++closes; };
  push.Feed("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nhello", 4096);
  EXPECT_EQ(
      push.errors,
      (std::vector<std::string>{"响应头中没有发现 Content-Length 或者 TransferEncoding != 'chunked', 关闭该连接！"}));
  EXPECT_TRUE(push.messages.empty());
  // The client ends the connection itself here, and that is reported through onError alone.
  EXPECT_EQ(closes, 0);
}

TEST(HttpPushFraming, BadOrHugeSizesAreErrorsInsteadOfAllocations) {
  struct Case {
    const char* response;
    const char* mention;
  };
  // Eighteen hex digits need 72 bits and do not fit a 64-bit integer, hence "out of range".
  // 4000001 does fit: it is 67,108,865, one byte over 64 MiB, and is refused by the limit before
  // its data arrives. A minus sign is not a hex digit, but a decimal -1 parses and fails on range.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "not a number"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\n", "not a number"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", "out of range"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffff\r\n", "exceeds the limit"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4000001\r\n", "exceeds the limit"},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nx", "out of range"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\nx", "not a number"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nx", "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response);
    engine::LogCapture quiet;
    FedPush push;
    push.Feed(c.response, 4096);
    // One bad size gives exactly one error, even with bytes still following it.
    ASSERT_EQ(push.errors.size(), 1u);
    EXPECT_NE(push.errors[0].find(c.mention), std::string::npos) << push.errors[0];
    EXPECT_TRUE(push.messages.empty());
  }
  // The limit is a setting.
  engine::LogCapture quiet;
  FedPush small;
  // The limit is inclusive: a chunk of 4 bytes passes and one of 5 is refused. The message
  // delivered before the error is kept.
  small.set_maxContentSize(4);
  small.Feed(kChunkedHead + "4\r\nfour\r\n5\r\nfive!\r\n", 4096);
  EXPECT_EQ(small.messages, (std::vector<std::string>{"four"}));
  EXPECT_EQ(small.errors.size(), 1u);
}

TEST(HttpPushFraming, AListenerThatDestroysThePushEndsTheReading) {
  engine::LogCapture quiet;
  // The first chunk either lies whole in the block or completes one kept from the block before.
  for (bool split : {false, true}) {
    SCOPED_TRACE(split);
    auto* push = new FedPush;
    // Lives outside the push, so it can still be read after the handler has deleted the object.
    std::vector<std::string> got;
    push->onMessage = [&](const Orvex::Sock::Message& m) {
      got.push_back(m.text());
      // The push is deleted while its own OnDataReceived is still running. The reader has to
      // notice this before touching its members again, so "def" in the same block is never
      // delivered.
      delete push;
    };
    // In the split case "ab" is kept from this call and the "c" of the next completes it;
    // otherwise this call carries the header alone.
    push->OnDataReceived(B(kChunkedHead + (split ? "3\r\nab" : "")));
    push->OnDataReceived(B(split ? "c\r\n3\r\ndef\r\n" : "3\r\nabc\r\n3\r\ndef\r\n"));
    EXPECT_EQ(got, (std::vector<std::string>{"abc"}));
  }
}

TEST(HttpPushFraming, ANewConnectionForgetsAHalfReceivedBlock) {
  engine::LogCapture quiet;
  FedPush push;
  // The size a is hexadecimal 10, so with "half" received six bytes are missing. If they were
  // still awaited after OnOpen, the "HTTP/1" of the next response would be taken as the rest of
  // the chunk.
  push.Feed(kChunkedHead + "a\r\nhalf", 4096);  // waits for 10 bytes
  push.OnOpen();                                // the next connection opens
  push.Feed(kChunkedHead + "3\r\nnew\r\n", 4096);
  EXPECT_EQ(push.messages, (std::vector<std::string>{"new"}));
}

TEST(HttpPushFraming, AStatusLineWithoutANumberIsAFormatError) {
  engine::LogCapture quiet;
  FedPush push;
  // A bad status number leaves as an exception through OnDataReceived, unlike the framing errors,
  // which go to onError.
  EXPECT_THROW(push.Feed("HTTP/1.1 abc OK\r\n\r\n", 4096), engine::FormatException);
}

TEST(HttpPushFraming, HeaderLinesAreLoggedWithSecretsRedacted) {
  engine::LogCapture log;
  FedPush push;
  push.Feed(
      "HTTP/1.1 200 OK\r\nSet-Cookie: id=s3cr3t\r\nset-cookie2: b=s3cr3t\r\nAuthorization: Basic s3cr3t\r\n"
      "Proxy-Authorization: s3cr3t\r\nCookie: s3cr3t\r\nServer: visible\r\nTransfer-Encoding: chunked\r\n\r\n",
      4096);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "HTTP/1.1 200 OK"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Server: visible"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Set-Cookie: [redacted]"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "set-cookie2: [redacted]"));
  // Covers the authorization and cookie lines too, which are not looked up by name above.
  EXPECT_FALSE(log.Contains("s3cr3t"));
  // The status line and seven headers make eight entries; the blank line adds none.
  EXPECT_EQ(log.Count(engine::LogType::Log), 8u);
  EXPECT_EQ(push.responseHeaders().Get("Set-Cookie"), "id=s3cr3t") << "only the log hides the value";
}

}  // namespace
