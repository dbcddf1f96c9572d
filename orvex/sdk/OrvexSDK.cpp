#include "orvex/sdk/OrvexSDK.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "orvex/sdk/OrvexSDKReceiver.h"
#include "orvex/sdk/OrvexSDKUtil.h"

namespace Orvex::External {

std::string OrvexSDK::pushClassName = "com.varnok.orvex.OrvexPush";

namespace {

// Kept in one struct so that Reset can replace all the events with a single assignment.
struct Events {
  engine::Event<> onLogout;
  engine::Event<> onWebClose;
  engine::Event<const std::vector<Server>&> onGetServerList;
  engine::Event<const std::string&> onInitServer;
  engine::Event<std::int32_t, const std::string&> onLoginError;
  engine::Event<const std::string&, const std::string&, const std::string&, const std::string&> onLoginSuccess;
  engine::Event<const std::string&, const Orvex::Value&> onReceiveUnhandledMessage;
};

struct Handles {
  // False at start and after Reset. While it is false, the next use of a handle runs
  // RefreshHandles, which also creates the receiver.
  bool made = false;
  engine::JavaClass main{OrvexSDK::kMainClassName};
  engine::JavaClass genre{OrvexSDK::kGenreClassName};
};

Events& events() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* e = new Events();
  return *e;
}

Handles g_Handles;

Handles& handles() {
  if (!g_Handles.made) OrvexSDK::RefreshHandles();
  return g_Handles;
}

bool g_LoggedOut = false;

// The callbacks of one call and the handlers attached to the events on its behalf (token 0 where
// none was attached).
struct OneShotRecord : std::enable_shared_from_this<OneShotRecord> {
  OrvexSDK::LoginSuccessDelegate onLoginSuccess;
  OrvexSDK::ErrorDelegate onLoginError;
  OrvexSDK::VoidDelegate onLogout;
  OrvexSDK::GetServerListDelegate onGetServerList;
  OrvexSDK::InitServerDelegate onInitServer;

  std::uint64_t loginSuccessHandler = 0;
  std::uint64_t loginErrorHandler = 0;
  std::uint64_t logoutHandler = 0;
  std::uint64_t serverListHandler = 0;
  std::uint64_t initServerHandler = 0;

  // Each token is zeroed as it is used, so calling this again removes nothing twice, and events
  // that were not attached are skipped.
  void RemoveDelegates() {
    Events& e = events();
    if (loginSuccessHandler) e.onLoginSuccess.Remove(std::exchange(loginSuccessHandler, 0));
    if (loginErrorHandler) e.onLoginError.Remove(std::exchange(loginErrorHandler, 0));
    if (logoutHandler) e.onLogout.Remove(std::exchange(logoutHandler, 0));
    if (serverListHandler) e.onGetServerList.Remove(std::exchange(serverListHandler, 0));
    if (initServerHandler) e.onInitServer.Remove(std::exchange(initServerHandler, 0));
  }
};

}  // namespace

engine::Event<>& OrvexSDK::onLogout() { return events().onLogout; }
engine::Event<>& OrvexSDK::onWebClose() { return events().onWebClose; }
engine::Event<const std::vector<Server>&>& OrvexSDK::onGetServerList() { return events().onGetServerList; }
engine::Event<const std::string&>& OrvexSDK::onInitServer() { return events().onInitServer; }
engine::Event<std::int32_t, const std::string&>& OrvexSDK::onLoginError() { return events().onLoginError; }
engine::Event<const std::string&, const std::string&, const std::string&, const std::string&>&
OrvexSDK::onLoginSuccess() {
  return events().onLoginSuccess;
}
engine::Event<const std::string&, const Orvex::Value&>& OrvexSDK::onReceiveUnhandledMessage() {
  return events().onReceiveUnhandledMessage;
}

bool OrvexSDK::m_LoggedOut() { return g_LoggedOut; }
void OrvexSDK::set_m_LoggedOut(bool value) { g_LoggedOut = value; }
// Returns a reference to the shared handle, so a later RefreshHandles changes what a kept
// reference sees.
const engine::JavaClass& OrvexSDK::m_OrvexSDKPlugin() { return handles().main; }
const engine::JavaClass& OrvexSDK::m_SLGSDKPlugin() { return handles().genre; }

