/*
 * Delivers log messages to stderr and to listeners. Every message ends up in Write, which under
 * one process-wide lock completes the stack text, echoes to the console and invokes the listeners.
 * The settings and the listener list change under that same lock. LogCapture is itself a listener,
 * registered for its own lifetime, with a second mutex around its entries.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/base/Exception.h"

namespace engine {

namespace {

struct LogState {
  // Recursive, because a listener or the stack provider may log or change listeners on the thread
  // that already holds it.
  std::recursive_mutex mutex;
  Event<const std::string&, const std::string&, LogType> listeners;
  std::function<std::string()> stackProvider;
  bool console = true;
};

LogState& State() {
  // Never destroyed: objects released during exit may still reach it.
  static LogState* s = new LogState;
  return *s;
}

}  // namespace

const char* LogTypeName(LogType t) {
  switch (t) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

void Log::Write(LogType type, std::string_view text, std::string_view stack) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::string t(text);
  std::string st(stack);
  // A stack passed by the caller wins; the provider is asked only when there is none.
  if (st.empty() && s.stackProvider) st = s.stackProvider();
  if (s.console) {
    // Log and Exception get no prefix; exception text already begins with its type name.
    const char* prefix = "";
    if (type == LogType::Warning) prefix = "Warning: ";
    if (type == LogType::Error) prefix = "Error: ";
    if (type == LogType::Assert) prefix = "Assert: ";
    std::fprintf(stderr, "%s%s\n", prefix, t.c_str());
    // Only errors, asserts and exceptions echo their stack; listeners receive it for every type.
    if (!st.empty() && type != LogType::Log && type != LogType::Warning) std::fprintf(stderr, "%s\n", st.c_str());
    std::fflush(stderr);
  }
  // Listeners run with the lock held, so one that waits for another thread which is itself logging
  // would deadlock.
  s.listeners.Invoke(t, st, type);
}

void Log::Exception(const std::exception& e) {
  // Engine exceptions bring their own type name and stack. Others get a fixed name: a
  // runtime_error saying "bad" logs as "System.Exception: bad".
  if (auto* ex = dynamic_cast<const engine::Exception*>(&e)) {
    Write(LogType::Exception, ex->typeName() + ": " + ex->message(), ex->stackTrace());
  } else {
    Write(LogType::Exception, std::string("System.Exception: ") + e.what());
  }
}

void Log::Exception(const std::exception_ptr& e) {
  if (!e) return;
  // Rethrowing is the way to reach the object behind an exception_ptr.
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Exception(ex);
  } catch (...) {
    Write(LogType::Exception, "System.Exception: unknown exception");
  }
}

Log::Token Log::AddListener(Listener listener) {
  std::lock_guard lock(State().mutex);
  return State().listeners.Add(std::move(listener));
}

Log::Token Log::AddListener(const CallbackKey& key, Listener listener) {
  std::lock_guard lock(State().mutex);
  return State().listeners.Add(key, std::move(listener));
}

bool Log::RemoveListener(Token token) {
  std::lock_guard lock(State().mutex);
  return State().listeners.Remove(token);
}

bool Log::RemoveListener(const CallbackKey& key) {
  std::lock_guard lock(State().mutex);
  return State().listeners.Remove(key);
}

void Log::set_consoleEnabled(bool on) {
  std::lock_guard lock(State().mutex);
  State().console = on;
}

bool Log::consoleEnabled() {
  std::lock_guard lock(State().mutex);
  return State().console;
}

void Log::set_stackProvider(std::function<std::string()> provider) {
  std::lock_guard lock(State().mutex);
  State().stackProvider = std::move(provider);
}

// The console setting is read before muting, so the destructor can put it back. The listener
// captures this, which is why the object must stay in place.
LogCapture::LogCapture(bool quiet) : m_WasConsole(Log::consoleEnabled()), m_Quiet(quiet) {
  if (m_Quiet) Log::set_consoleEnabled(false);
  m_Token = Log::AddListener([this](const std::string& text, const std::string& stack, LogType type) {
    std::lock_guard lock(m_Mutex);
    m_Entries.push_back({type, text, stack});
  });
}

LogCapture::~LogCapture() {
  // Delivery holds the log's lock, so this waits for a message in progress on another thread;
  // after it, nothing writes to the entries being destroyed.
  Log::RemoveListener(m_Token);
  if (m_Quiet) Log::set_consoleEnabled(m_WasConsole);
}

// Returns a copy, so callers can iterate while other threads go on logging.
std::vector<LogCapture::Entry> LogCapture::entries() const {
  std::lock_guard lock(m_Mutex);
  return m_Entries;
}

std::size_t LogCapture::Count(LogType type) const {
  std::lock_guard lock(m_Mutex);
  std::size_t n = 0;
  for (const auto& e : m_Entries) n += e.type == type;
  return n;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(m_Mutex);
  for (const auto& e : m_Entries)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
  std::lock_guard lock(m_Mutex);
  for (const auto& e : m_Entries)
    if (e.type == type && e.text.find(text) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(m_Mutex);
  m_Entries.clear();
}

}  // namespace engine
