#pragma once
// An ordered collection of HTTP header fields. Names compare without regard to ASCII letter case;
// a name may carry several values, read back joined by ",".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvex {

class WebHeaderCollection {
 public:
  // A header line "name: value": split at the first ':', blanks around name and value trimmed.
  // A line without ':' raises ArgumentException.
  void Add(std::string_view header);
  void Add(std::string_view name, std::string_view value);
  void Remove(std::string_view name);
  void Clear();

  // The values of the name joined by ",", or nothing when the name is absent.
  std::optional<std::string> Get(std::string_view name) const;
  std::vector<std::string> GetValues(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  std::size_t count() const { return m_Entries.size(); }
  bool empty() const { return m_Entries.empty(); }
  std::vector<std::string> AllKeys() const;

  // Every header as "name: value\r\n" in order, then one more "\r\n".
  std::string ToString() const;

 private:
  struct Entry {
    std::string name;
    std::vector<std::string> values;
  };
  const Entry* Find(std::string_view name) const;
  Entry* Find(std::string_view name);

  std::vector<Entry> m_Entries;
};

}  // namespace Orvex