void OrvexSDK::RefreshHandles() {
  Handles& h = g_Handles;
  // Set before the receiver is created, so a use of handles() during that creation would not start
  // the refresh again.
  h.made = true;
  h.main = engine::JavaClass(kMainClassName);
  h.genre = engine::JavaClass(kGenreClassName);
  OrvexSDKReceiver::Create();
}

// Replacing the events drops their handlers, including those of requests still waiting, whose
// callbacks then do not run. pushClassName keeps its value.
void OrvexSDK::Reset() {
  events() = Events{};
  g_Handles.made = false;
  g_LoggedOut = false;
}

// For calls whose result is not needed; methods that return a value use the typed CallStatic
// directly.
void OrvexSDK::CallMain(const std::string& method, const std::vector<engine::JavaValue>& args) {
  OrvexSDKUtil::CallStatic(m_OrvexSDKPlugin(), method, args);
}
void OrvexSDK::CallGenre(const std::string& method, const std::vector<engine::JavaValue>& args) {
  OrvexSDKUtil::CallStatic(m_SLGSDKPlugin(), method, args);
}

// Each callback is optional. If all are empty, nothing is attached and the record is freed on
// return; otherwise the attached handlers are what keeps it alive.
void OrvexSDK::AddDelegates(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError, VoidDelegate onLogout,
                            GetServerListDelegate onGetServerList, InitServerDelegate onInitServer) {
  auto record = std::make_shared<OneShotRecord>();
  record->onLoginSuccess = std::move(onLoginSuccess);
  record->onLoginError = std::move(onLoginError);
  record->onLogout = std::move(onLogout);
  record->onGetServerList = std::move(onGetServerList);
  record->onInitServer = std::move(onInitServer);
  Events& e = events();

  // Each handler detaches the whole record before calling back, so the callback may register a
  // new call. The handlers hold the record; detaching drops the last reference.
  if (record->onLoginSuccess || record->onLoginError) {
    // Success and error are attached as a pair even when only one callback is given, so either
    // outcome ends the request. With only a success callback, a login error detaches both handlers
    // and calls nothing; without the error handler, the success callback would stay and fire for a
    // later login.
    record->loginSuccessHandler =
        e.onLoginSuccess.Add([record](const std::string& vrsso, const std::string& vrperson,
                                      const std::string& userName, const std::string& userId) {
          // Removing the handlers can destroy this lambda and its captured pointer, so the local
          // copy keeps the record alive until the callback returns.
          auto keep = record;
          keep->RemoveDelegates();
          if (keep->onLoginSuccess) keep->onLoginSuccess(vrsso, vrperson, userName, userId);
        });
    record->loginErrorHandler = e.onLoginError.Add([record](std::int32_t retCode, const std::string& retMsg) {
      auto keep = record;
      keep->RemoveDelegates();
      if (keep->onLoginError) keep->onLoginError(retCode, retMsg);
    });
  }
  if (record->onLogout) {
    record->logoutHandler = e.onLogout.Add([record] {
      auto keep = record;
      keep->RemoveDelegates();
      // Needs no null test, unlike the login pair: this handler is attached only when the callback
      // is set.
      keep->onLogout();
    });
  }
  if (record->onGetServerList) {
    // The event carries no request id, so two waiting server list requests listen for the same
    // answer.
    record->serverListHandler = e.onGetServerList.Add([record](const std::vector<Server>& list) {
      auto keep = record;
      keep->RemoveDelegates();
      keep->onGetServerList(list);
    });
  }
  if (record->onInitServer) {
    record->initServerHandler = e.onInitServer.Add([record](const std::string& serverId) {
      auto keep = record;
      keep->RemoveDelegates();
      keep->onInitServer(serverId);
    });
  }
}

void OrvexSDK::Login(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError) {
  Login(false, std::move(onLoginSuccess), std::move(onLoginError));
}

void OrvexSDK::Login(bool guest, LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError) {
  AddDelegates(std::move(onLoginSuccess), std::move(onLoginError), nullptr, nullptr, nullptr);
  // A guest login ignores the logged-out flag. Otherwise the flag picks the native method, and it
  // is only read here, not cleared, so repeated logins keep asking for the account switch.
  if (guest)
    CallMain("LoginWithUUID");
  else
    CallMain(g_LoggedOut ? "SwitchAccount" : "Login");
}

