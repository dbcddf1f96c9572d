/*
 * Answers Java-style calls inside the process. Calls through the class and object handles arrive
 * at InvokeStatic or Invoke, and both lead to Dispatch, which records the call, looks up a handler
 * by name and runs it. Classes are found by name in a process-wide registry whose mutex is
 * separate from those of the classes and objects. The registry swaps entries under its mutex but
 * clears the removed classes only after letting go of it.
 */
#include <algorithm>
#include <utility>

#include "engine/native/JavaClass.h"

namespace engine {

const char* JavaKindName(JavaValue::Kind k) {
  switch (k) {
    case JavaValue::Kind::None:
      return "none";
    case JavaValue::Kind::Bool:
      return "boolean";
    case JavaValue::Kind::Int:
      return "int";
    case JavaValue::Kind::Long:
      return "long";
    case JavaValue::Kind::Float:
      return "float";
    case JavaValue::Kind::Double:
      return "double";
    case JavaValue::Kind::String:
      return "String";
    case JavaValue::Kind::Object:
      return "Object";
  }
  return "none";
}

// An unset field gives a None value, which the typed reads turn into their defaults.
JavaValue NativeObject::GetField(const std::string& name) const {
  std::lock_guard lock(m_Mutex);
  auto it = m_Fields.find(name);
  return it == m_Fields.end() ? JavaValue() : it->second;
}

void NativeObject::SetField(const std::string& name, JavaValue value) {
  std::lock_guard lock(m_Mutex);
  m_Fields[name] = std::move(value);
}

// Handlers are keyed by name alone, so overloads share one handler that has to look at its
// arguments, and a second registration replaces the first. Static and instance methods have
// separate tables, so the same name can be in both.
NativeClass& NativeClass::OnStatic(const std::string& method, Method fn) {
  std::lock_guard lock(m_Mutex);
  m_Static[method] = std::move(fn);
  return *this;
}

NativeClass& NativeClass::On(const std::string& method, Method fn) {
  std::lock_guard lock(m_Mutex);
  m_Instance[method] = std::move(fn);
  return *this;
}

NativeClass& NativeClass::ReturnsStatic(const std::string& method, JavaValue value) {
  // The value is captured once and a copy is returned per call; for an object value that means the
  // same object every time. Calls still go through Dispatch and are recorded.
  return OnStatic(method, [value](NativeObject*, const std::vector<JavaValue>&) { return value; });
}

NativeClass& NativeClass::Returns(const std::string& method, JavaValue value) {
  return On(method, [value](NativeObject*, const std::vector<JavaValue>&) { return value; });
}

NativeClass& NativeClass::SetStaticField(const std::string& name, JavaValue value) {
  std::lock_guard lock(m_Mutex);
  m_StaticFields[name] = std::move(value);
  return *this;
}

JavaValue NativeClass::GetStaticField(const std::string& name) const {
  std::lock_guard lock(m_Mutex);
  auto it = m_StaticFields.find(name);
  return it == m_StaticFields.end() ? JavaValue() : it->second;
}

// The class must be owned by a shared_ptr, or shared_from_this throws. The new object then keeps
// its class alive.
std::shared_ptr<NativeObject> NativeClass::NewObject() { return std::make_shared<NativeObject>(shared_from_this()); }

JavaValue NativeClass::InvokeStatic(const std::string& method, std::vector<JavaValue> args) {
  return Dispatch(true, nullptr, method, std::move(args));
}

JavaValue NativeClass::Invoke(NativeObject& self, const std::string& method, std::vector<JavaValue> args) {
  return Dispatch(false, &self, method, std::move(args));
}

JavaValue NativeClass::Dispatch(bool isStatic, NativeObject* self, const std::string& method,
                                std::vector<JavaValue> args) {
  Method fn;
  {
    std::lock_guard lock(m_Mutex);
    // Recorded before the lookup, so calls without a handler count too. The arguments are copied
    // because the handler still needs them, and the record shares ownership of the target object,
    // which must therefore be held by a shared_ptr.
    m_Calls.push_back({method, args, isStatic, self ? self->shared_from_this() : nullptr});
    auto& table = isStatic ? m_Static : m_Instance;
    auto it = table.find(method);
    // The handler is copied out, so it stays valid if another call replaces or clears it while it
    // runs.
    if (it != table.end()) fn = it->second;
  }
  // Outside the lock: a handler may call back into this class.
  return fn ? fn(self, args) : JavaValue();
}

std::vector<NativeClass::Call> NativeClass::calls() const {
  std::lock_guard lock(m_Mutex);
  return m_Calls;
}

std::vector<NativeClass::Call> NativeClass::CallsTo(const std::string& method) const {
  std::lock_guard lock(m_Mutex);
  std::vector<Call> out;
  for (const auto& c : m_Calls)
    if (c.method == method) out.push_back(c);
  return out;
}

// Static and instance calls of the same name are counted together.
int NativeClass::CallCount(const std::string& method) const {
  std::lock_guard lock(m_Mutex);
  return static_cast<int>(
      std::count_if(m_Calls.begin(), m_Calls.end(), [&](const Call& c) { return c.method == method; }));
}

void NativeClass::ClearCalls() {
  std::lock_guard lock(m_Mutex);
  m_Calls.clear();
}

// Breaks a reference cycle: a recorded call holds its target object, the object holds this class,
// and the class holds the record. Static fields can close the same loop. The locals are declared
// outside the locked block so that they outlive the lock.
void NativeClass::Clear() {
  std::map<std::string, Method> s, i;
  std::map<std::string, JavaValue> f;
  std::vector<Call> c;
  {
    std::lock_guard lock(m_Mutex);
    s.swap(m_Static);
    i.swap(m_Instance);
    f.swap(m_StaticFields);
    c.swap(m_Calls);
  }
  // Released outside the lock: an object's last reference may be this class itself.
}

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<NativeClass>> classes;
};
Registry& R() {
  // Never destroyed: objects released during exit may still reach it.
  static Registry* r = new Registry;
  return *r;
}
}  // namespace

