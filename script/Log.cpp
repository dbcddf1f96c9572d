/*
 * Sends each message to the installed handler or, when none is set, to the engine's log or stderr,
 * depending on the build.
 */
#include "script/Log.h"

#include <cstdio>
#include <string>

#ifdef ORVEX_SCRIPT_ENGINE_CORE
#include "engine/core/Log.h"
#endif

namespace script {
namespace {
LogHandler& Handler() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* handler = new LogHandler();
  return *handler;
}
}  // namespace

// An empty handler brings the built-in output back.
void SetLogHandler(LogHandler handler) { Handler() = std::move(handler); }

void Log(LogLevel level, std::string_view text) {
  if (auto& h = Handler()) return h(level, text);
#ifdef ORVEX_SCRIPT_ENGINE_CORE
  switch (level) {
    case LogLevel::Info:
      return engine::Log::Info(text);
    case LogLevel::Warning:
      return engine::Log::Warning(text);
    case LogLevel::Error:
      return engine::Log::Error(text);
  }
#else
  static const char* const kNames[] = {"info", "warning", "error"};
  // The precision bounds the read, since a string_view need not end in a null character.
  std::fprintf(stderr, "[lua %s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
#endif
}

}  // namespace script
