/*
 * Makes the SDK gateway known to scripts: the Server record, the GamePhase names, and the static
 * class with its functions and events. Each function is a thin lambda that passes the script's
 * arguments on to OrvexSDK in the same order, so the behaviour stays there and only the
 * script-side names and signatures are set here. Script callbacks arrive as the gateway's delegate
 * types and are moved on, while the static events let scripts attach handlers that stay.
 */
#include "orvex/sdk/bind_sdk.h"

#include <lua.hpp>

#include "orvex/data/bind_value.h"
#include "orvex/sdk/OrvexSDK.h"
#include "script/Script.h"
#include "script/engine/EventField.h"

namespace Orvex::External {

// What is not listed here does not reach scripts through this binding; besides the Android extras
// that holds for RefreshHandles, Reset, m_LoggedOut and the plugin handles. The strings are what
// scripts refer to, so renaming one breaks scripts even though the C++ still compiles.
void BindOrvexSDK(script::Binder& b) {
  // The script names repeat the field names one for one. A field added to Server has to be added
  // here as well as in the receiver's ServerFrom, or scripts cannot read it.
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

  // The numbers come from the C++ enum, so scripts and native code agree on them: EnterGame is 1,
  // CreateRole 2 and UpdateRole 3.
  b.Enum<GamePhase>("Orvex.External.GamePhase")
      .Value("EnterGame", GamePhase::EnterGame)
      .Value("CreateRole", GamePhase::CreateRole)
      .Value("UpdateRole", GamePhase::UpdateRole);

  using Success = OrvexSDK::LoginSuccessDelegate;
  using Error = OrvexSDK::ErrorDelegate;
  // SubmitRoleInfo takes the phase from scripts as a plain integer. The cast does not check the
  // range: 2 becomes CreateRole, while 7 is passed on as a GamePhase that has no name.
  auto phase = [](std::int32_t p) { return static_cast<GamePhase>(p); };
  // Lambdas are used instead of member addresses because names such as Login and SubmitRoleInfo
  // are overloaded and their bare address would be ambiguous. Overloads registered under one name
  // differ in their number of arguments: Login takes two, three or four, SubmitRoleInfo four or
  // seven. Keep that so when adding one, as it is the plainest way to tell script calls apart.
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
                  // The time goes on unchanged as broadcastTime, a 32-bit integer.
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
            // Six of the seven arguments are strings, the level and balance among them, so the
            // compiler will not notice two that are swapped; the order must match the declaration
            // in OrvexSDK.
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
                     // This event passes an Orvex::Value, so it brings its own adapter, where the
                     // other events use EventField's default one. The handler captures fn by value
                     // because it outlives the adapter call that made it, and each message then
                     // calls the script function with the op and the data.
                     return [fn](const std::string& op, const Orvex::Value& data) { fn.Call(op, data); };
                   }));
}

}  // namespace Orvex::External
