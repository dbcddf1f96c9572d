/*
 * Registers each TypeInfo as it is constructed and leaves its fields, required components,
 * messages and flags to be worked out on first query. Accessors go through Build, which runs once
 * per type and asks the base for its results first, so a chain is completed from the root down.
 * One mutex guards the registry; each type's own once_flag guards its description.
 */
#include "engine/core/TypeInfo.h"

#include <map>

#include "engine/core/Object.h"

namespace engine {

namespace {

struct Registry {
  std::mutex mutex;
  // The transparent comparator lets Find look up a string_view without building a std::string.
  std::map<std::string, const TypeInfo*, std::less<>> byName;
  std::vector<const TypeInfo*> all;
};

Registry& TheRegistry() {
  // Never destroyed: objects released during exit may still reach it.
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

TypeInfo::TypeInfo(std::string name, std::string fullName, const TypeInfo* base, Factory factory, DescribeFn describe)
    : m_Name(std::move(name)), m_FullName(std::move(fullName)), m_Base(base), m_Factory(factory), m_Describe(describe) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // emplace keeps an existing entry, so with a duplicate full name Find returns the first type
  // while All lists both.
  r.byName.emplace(m_FullName, this);
  r.all.push_back(this);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->m_Base)
    if (t == &other) return true;
  return false;
}

std::shared_ptr<Object> TypeInfo::Create() const { return m_Factory ? m_Factory() : nullptr; }

void TypeInfo::Build() const {
  // The describe function and the constructor run inside call_once, so neither may query this same
  // type's description: that would re-enter the flag.
  std::call_once(m_Once, [this] {
    if (m_Base) {
      m_Fields = m_Base->fields();
      m_Required = m_Base->requiredComponents();
      m_DisallowMultiple = m_Base->disallowMultiple();
      m_IsRecord = m_Base->isRecord();
    }
    if (m_Describe) {
      DescriptorSink sink;
      sink.type = this;
      m_Describe(sink);
      for (auto& f : sink.fields) {
        // A redescribed name replaces the base's entry in place.
        bool replaced = false;
        for (auto& existing : m_Fields)
          if (existing.name == f.name) {
            existing = f;
            replaced = true;
          }
        if (!replaced) m_Fields.push_back(std::move(f));
      }
      for (auto* t : sink.required) m_Required.push_back(t);
      // Base messages are not merged here; FindMessage walks the chain instead.
      m_Messages = std::move(sink.messages);
      // Flags are OR-ed, so a derived type can turn one on but cannot turn off an inherited one.
      m_DisallowMultiple = m_DisallowMultiple || sink.disallowMultiple;
      m_IsRecord = m_IsRecord || sink.record;
    }
    // Defaults come from a fresh object of this very type, so a derived constructor's values win.
    if (m_Factory && !m_Fields.empty()) {
      std::shared_ptr<Object> probe = m_Factory();
      // Inherited fields are read again too, replacing the defaults copied from the base.
      for (auto& f : m_Fields) f.defaultValue = f.get(*probe);
    }
  });
}

const std::vector<FieldInfo>& TypeInfo::fields() const {
  Build();
  return m_Fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const auto& f : fields())
    if (f.name == name) return &f;
  return nullptr;
}

const std::vector<const TypeInfo*>& TypeInfo::requiredComponents() const {
  Build();
  return m_Required;
}

bool TypeInfo::disallowMultiple() const {
  Build();
  return m_DisallowMultiple;
}

bool TypeInfo::isRecord() const {
  Build();
  return m_IsRecord;
}

const MessageHandler* TypeInfo::FindMessage(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->m_Base) {
    t->Build();
    // The search starts at the most derived type, so its handler hides a base handler of the same
    // name.
    for (const auto& [name, handler] : t->m_Messages)
      if (name == op) return &handler;
  }
  return nullptr;
}

const TypeInfo* TypeInfo::Find(std::string_view fullName) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(fullName);
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.all;
}

}  // namespace engine
