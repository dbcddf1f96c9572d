/*
 * Carries calls to native Android code and reports errors to the publisher's tools class. The
 * public calls come down to Invoke, InvokeStatic or the activity helpers, which test the target
 * before touching it and answer with an empty value when it is missing. The native handles and the
 * hook tokens live in one State, filled by EnsureInitialized on first use and emptied by Reset.
 * The two hooks feed LogHandledException, which is itself a tools-class call, so error reporting
 * runs through the same path as the other services and can come back into it.
 */
#include "orvex/sdk/OrvexSDKUtil.h"

#include <execinfo.h>
#include <mutex>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Orvex::External {

namespace {

// The tokens mean something only while initialized is true, which is why Reset tests that flag
// before it uses them.
struct State {
  bool initialized = false;
  engine::JavaClass tools{OrvexSDKUtil::kToolsClassName};
  engine::JavaClass player{OrvexSDKUtil::kPlayerClassName};
  engine::JavaObject activity;
  engine::Log::Token logToken = 0;
  engine::Event<const std::exception_ptr&>::Token unhandledToken = 0;
};

// Recursive because set-up can be entered again on the same thread: an error logged once the log
// hook is in place leads through LogHandledException back to EnsureInitialized.
std::recursive_mutex g_Mutex;

State& state() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* s = new State();
  return *s;
}

// Forwarding an error makes a native call, which may itself log an error; the guard keeps the
// hook from re-entering itself on that thread.
thread_local bool t_InLogHook = false;

void OnLogMessage(const std::string& text, const std::string& stack, engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Assert && type != engine::LogType::Exception) return;
  if (t_InLogHook) return;
  t_InLogHook = true;
  // Clears the guard on every way out, a throw from the native call included; a guard left set
  // would silence the hook on this thread for good.
  struct Reset {
    ~Reset() { t_InLogHook = false; }
  } reset;
  // A log entry has no exception type, so its text serves as the name as well as the message.
  OrvexSDKUtil::LogHandledException(text, text, stack);
}

std::string NativeBacktrace() {
  // Deeper stacks are cut at 64 frames. The first entries are the reporting code itself, since the
  // trace is taken in here.
  void* frames[64];
  int n = backtrace(frames, 64);
  char** symbols = backtrace_symbols(frames, n);
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += "  at ";
    // backtrace_symbols returns null when it cannot allocate; each frame then still gets a line,
    // as "  at ?".
    text += symbols ? symbols[i] : "?";
    text += "\n";
  }
  // The strings lie in the one block that backtrace_symbols allocated, so only the array is freed,
  // and only after the last symbol has been copied.
  free(symbols);
  return text;
}

void OnUnhandledException(const std::exception_ptr& error) {
  if (!error) return;  // a notification without an error object is ignored
  std::shared_ptr<engine::Exception> e;
  try {
    // An exception_ptr cannot be inspected directly; it is thrown again so that Current can pick
    // it up inside the catch block.
    std::rethrow_exception(error);
  } catch (...) {
    e = engine::Exception::Current();
  }
  if (!e) return;
  // The hook runs on the raising thread, so its native stack is the nearest one to the fault.
  if (e->stackTrace().empty()) e->set_stackTrace(NativeBacktrace());
  // Comes after the stack is filled in, because GetStackTrace gives an empty text for an error
  // without one and the inner errors would be lost with it.
  OrvexSDKUtil::LogHandledException(*e);
}

}  // namespace

void OrvexSDKUtil::EnsureInitialized() {
  std::lock_guard lock(g_Mutex);
  State& s = state();
  if (s.initialized) return;
  // Set before the work below, so that a nested call on this thread returns at once instead of
  // starting over.
  s.initialized = true;
  // The handles come before the hooks, so a hook that fires straight away already finds the tools
  // class. The activity is read from player and so has to follow it.
  s.tools = engine::JavaClass(kToolsClassName);
  s.player = engine::JavaClass(kPlayerClassName);
  s.activity = s.player.GetStatic<engine::JavaObject>("currentActivity");
  s.logToken = engine::Log::AddListener(&OnLogMessage);
  s.unhandledToken = engine::Application::unhandledException().Add(&OnUnhandledException);
}

void OrvexSDKUtil::Reset() {
  std::lock_guard lock(g_Mutex);
  State& s = state();
  if (!s.initialized) return;
  // Both hooks must go while their tokens are still known; a hook left behind would be joined by a
  // second one at the next set-up, and each error would be reported twice.
  engine::Log::RemoveListener(s.logToken);
  engine::Application::unhandledException().Remove(s.unhandledToken);
  // Assigned in place, so references given out by the accessors below stay valid but now show the
  // emptied handles.
  s = State{};
}

const engine::JavaClass& OrvexSDKUtil::m_OrvexToolsPlugin() {
  EnsureInitialized();
  return state().tools;
}
const engine::JavaClass& OrvexSDKUtil::m_AndroidJavaClass() {
  EnsureInitialized();
  return state().player;
}
const engine::JavaObject& OrvexSDKUtil::m_AndroidJavaObject() {
  EnsureInitialized();
  return state().activity;
}

engine::JavaValue OrvexSDKUtil::Invoke(const engine::JavaObject& plugin, const std::string& methodName,
                                       const Args& args) {
  EnsureInitialized();
  if (!plugin) return {};
  // The method is looked up on the object's own class, with the object passed along as the
  // receiver.
  return plugin.native()->nativeClass()->Invoke(*plugin.native(), methodName, args);
}