void OrvexSDK::Login(const std::string& userName, const std::string& password, LoginSuccessDelegate onLoginSuccess,
                     ErrorDelegate onLoginError) {
  // Uses the same login events as the other forms but does not look at the logged-out flag.
  AddDelegates(std::move(onLoginSuccess), std::move(onLoginError), nullptr, nullptr, nullptr);
  CallMain("LoginWithPWD", {userName, password});
}

void OrvexSDK::AutoPlay(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError) {
  AddDelegates(std::move(onLoginSuccess), std::move(onLoginError), nullptr, nullptr, nullptr);
  CallGenre("AutoPlay");
}

void OrvexSDK::FacebookAppLogin(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError) {
  AddDelegates(std::move(onLoginSuccess), std::move(onLoginError), nullptr, nullptr, nullptr);
  CallGenre("FacebookAppLogin");
}

std::optional<std::string> OrvexSDK::GetFbUserName() {
  // Tests the handle first, so a missing class gives an empty optional and no native call is made.
  if (!m_SLGSDKPlugin()) return std::nullopt;
  return OrvexSDKUtil::CallStatic<std::string>(m_SLGSDKPlugin(), "GetFbUserName");
}

void OrvexSDK::TraceEvent(const std::string& eventName, const std::string& jsonEventValues) {
  CallGenre("TraceEvent", {eventName, jsonEventValues});
}

void OrvexSDK::TraceEventOnce(const std::string& eventName, const std::string& jsonEventValues) {
  // The key holds only the event name, so the same event with different values is not sent a
  // second time.
  const std::string key = "AppsFlyer_" + eventName;
  if (engine::Prefs::GetInt(key, 0) != 0) return;
  // Marked before sending, so a crash while sending cannot send it twice.
  engine::Prefs::SetInt(key, 1);
  TraceEvent(eventName, jsonEventValues);
  engine::Log::Info("OrvexSDK.TraceEventOnce, eventName = " + eventName + ", eventValues = " + jsonEventValues);
}

namespace {
// Makes a new handle for each call, so a changed pushClassName takes effect at once and
// RefreshHandles has nothing to renew here. It bypasses handles(), so a push call does not create
// the receiver.
void CallPush(const std::string& method, const std::vector<engine::JavaValue>& args = {}) {
  OrvexSDKUtil::CallStatic(engine::JavaClass(OrvexSDK::pushClassName), method, args);
}
}  // namespace

void OrvexSDK::PushInit() { CallPush("init", {std::string(), std::string()}); }
void OrvexSDK::PushStop() { CallPush("stop"); }
void OrvexSDK::PushResume() { CallPush("resume"); }
void OrvexSDK::PushClearAllNotifications() { CallPush("clearAllNotifications"); }
void OrvexSDK::PushSetTags(const std::string& tags) { CallPush("setTags", {tags}); }
void OrvexSDK::PushSetAlias(const std::string& alias) { CallPush("setAlias", {alias}); }
void OrvexSDK::PushAddLocalNotification(std::int32_t id, const std::string& title, const std::string& content,
                                        std::int32_t broadcastTime) {
  // The native order differs from this method's: id 7, title "A", content "B" and time 60 go out
  // as 0, "B", "A", 7, 60 and an empty string. Swapping title and content would still compile, as
  // both are strings.
  CallPush("addLocalNotification", {std::int32_t{0}, content, title, id, broadcastTime, std::string()});
}

void OrvexSDK::Logout(VoidDelegate onLogout) {
  AddDelegates(nullptr, nullptr, std::move(onLogout), nullptr, nullptr);
  // Set before the native call and without waiting for its answer, so a plain Login made from the
  // logout callback already asks for the account switch.
  g_LoggedOut = true;
  CallMain("Logout");
}

void OrvexSDK::Register(const std::string& userName, const std::string& password, LoginSuccessDelegate onLoginSuccess,
                        ErrorDelegate onLoginError) {
  // Registration reports through the login events, so its callbacks receive the same four values
  // as a login.
  AddDelegates(std::move(onLoginSuccess), std::move(onLoginError), nullptr, nullptr, nullptr);
  CallMain("Register", {userName, password});
}

