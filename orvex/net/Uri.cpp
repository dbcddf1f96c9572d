/*
 * Splits an absolute URL into the scheme, host, port and request target of a Uri by cutting string
 * views from left to right and copying out the parts that pass their checks. The first failed
 * check ends the parse through Fail, so a caller gets a complete Uri or none. Scheme and host are
 * lowered on the way, and DefaultPort relies on that when it compares the scheme exactly.
 */
#include "orvex/net/Uri.h"

#include "orvex/net/AsciiText.h"

namespace Orvex {
namespace {

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// Bytes that may not stand unescaped in a request target.
bool NeedsEscape(unsigned char c) {
  // '%' is not in the set, so an escape already present in the URL, such as "%20", passes through
  // unchanged instead of becoming "%2520".
  return c >= 0x80 || c == ' ' || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
         c == '|' || c == '}';
}

std::optional<Uri> Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return std::nullopt;
}

}  // namespace

int Uri::DefaultPort() const {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return -1;
}

std::optional<Uri> Uri::TryParse(std::string_view text, std::string* error) {
  for (char c : text)
    if (ascii::IsControl(c)) return Fail(error, "Invalid URI: The URI contains control characters.");

  Uri uri;
  // Position 0 is refused too, so the scheme has at least one character when front() reads it
  // below.
  const std::size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0)
    return Fail(error, "Invalid URI: The format of the URI could not be determined.");
  // A scheme is a letter, then letters, digits, "+", "-" or "."; anything else before the first
  // "://" (blanks, a path) is not a URL of any scheme.
  const std::string_view scheme = text.substr(0, schemeEnd);
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(scheme.front())) return Fail(error, "Invalid URI: The URI scheme is not valid.");
  for (char c : scheme)
    if (!(isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
      return Fail(error, "Invalid URI: The URI scheme is not valid.");
  for (char c : scheme) uri.scheme += ascii::Lower(c);

  std::string_view rest = text.substr(schemeEnd + 3);
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view target = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  // User information must go before the port is split off: in "u:p@host" the last ':' belongs to
  // it, not to a port.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return Fail(error, "Invalid URI: The hostname could not be parsed.");
    // For "[::1]:8080", close is 4, so the host is the 3 characters "::1" and the port is "8080".
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return Fail(error, "Invalid URI: The hostname could not be parsed.");
      port = after.substr(1);
    }
    for (char c : host)
      if (!(IsHostChar(c) || c == ':')) return Fail(error, "Invalid URI: The hostname could not be parsed.");
  } else {
    // An IPv6 address without brackets fails here: "::1" splits into host ":" and port "1", and
    // ':' is not a host character.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    for (char c : host)
      if (!IsHostChar(c)) return Fail(error, "Invalid URI: The hostname could not be parsed.");
  }
  if (host.empty()) return Fail(error, "Invalid URI: The hostname could not be parsed.");
  for (char c : host) uri.host += ascii::Lower(c);

  // "host:" without digits means the default port.
  if (!port.empty()) {
    // At most five digits keep value at 99999 or below, so the int cannot overflow before the
    // range check.
    if (port.size() > 5) return Fail(error, "Invalid URI: Invalid port specified.");
    int value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return Fail(error, "Invalid URI: Invalid port specified.");
      value = value * 10 + (c - '0');
    }
    if (value > 65535) return Fail(error, "Invalid URI: Invalid port specified.");
    uri.port = value;
  }

  // The fragment never goes to the server.
  if (const std::size_t hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
  if (target.empty() || target.front() != '/') uri.pathAndQuery = "/";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The bytes are read as unsigned so that c >> 4 stays within 0 to 15: 0xE9 becomes "%E9".
  for (unsigned char c : target) {
    if (NeedsEscape(c)) {
      uri.pathAndQuery += '%';
      uri.pathAndQuery += kHex[c >> 4];
      uri.pathAndQuery += kHex[c & 15];
    } else {
      uri.pathAndQuery += static_cast<char>(c);
    }
  }
  return uri;
}

}  // namespace Orvex
