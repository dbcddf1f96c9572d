#include "orvex/net/HttpPush.h"

#include <string>
#include <utility>

#include "engine/base/Exception.h"
#include "engine/base/NumberParse.h"
#include "orvex/net/AsciiText.h"
#include "orvex/net/HttpRequestHeader.h"
#include "orvex/net/HttpResponseHeader.h"
#include "orvex/net/InternalExtensionMethod.h"

namespace Orvex {

HttpPush::HttpPush() = default;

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
  m_Stream.Clear(false);
  m_ContentSize = 0;
  HttpSock::OnOpen();
}

bool HttpPush::TakeSize(std::string_view text, int base) {
  const std::string_view digits = ascii::Trim(text);
  std::string problem;
  try {
    const uint64_t value = base == 16 ? engine::ParseHex(digits) : engine::ParseUInt64(digits);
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
  NotifyErrorEvent(std::string(base == 16 ? "Invalid chunk size \"" : "Invalid Content-Length \"") +
                   std::string(digits) + "\": " + problem + ", closing the connection");
  Close(false);
  return false;
}

void HttpPush::OnResponseReceived(Bytes data) {
  const WebHeaderCollection& headers = responseHeaders();
  if (!InternalExtensionMethod::Contains(headers, HttpResponseHeader::TransferEncoding, "chunked")) {
    const std::optional<std::string> length = headers.Get(HttpResponseHeader::ContentLength);
    if (!length) {
      NotifyErrorEvent("响应头中没有发现 Content-Length 或者 TransferEncoding != 'chunked', 关闭该连接！");
      Close(false);
      return;
    }
    if (!TakeSize(*length, 10)) return;
  }
  m_Stream.Write(data.data(), data.size());

  // A listener may close, reconnect or destroy this connection; stop as soon as it does.
  const std::shared_ptr<Channel> channel = m_Channel;
  const std::uint64_t generation = channel->generation;
  for (;;) {
    if (m_ContentSize == 0) {
      std::optional<std::string> line = InternalExtensionMethod::ReadLine(m_Stream);
      // Empty lines are the line breaks that end a chunk's data.
      while (line && line->empty()) line = InternalExtensionMethod::ReadLine(m_Stream);
      if (!line) return;
      const std::size_t extensions = line->find(';');
      if (!TakeSize(std::string_view(*line).substr(0, extensions), 16)) return;
      if (m_ContentSize == 0) return;  // the last chunk
    }
    if (m_Stream.bytesAvailable() < m_ContentSize) return;
    Bytes block(m_Stream.data(), m_Stream.data() + m_ContentSize);
    m_Stream.Skip(m_ContentSize);
    m_ContentSize = 0;
    NotifyMessageEvent(std::move(block));
    if (!StillCurrent(channel, generation)) return;
  }
}

}  // namespace Orvex
