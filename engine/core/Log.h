#pragma once
// engine::Log: the engine's log at information, warning and error level (plus assert and
// exception). Every message raises the log-message notification with (text, stack, kind) for each
// listener; listeners may be called on any thread that logs. The console echo (stderr) can be
// turned off. LogCapture collects messages for tests.
//
// The stack text is empty unless a stack provider is set (the script layer installs one that
// returns the script traceback) or the caller passes one.
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Numbered as the engine's log kinds usually are.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType t);

class Log {
 public:
  using Listener = std::function<void(const std::string& text, const std::string& stack, LogType type)>;
  using Token = std::uint64_t;

  static void Info(std::string_view text) { Write(LogType::Log, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  // Logs only when the condition fails.
  static void Assert(bool condition, std::string_view text) {
    if (!condition) Write(LogType::Assert, text);
  }
  // "<full type name>: <message>"; the stack is the exception's own when it has one.
  static void Exception(const std::exception& e);
  static void Exception(const std::exception_ptr& e);
  static void Write(LogType type, std::string_view text, std::string_view stack = {});

  static Token AddListener(Listener listener);
  static Token AddListener(const CallbackKey& key, Listener listener);
  static bool RemoveListener(Token token);
  static bool RemoveListener(const CallbackKey& key);

  static void set_consoleEnabled(bool on);
  static bool consoleEnabled();
  static void set_stackProvider(std::function<std::string()> provider);
};

// Collects every message logged while it exists (on any thread). quiet = true also mutes the
// console echo for that time.
class LogCapture {
 public:
  struct Entry {
    LogType type;
    std::string text;
    std::string stack;
  };
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> entries() const;
  std::size_t Count(LogType type) const;
  // Whether some message of that kind contains the text (any kind when type is omitted).
  bool Contains(std::string_view text) const;
  bool Contains(LogType type, std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex m_Mutex;
  std::vector<Entry> m_Entries;
  Log::Token m_Token;
  bool m_WasConsole;
  bool m_Quiet;
};

}  // namespace engine
