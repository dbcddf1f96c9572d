#pragma once
// engine::TextAsset: a file's raw bytes, readable as UTF-8 text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class TextAsset : public Object {
  ENGINE_OBJECT(TextAsset, Object, "engine.TextAsset")
 public:
  TextAsset() = default;
  TextAsset(std::string name, std::vector<std::uint8_t> bytes) : m_Bytes(std::move(bytes)) {
    set_name(std::move(name));
  }

  const std::vector<std::uint8_t>& bytes() const { return m_Bytes; }
  // The bytes as UTF-8 text: a leading byte-order mark is dropped and invalid sequences become
  // U+FFFD.
  std::string text() const;

 private:
  std::vector<std::uint8_t> m_Bytes;
};

}  // namespace engine
