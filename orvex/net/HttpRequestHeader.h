/*
 * Compile-time field names for building and checking request headers, so that callers such as
 * HttpPush::Connect share one spelling. Each constant is a view of a string literal, which lives
 * as long as the program, so a view may be kept without copying the text. Nothing here holds state
 * or checks a value; a field's value comes from the code that adds it.
 */
#pragma once
// The names of the HTTP request header fields, spelled as they go on the wire.
#include <string_view>

namespace Orvex {

class HttpRequestHeader {
 public:
  // The class only scopes the names; deleting the constructor stops anyone from making an
  // instance.
  HttpRequestHeader() = delete;

  static constexpr std::string_view Accept = "Accept";
  static constexpr std::string_view AcceptCharset = "Accept-Charset";
  static constexpr std::string_view AcceptEncoding = "Accept-Encoding";
  static constexpr std::string_view AcceptLanguage = "Accept-Language";
  static constexpr std::string_view Allow = "Allow";
  // HttpSock's log hides the value of this field, Cookie and Proxy-Authorization; another field
  // that carries credentials needs its own entry in that list to be hidden.
  static constexpr std::string_view Authorization = "Authorization";
  static constexpr std::string_view CacheControl = "Cache-Control";
  // HttpPush sends this field with the value "Keep-Alive"; the KeepAlive constant below is a
  // separate field name, not that value.
  static constexpr std::string_view Connection = "Connection";
  static constexpr std::string_view ContentEncoding = "Content-Encoding";
  static constexpr std::string_view ContentLanguage = "Content-Language";
  static constexpr std::string_view ContentLength = "Content-Length";
  static constexpr std::string_view ContentLocation = "Content-Location";
  static constexpr std::string_view ContentMd5 = "Content-MD5";
  static constexpr std::string_view ContentRange = "Content-Range";
  static constexpr std::string_view ContentType = "Content-Type";
  static constexpr std::string_view Cookie = "Cookie";
  static constexpr std::string_view Cookie2 = "Cookie2";
  static constexpr std::string_view Date = "Date";
  static constexpr std::string_view Expect = "Expect";
  static constexpr std::string_view Expires = "Expires";
  static constexpr std::string_view From = "From";
  // HttpSock::RequestText writes Host itself, with the port, so adding this field to the request
  // headers as well would send it twice.
  static constexpr std::string_view Host = "Host";
  static constexpr std::string_view IfMatch = "If-Match";
  static constexpr std::string_view IfModifiedSince = "If-Modified-Since";
  static constexpr std::string_view IfNoneMatch = "If-None-Match";
  static constexpr std::string_view IfRange = "If-Range";
  static constexpr std::string_view IfUnmodifiedSince = "If-Unmodified-Since";
  static constexpr std::string_view KeepAlive = "Keep-Alive";
  static constexpr std::string_view LastModified = "Last-Modified";
  static constexpr std::string_view MaxForwards = "Max-Forwards";
  static constexpr std::string_view Pragma = "Pragma";
  static constexpr std::string_view ProxyAuthorization = "Proxy-Authorization";
  static constexpr std::string_view ProxyConnection = "Proxy-Connection";
  static constexpr std::string_view Range = "Range";
  // The single r in the middle is the standard's spelling and has to stay.
  static constexpr std::string_view Referer = "Referer";
  static constexpr std::string_view SecWebSocketExtensions = "Sec-WebSocket-Extensions";
  static constexpr std::string_view SecWebSocketKey = "Sec-WebSocket-Key";
  static constexpr std::string_view SecWebSocketProtocol = "Sec-WebSocket-Protocol";
  static constexpr std::string_view SecWebSocketVersion = "Sec-WebSocket-Version";
  static constexpr std::string_view Te = "TE";
  static constexpr std::string_view Trailer = "Trailer";
  static constexpr std::string_view TransferEncoding = "Transfer-Encoding";
  static constexpr std::string_view Translate = "Translate";
  static constexpr std::string_view Upgrade = "Upgrade";
  static constexpr std::string_view UserAgent = "User-Agent";
  static constexpr std::string_view Via = "Via";
  static constexpr std::string_view Warning = "Warning";
};

}  // namespace Orvex
