#pragma once
// Orvex::External::OrvexSDK: the scripts' gateway to the publisher's native SDK. Calls go out as
// static calls on the main SDK class and the genre SDK class (through OrvexSDKUtil, so a missing
// class makes them silent no-ops); answers come back as JSON messages to OrvexSDKReceiver, which
// raises the events below. A call's callbacks are attached to the events for exactly one answer:
// the first handler of a call to run detaches all of that call's handlers, then calls back.
// Handlers attached to the events directly stay and see every answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/native/JavaClass.h"
#include "orvex/data/Value.h"

namespace Orvex::External {

struct Server {
  std::string id;
  std::string productId;
  std::string regionId;
  std::string runningStatus;
  std::string onlineStatus;
  std::string activitiesStatus;
  std::string serverName;
  std::string serverHost;
  std::string serverPort;
  std::string serverDate;
  std::string serverStatus;
  std::string serverUrl;
  std::string mjCheckServer;
  bool inited = false;
  std::string initedtime;

  friend bool operator==(const Server&, const Server&) = default;
};

enum class GamePhase : std::int32_t { EnterGame = 1, CreateRole = 2, UpdateRole = 3 };
enum class SimCardType : std::int32_t { NONE = 0, CHINAMOBILE = 1, CHINAUNICOM = 2, CHINATELECOM = 3 };

class OrvexSDK {
 public:
  using VoidDelegate = std::function<void()>;
  using ErrorDelegate = std::function<void(std::int32_t retCode, const std::string& retMsg)>;
  using InitServerDelegate = std::function<void(const std::string& serverId)>;
  using GetServerListDelegate = std::function<void(const std::vector<Server>& serverList)>;
  using LoginSuccessDelegate = std::function<void(const std::string& vrsso, const std::string& vrperson,
                                                  const std::string& userName, const std::string& userId)>;
  using ReceiveUnhandledMessageDelegate = std::function<void(const std::string& op, const Orvex::Value& data)>;

  static constexpr const char* kMainClassName = "com.varnok.orvex.OrvexSDK";
  static constexpr const char* kGenreClassName = "com.varnok.slg.SLGSDK";
  // The push-notification SDK's class (a setting: the SDK a build ships decides it).
  static std::string pushClassName;

  static engine::Event<>& onLogout();
  static engine::Event<>& onWebClose();
  static engine::Event<const std::vector<Server>&>& onGetServerList();
  static engine::Event<const std::string&>& onInitServer();
  static engine::Event<std::int32_t, const std::string&>& onLoginError();
  static engine::Event<const std::string&, const std::string&, const std::string&, const std::string&>&
  onLoginSuccess();
  static engine::Event<const std::string&, const Orvex::Value&>& onReceiveUnhandledMessage();

  static bool m_LoggedOut();
  static const engine::JavaClass& m_OrvexSDKPlugin();
  static const engine::JavaClass& m_SLGSDKPlugin();

  static void Login(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError);
  static void Login(bool guest, LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError);
  static void Login(const std::string& userName, const std::string& password, LoginSuccessDelegate onLoginSuccess,
                    ErrorDelegate onLoginError);
  static void AutoPlay(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError);
  static void FacebookAppLogin(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError);
  static std::optional<std::string> GetFbUserName();
  static void TraceEvent(const std::string& eventName, const std::string& jsonEventValues);
  static void TraceEventOnce(const std::string& eventName, const std::string& jsonEventValues);
  static void PushInit();
  static void PushStop();
  static void PushResume();
  static void PushClearAllNotifications();
  static void PushSetTags(const std::string& tags);
  static void PushSetAlias(const std::string& alias);
  static void PushAddLocalNotification(std::int32_t id, const std::string& title, const std::string& content,
                                       std::int32_t broadcastTime);
  static void Logout(VoidDelegate onLogout);
  static void Register(const std::string& userName, const std::string& password, LoginSuccessDelegate onLoginSuccess,
                       ErrorDelegate onLoginError);
  static void BindAccount(const std::string& userName, const std::string& newUserName, const std::string& newPassword,
                          LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError);
  static void SwitchAccount(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError);
  static void GetServerList(GetServerListDelegate onGetServerList);
  static void InitServer(const std::string& serverId, InitServerDelegate onInitServer);
  static void SubmitRoleInfo(GamePhase phase, const std::string& roleId, const std::string& roleName,
                             const std::string& roleLevel);
  static void SubmitRoleInfo(GamePhase phase, const std::string& roleId, const std::string& roleName,
                             const std::string& roleLevel, const std::string& balance, const std::string& partyName,
                             const std::string& vipLevel);
  static void OpenURL(const std::string& url);
  static std::optional<std::string> GetOpenUUID();

  // Android-only extras (not exposed to scripts).
  class Android {
   public:
    static bool HasSimCard();
    static SimCardType GetSimCardType();
    static void Exit(const std::string& title, const std::string& message);
    static void Exit(const std::string& title, const std::string& message, const std::string& txtOk,
                     const std::string& txtCancel);
    static void ShowAchievements();
    static void UnlockAchievements(const std::string& achievementId);
    static void IncrementAchievements(const std::string& achievementId, std::int32_t count);

   private:
    static void Exit(const std::string& title, const std::string& message, const std::string& txtOk,
                     const std::string& txtCancel, bool useCustomExitUI);
  };

  // Looks the native classes up again (after fake classes were registered or removed) and makes
  // sure the receiver node exists. First use does the same.
  static void RefreshHandles();
  // Back to the state at start: no handlers, not logged out, handles looked up on next use.
  static void Reset();

 private:
  friend class OrvexSDKReceiver;
  static void set_m_LoggedOut(bool value);
  // Attaches one-shot handlers for the given callbacks (see the class comment).
  static void AddDelegates(LoginSuccessDelegate onLoginSuccess, ErrorDelegate onLoginError, VoidDelegate onLogout,
                           GetServerListDelegate onGetServerList, InitServerDelegate onInitServer);
  static void CallMain(const std::string& method, const std::vector<engine::JavaValue>& args = {});
  static void CallGenre(const std::string& method, const std::vector<engine::JavaValue>& args = {});
};

}  // namespace Orvex::External
