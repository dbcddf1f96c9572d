// The script surface of the platform calls (OrvexSDKUtil): arguments and results cross between
// scripts and the platform layer here, apart from the SDK's own classes.
#include <lua.hpp>

#include "orvex/sdk/OrvexSDKUtil.h"
#include "orvex/sdk/bind_sdk.h"
#include "script/Script.h"

namespace Orvex::External {

namespace {

// Arguments from scripts: booleans, strings, and numbers (integers as 32-bit when they fit, else
// 64-bit; other numbers as doubles).
OrvexSDKUtil::Args ArgsFrom(lua_State* L, int first) {
  // Filled in stack order from first up to the top, so positions in the list match the script's
  // call. With no extra arguments the loop does not run and the list stays empty.
  OrvexSDKUtil::Args args;
  for (int i = first, top = lua_gettop(L); i <= top; ++i) {
    // lua_type gives the value's actual type, so the string "5" stays a string and the number 5 a
    // number; Lua's lua_isstring would accept both.
    switch (lua_type(L, i)) {
      case LUA_TBOOLEAN:
        args.emplace_back(static_cast<bool>(lua_toboolean(L, i)));
        break;
      case LUA_TSTRING:
        args.emplace_back(std::string(lua_tostring(L, i)));
        break;
      case LUA_TNUMBER:
        // Lua keeps integers and floats apart: 3 goes over as 32-bit, 2147483648 as 64-bit, and
        // 3.0 as a double although its value is whole.
        if (lua_isinteger(L, i)) {
          const lua_Integer n = lua_tointeger(L, i);
          if (n >= INT32_MIN && n <= INT32_MAX)
            args.emplace_back(static_cast<std::int32_t>(n));
          else
            args.emplace_back(static_cast<std::int64_t>(n));
        } else {
          args.emplace_back(lua_tonumber(L, i));
        }
        break;
      case LUA_TNIL:
        // A nil still takes its place, so the arguments after it keep their positions.
        args.emplace_back();
        break;
      default:
        // Raises a script error and does not return. The index is the one the script counts by, so
        // the message names the right argument.
        luaL_argerror(L, i, "boolean, number or string expected");
    }
  }
  return args;
}

// Leaves exactly one value on the stack whatever the kind, which is why both callers return 1.
void PushJava(lua_State* L, const engine::JavaValue& v) {
  switch (v.kind()) {
    case engine::JavaValue::Kind::Bool:
      lua_pushboolean(L, v.AsBool());
      break;
    case engine::JavaValue::Kind::Int:
      lua_pushinteger(L, v.AsInt());
      break;
    case engine::JavaValue::Kind::Long:
      lua_pushinteger(L, v.AsLong());
      break;
    case engine::JavaValue::Kind::Float:
      lua_pushnumber(L, v.AsFloat());
      break;
    case engine::JavaValue::Kind::Double:
      lua_pushnumber(L, v.AsDouble());
      break;
    case engine::JavaValue::Kind::String: {
      const std::string s = v.AsString();
      // Pushed with its length, so zero bytes inside the text survive. Lua makes its own copy, so
      // the local string may go out of scope.
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    default:
      lua_pushnil(L);
  }
}

// OrvexSDKUtil.CallStatic(className, method, ...) and OrvexSDKUtil.Call(method, ...) on the
// current activity: the native result comes back as a script value (nil when the target is
// missing or the method answers nothing).
int CallStatic(lua_State* L) {
  // luaL_checkstring also accepts a number, converting it to text, and raises a script error for
  // anything else. The method's own arguments start at index 3 here, and at 2 in Call.
  const std::string cls = luaL_checkstring(L, 1);
  const std::string method = luaL_checkstring(L, 2);
  OrvexSDKUtil::Args args = ArgsFrom(L, 3);
  PushJava(L, OrvexSDKUtil::InvokeStatic(engine::JavaClass(cls), method, args));
  return 1;
}

int Call(lua_State* L) {
  const std::string method = luaL_checkstring(L, 1);
  OrvexSDKUtil::Args args = ArgsFrom(L, 2);
  // The target object is asked for on each call and not kept here between calls.
  PushJava(L, OrvexSDKUtil::Invoke(OrvexSDKUtil::m_AndroidJavaObject(), method, args));
  return 1;
}

}  // namespace

void BindOrvexSDKUtil(script::Binder& b) {
  // Call and CallStatic are bound raw because they take any number of arguments and read the Lua
  // stack themselves. The others have fixed parameter types, which their lambdas declare.
  b.StaticClass("Orvex.External.OrvexSDKUtil")
      .Raw("Call", &Call)
      .Raw("CallStatic", &CallStatic)
      .Function("GetPackageName", [] { return OrvexSDKUtil::GetPackageName(); })
      .Function("GetPackageVersion", [] { return OrvexSDKUtil::GetPackageVersion(); })
      .Function("GetPackagePath", [] { return OrvexSDKUtil::GetPackagePath(); })
      .Function("GetPackageSignature", [] { return OrvexSDKUtil::GetPackageSignature(); })
      .Function("GetPackageMetaData", [](const std::string& name) { return OrvexSDKUtil::GetPackageMetaData(name); })
      .Function("GetPersistentDataPath", [] { return OrvexSDKUtil::GetPersistentDataPath(); })
      .Function("GetInternalDataPath", [] { return OrvexSDKUtil::GetInternalDataPath(); })
      .Function("SetClipboardData", [](const std::string& data) { OrvexSDKUtil::SetClipboardData(data); })
      .Function("AddLocalNotification",
                [](std::int32_t type, const std::string& content, std::int64_t delta, std::int64_t interval) {
                  OrvexSDKUtil::AddLocalNotification(type, content, delta, interval);
                })
      .Function("RemoveLocalNotification", [](std::int32_t type) { OrvexSDKUtil::RemoveLocalNotification(type); })
      .Function("LogHandledException", [](const std::string& name, const std::string& msg, const std::string& stack) {
        OrvexSDKUtil::LogHandledException(name, msg, stack);
      });
}

}  // namespace Orvex::External
