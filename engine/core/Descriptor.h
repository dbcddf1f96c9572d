#pragma once
// engine::Descriptor<T>: how a class lists its serialisable fields, once, for every use (template
// loading, scripts, cloning, the object-to-JSON writer):
//
//   class Spinner : public engine::Behaviour {
//     ENGINE_OBJECT(Spinner, engine::Behaviour, "Game.Spinner")
//    public:
//     float speed = 90.0f;                      // persisted
//     engine::WeakRef<engine::Node> target;     // persisted; remapped when cloned
//     int turns = 0;                            // run-time only: not described
//     static void Describe(engine::Descriptor<Spinner>& d) {
//       d.Field("speed", &Spinner::speed).Field("target", &Spinner::target);
//     }
//   };
//
// Field kinds: bool, int32, int64, float, double, std::string, the math types, enums, references
// (std::shared_ptr<U> or WeakRef<U> with U an engine object) and std::vector of any of these.
// Property(name, getter, setter) describes a field kept behind accessors. Require<U>() names a
// component AddComponent adds first; Message(op, &T::Method) makes Method(const std::string&)
// reachable by Node::SendMessage and Application::SendMessage.
//
// Private() marks the field described just before it as private: it is still loaded, cloned and
// reachable through the descriptors, but the object-to-JSON writer leaves it out. Fields are
// public unless marked.
//
// Record() marks T as a record: plain data (an engine object that is neither a node nor a
// component) that belongs to whoever holds it. Cloning a node tree gives each copy its own copy
// of every record its components hold by std::shared_ptr (also inside lists and inside other
// records), with the references inside the records remapped like the components' own. A WeakRef
// to a record points at that record's copy when the clone made one, else at the original.
// Derived types of a record are records. Objects not marked (assets) stay shared by the copies:
//
//   class CityInfo : public engine::Object {
//     ENGINE_OBJECT(CityInfo, engine::Object, "MapInfo.CityInfo")
//    public:
//     int id = 0;
//     static void Describe(engine::Descriptor<CityInfo>& d) { d.Record().Field("id", &CityInfo::id); }
//   };
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/FieldValue.h"
#include "engine/core/TypeInfo.h"