std::shared_ptr<NativeClass> NativeRegistry::Register(const std::string& name) {
  auto cls = std::make_shared<NativeClass>(name);
  Register(cls);
  return cls;
}

void NativeRegistry::Register(std::shared_ptr<NativeClass> cls) {
  if (!cls) return;
  std::shared_ptr<NativeClass> old;
  {
    std::lock_guard lock(R().mutex);
    auto& slot = R().classes[cls->name()];
    // The previous class is moved out here and cleared after the block, because this mutex is not
    // recursive: a destructor that came back to the registry on this thread would deadlock.
    old = std::exchange(slot, std::move(cls));
  }
  // Handles that still hold the replaced class keep it alive, but emptied: until handlers are
  // added again, their calls are recorded and answer None.
  if (old) old->Clear();
}

std::shared_ptr<NativeClass> NativeRegistry::Find(const std::string& name) {
  std::lock_guard lock(R().mutex);
  auto it = R().classes.find(name);
  return it == R().classes.end() ? nullptr : it->second;
}

void NativeRegistry::Unregister(const std::string& name) {
  std::shared_ptr<NativeClass> old;
  {
    std::lock_guard lock(R().mutex);
    auto it = R().classes.find(name);
    if (it == R().classes.end()) return;
    old = std::move(it->second);
    R().classes.erase(it);
  }
  old->Clear();
}

void NativeRegistry::Clear() {
  // Takes the whole map in one swap, so lookups made while the classes are being cleared already
  // find an empty registry.
  std::map<std::string, std::shared_ptr<NativeClass>> all;
  {
    std::lock_guard lock(R().mutex);
    all.swap(R().classes);
  }
  for (auto& [name, cls] : all) cls->Clear();
}

// No constructor call is recorded; the instance starts without fields.
JavaObject JavaObject::New(const std::string& className) {
  auto cls = NativeRegistry::Find(className);
  return cls ? JavaObject(cls->NewObject()) : JavaObject();
}

std::string JavaObject::className() const { return m_Object ? m_Object->nativeClass()->name() : std::string(); }

namespace jni {

std::shared_ptr<NativeClass> FindClass(const std::string& name) {
  // The raw interface names classes with slashes ("android/app/Activity").
  std::string dotted = name;
  // Registry keys use dots, so "android/app/Activity" is looked up as "android.app.Activity".
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  return NativeRegistry::Find(dotted);
}

JavaObject GetStaticObjectField(const std::shared_ptr<NativeClass>& cls, const std::string& field, const std::string&) {
  // A field that is unset or holds another kind reads as a null object, so the result is an absent
  // handle, just as for a null class.
  return cls ? JavaObject(cls->GetStaticField(field).AsObject()) : JavaObject();
}

JavaObject CallObjectMethod(const JavaObject& obj, const std::string& method, const std::string&) {
  // The signature is ignored and the method is called without arguments; an absent obj gives an
  // absent result.
  return obj.Call<JavaObject>(method);
}

}  // namespace jni

}  // namespace engine
