/*
 * Runs Lua functions through lua_pcall, so a script error comes back as a message or a
 * ScriptError; Traceback serves as handler for outermost calls only.
 */
#include "script/Call.h"

#include "script/Error.h"
#include "script/ScriptLog.h"

namespace script {

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) {
    // Text from __tostring is returned as is, without a traceback.
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) return 1;
    msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, msg, 1);
  return 1;
}

bool ProtectedCall(lua_State* L, int nargs, int nresults, std::string* error) {
  lua_Debug ar;
  const bool nested = lua_getstack(L, 0, &ar) != 0;
  // With 5 values on the stack and nargs 2, the function is at 3; the handler goes in there,
  // shifting function and arguments up.
  const int fn = lua_gettop(L) - nargs;
  int handler = 0;
  if (!nested) {
    lua_pushcfunction(L, Traceback);
    lua_insert(L, fn);
    handler = fn;
  }
  const int status = lua_pcall(L, nargs, nresults, handler);
  if (status == LUA_OK) {
    if (handler) lua_remove(L, handler);
    return true;
  }
  size_t len = 0;
  const char* msg = lua_tolstring(L, -1, &len);
  // Copied before the pop, after which Lua may collect the string.
  std::string text =
      msg ? std::string(msg, len) : std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
  lua_pop(L, handler ? 2 : 1);
  if (!nested) Log(LogLevel::Error, text);
  if (error) *error = std::move(text);
  return false;
}

void CallOrThrow(lua_State* L, int nargs, int nresults) {
  std::string error;
  if (!ProtectedCall(L, nargs, nresults, &error)) throw ScriptError(error);
}

}  // namespace script
