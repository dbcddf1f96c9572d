#pragma once
// The one path through which the host calls into scripts.
#include <lua.hpp>
#include <string>

namespace script {

// Calls the function below its nargs arguments in protected mode. On success leaves nresults
// values. On failure leaves nothing, stores the message in *error (when given) and returns false.
// An outermost call adds the traceback (file:line of every level) and logs it at error level; a
// call made from inside a bound function passes the error on unchanged, since the script that
// called that function will see it and the outermost call logs it once.
bool ProtectedCall(lua_State* L, int nargs, int nresults, std::string* error = nullptr);

// The message handler of those calls: the error message with the traceback of the failing script.
int Traceback(lua_State* L);

// Same, but a failure throws ScriptError with the message.
void CallOrThrow(lua_State* L, int nargs, int nresults);

}  // namespace script
