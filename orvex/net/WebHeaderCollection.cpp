/*
 * Stores header fields as one entry per name in insertion order and finds them by a linear scan.
 * Adding a name that is already present appends to its entry, so a repeated field keeps the
 * position and spelling of its first occurrence. Get and ToString join the values with a bare
 * comma, while GetValues returns them separately.
 */
#include "orvex/net/WebHeaderCollection.h"

#include "engine/base/Exception.h"
#include "orvex/net/AsciiText.h"

namespace Orvex {

void WebHeaderCollection::Add(std::string_view header) {
  // Later colons belong to the value: "Host: example:80" gives the name "Host" and the value
  // "example:80".
  const std::size_t colon = header.find(':');
  if (colon == std::string_view::npos)
    throw engine::ArgumentException("Specified value does not have a ':' separator.", "header");
  Add(header.substr(0, colon), header.substr(colon + 1));
}

void WebHeaderCollection::Add(std::string_view name, std::string_view value) {
  name = ascii::Trim(name);
  value = ascii::Trim(value);
  if (Entry* entry = Find(name)) {
    entry->values.emplace_back(value);
    return;
  }
  m_Entries.push_back(Entry{std::string(name), {std::string(value)}});
}

void WebHeaderCollection::Remove(std::string_view name) {
  name = ascii::Trim(name);
  std::erase_if(m_Entries, [&](const Entry& e) { return ascii::EqualsIgnoreCase(e.name, name); });
}

void WebHeaderCollection::Clear() { m_Entries.clear(); }

std::optional<std::string> WebHeaderCollection::Get(std::string_view name) const {
  const Entry* entry = Find(name);
  // Absent and empty differ: a header added with an empty value returns an empty string here, not
  // nullopt.
  if (!entry) return std::nullopt;
  std::string joined;
  for (std::size_t i = 0; i < entry->values.size(); ++i) {
    if (i) joined += ',';
    joined += entry->values[i];
  }
  return joined;
}

std::vector<std::string> WebHeaderCollection::GetValues(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->values : std::vector<std::string>{};
}

std::vector<std::string> WebHeaderCollection::AllKeys() const {
  std::vector<std::string> keys;
  keys.reserve(m_Entries.size());
  for (const Entry& e : m_Entries) keys.push_back(e.name);
  return keys;
}

std::string WebHeaderCollection::ToString() const {
  std::string text;
  for (const Entry& e : m_Entries) {
    text += e.name;
    text += ": ";
    for (std::size_t i = 0; i < e.values.size(); ++i) {
      if (i) text += ',';
      text += e.values[i];
    }
    text += "\r\n";
  }
  // This blank line ends the header block, so an empty collection still yields "\r\n".
  text += "\r\n";
  return text;
}

const WebHeaderCollection::Entry* WebHeaderCollection::Find(std::string_view name) const {
  name = ascii::Trim(name);
  for (const Entry& e : m_Entries)
    if (ascii::EqualsIgnoreCase(e.name, name)) return &e;
  return nullptr;
}

WebHeaderCollection::Entry* WebHeaderCollection::Find(std::string_view name) {
  // as_const selects the const overload; without it this function would call itself endlessly.
  // Casting the result back is allowed because the collection is not const here.
  return const_cast<Entry*>(std::as_const(*this).Find(name));
}

}  // namespace Orvex
