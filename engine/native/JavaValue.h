#pragma once
// engine::JavaValue: one argument, field or result crossing into native (Android) code, with its
// width kept: booleans, 32-bit and 64-bit integers, floats, doubles, strings and object handles
// are different kinds, as the native side's method signatures require.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class NativeObject;

class JavaValue {
 public:
  enum class Kind { None, Bool, Int, Long, Float, Double, String, Object };

  JavaValue() = default;
  JavaValue(bool v) : m_V(v) {}
  JavaValue(std::int32_t v) : m_V(v) {}
  JavaValue(std::int64_t v) : m_V(v) {}
  JavaValue(float v) : m_V(v) {}
  JavaValue(double v) : m_V(v) {}
  JavaValue(std::string v) : m_V(std::move(v)) {}
  JavaValue(const char* v) : m_V(std::string(v ? v : "")) {}
  JavaValue(std::shared_ptr<NativeObject> v) : m_V(std::move(v)) {}

  Kind kind() const { return static_cast<Kind>(m_V.index()); }
  bool isNone() const { return kind() == Kind::None; }
  // Typed reads; a different kind gives the default value (false, 0, "", null).
  bool AsBool() const { return Get<bool>(); }
  std::int32_t AsInt() const { return Get<std::int32_t>(); }
  std::int64_t AsLong() const { return Get<std::int64_t>(); }
  float AsFloat() const { return Get<float>(); }
  double AsDouble() const { return Get<double>(); }
  std::string AsString() const { return Get<std::string>(); }
  std::shared_ptr<NativeObject> AsObject() const { return Get<std::shared_ptr<NativeObject>>(); }

  friend bool operator==(const JavaValue& a, const JavaValue& b) { return a.m_V == b.m_V; }
  friend bool operator!=(const JavaValue& a, const JavaValue& b) { return !(a == b); }

 private:
  template <class T>
  T Get() const {
    const T* p = std::get_if<T>(&m_V);
    return p ? *p : T{};
  }
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
               std::shared_ptr<NativeObject>>
      m_V;
};

const char* JavaKindName(JavaValue::Kind k);

}  // namespace engine
