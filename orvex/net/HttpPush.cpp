/*
 * Connect starts a GET through HttpSock, and the body bytes come back through OnResponseReceived
 * or straight into OnResponseBlock. The first body block makes FindFraming choose between chunked
 * and Content-Length framing; ReadBlocks then cuts the bytes into blocks and raises a message
 * event for each. m_ContentSize and m_Stream carry an unfinished line or block over to the next
 * received block. Listeners run in the middle of that loop, so ReadBlocks checks the channel after
 * each message.
 */
#include "orvex/net/HttpPush.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "engine/base/Exception.h"
#include "engine/base/NumberParse.h"
#include "engine/base/Utf.h"
#include "orvex/net/AsciiText.h"
#include "orvex/net/HttpRequestHeader.h"
#include "orvex/net/HttpResponseHeader.h"
#include "orvex/net/InternalExtensionMethod.h"

namespace Orvex {

HttpPush::HttpPush() = default;

// The prefix test is case-sensitive, and it also refuses the ws and wss URLs that Request itself
// can handle.
void HttpPush::Connect(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    NotifyErrorEvent("必须是http://或者https://开头");
    return;
  }
  WebHeaderCollection headers;
  headers.Add(HttpRequestHeader::AcceptCharset, "UTF-8,*;q=0.5");
  headers.Add(HttpRequestHeader::Connection, "Keep-Alive");
  headers.Add(HttpRequestHeader::CacheControl, "no-cache");
  Request(url, std::move(headers));
}

void HttpPush::OnOpen() {
  // This is HttpPush's own m_Stream, which hides the header stream of the same name in HttpSock.
  // The body state is reset before the base call because that call raises the open event.
  m_Stream.Clear(false);
  m_ContentSize = 0;
  m_Framing = Framing::Unknown;
  HttpSock::OnOpen();
}

bool HttpPush::TakeSize(std::string_view text, int base) {
  const std::string_view digits = ascii::Trim(text);
  std::string problem;
  try {
    const uint64_t value = base == 16 ? engine::ParseHex(digits) : engine::ParseUInt64(digits);
    // The second bound keeps the cast to int32_t from overflowing when the configured limit is
    // above INT32_MAX.
    if (value <= static_cast<uint64_t>(m_MaxContentSize) && value <= static_cast<uint64_t>(INT32_MAX)) {
      m_ContentSize = static_cast<int32_t>(value);
      return true;
    }
    problem = "a block of " + std::to_string(value) + " bytes exceeds the limit of " +
              std::to_string(m_MaxContentSize) + " bytes";
  } catch (const engine::FormatException&) {
    problem = "not a number";
  } catch (const engine::OverflowException&) {
    problem = "out of range";
  }
  // Chunk-size lines come straight from the socket: shown as text, bad bytes replaced.
  NotifyErrorEvent(std::string(base == 16 ? "Invalid chunk size \"" : "Invalid Content-Length \"") +
                   engine::DecodeUtf8(digits) + "\": " + problem + ", closing the connection");
  Close(false);
  return false;
}

bool HttpPush::FindFraming() {
  const WebHeaderCollection& headers = responseHeaders();
  // Chunked is tested first, so it wins when a response also carries Content-Length.
  if (InternalExtensionMethod::Contains(headers, HttpResponseHeader::TransferEncoding, "chunked")) {
    m_Framing = Framing::Chunked;
    return true;
  }
  const std::optional<std::string> length = headers.Get(HttpResponseHeader::ContentLength);
  if (!length) {
    NotifyErrorEvent("响应头中没有发现 Content-Length 或者 TransferEncoding != 'chunked', 关闭该连接！");
    Close(false);
    return false;
  }
  if (!TakeSize(*length, 10)) return false;
  m_ContentLength = m_ContentSize;
  m_Framing = Framing::Length;
  return true;
}