engine::JavaValue OrvexSDKUtil::InvokeStatic(const engine::JavaClass& plugin, const std::string& methodName,
                                             const Args& args) {
  EnsureInitialized();
  if (!plugin) return {};
  // The class is found again by name on each call; one that is no longer registered gives the same
  // empty value as a missing handle.
  auto cls = engine::NativeRegistry::Find(plugin.name());
  return cls ? cls->InvokeStatic(methodName, args) : engine::JavaValue{};
}

void OrvexSDKUtil::Call(const engine::JavaObject& plugin, const std::string& methodName, const Args& args) {
  Invoke(plugin, methodName, args);
}
void OrvexSDKUtil::CallStatic(const engine::JavaClass& plugin, const std::string& methodName, const Args& args) {
  InvokeStatic(plugin, methodName, args);
}
void OrvexSDKUtil::Call(const std::string& methodName, const Args& args) {
  // A missing activity needs no test here, since Invoke makes it.
  Invoke(m_AndroidJavaObject(), methodName, args);
}
void OrvexSDKUtil::CallStatic(const std::string& methodName, const Args& args) {
  InvokeStaticOnActivity(methodName, args);
}

engine::JavaValue OrvexSDKUtil::InvokeStaticOnActivity(const std::string& methodName, const Args& args) {
  const engine::JavaObject& activity = m_AndroidJavaObject();
  if (!activity) return {};
  // Uses the class of the activity object itself, not the player class that m_AndroidJavaClass
  // returns.
  return activity.native()->nativeClass()->InvokeStatic(methodName, args);
}
engine::JavaValue OrvexSDKUtil::GetStaticOnActivity(const std::string& fieldName) {
  const engine::JavaObject& activity = m_AndroidJavaObject();
  if (!activity) return {};
  return activity.native()->nativeClass()->GetStaticField(fieldName);
}
void OrvexSDKUtil::SetStaticOnActivity(const std::string& fieldName, const engine::JavaValue& value) {
  const engine::JavaObject& activity = m_AndroidJavaObject();
  if (activity) activity.native()->nativeClass()->SetStaticField(fieldName, value);
}

std::optional<std::string> OrvexSDKUtil::ToolsString(const std::string& methodName, const Args& args) {
  const engine::JavaClass& tools = m_OrvexToolsPlugin();
  // Tested here, although InvokeStatic would cope, so that a missing class gives nullopt without
  // relying on how an empty value converts to text.
  if (!tools) return std::nullopt;
  return InvokeStatic(tools, methodName, args).AsString();
}

std::optional<std::string> OrvexSDKUtil::GetPackageName() { return ToolsString("GetPackageName"); }
std::optional<std::string> OrvexSDKUtil::GetPackageVersion() { return ToolsString("GetPackageVersion"); }
std::optional<std::string> OrvexSDKUtil::GetPackagePath() { return ToolsString("GetPackagePath"); }
std::optional<std::string> OrvexSDKUtil::GetPackageSignature() { return ToolsString("GetPackageSignature"); }
std::optional<std::string> OrvexSDKUtil::GetPackageMetaData(const std::string& name) {
  return ToolsString("GetPackageMetaData", {name});
}
std::optional<std::string> OrvexSDKUtil::GetPersistentDataPath() { return ToolsString("GetPersistentDataPath"); }
std::optional<std::string> OrvexSDKUtil::GetInternalDataPath() { return ToolsString("GetInternalDataPath"); }

void OrvexSDKUtil::SetClipboardData(const std::string& data) {
  CallStatic(m_OrvexToolsPlugin(), "SetClipboardData", {data});
}

void OrvexSDKUtil::AddLocalNotification(std::int32_t type, const std::string& content, std::int64_t deltaSeconds,
                                        std::int64_t intervalSeconds) {
  CallStatic(m_OrvexToolsPlugin(), "AddLocalNotification", {type, content, deltaSeconds, intervalSeconds});
}

void OrvexSDKUtil::RemoveLocalNotification(std::int32_t type) {
  CallStatic(m_OrvexToolsPlugin(), "RemoveLocalNotification", {type});
}

void OrvexSDKUtil::LogHandledException(const engine::Exception& e) {
  LogHandledException(e.typeName(), e.message(), GetStackTrace(e));
}

void OrvexSDKUtil::LogHandledException(const std::string& name, const std::string& msg, const std::string& stack) {
  CallStatic(m_OrvexToolsPlugin(), "LogHandledException", {name, msg, stack});
}

std::string OrvexSDKUtil::GetStackTrace(const engine::Exception& e) {
  // Only the outer error's stack is tested: without it the result is empty even if an inner error
  // has a stack.
  if (e.stackTrace().empty()) return "";
  std::string text = e.typeName() + " : " + e.message() + "\r\n" + e.stackTrace();
  std::set<const engine::Exception*> visited{&e};
  // The visited set ends the walk if the chain of inner errors loops back; insert reports false
  // for an error already seen.
  for (const engine::Exception* x = e.innerException().get(); x && visited.insert(x).second;
       x = x->innerException().get()) {
    // Each inner block goes in front. For A with message "x" and stack "s1", caused by B with "y"
    // and "s2", the text becomes "B : y\r\ns2\r\nA : x\r\ns1".
    text = x->typeName() + " : " + x->message() + "\r\n" + x->stackTrace() + "\r\n" + text;
  }
  return text;
}

}  // namespace Orvex::External
