#pragma once
// An HTTP/1.1 client connection: sends one GET request when the connection opens, reads the
// status line and the response headers, and hands every later byte to the subclass.
// https and wss URLs connect over TLS; http and ws stay plain.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/data/ByteStream.h"
#include "orvex/net/TcpSock.h"
#include "orvex/net/Uri.h"
#include "orvex/net/WebHeaderCollection.h"

namespace Orvex {

class HttpSock : public TcpSock {
 public:
  int32_t statusCode() const { return m_StatusCode; }
  const WebHeaderCollection& responseHeaders() const { return m_ResponseHeaders; }

 protected:
  HttpSock();

  // Parses the URL, remembers it and the headers, and connects to the URL's port (80 for http
  // and ws, 443 for https and wss, unless the URL names one). A URL that does not parse, or that
  // holds control characters, is reported through onError at once and nothing is sent.
  void Request(std::string_view url, WebHeaderCollection headers);

  // The request sent when the connection opens: request line, Host with the port, then the
  // request headers and the blank line.
  std::string RequestText() const;

  virtual void OnHeadersReceived() {}
  virtual void OnResponseReceived(Bytes data) = 0;
  // A body block whose first `size` bytes arrived (the rest is the receive buffer's room). By
  // default cut to those bytes and handed to OnResponseReceived.
  virtual void OnResponseBlock(Bytes&& block, std::size_t size);

  void OnOpen() override;
  void OnDataReceived(Bytes data) override;
  void OnBlockReceived(Bytes&& block, std::size_t size) override;

  // True while nothing a listener did since `generation` was taken replaced or destroyed this
  // connection; checked after every call out to listeners or subclasses.
  static bool StillCurrent(const std::shared_ptr<Channel>& channel, std::uint64_t generation);

  Uri m_Uri;
  int32_t m_Port = 0;
  WebHeaderCollection m_RequestHeaders;
  bool m_HeaderReceived = false;
  ByteStream m_Stream{1024};

 private:
  void ParseHeaderLine(const std::string& line);

  int32_t m_StatusCode = 0;
  WebHeaderCollection m_ResponseHeaders;
};

}  // namespace Orvex