std::size_t HttpPush::PendingPart(const uint8_t* data, std::size_t size) const {
  if (m_ContentSize > 0) {
    const auto unread = static_cast<std::size_t>(m_Stream.bytesAvailable());
    const auto block = static_cast<std::size_t>(m_ContentSize);
    return unread >= block ? 0 : std::min(block - unread, size);
  }
  // For "a\r\nhel" the line feed is at index 2, so 3 bytes are taken; with no line feed all of
  // them are.
  const void* lineFeed = size > 0 ? std::memchr(data, '\n', size) : nullptr;
  return lineFeed ? static_cast<std::size_t>(static_cast<const uint8_t*>(lineFeed) - data) + 1 : size;
}

std::size_t HttpPush::ReadBlocks(const uint8_t* data, std::size_t size, const std::shared_ptr<Channel>& channel,
                                 std::uint64_t generation, bool* halted) {
  // For "5\r\nhello\r\n0\r\n" the size line moves at to 3, delivering the block moves it to 8, the
  // empty line to 10, and the line "0" halts with 13 bytes consumed.
  std::size_t at = 0;
  for (;;) {
    if (m_ContentSize == 0) {
      std::string_view line;
      while (line.empty()) {
        if (at == size) return at;
        const void* lineFeed = std::memchr(data + at, '\n', size - at);
        if (!lineFeed) return at;
        const char* start = reinterpret_cast<const char*>(data + at);
        std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
        at += length + 1;
        if (length > 0 && start[length - 1] == '\r') --length;
        // Empty lines are the line breaks that end a chunk's data.
        line = std::string_view(start, length);
      }
      // A chunk extension is cut off first: "1a;x=y" is parsed as "1a", which is 26.
      if (!TakeSize(line.substr(0, line.find(';')), 16) || m_ContentSize == 0) {  // 0: the last chunk
        *halted = true;
        return at;
      }
    }
    const auto block = static_cast<std::size_t>(m_ContentSize);
    // The size line is already consumed, but m_ContentSize stays set, so the next call skips the
    // line search and waits for the block.
    if (size - at < block) return at;
    // Cleared before the event because a listener may destroy this object; from the event to the
    // StillCurrent check only locals are used.
    m_ContentSize = 0;
    NotifyMessageEvent(data + at, block);
    at += block;
    if (!StillCurrent(channel, generation)) {
      *halted = true;
      return at;
    }
  }
}

void HttpPush::OnResponseReceived(Bytes data) {
  const std::size_t size = data.size();
  OnResponseBlock(std::move(data), size);
}

void HttpPush::OnResponseBlock(Bytes&& data, std::size_t size) {
  if (m_Framing == Framing::Unknown && !FindFraming()) return;
  // ReadBlocks zeroes m_ContentSize on delivery; unless the length is restored here, the next
  // received block would start out being read as a chunk-size line.
  if (m_Framing == Framing::Length) m_ContentSize = m_ContentLength;

  // A listener may close, reconnect or destroy this connection; stop as soon as it does.
  const std::shared_ptr<Channel> channel = m_Channel;
  const std::uint64_t generation = channel->generation;
  const uint8_t* rest = data.data();
  std::size_t restSize = size;
  bool halted = false;
  // Bytes kept from earlier blocks: the stream takes from this block just what completes its
  // line or block, so that what follows is read in place without another copy.
  while (m_Stream.bytesAvailable() > 0) {
    // If the stream holds "5" and "\r\nhello" arrives, 2 bytes complete the line, ReadBlocks
    // consumes all 3, and "hello" is then read in place below.
    const std::size_t take = PendingPart(rest, restSize);
    m_Stream.Write(rest, take);
    rest += take;
    restSize -= take;
    const std::size_t used =
        ReadBlocks(m_Stream.data(), static_cast<std::size_t>(m_Stream.bytesAvailable()), channel, generation, &halted);
    // The shared channel outlives the object, so it is asked before the member m_Stream is
    // touched.
    if (channel->destroyed.load()) return;
    m_Stream.Skip(static_cast<int32_t>(used));
    if (halted || restSize == 0) break;
  }
  if (!halted && restSize > 0) {
    const std::size_t used = ReadBlocks(rest, restSize, channel, generation, &halted);
    if (channel->destroyed.load()) return;
    rest += used;
    restSize -= used;
  }
  // What is left waits for the next block (after a halt, for whatever reads on).
  m_Stream.Write(rest, restSize);
  RecycleBuffer(std::move(data));
}

}  // namespace Orvex
