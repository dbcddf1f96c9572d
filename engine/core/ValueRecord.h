#pragma once
// Value records as component fields: a plain struct V (copied, no identity) that a template writes
// inline, like a record object, e.g. "m_Style": {"popup": true, "maskColor": [0, 0, 0, 0.5]}.
//
//   struct Page { std::string name; using Record = PageRecord; };
//   class PageRecord : public engine::Object, public Page {
//     ENGINE_OBJECT(PageRecord, engine::Object, "Game.Page")
//    public:
//     static void Describe(engine::Descriptor<PageRecord>& d) {
//       d.Record().Field<std::string>("name", &PageRecord::name);
//     }
//   };
//
// The field reads and writes the struct; the record type is only the carrier that the template
// reader fills and the object-to-JSON writer reads. A V with references inside gives itself
//   static V Remap(const V& v, const engine::ObjectRemap& remap)
// so that a cloned tree's copy points at the cloned nodes.
#include <memory>
#include <type_traits>

#include "engine/core/Descriptor.h"
#include "engine/core/Object.h"

namespace engine {

template <class V>
concept ValueRecordType = std::is_class_v<V> && requires {
  typename V::Record;
} && std::is_base_of_v<Object, typename V::Record> && std::is_base_of_v<V, typename V::Record>;

namespace detail {

template <class V>
requires ValueRecordType<V>
struct FieldTraits<V> {
  using R = typename V::Record;
  static constexpr FieldType type = FieldType::ObjectRef;
  static constexpr FieldType elementType = FieldType::None;
  static constexpr bool strong = false;
  static const TypeInfo* objectType() { return &R::StaticType(); }
  static FieldValue ToValue(const V& v) {
    auto r = std::make_shared<R>();
    static_cast<V&>(*r) = v;
    return FieldValue(std::static_pointer_cast<Object>(r));
  }
  static V FromValue(const FieldValue& f) {
    if (f.type() == FieldType::None) return V{};
    if (f.type() != FieldType::ObjectRef) ThrowFieldMismatch(R::StaticType().fullName().c_str(), f);
    const auto& o = f.AsObject();
    if (!o) return V{};
    auto* r = dynamic_cast<const R*>(o.get());
    if (!r) ThrowFieldMismatch(R::StaticType().fullName().c_str(), f);
    return static_cast<const V&>(*r);
  }
  static V Remap(const V& v, const ObjectRemap& remap) {
    if constexpr (requires { V::Remap(v, remap); })
      return V::Remap(v, remap);
    else
      return v;
  }
};

}  // namespace detail
}  // namespace engine
