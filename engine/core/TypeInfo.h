#pragma once
// Run-time type information for engine objects. Every class derived from engine::Object declares
// itself with ENGINE_OBJECT(Class, Base, "Full.Name"), which gives it a TypeInfo usable as a value:
//   exact-type test   obj.GetType() == T::StaticType()
//   is-a test         obj.GetType().IsA(T::StaticType())  (or obj.IsA<T>())
//   full name         T::StaticType().fullName()          ("Orvex.UIViewRoot")
//   by name           TypeInfo::Find("Orvex.UIViewRoot")   (types register when the program starts)
// A TypeInfo also carries the serialisable field list (FieldInfo: name, kind, default, get, set,
// copy-with-remap, public or private), whether the type is a record (plain data copied with its
// holder when cloning), the components a component requires, and the message table used by
// "send a text message to a named node". A class fills these in an optional
//   static void Describe(engine::Descriptor<Class>& d);
// (see Descriptor.h). Run-time-only fields are simply not described: cloning and loading leave
// them at their construction defaults.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FieldValue.h"

namespace engine {

class Object;
class TypeInfo;

// Maps references inside a cloned tree to their copies; references outside it map to themselves.
class ObjectRemap {
 public:
  virtual ~ObjectRemap() = default;
  virtual std::shared_ptr<Object> Map(const std::shared_ptr<Object>& original) const = 0;
};

struct FieldInfo {
  std::string name;
  FieldType type = FieldType::None;
  FieldType elementType = FieldType::None;  // for lists
  const TypeInfo* objectType = nullptr;     // for references (or lists of them): the declared kind
  // References (or lists of them) held by std::shared_ptr, which keep their targets; false for
  // WeakRef and for every other kind. Cloning copies the records found through these.
  bool strongReference = false;
  // False for fields described as Private(): the object-to-JSON writer leaves them out.
  bool isPublic = true;
  FieldValue defaultValue;  // the value on a freshly constructed object
  std::function<FieldValue(const Object&)> get;
  // Numbers convert; other mismatches raise ArgumentException.
  std::function<void(Object&, const FieldValue&)> set;
  // Copies src's value into dst, passing references through the remap.
  std::function<void(const Object& src, Object& dst, const ObjectRemap& remap)> copy;
};

using MessageHandler = std::function<void(Object&, const std::string&)>;

// What a Describe function fills in (see Descriptor.h).
struct DescriptorSink {
  const TypeInfo* type = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<const TypeInfo*> required;
  std::vector<std::pair<std::string, MessageHandler>> messages;
  bool disallowMultiple = false;
  bool record = false;
};

class TypeInfo {
 public:
  using Factory = std::shared_ptr<Object> (*)();
  using DescribeFn = void (*)(DescriptorSink&);

  TypeInfo(std::string name, std::string fullName, const TypeInfo* base, Factory factory, DescribeFn describe);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return m_Name; }
  const std::string& fullName() const { return m_FullName; }
  const TypeInfo* base() const { return m_Base; }
  // True when this is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;
  bool canCreate() const { return m_Factory != nullptr; }
  // A new object of exactly this type, or null when the type is abstract.
  std::shared_ptr<Object> Create() const;

  // Serialisable fields, the base class's first.
  const std::vector<FieldInfo>& fields() const;
  const FieldInfo* FindField(std::string_view name) const;
  // Components AddComponent adds first, the base class's first.
  const std::vector<const TypeInfo*>& requiredComponents() const;
  // Handler for a named message ("OnMessageReceived"), searched from this type up to its bases.
  const MessageHandler* FindMessage(std::string_view op) const;
  // Whether a component of this type may sit on one node only once.
  bool disallowMultiple() const;
  // Whether objects of this type are records: plain data copied with whatever holds them when a
  // node tree is cloned, never shared by the copies (Descriptor::Record). Inherited.
  bool isRecord() const;

  static const TypeInfo* Find(std::string_view fullName);
  static std::vector<const TypeInfo*> All();