namespace engine {

template <class T>
class WeakRef;

namespace detail {

[[noreturn]] void ThrowFieldMismatch(const char* wanted, const FieldValue& got);

template <class V, class Enable = void>
struct FieldTraits;  // unsupported field kind

template <class V>
struct FieldTraitsBase {
  static constexpr FieldType elementType = FieldType::None;
  static constexpr bool strong = false;
  static const TypeInfo* objectType() { return nullptr; }
  static V Remap(const V& v, const ObjectRemap&) { return v; }
};

template <>
struct FieldTraits<bool> : FieldTraitsBase<bool> {
  static constexpr FieldType type = FieldType::Bool;
  static FieldValue ToValue(bool v) { return FieldValue(v); }
  static bool FromValue(const FieldValue& f) { return f.AsBool(); }
};
template <>
struct FieldTraits<std::int32_t> : FieldTraitsBase<std::int32_t> {
  static constexpr FieldType type = FieldType::Int;
  static FieldValue ToValue(std::int32_t v) { return FieldValue(v); }
  static std::int32_t FromValue(const FieldValue& f) { return static_cast<std::int32_t>(f.AsInteger()); }
};
template <>
struct FieldTraits<std::int64_t> : FieldTraitsBase<std::int64_t> {
  static constexpr FieldType type = FieldType::Long;
  static FieldValue ToValue(std::int64_t v) { return FieldValue(v); }
  static std::int64_t FromValue(const FieldValue& f) { return f.AsInteger(); }
};
template <>
struct FieldTraits<float> : FieldTraitsBase<float> {
  static constexpr FieldType type = FieldType::Float;
  static FieldValue ToValue(float v) { return FieldValue(v); }
  static float FromValue(const FieldValue& f) { return static_cast<float>(f.AsDouble()); }
};
template <>
struct FieldTraits<double> : FieldTraitsBase<double> {
  static constexpr FieldType type = FieldType::Double;
  static FieldValue ToValue(double v) { return FieldValue(v); }
  static double FromValue(const FieldValue& f) { return f.AsDouble(); }
};
template <>
struct FieldTraits<std::string> : FieldTraitsBase<std::string> {
  static constexpr FieldType type = FieldType::String;
  static FieldValue ToValue(const std::string& v) { return FieldValue(v); }
  static std::string FromValue(const FieldValue& f) { return f.AsString(); }
};

#define ENGINE_MATH_FIELD(T)                                        \
  template <>                                                       \
  struct FieldTraits<T> : FieldTraitsBase<T> {                      \
    static constexpr FieldType type = FieldType::T;                 \
    static FieldValue ToValue(const T& v) { return FieldValue(v); } \
    static T FromValue(const FieldValue& f) {                       \
      if (f.type() != FieldType::T) ThrowFieldMismatch(#T, f);      \
      return f.As<T>();                                             \
    }                                                               \
  };
ENGINE_MATH_FIELD(Vector2)
ENGINE_MATH_FIELD(Vector3)
ENGINE_MATH_FIELD(Vector4)
ENGINE_MATH_FIELD(Quaternion)
ENGINE_MATH_FIELD(Color)
ENGINE_MATH_FIELD(Color32)
ENGINE_MATH_FIELD(Rect)
ENGINE_MATH_FIELD(Bounds)
#undef ENGINE_MATH_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : FieldTraitsBase<E> {
  static constexpr FieldType type = FieldType::Enum;
  static FieldValue ToValue(E v) { return FieldValue::Enum(static_cast<std::int64_t>(v)); }
  static E FromValue(const FieldValue& f) { return static_cast<E>(f.AsInteger()); }
};

template <class U>
struct FieldTraits<std::shared_ptr<U>, std::enable_if_t<std::is_base_of_v<Object, U>>> {
  static constexpr FieldType type = FieldType::ObjectRef;
  static constexpr FieldType elementType = FieldType::None;
  static constexpr bool strong = true;
  static const TypeInfo* objectType() { return &U::StaticType(); }
  static FieldValue ToValue(const std::shared_ptr<U>& v) { return FieldValue(std::static_pointer_cast<Object>(v)); }
  static std::shared_ptr<U> FromValue(const FieldValue& f) {
    if (f.type() == FieldType::None) return nullptr;
    if (f.type() != FieldType::ObjectRef) ThrowFieldMismatch("ObjectRef", f);
    return std::dynamic_pointer_cast<U>(f.AsObject());
  }
  static std::shared_ptr<U> Remap(const std::shared_ptr<U>& v, const ObjectRemap& remap) {
    if (!v) return v;
    return std::dynamic_pointer_cast<U>(remap.Map(v));
  }
};

template <class U>
struct FieldTraits<WeakRef<U>, std::enable_if_t<std::is_base_of_v<Object, U>>> {
  static constexpr FieldType type = FieldType::ObjectRef;
  static constexpr FieldType elementType = FieldType::None;
  static constexpr bool strong = false;
  static const TypeInfo* objectType() { return &U::StaticType(); }
  static FieldValue ToValue(const WeakRef<U>& v) { return FieldValue(std::static_pointer_cast<Object>(v.lock())); }
  static WeakRef<U> FromValue(const FieldValue& f) {
    if (f.type() == FieldType::None) return {};
    if (f.type() != FieldType::ObjectRef) ThrowFieldMismatch("ObjectRef", f);
    return WeakRef<U>(std::dynamic_pointer_cast<U>(f.AsObject()));
  }
  static WeakRef<U> Remap(const WeakRef<U>& v, const ObjectRemap& remap) {
    auto p = v.lock();
    if (!p) return v;
    return WeakRef<U>(std::dynamic_pointer_cast<U>(remap.Map(p)));
  }
};

template <class E>
struct FieldTraits<std::vector<E>, std::void_t<decltype(FieldTraits<E>::type)>> {
  using Elem = FieldTraits<E>;
  static constexpr FieldType type = FieldType::List;
  static constexpr FieldType elementType = Elem::type;
  static constexpr bool strong = Elem::strong;
  static const TypeInfo* objectType() { return Elem::objectType(); }
  static FieldValue ToValue(const std::vector<E>& v) {
    FieldValue::List out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(Elem::ToValue(e));
    return FieldValue(std::move(out));
  }
  static std::vector<E> FromValue(const FieldValue& f) {
    if (f.type() == FieldType::None) return {};
    if (f.type() != FieldType::List) ThrowFieldMismatch("List", f);
    std::vector<E> out;
    out.reserve(f.AsList().size());
    for (const auto& e : f.AsList()) out.push_back(Elem::FromValue(e));
    return out;
  }
  static std::vector<E> Remap(const std::vector<E>& v, const ObjectRemap& remap) {
    if constexpr (Elem::type == FieldType::ObjectRef || Elem::type == FieldType::List) {
      std::vector<E> out;
      out.reserve(v.size());
      for (const auto& e : v) out.push_back(Elem::Remap(e, remap));
      return out;
    } else {
      return v;
    }
  }
};

}  // namespace detail

template <class T>
class Descriptor {
 public:
  explicit Descriptor(DescriptorSink& sink) : m_Sink(sink) {}

