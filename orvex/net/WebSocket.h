#pragma once
// The opening handshake of the WebSocket protocol and nothing more: sends the upgrade request,
// records the response's status and headers and checks that the server accepted the upgrade.
// Bytes that follow the response headers are discarded. No extension is offered, so an answer that
// names one fails the connection.
#include <string>
#include <string_view>
#include <vector>

#include "orvex/net/HttpSock.h"

namespace Orvex {

class WebSocket : public HttpSock {
 public:
  WebSocket();

  // url must start with "ws://" or "wss://"; otherwise onError is raised at once. The
  // sub-protocols (may be empty) are offered joined by ",".
  void Connect(std::string_view url, const std::vector<std::string>& protocols = {});

  // 16 bytes of the cryptographic random generator as standard Base64 (24 characters). Raises
  // InvalidOperationException when the generator fails rather than returning a weaker key.
  static std::string CreateBase64Key();
  // Base64(SHA-1(key + the protocol's GUID)): what the server must answer in Sec-WebSocket-Accept.
  static std::string AcceptKeyFor(std::string_view key);

  // Why an answer of `status` with `headers` does not complete the handshake of a request sent
  // with `key` offering `protocols` (and no extension), or empty when it does.
  static std::string HandshakeProblem(int32_t status, const WebHeaderCollection& headers, std::string_view key,
                                      const std::vector<std::string>& protocols);

 protected:
  void OnOpen() override;
  void OnHeadersReceived() override;
  void OnResponseReceived(Bytes data) override;

  ByteStream m_Stream{1024};

 private:
  // Why the response does not complete the handshake, or empty when it does.
  std::string HandshakeProblem() const;

  std::string m_Key;
  std::vector<std::string> m_Protocols;
};

}  // namespace Orvex
