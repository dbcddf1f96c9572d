#pragma once
// Where the binding layer reports script failures. The host points it at the engine's log.
#include <functional>
#include <string_view>

namespace script {

enum class LogLevel { Info, Warning, Error };
using LogHandler = std::function<void(LogLevel, std::string_view)>;

// Replaces the handler; an empty handler restores the default, which writes to stderr.
void SetLogHandler(LogHandler handler);
void Log(LogLevel level, std::string_view text);

}  // namespace script
