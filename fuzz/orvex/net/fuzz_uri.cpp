// A URL from a script or a server: it parses to parts that can go into a request line and a Host
// header unchanged, or is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "orvex/net/Uri.h"

namespace {
bool HasControlOrBlank(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x21 || c == 0x7f) return true;
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto uri = Orvex::Uri::TryParse(text, &error);
  if (!uri) {
    if (error.empty()) std::abort();  // a refusal says why
    return 0;
  }
  // Nothing that could split or extend the request line or the Host header.
  if (HasControlOrBlank(uri->pathAndQuery) || HasControlOrBlank(uri->host) || HasControlOrBlank(uri->scheme))
    std::abort();
  if (uri->pathAndQuery.empty() || uri->pathAndQuery[0] != '/') std::abort();
  if (uri->port < -1 || uri->port > 65535) std::abort();
  // What was parsed parses again to the same parts.
  const std::string host = uri->host.find(':') != std::string::npos ? "[" + uri->host + "]" : uri->host;
  const std::string again =
      uri->scheme + "://" + host + (uri->port >= 0 ? ":" + std::to_string(uri->port) : "") + uri->pathAndQuery;
  const auto second = Orvex::Uri::TryParse(again);
  if (!second || second->host != uri->host || second->port != uri->port || second->pathAndQuery != uri->pathAndQuery)
    std::abort();
  return 0;
}
