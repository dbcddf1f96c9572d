/*
 * Compile-time field names for looking up what a server sent back: HttpPush uses them to find the
 * body framing, and HttpSock to pick out lines whose values stay out of the log. Names that go
 * both ways, such as Content-Length, are declared here and in HttpRequestHeader with the same
 * text. The constants need no run-time initialisation, so constexpr tables such as the one in
 * HttpSock.cpp can be built from them.
 */
#pragma once
// The names of the HTTP response header fields, spelled as they go on the wire.
#include <string_view>

namespace Orvex {

class HttpResponseHeader {
 public:
  HttpResponseHeader() = delete;

  static constexpr std::string_view AcceptRanges = "Accept-Ranges";
  static constexpr std::string_view Allow = "Allow";
  static constexpr std::string_view Age = "Age";
  static constexpr std::string_view CacheControl = "Cache-Control";
  static constexpr std::string_view Connection = "Connection";
  static constexpr std::string_view ContentEncoding = "Content-Encoding";
  static constexpr std::string_view ContentLanguage = "Content-Language";
  // HttpPush::FindFraming reads this as a decimal block size, and only when Transfer-Encoding does
  // not list chunked.
  static constexpr std::string_view ContentLength = "Content-Length";
  static constexpr std::string_view ContentLocation = "Content-Location";
  static constexpr std::string_view ContentMd5 = "Content-MD5";
  static constexpr std::string_view ContentRange = "Content-Range";
  static constexpr std::string_view ContentType = "Content-Type";
  static constexpr std::string_view Date = "Date";
  static constexpr std::string_view ETag = "ETag";
  static constexpr std::string_view Expires = "Expires";
  static constexpr std::string_view KeepAlive = "Keep-Alive";
  static constexpr std::string_view LastModified = "Last-Modified";
  static constexpr std::string_view Location = "Location";
  static constexpr std::string_view Pragma = "Pragma";
  static constexpr std::string_view ProxyAuthenticate = "Proxy-Authenticate";
  static constexpr std::string_view ProxyConnection = "Proxy-Connection";
  static constexpr std::string_view Public = "Public";
  static constexpr std::string_view RetryAfter = "Retry-After";
  static constexpr std::string_view SecWebSocketAccept = "Sec-WebSocket-Accept";
  static constexpr std::string_view SecWebSocketExtensions = "Sec-WebSocket-Extensions";
  static constexpr std::string_view SecWebSocketProtocol = "Sec-WebSocket-Protocol";
  static constexpr std::string_view SecWebSocketVersion = "Sec-WebSocket-Version";
  static constexpr std::string_view Server = "Server";
  // The values of this field and Set-Cookie2 are replaced before a header line is logged.
  static constexpr std::string_view SetCookie = "Set-Cookie";
  static constexpr std::string_view SetCookie2 = "Set-Cookie2";
  static constexpr std::string_view Trailer = "Trailer";
  static constexpr std::string_view TransferEncoding = "Transfer-Encoding";
  static constexpr std::string_view Upgrade = "Upgrade";
  static constexpr std::string_view Vary = "Vary";
  static constexpr std::string_view Via = "Via";
  static constexpr std::string_view Warning = "Warning";
  // The identifier follows the casing of its neighbours while the text keeps the wire's capitals,
  // so neither can be derived from the other.
  static constexpr std::string_view WwwAuthenticate = "WWW-Authenticate";
};

}  // namespace Orvex
