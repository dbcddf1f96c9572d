#include "orvex/sdk/bind_sdk.h"

#include <lua.hpp>

#include "orvex/data/bind_value.h"
#include "orvex/sdk/OrvexSDK.h"
#include "orvex/sdk/OrvexSDKUtil.h"
#include "script/Script.h"
#include "script/engine/EventField.h"

namespace Orvex::External {

void BindOrvexSDK(script::Binder& b) {
  b.Class<Server>("Orvex.External.Server")
      .ValueType()
      .Property("id", &Server::id)
      .Property("productId", &Server::productId)
      .Property("regionId", &Server::regionId)
      .Property("runningStatus", &Server::runningStatus)
      .Property("onlineStatus", &Server::onlineStatus)
      .Property("activitiesStatus", &Server::activitiesStatus)
      .Property("serverName", &Server::serverName)
      .Property("serverHost", &Server::serverHost)
      .Property("serverPort", &Server::serverPort)
      .Property("serverDate", &Server::serverDate)
      .Property("serverStatus", &Server::serverStatus)
      .Property("serverUrl", &Server::serverUrl)
      .Property("mjCheckServer", &Server::mjCheckServer)
      .Property("inited", &Server::inited)
      .Property("initedtime", &Server::initedtime);

  b.Enum<GamePhase>("Orvex.External.GamePhase")
      .Value("EnterGame", GamePhase::EnterGame)
      .Value("CreateRole", GamePhase::CreateRole)
      .Value("UpdateRole", GamePhase::UpdateRole);

  using Success = OrvexSDK::LoginSuccessDelegate;
  using Error = OrvexSDK::ErrorDelegate;
  auto phase = [](std::int32_t p) { return static_cast<GamePhase>(p); };
  b.StaticClass("Orvex.External.OrvexSDK")
      .Function("Login", [](Success s, Error e) { OrvexSDK::Login(std::move(s), std::move(e)); })
      .Function("Login", [](bool guest, Success s, Error e) { OrvexSDK::Login(guest, std::move(s), std::move(e)); })
      .Function("Login", [](const std::string& user, const std::string& password, Success s,
                            Error e) { OrvexSDK::Login(user, password, std::move(s), std::move(e)); })
      .Function("AutoPlay", [](Success s, Error e) { OrvexSDK::AutoPlay(std::move(s), std::move(e)); })
      .Function("FacebookAppLogin", [](Success s, Error e) { OrvexSDK::FacebookAppLogin(std::move(s), std::move(e)); })
      .Function("GetFbUserName", [] { return OrvexSDK::GetFbUserName(); })
      .Function("TraceEvent",
                [](const std::string& name, const std::string& values) { OrvexSDK::TraceEvent(name, values); })
      .Function("TraceEventOnce",
                [](const std::string& name, const std::string& values) { OrvexSDK::TraceEventOnce(name, values); })
      .Function("PushInit", [] { OrvexSDK::PushInit(); })
      .Function("PushStop", [] { OrvexSDK::PushStop(); })
      .Function("PushResume", [] { OrvexSDK::PushResume(); })
      .Function("PushClearAllNotifications", [] { OrvexSDK::PushClearAllNotifications(); })
      .Function("PushSetTags", [](const std::string& tags) { OrvexSDK::PushSetTags(tags); })
      .Function("PushSetAlias", [](const std::string& alias) { OrvexSDK::PushSetAlias(alias); })
      .Function("PushAddLocalNotification",
                [](std::int32_t id, const std::string& title, const std::string& content, std::int32_t time) {
                  OrvexSDK::PushAddLocalNotification(id, title, content, time);
                })
      .Function("Logout", [](OrvexSDK::VoidDelegate onLogout) { OrvexSDK::Logout(std::move(onLogout)); })
      .Function("Register", [](const std::string& user, const std::string& password, Success s,
                               Error e) { OrvexSDK::Register(user, password, std::move(s), std::move(e)); })
      .Function("BindAccount",
                [](const std::string& user, const std::string& newUser, const std::string& newPassword, Success s,
                   Error e) { OrvexSDK::BindAccount(user, newUser, newPassword, std::move(s), std::move(e)); })
      .Function("SwitchAccount", [](Success s, Error e) { OrvexSDK::SwitchAccount(std::move(s), std::move(e)); })
      .Function("GetServerList", [](OrvexSDK::GetServerListDelegate f) { OrvexSDK::GetServerList(std::move(f)); })
      .Function("InitServer", [](const std::string& serverId,
                                 OrvexSDK::InitServerDelegate f) { OrvexSDK::InitServer(serverId, std::move(f)); })
      .Function(
          "SubmitRoleInfo",
          [phase](std::int32_t p, const std::string& roleId, const std::string& roleName,
                  const std::string& roleLevel) { OrvexSDK::SubmitRoleInfo(phase(p), roleId, roleName, roleLevel); })
      .Function(
          "SubmitRoleInfo",
          [phase](std::int32_t p, const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                  const std::string& balance, const std::string& partyName, const std::string& vipLevel) {
            OrvexSDK::SubmitRoleInfo(phase(p), roleId, roleName, roleLevel, balance, partyName, vipLevel);
          })
      .Function("OpenURL", [](const std::string& url) { OrvexSDK::OpenURL(url); })
      .Function("GetOpenUUID", [] { return OrvexSDK::GetOpenUUID(); })
      .StaticEvent("onLogout", script::EventField(&OrvexSDK::onLogout))
      .StaticEvent("onWebClose", script::EventField(&OrvexSDK::onWebClose))
      .StaticEvent("onGetServerList", script::EventField(&OrvexSDK::onGetServerList))
      .StaticEvent("onInitServer", script::EventField(&OrvexSDK::onInitServer))
      .StaticEvent("onLoginError", script::EventField(&OrvexSDK::onLoginError))
      .StaticEvent("onLoginSuccess", script::EventField(&OrvexSDK::onLoginSuccess))
      .StaticEvent("onReceiveUnhandledMessage",
                   script::EventField(&OrvexSDK::onReceiveUnhandledMessage, [](script::Function fn) {
                     return [fn](const std::string& op, const Orvex::Value& data) { fn.Call(op, data); };
                   }));
}

namespace {

// Arguments from scripts: booleans, strings, and numbers (integers as 32-bit when they fit, else
// 64-bit; other numbers as doubles).
OrvexSDKUtil::Args ArgsFrom(lua_State* L, int first) {
  OrvexSDKUtil::Args args;
  for (int i = first, top = lua_gettop(L); i <= top; ++i) {
    switch (lua_type(L, i)) {
      case LUA_TBOOLEAN:
        args.emplace_back(static_cast<bool>(lua_toboolean(L, i)));
        break;
      case LUA_TSTRING:
        args.emplace_back(std::string(lua_tostring(L, i)));
        break;
      case LUA_TNUMBER:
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
        args.emplace_back();
        break;
      default:
        luaL_argerror(L, i, "boolean, number or string expected");
    }
  }
  return args;
}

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
  const std::string cls = luaL_checkstring(L, 1);
  const std::string method = luaL_checkstring(L, 2);
  OrvexSDKUtil::Args args = ArgsFrom(L, 3);
  PushJava(L, OrvexSDKUtil::InvokeStatic(engine::JavaClass(cls), method, args));
  return 1;
}

int Call(lua_State* L) {
  const std::string method = luaL_checkstring(L, 1);
  OrvexSDKUtil::Args args = ArgsFrom(L, 2);
  PushJava(L, OrvexSDKUtil::Invoke(OrvexSDKUtil::m_AndroidJavaObject(), method, args));
  return 1;
}

}  // namespace

void BindOrvexSDKUtil(script::Binder& b) {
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
