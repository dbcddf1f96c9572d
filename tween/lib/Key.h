#pragma once
// What a tween's target or id can be: an object compared by identity, or a plain number or text
// compared by value. The global controls find tweens by it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tween {

class Key {
 public:
  enum class Kind : uint8_t { None, Object, Number, Text };

  Key() = default;
  Key(std::nullptr_t) {}
  Key(const void* object) : m_Kind(object ? Kind::Object : Kind::None), m_Object(object) {}
  Key(double number) : m_Kind(Kind::Number), m_Number(number) {}
  Key(int number) : Key(static_cast<double>(number)) {}
  Key(std::string text) : m_Kind(Kind::Text), m_Text(std::move(text)) {}
  Key(const char* text) : Key(std::string(text)) {}

  Kind kind() const { return m_Kind; }
  bool IsNone() const { return m_Kind == Kind::None; }
  const void* object() const { return m_Object; }
  double number() const { return m_Number; }
  const std::string& text() const { return m_Text; }

  friend bool operator==(const Key& a, const Key& b) {
    if (a.m_Kind != b.m_Kind) return false;
    switch (a.m_Kind) {
      case Kind::None:
        return true;
      case Kind::Object:
        return a.m_Object == b.m_Object;
      case Kind::Number:
        return a.m_Number == b.m_Number;
      case Kind::Text:
        return a.m_Text == b.m_Text;
    }
    return false;
  }

 private:
  Kind m_Kind = Kind::None;
  const void* m_Object = nullptr;
  double m_Number = 0;
  std::string m_Text;
};

}  // namespace tween