  friend bool operator==(const TypeInfo& a, const TypeInfo& b) { return &a == &b; }
  friend bool operator!=(const TypeInfo& a, const TypeInfo& b) { return &a != &b; }

 private:
  void Build() const;

  std::string m_Name;
  std::string m_FullName;
  const TypeInfo* m_Base;
  Factory m_Factory;
  DescribeFn m_Describe;

  mutable std::once_flag m_Once;
  mutable std::vector<FieldInfo> m_Fields;
  mutable std::vector<const TypeInfo*> m_Required;
  mutable std::vector<std::pair<std::string, MessageHandler>> m_Messages;
  mutable bool m_DisallowMultiple = false;
  mutable bool m_IsRecord = false;
};

namespace detail {
template <class T>
std::shared_ptr<Object> CreateObject() {
  return std::make_shared<T>();
}
template <class T>
constexpr TypeInfo::Factory FactoryFor() {
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    return &CreateObject<T>;
  else
    return nullptr;
}
template <class T>
TypeInfo::DescribeFn DescribeFor();
}  // namespace detail

}  // namespace engine

// Declares run-time type information; put it first in the class body. The type itself (its
// factory, field description and registration by name) is defined once, out of line, by
// ENGINE_OBJECT_DEFINE(Class) in a source file of the class's library, so a file that only
// includes the class does not compile them. A room's classes are defined together in its types
// file (engine/ui/UITypes.cpp, ...): a program that links any class of the room then knows every
// class of the room by name. Declaring GetType() out of line also makes it the key function, so
// the class's virtual table lives in that file too.
#define ENGINE_OBJECT(Class, Base, FullName)               \
 public:                                                   \
  using Super = Base;                                      \
  static const ::engine::TypeInfo& StaticType();           \
  const ::engine::TypeInfo& GetType() const override;      \
                                                           \
 private:                                                  \
  static constexpr const char* engineTypeName_ = #Class;   \
  static constexpr const char* engineFullName_ = FullName; \
                                                           \
 public:

// Defines what ENGINE_OBJECT declared, at namespace scope with the class's qualified name (the
// file must include engine/core/Descriptor.h when the class describes fields).
#define ENGINE_OBJECT_DEFINE(Class)                                                              \
  const ::engine::TypeInfo& Class::StaticType() {                                                \
    static const ::engine::TypeInfo type(engineTypeName_, engineFullName_, &Super::StaticType(), \
                                         ::engine::detail::FactoryFor<Class>(),                  \
                                         ::engine::detail::DescribeFor<Class>());                \
    return type;                                                                                 \
  }                                                                                              \
  const ::engine::TypeInfo& Class::GetType() const { return StaticType(); }                      \
  ENGINE_OBJECT_REGISTER_(Class, __COUNTER__)

// Registers the type by name when the program starts (once its file is linked).
#define ENGINE_OBJECT_REGISTER_(Class, Counter) ENGINE_OBJECT_REGISTER_NAMED_(Class, Counter)
#define ENGINE_OBJECT_REGISTER_NAMED_(Class, Counter)                                                         \
  namespace {                                                                                                 \
  [[maybe_unused]] const ::engine::TypeInfo* const engineTypeRegistration##Counter##_ = &Class::StaticType(); \
  }

// For a class template, whose every instance is its own type: the type is defined in the class
// body, and each instance registers by name when a file of the program uses it.
#define ENGINE_OBJECT_TEMPLATE(Class, Base, FullName)                                                                  \
 public:                                                                                                               \
  using Super = Base;                                                                                                  \
  static const ::engine::TypeInfo& StaticType() {                                                                      \
    static const ::engine::TypeInfo type(#Class, FullName, &Base::StaticType(), ::engine::detail::FactoryFor<Class>(), \
                                         ::engine::detail::DescribeFor<Class>());                                      \
    return type;                                                                                                       \
  }                                                                                                                    \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); }                                          \
                                                                                                                       \
 private:                                                                                                              \
  static inline const ::engine::TypeInfo* const engineTypeRegistration_ = &Class::StaticType();                        \
                                                                                                                       \
 public:
