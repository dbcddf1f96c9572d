// The server's answer to the WebSocket upgrade: header lines from outside, checked against the
// request's key and offered sub-protocols. Byte 0 picks the status and what was offered; when its
// top bit is set the right accept key is added, so the later checks are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Exception.h"
#include "orvex/net/WebHeaderCollection.h"
#include "orvex/net/WebSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
  static const std::vector<std::string> offers[] = {{}, {"chat"}, {"chat", "superchat"}, {""}};
  const uint8_t selector = data[0];
  const int status = (selector & 0x40) ? 200 + (selector & 0x3f) : 101;
  const std::vector<std::string>& protocols = offers[selector & 3];
  Orvex::WebHeaderCollection headers;
  if (selector & 0x80) headers.Add("Sec-WebSocket-Accept", Orvex::WebSocket::AcceptKeyFor(key));
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      headers.Add(line);
    } catch (const engine::ArgumentException&) {
      // The header parser drops such lines too.
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const std::string problem = Orvex::WebSocket::HandshakeProblem(status, headers, key, protocols);
  // An accepted answer switched protocols, to one that was offered, with no extension.
  if (problem.empty()) {
    if (status != 101) std::abort();
    if (const auto chosen = headers.Get("Sec-WebSocket-Protocol")) {
      bool offered = false;
      for (const auto& p : protocols) offered |= p == *chosen;
      if (!offered) std::abort();
    }
    if (const auto ext = headers.Get("Sec-WebSocket-Extensions")) {
      std::string_view items = *ext;
      while (true) {
        const std::size_t comma = items.find(',');
        const std::string_view item = items.substr(0, comma);
        const std::string_view name = item.substr(0, item.find(';'));
        if (name.find_first_not_of(" \t\r\n\v\f") != std::string_view::npos) std::abort();
        if (comma == std::string_view::npos) break;
        items.remove_prefix(comma + 1);
      }
    }
  }
  return 0;
}