  template <class V>
  Descriptor& Field(std::string name, V T::*member) {
    using Tr = detail::FieldTraits<V>;
    FieldInfo f = Make<Tr>(std::move(name));
    f.get = [member](const Object& o) { return Tr::ToValue(static_cast<const T&>(o).*member); };
    f.set = [member](Object& o, const FieldValue& v) { static_cast<T&>(o).*member = Tr::FromValue(v); };
    f.copy = [member](const Object& src, Object& dst, const ObjectRemap& remap) {
      static_cast<T&>(dst).*member = Tr::Remap(static_cast<const T&>(src).*member, remap);
    };
    m_Sink.fields.push_back(std::move(f));
    return *this;
  }

  // A field behind accessors: getter `V (T::*)() const`, setter `void (T::*)(V)` (or const V&).
  template <class G, class S>
  Descriptor& Property(std::string name, G getter, S setter) {
    using V = std::remove_cvref_t<decltype((std::declval<const T&>().*getter)())>;
    using Tr = detail::FieldTraits<V>;
    FieldInfo f = Make<Tr>(std::move(name));
    f.get = [getter](const Object& o) { return Tr::ToValue((static_cast<const T&>(o).*getter)()); };
    f.set = [setter](Object& o, const FieldValue& v) { (static_cast<T&>(o).*setter)(Tr::FromValue(v)); };
    f.copy = [getter, setter](const Object& src, Object& dst, const ObjectRemap& remap) {
      (static_cast<T&>(dst).*setter)(Tr::Remap((static_cast<const T&>(src).*getter)(), remap));
    };
    m_Sink.fields.push_back(std::move(f));
    return *this;
  }

  template <class U>
  Descriptor& Require() {
    m_Sink.required.push_back(&U::StaticType());
    return *this;
  }

  Descriptor& Message(std::string op, void (T::*method)(const std::string&)) {
    m_Sink.messages.emplace_back(std::move(op),
                                 [method](Object& o, const std::string& text) { (static_cast<T&>(o).*method)(text); });
    return *this;
  }

  Descriptor& DisallowMultiple() {
    m_Sink.disallowMultiple = true;
    return *this;
  }

  // Marks the field described just before as private (see the top of this header).
  Descriptor& Private() {
    if (!m_Sink.fields.empty()) m_Sink.fields.back().isPublic = false;
    return *this;
  }

  // Marks T as a record, copied with whatever holds it (see the top of this header).
  Descriptor& Record() {
    m_Sink.record = true;
    return *this;
  }

 private:
  template <class Tr>
  static FieldInfo Make(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = Tr::type;
    f.elementType = Tr::elementType;
    f.objectType = Tr::objectType();
    f.strongReference = Tr::strong;
    return f;
  }

  DescriptorSink& m_Sink;
};

namespace detail {
template <class T>
void DescribeThunk(DescriptorSink& sink) {
  Descriptor<T> d(sink);
  T::Describe(d);
}
template <class T>
TypeInfo::DescribeFn DescribeFor() {
  if constexpr (requires(Descriptor<T> & d) { T::Describe(d); })
    return &DescribeThunk<T>;
  else
    return nullptr;
}
}  // namespace detail

}  // namespace engine

#include "engine/core/WeakRef.h"
