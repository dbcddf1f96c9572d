#pragma once
// The parts of an absolute http(s)/ws(s) URL that a request needs. Parsing refuses control
// characters anywhere (they could otherwise end up as extra request lines) and percent-encodes
// blanks and non-ASCII bytes of the path and query.
#include <optional>
#include <string>
#include <string_view>

namespace Orvex {

struct Uri {
  std::string scheme;        // lower case, e.g. "https"
  std::string host;          // lower case; without brackets or user information
  int port = -1;             // the explicit port, or -1
  std::string pathAndQuery;  // "/" when the URL has no path

  // 80 for http and ws, 443 for https and wss, -1 for any other scheme.
  int DefaultPort() const;
  // The explicit port, otherwise the scheme's default.
  int EffectivePort() const { return port >= 0 ? port : DefaultPort(); }

  // Nothing on failure, with the reason in *error when given.
  static std::optional<Uri> TryParse(std::string_view text, std::string* error = nullptr);
};

}  // namespace Orvex
