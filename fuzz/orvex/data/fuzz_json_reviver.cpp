// JSON text from outside read with a reviver, as scripts do: the reviver drops, replaces and
// rebuilds values while the reader walks them, keys must arrive in the documented form, and the
// whole value comes last with the empty key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Exception.h"
#include "orvex/data/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t calls = 0;
  std::string lastKey = "unset";
  const Orvex::JSON::Reviver reviver = [&](const std::string& key, const Orvex::Value& value) -> Orvex::Value {
    ++calls;
    lastKey = key;
    // Keys and values the reviver turns into something else, by what they hold.
    const std::size_t pick = (key.size() + calls) % 5;
    if (pick == 0) return Orvex::JSON::undefined;
    if (pick == 1 && value.IsString()) return Orvex::Value(key);
    if (pick == 2 && (value.IsDictionary() || value.IsList())) return Orvex::Value::NewList();
    if (pick == 3) return Orvex::Value(static_cast<int32_t>(calls));
    return value;
  };
  Orvex::Value v;
  try {
    v = Orvex::JSON::Parse(text, reviver);
  } catch (const engine::FormatException&) {
    return 0;
  } catch (const engine::OverflowException&) {
    return 0;
  }
  if (calls == 0 || !lastKey.empty()) std::abort();  // the whole value came last, with the empty key
  // What the reviver left writes out and reads back.
  Orvex::JSON::Parse(Orvex::JSON::Stringify(v));
  return 0;
}
