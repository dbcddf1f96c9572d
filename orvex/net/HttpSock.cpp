/*
 * Request parses the URL and connects; once the connection opens, OnOpen sends the GET and resets
 * the parsing state. OnDataReceived collects bytes in m_Stream and parses them line by line until
 * an empty line ends the headers, then passes on the body bytes that came with them. From then on
 * m_HeaderReceived routes later data straight to the body handlers. The channel and its generation
 * are taken before OnHeadersReceived and compared after it, because that hook may replace or
 * destroy the connection.
 */
#include "orvex/net/HttpSock.h"

#include <array>
#include <utility>

#include "engine/base/Exception.h"
#include "engine/base/NumberParse.h"
#include "engine/core/Log.h"
#include "orvex/net/AsciiText.h"
#include "orvex/net/HttpRequestHeader.h"
#include "orvex/net/HttpResponseHeader.h"
#include "orvex/net/InternalExtensionMethod.h"

namespace Orvex {
namespace {

// Header lines go to the log, but never the secrets some of them carry.
void LogHeaderLine(const std::string& line) {
  static constexpr std::array<std::string_view, 5> kSecret = {
      HttpResponseHeader::SetCookie, HttpResponseHeader::SetCookie2, HttpRequestHeader::Cookie,
      HttpRequestHeader::Authorization, HttpRequestHeader::ProxyAuthorization};
  const std::size_t colon = line.find(':');
  if (colon != std::string::npos) {
    // "set-cookie : a=b" still matches, since blanks around the name and letter case are ignored;
    // only the text up to the colon is logged.
    const std::string_view name = ascii::Trim(std::string_view(line).substr(0, colon));
    for (std::string_view secret : kSecret) {
      if (ascii::EqualsIgnoreCase(name, secret)) {
        engine::Log::Info(line.substr(0, colon + 1) + " [redacted]");
        return;
      }
    }
  }
  engine::Log::Info(line);
}

}  // namespace

HttpSock::HttpSock() = default;

void HttpSock::Request(std::string_view url, WebHeaderCollection headers) {
  std::string error;
  std::optional<Uri> uri = Uri::TryParse(url, &error);
  if (!uri) {
    NotifyErrorEvent(error);
    return;
  }
  m_Uri = std::move(*uri);
  m_RequestHeaders = std::move(headers);
  m_Port = m_Uri.EffectivePort();
  if (m_Uri.scheme == "https" || m_Uri.scheme == "wss")
    ConnectSecure(m_Uri.host, m_Port);
  else
    Connect(m_Uri.host, m_Port);
}

std::string HttpSock::RequestText() const {
  std::string text = "GET " + m_Uri.pathAndQuery + " HTTP/1.1\r\n";
  // The port is written even when it is the scheme's default, as in "Host: name:80". The header
  // text added next supplies the blank line that ends the request.
  text += "Host: " + m_Uri.host + ":" + std::to_string(m_Port) + "\r\n";
  text += m_RequestHeaders.ToString();
  return text;
}

void HttpSock::OnOpen() {
  Send(RequestText());
  m_Stream.Clear(false);
  m_HeaderReceived = false;
  m_StatusCode = 0;
  m_ResponseHeaders.Clear();
  // Raised last, so listeners see no status or headers left from an earlier response.
  NotifyOpenEvent();
}

// Static and given the shared channel, so it can be called when the object itself is already gone.
bool HttpSock::StillCurrent(const std::shared_ptr<Channel>& channel, std::uint64_t generation) {
  return !channel->destroyed.load() && channel->generation == generation;
}

void HttpSock::OnBlockReceived(Bytes&& block, std::size_t size) {
  if (m_HeaderReceived) {
    OnResponseBlock(std::move(block), size);
    return;
  }
  TcpSock::OnBlockReceived(std::move(block), size);
}

void HttpSock::OnResponseBlock(Bytes&& block, std::size_t size) {
  block.resize(size);
  OnResponseReceived(std::move(block));
}

void HttpSock::OnDataReceived(Bytes data) {
  if (m_HeaderReceived) {
    OnResponseReceived(std::move(data));
    return;
  }
  m_Stream.Write(data.data(), data.size());
  RecycleBuffer(std::move(data));
  for (;;) {
    std::optional<std::string> line = InternalExtensionMethod::ReadLine(m_Stream);
    if (!line) return;  // the rest of the headers is still on its way
    if (line->empty()) break;
    LogHeaderLine(*line);
    ParseHeaderLine(*line);
  }
  m_HeaderReceived = true;
  const std::shared_ptr<Channel> channel = m_Channel;
  const std::uint64_t generation = channel->generation;
  OnHeadersReceived();
  if (!StillCurrent(channel, generation)) return;
  const int32_t rest = m_Stream.bytesAvailable();
  if (rest > 0) {
    Bytes body(m_Stream.data(), m_Stream.data() + rest);
    // The stream is emptied before the call below, as the subclass may destroy this object while
    // handling the body.
    m_Stream.Skip(rest);
    OnResponseReceived(std::move(body));
  }
}

void HttpSock::ParseHeaderLine(const std::string& line) {
  if (line.starts_with("HTTP")) {
    // "HTTP/1.1 200 OK": the second blank-separated field.
    const std::size_t start = line.find(' ');
    if (start == std::string::npos) throw engine::FormatException("Input string was not in a correct format.");
    const std::size_t end = line.find(' ', start + 1);
    // In "HTTP/1.1 200 OK" the blanks are at 8 and 12, so the 3 characters "200" are parsed; with
    // no second blank the rest of the line is taken.
    const std::size_t length = end == std::string::npos ? std::string::npos : end - start - 1;
    m_StatusCode = engine::ParseInt32(std::string_view(line).substr(start + 1, length));
    return;
  }
  if (line.find(':') == std::string::npos) {
    // A line without a colon is kept as a name with a placeholder value rather than dropped.
    m_ResponseHeaders.Add(line, "(empty)");
    return;
  }
  m_ResponseHeaders.Add(line);
}

}  // namespace Orvex
