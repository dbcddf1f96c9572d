#pragma once
// The interop handles the framework calls native code through, as on Android:
//   engine::JavaClass cls("com.varnok.orvex.OrvexSDK");
//   cls.CallStatic("init", appId);                   // no result
//   bool ok = cls.CallStatic<bool>("isInited");
//   engine::JavaObject activity = engine::JavaClass("orvex.engine.PlayerActivity")
//                                     .GetStatic<engine::JavaObject>("currentActivity");
//   activity.Call("runOnUiThread", ...);
// A class that is not registered (NativeRegistry) gives an absent handle: exists() is false and
// every call, field read and write through it is a silent no-op returning the default value
// (nothing, false, 0, "", an absent object), as on a device without that SDK. Argument widths
// are kept: pass std::int64_t for a Java long, std::int32_t (int) for an int.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/native/JavaValue.h"
#include "engine/native/NativeRegistry.h"

namespace engine {

// The engine's Android player class; its static field "currentActivity" is the application's
// current activity.
inline constexpr const char* kPlayerClassName = "orvex.engine.PlayerActivity";

class JavaObject;

namespace detail {
template <class R>
R FromJava(const JavaValue& v);
inline JavaValue ToJava(bool v) { return JavaValue(v); }
inline JavaValue ToJava(std::int32_t v) { return JavaValue(v); }
inline JavaValue ToJava(std::int64_t v) { return JavaValue(v); }
inline JavaValue ToJava(float v) { return JavaValue(v); }
inline JavaValue ToJava(double v) { return JavaValue(v); }
inline JavaValue ToJava(const std::string& v) { return JavaValue(v); }
inline JavaValue ToJava(const char* v) { return JavaValue(v); }
inline JavaValue ToJava(const JavaValue& v) { return v; }
JavaValue ToJava(const JavaObject& v);
}  // namespace detail

class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::shared_ptr<NativeObject> obj) : m_Object(std::move(obj)) {}
  // A new instance of a registered class (absent when the class is missing).
  static JavaObject New(const std::string& className);

  bool exists() const { return m_Object != nullptr; }
  explicit operator bool() const { return exists(); }
  std::string className() const;
  const std::shared_ptr<NativeObject>& native() const { return m_Object; }

  template <class R = void, class... A>
  R Call(const std::string& method, const A&... args) const {
    if (!m_Object) return Default<R>();
    JavaValue v = m_Object->nativeClass()->Invoke(*m_Object, method, {detail::ToJava(args)...});
    if constexpr (std::is_void_v<R>)
      return;
    else
      return detail::FromJava<R>(v);
  }
  template <class R>
  R Get(const std::string& field) const {
    return m_Object ? detail::FromJava<R>(m_Object->GetField(field)) : R{};
  }
  template <class V>
  void Set(const std::string& field, const V& value) const {
    if (m_Object) m_Object->SetField(field, detail::ToJava(value));
  }

 private:
  template <class R>
  static R Default() {
    if constexpr (!std::is_void_v<R>) return R{};
  }
  std::shared_ptr<NativeObject> m_Object;
};

class JavaClass {
 public:
  explicit JavaClass(const std::string& name) : m_Name(name), m_Class(NativeRegistry::Find(name)) {}

  bool exists() const { return m_Class != nullptr; }
  explicit operator bool() const { return exists(); }
  const std::string& name() const { return m_Name; }

  template <class R = void, class... A>
  R CallStatic(const std::string& method, const A&... args) const {
    if (!m_Class) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    JavaValue v = m_Class->InvokeStatic(method, {detail::ToJava(args)...});
    if constexpr (std::is_void_v<R>)
      return;
    else
      return detail::FromJava<R>(v);
  }
  template <class R>
  R GetStatic(const std::string& field) const {
    return m_Class ? detail::FromJava<R>(m_Class->GetStaticField(field)) : R{};
  }
  template <class V>
  void SetStatic(const std::string& field, const V& value) const {
    if (m_Class) m_Class->SetStaticField(field, detail::ToJava(value));
  }

 private:
  std::string m_Name;
  std::shared_ptr<NativeClass> m_Class;
};

namespace detail {
template <class R>
R FromJava(const JavaValue& v) {
  if constexpr (std::is_same_v<R, bool>)
    return v.AsBool();
  else if constexpr (std::is_same_v<R, std::int32_t>)
    return v.AsInt();
  else if constexpr (std::is_same_v<R, std::int64_t>)
    return v.AsLong();
  else if constexpr (std::is_same_v<R, float>)
    return v.AsFloat();
  else if constexpr (std::is_same_v<R, double>)
    return v.AsDouble();
  else if constexpr (std::is_same_v<R, std::string>)
    return v.AsString();
  else if constexpr (std::is_same_v<R, JavaObject>)
    return JavaObject(v.AsObject());
  else if constexpr (std::is_same_v<R, JavaValue>)
    return v;
  else
    static_assert(!sizeof(R), "unsupported native result type");
}
inline JavaValue ToJava(const JavaObject& v) { return JavaValue(v.native()); }
}  // namespace detail

// The raw native interface, for the one helper that hands the asset manager to the Lua runtime.
// Headless it resolves through the registry; the signatures are kept for the record only.
namespace jni {
std::shared_ptr<NativeClass> FindClass(const std::string& name);
JavaObject GetStaticObjectField(const std::shared_ptr<NativeClass>& cls, const std::string& field,
                                const std::string& signature);
JavaObject CallObjectMethod(const JavaObject& obj, const std::string& method, const std::string& signature);
}  // namespace jni

}  // namespace engine