void OrvexSDK::BindAccount(const std::string& userName, const std::string& newUserName, const std::string& newPassword,
                           LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError) {
  AddDelegates(std::move(onLoginSuccess), std::move(onLoginError), nullptr, nullptr, nullptr);
  CallMain("BindAccount", {userName, newUserName, newPassword});
}

// Asks for the switch whatever the logged-out flag says, and leaves the flag as it is.
void OrvexSDK::SwitchAccount(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError) {
  AddDelegates(std::move(onLoginSuccess), std::move(onLoginError), nullptr, nullptr, nullptr);
  CallMain("SwitchAccount");
}

// Takes no error callback: the request stays attached until a server list event arrives or Reset
// drops it.
void OrvexSDK::GetServerList(GetServerListDelegate onGetServerList) {
  AddDelegates(nullptr, nullptr, nullptr, std::move(onGetServerList), nullptr);
  CallMain("GetServerList");
}

void OrvexSDK::InitServer(const std::string& serverId, InitServerDelegate onInitServer) {
  // The callback receives the id carried by the event, which is not compared with the one
  // requested here.
  AddDelegates(nullptr, nullptr, nullptr, nullptr, std::move(onInitServer));
  CallMain("InitServer", {serverId});
}

void OrvexSDK::SubmitRoleInfo(GamePhase phase, const std::string& roleId, const std::string& roleName,
                              const std::string& roleLevel) {
  SubmitRoleInfo(phase, roleId, roleName, roleLevel, "", "", "");
}

void OrvexSDK::SubmitRoleInfo(GamePhase phase, const std::string& roleId, const std::string& roleName,
                              const std::string& roleLevel, const std::string& balance, const std::string& partyName,
                              const std::string& vipLevel) {
  // The phase is sent as the decimal text of its enumerator, so a value of 2 goes out as "2".
  // Renumbering GamePhase would change what the native side receives.
  CallMain("SubmitRoleInfo", {std::to_string(static_cast<std::int32_t>(phase)), roleId, roleName, roleLevel, balance,
                              partyName, vipLevel});
}

void OrvexSDK::OpenURL(const std::string& url) { CallMain("OpenURL", {url}); }

std::optional<std::string> OrvexSDK::GetOpenUUID() {
  if (!m_OrvexSDKPlugin()) return std::nullopt;
  return OrvexSDKUtil::CallStatic<std::string>(m_OrvexSDKPlugin(), "GetOpenUUID");
}

// Makes the call without testing the handle first, unlike GetOpenUUID, so the result for a missing
// class is whatever CallStatic gives.
bool OrvexSDK::Android::HasSimCard() { return OrvexSDKUtil::CallStatic<bool>(m_OrvexSDKPlugin(), "HasSimCard"); }

SimCardType OrvexSDK::Android::GetSimCardType() {
  // The native number is cast as it stands, so the values of SimCardType must match the numbers
  // the SDK returns.
  return static_cast<SimCardType>(OrvexSDKUtil::CallStatic<std::int32_t>(m_OrvexSDKPlugin(), "GetSimCardType"));
}

void OrvexSDK::Android::Exit(const std::string& title, const std::string& message) {
  Exit(title, message, "", "", false);
}

void OrvexSDK::Android::Exit(const std::string& title, const std::string& message, const std::string& txtOk,
                             const std::string& txtCancel) {
  Exit(title, message, txtOk, txtCancel, false);
}

// The shorter forms end here, with empty button texts and false for the custom UI. No callback is
// attached, so the caller gets no answer through this method.
void OrvexSDK::Android::Exit(const std::string& title, const std::string& message, const std::string& txtOk,
                             const std::string& txtCancel, bool useCustomExitUI) {
  CallMain("Exit", {title, message, txtOk, txtCancel, useCustomExitUI});
}

void OrvexSDK::Android::ShowAchievements() { CallMain("ShowAchievements"); }
void OrvexSDK::Android::UnlockAchievements(const std::string& achievementId) {
  CallMain("UnlockAchievements", {achievementId});
}
void OrvexSDK::Android::IncrementAchievements(const std::string& achievementId, std::int32_t count) {
  // The count travels as an integer, not as text like the numbers in SubmitRoleInfo.
  CallMain("IncrementAchievements", {achievementId, count});
}

}  // namespace Orvex::External
