/*
 * Performs the client side of the WebSocket opening handshake on top of HttpSock. Connect checks
 * its arguments, makes a fresh random key, keeps the key and the offered sub-protocols as members
 * and passes the upgrade headers to Request. OnHeadersReceived then judges the answer against
 * those two members through HandshakeProblem, and a problem raises an error event and closes the
 * connection. Connect has to come first, because the expected Sec-WebSocket-Accept value is
 * computed from the stored key.
 */
#include "orvex/net/WebSocket.h"

#include <algorithm>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <utility>

#include "engine/base/Exception.h"
#include "orvex/net/AsciiText.h"
#include "orvex/net/HttpRequestHeader.h"
#include "orvex/net/HttpResponseHeader.h"
#include "orvex/net/InternalExtensionMethod.h"

namespace Orvex {
namespace {

constexpr std::string_view kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

std::string Base64(const unsigned char* data, int size) {
  // Every 3 input bytes, or a rest of 1 or 2, give 4 characters: 16 bytes make 24 and 20 bytes
  // make 28. The closing NUL that EVP_EncodeBlock also writes lands on the string's own
  // terminator.
  std::string out(static_cast<std::size_t>(4 * ((size + 2) / 3)), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, size);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// The name of the first extension of a Sec-WebSocket-Extensions value ("name; param=1, other"), or
// empty when the value lists none.
std::string FirstExtensionName(std::string_view value) {
  // Blank list items are skipped: ", foo; x=1" first yields an empty name, then "foo".
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    std::string_view item = value.substr(0, comma);
    item = item.substr(0, item.find(';'));
    const std::string_view name = ascii::Trim(item);
    if (!name.empty()) return std::string(name);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return {};
}

}  // namespace

WebSocket::WebSocket() = default;

std::string WebSocket::CreateBase64Key() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    char reason[256] = "unknown error";
    // ERR_get_error returns 0 when OpenSSL has queued no error; the text then stays "unknown
    // error".
    if (const unsigned long code = ERR_get_error()) ERR_error_string_n(code, reason, sizeof reason);
    throw engine::InvalidOperationException(std::string("The cryptographic random generator failed: ") + reason);
  }
  return Base64(bytes, sizeof bytes);
}

std::string WebSocket::AcceptKeyFor(std::string_view key) {
  // The hash covers the key's Base64 text as sent in the header, not the 16 bytes it encodes.
  std::string text(key);
  text += kGuid;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return Base64(digest, SHA_DIGEST_LENGTH);
}

void WebSocket::Connect(std::string_view url, const std::vector<std::string>& protocols) {
  if (!url.starts_with("ws://") && !url.starts_with("wss://")) {
    NotifyErrorEvent("必须是ws://或者wss://开头");
    return;
  }
  for (const std::string& name : protocols) {
    // A line break in a name would end the Sec-WebSocket-Protocol line early and turn the rest
    // into further header lines.
    if (std::any_of(name.begin(), name.end(), ascii::IsControl)) {
      NotifyErrorEvent("Invalid WebSocket sub-protocol name: control characters are not allowed");
      return;
    }
  }
  std::string key;
  try {
    key = CreateBase64Key();
  } catch (const engine::InvalidOperationException& e) {
    NotifyErrorEvent(e.message());
    return;
  }
  WebHeaderCollection headers;
  headers.Add(HttpRequestHeader::Upgrade, "websocket");
  headers.Add(HttpRequestHeader::Connection, "Upgrade");
  headers.Add(HttpRequestHeader::SecWebSocketKey, key);
  headers.Add(HttpRequestHeader::SecWebSocketVersion, "13");
  if (!protocols.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < protocols.size(); ++i) {
      if (i) joined += ',';
      joined += protocols[i];
    }
    headers.Add(HttpRequestHeader::SecWebSocketProtocol, joined);
  }
  // The key is moved only now, after the header has been filled from it. Both members are set
  // before Request, since the check of the answer reads them; a Connect refused above leaves the
  // earlier values in place.
  m_Key = std::move(key);
  m_Protocols = protocols;
  Request(url, std::move(headers));
}

void WebSocket::OnOpen() {
  m_Stream.Clear(false);
  HttpSock::OnOpen();
}

std::string WebSocket::HandshakeProblem(int32_t status, const WebHeaderCollection& headers, std::string_view key,
                                        const std::vector<std::string>& protocols) {
  // The checks run in order and the first that fails supplies the message, so later ones can
  // assume a 101 answer.
  if (status != 101)
    return "WebSocket handshake failed: the server answered status " + std::to_string(status) + " instead of 101";
  if (!InternalExtensionMethod::Contains(headers, HttpResponseHeader::Upgrade, "websocket"))
    return "WebSocket handshake failed: the answer has no \"Upgrade: websocket\"";
  if (!InternalExtensionMethod::Contains(headers, HttpResponseHeader::Connection, "upgrade"))
    return "WebSocket handshake failed: the answer's Connection header does not contain \"upgrade\"";
  // A missing header counts as "", which cannot equal the 28 characters of a computed value. The
  // comparison is exact because letter case matters in Base64.
  if (headers.Get(HttpResponseHeader::SecWebSocketAccept).value_or("") != AcceptKeyFor(key))
    return "WebSocket handshake failed: Sec-WebSocket-Accept does not match the key";
  // An answer without this header passes even when sub-protocols were offered. If it is present,
  // its whole value must equal one offered name, so with an empty list its mere presence fails the
  // handshake.
  if (const std::optional<std::string> chosen = headers.Get(HttpResponseHeader::SecWebSocketProtocol)) {
    if (std::find(protocols.begin(), protocols.end(), *chosen) == protocols.end())
      return "WebSocket handshake failed: the server chose the sub-protocol \"" + *chosen + "\", which was not offered";
  }
  // The client offers no extension, so the frames of any extension the server names could not be
  // read: the connection fails.
  if (const std::optional<std::string> named = headers.Get(HttpResponseHeader::SecWebSocketExtensions)) {
    const std::string extension = FirstExtensionName(*named);
    // A header that is present but lists no name is accepted.
    if (!extension.empty())
      return "WebSocket handshake failed: the server named the extension \"" + extension + "\", which was not offered";
  }
  return {};
}

std::string WebSocket::HandshakeProblem() const {
  return HandshakeProblem(statusCode(), responseHeaders(), m_Key, m_Protocols);
}

void WebSocket::OnHeadersReceived() {
  const std::string problem = HandshakeProblem();
  if (problem.empty()) return;
  // The error event is raised before the connection is closed, so listeners learn the reason
  // first.
  NotifyErrorEvent(problem);
  Close(false);
}

// Hands the buffer on without reading it, so frames arriving after the handshake are not parsed
// here.
void WebSocket::OnResponseReceived(Bytes data) { RecycleBuffer(std::move(data)); }

}  // namespace Orvex
