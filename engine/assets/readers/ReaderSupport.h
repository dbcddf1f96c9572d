#pragma once
// Private to the asset readers: reading enumerations from import settings and formats.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/JsonSupport.h"

namespace engine {

class Texture;
struct AssetFile;

namespace readers {

// A name from `names`, or its index as a number; anything else fails naming the choices.
template <class E>
E ReadEnumName(const json_support::Json& v, const json_support::Where& at,
               std::initializer_list<std::pair<const char*, E>> names) {
  if (v.is_string()) {
    for (auto& [n, e] : names)
      if (v.get_ref<const std::string&>() == n) return e;
    std::string list;
    for (auto& [n, e] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    at.Fail("unknown value \"" + v.get<std::string>() + "\" (expected one of " + list + ")");
  }
  return static_cast<E>(json_support::ReadInteger(v, at, 0, static_cast<std::int64_t>(names.size()) - 1));
}

// The image decoded from the file, or the one already made from it, with its import settings
// checked; a new one is remembered by the store under the texture kind when rememberNew is set.
std::shared_ptr<Texture> ImageTexture(AssetFile& f, bool rememberNew);

// Whether the lower-case extension is one of the image formats.
bool IsImageExtension(const std::string& lowerExtension);

}  // namespace readers
}  // namespace engine
