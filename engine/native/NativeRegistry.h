#pragma once
// The registry of native classes that stand in for the Android side. Tests (and the desktop SDK
// stand-in) register fake classes by their full name ("com.varnok.orvex.OrvexSDK"), give them
// static fields and method handlers, create instances, and read back every call made (method,
// arguments with their widths, static or on which object). A call to a method without a handler
// is still recorded and answers nothing (the caller then gets its default value).
// Calls may arrive on any thread; a class guards its own state.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/native/JavaValue.h"

namespace engine {

class NativeClass;

class NativeObject : public std::enable_shared_from_this<NativeObject> {
 public:
  explicit NativeObject(std::shared_ptr<NativeClass> cls) : m_Class(std::move(cls)) {}
  const std::shared_ptr<NativeClass>& nativeClass() const { return m_Class; }
  JavaValue GetField(const std::string& name) const;
  void SetField(const std::string& name, JavaValue value);

 private:
  std::shared_ptr<NativeClass> m_Class;
  mutable std::mutex m_Mutex;
  std::map<std::string, JavaValue> m_Fields;
};

class NativeClass : public std::enable_shared_from_this<NativeClass> {
 public:
  // self is null for static calls.
  using Method = std::function<JavaValue(NativeObject* self, const std::vector<JavaValue>& args)>;
  struct Call {
    std::string method;
    std::vector<JavaValue> args;
    bool isStatic;
    std::shared_ptr<NativeObject> target;  // for instance calls
  };

  explicit NativeClass(std::string name) : m_Name(std::move(name)) {}
  const std::string& name() const { return m_Name; }

  NativeClass& OnStatic(const std::string& method, Method fn);
  NativeClass& On(const std::string& method, Method fn);
  // Answers a static method with a fixed value.
  NativeClass& ReturnsStatic(const std::string& method, JavaValue value);
  NativeClass& Returns(const std::string& method, JavaValue value);
  NativeClass& SetStaticField(const std::string& name, JavaValue value);
  JavaValue GetStaticField(const std::string& name) const;
  std::shared_ptr<NativeObject> NewObject();

  JavaValue InvokeStatic(const std::string& method, std::vector<JavaValue> args);
  JavaValue Invoke(NativeObject& self, const std::string& method, std::vector<JavaValue> args);

  std::vector<Call> calls() const;
  std::vector<Call> CallsTo(const std::string& method) const;
  int CallCount(const std::string& method) const;
  void ClearCalls();
  // Drops handlers, fields and the call record (which may hold objects of this class).
  void Clear();

 private:
  JavaValue Dispatch(bool isStatic, NativeObject* self, const std::string& method, std::vector<JavaValue> args);

  std::string m_Name;
  mutable std::recursive_mutex m_Mutex;
  std::map<std::string, Method> m_Static;
  std::map<std::string, Method> m_Instance;
  std::map<std::string, JavaValue> m_StaticFields;
  std::vector<Call> m_Calls;
};

class NativeRegistry {
 public:
  // Registers (or replaces) a class of that name and returns it.
  static std::shared_ptr<NativeClass> Register(const std::string& name);
  static void Register(std::shared_ptr<NativeClass> cls);
  static std::shared_ptr<NativeClass> Find(const std::string& name);
  // A removed class is cleared (NativeClass::Clear), so objects and handlers it held go too.
  static void Unregister(const std::string& name);
  static void Clear();
};

}  // namespace engine
