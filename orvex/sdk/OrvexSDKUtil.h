#pragma once
// Orvex::External::OrvexSDKUtil: thin helpers for calling native (Android) code that tolerate a
// missing target, the device and package services of the publisher's tools class, and crash
// reporting.
//  - Every form that takes a target does nothing when the target is missing; value-returning
//    forms then give their type's default (nothing, false, 0). Forms without a target act on the
//    application's current activity.
//  - Tools-class services give std::nullopt ("none" for scripts) when the class is missing.
//  - On first use the class looks up its native handles and installs two hooks: unhandled errors
//    and error, assert and exception log entries are forwarded to the tools class's
//    "LogHandledException".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/native/JavaClass.h"

namespace Orvex::External {

class OrvexSDKUtil {
 public:
  using Args = std::vector<engine::JavaValue>;

  // The publisher's tools class and the engine's player class that owns the current activity.
  static constexpr const char* kToolsClassName = "com.varnok.orvex.OrvexTools";
  static constexpr const char* kPlayerClassName = engine::kPlayerClassName;

  // Looks the handles up and installs the hooks; every other member calls it first. Safe to call
  // again: later calls do nothing.
  static void EnsureInitialized();
  // Forgets the handles and uninstalls the hooks, so the next use looks the native classes up
  // again (after fake classes were registered or removed).
  static void Reset();

  static const engine::JavaClass& m_OrvexToolsPlugin();
  static const engine::JavaClass& m_AndroidJavaClass();
  static const engine::JavaObject& m_AndroidJavaObject();

  // Generic helpers with a target.
  static void Call(const engine::JavaObject& plugin, const std::string& methodName, const Args& args = {});
  template <class T>
  static T Call(const engine::JavaObject& plugin, const std::string& methodName, const Args& args = {}) {
    return As<T>(Invoke(plugin, methodName, args));
  }
  static void CallStatic(const engine::JavaClass& plugin, const std::string& methodName, const Args& args = {});
  template <class T>
  static T CallStatic(const engine::JavaClass& plugin, const std::string& methodName, const Args& args = {}) {
    return As<T>(InvokeStatic(plugin, methodName, args));
  }
  template <class T>
  static T Get(const engine::JavaObject& plugin, const std::string& fieldName) {
    return plugin.Get<T>(fieldName);
  }
  template <class T>
  static T GetStatic(const engine::JavaClass& plugin, const std::string& fieldName) {
    return plugin.GetStatic<T>(fieldName);
  }
  template <class T>
  static void Set(const engine::JavaObject& plugin, const std::string& fieldName, const T& val) {
    plugin.Set(fieldName, val);
  }
  template <class T>
  static void SetStatic(const engine::JavaClass& plugin, const std::string& fieldName, const T& val) {
    plugin.SetStatic(fieldName, val);
  }

  // The same on the current activity (static forms act on the activity's class).
  static void Call(const std::string& methodName, const Args& args = {});
  template <class T>
  static T Call(const std::string& methodName, const Args& args = {}) {
    return Call<T>(m_AndroidJavaObject(), methodName, args);
  }
  static void CallStatic(const std::string& methodName, const Args& args = {});
  template <class T>
  static T CallStatic(const std::string& methodName, const Args& args = {}) {
    return As<T>(InvokeStaticOnActivity(methodName, args));
  }
  template <class T>
  static T Get(const std::string& fieldName) {
    return Get<T>(m_AndroidJavaObject(), fieldName);
  }
  template <class T>
  static T GetStatic(const std::string& fieldName) {
    return As<T>(GetStaticOnActivity(fieldName));
  }
  template <class T>
  static void Set(const std::string& fieldName, const T& val) {
    Set<T>(m_AndroidJavaObject(), fieldName, val);
  }
  template <class T>
  static void SetStatic(const std::string& fieldName, const T& val) {
    SetStaticOnActivity(fieldName, engine::detail::ToJava(val));
  }

  // Raw forms: the native result as it came (kind None when the target is missing).
  static engine::JavaValue Invoke(const engine::JavaObject& plugin, const std::string& methodName, const Args& args);
  static engine::JavaValue InvokeStatic(const engine::JavaClass& plugin, const std::string& methodName,
                                        const Args& args);

  // Services of the tools class.
  static std::optional<std::string> GetPackageName();
  static std::optional<std::string> GetPackageVersion();
  static std::optional<std::string> GetPackagePath();
  static std::optional<std::string> GetPackageSignature();
  static std::optional<std::string> GetPackageMetaData(const std::string& name);
  static std::optional<std::string> GetPersistentDataPath();
  static std::optional<std::string> GetInternalDataPath();
  static void SetClipboardData(const std::string& data);
  static void AddLocalNotification(std::int32_t type, const std::string& content, std::int64_t deltaSeconds,
                                   std::int64_t intervalSeconds);
  static void RemoveLocalNotification(std::int32_t type);
  static void LogHandledException(const engine::Exception& e);
  static void LogHandledException(const std::string& name, const std::string& msg, const std::string& stack);

  // The error's blocks, innermost first: "<type> : <message>\r\n<stack>", each inner block
  // followed by "\r\n". Empty when the error carries no stack trace.
  static std::string GetStackTrace(const engine::Exception& e);

 private:
  template <class T>
  static T As(const engine::JavaValue& v) {
    return engine::detail::FromJava<T>(v);
  }
  static engine::JavaValue InvokeStaticOnActivity(const std::string& methodName, const Args& args);
  static engine::JavaValue GetStaticOnActivity(const std::string& fieldName);
  static void SetStaticOnActivity(const std::string& fieldName, const engine::JavaValue& value);
  static std::optional<std::string> ToolsString(const std::string& methodName, const Args& args = {});
};

}  // namespace Orvex::External
