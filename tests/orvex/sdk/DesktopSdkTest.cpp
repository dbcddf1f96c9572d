// The desktop stand-in answers like a device would, from a JSON script.
#include <fstream>

#include "SdkFixture.h"

namespace sdk_test {
namespace {

// Entries are keyed by native method name. A "reply" comes back later as a message through the
// receiver, while "returns" is the direct result of the call. Here serverList is a nested object
// and inited a real boolean, so the receiver has to take both forms as well as the text forms used
// in other tests.
const char* kScript = R"({
  "sdk": {
    "Login": { "reply": { "afterFrames": 3, "message": { "op": "LoginSuccess", "vrsso": "t", "vrperson": "p",
               "userName": "desk", "userId": "1" } } },
    "Logout": { "reply": { "message": { "op": "Logout" } } },
    "GetServerList": { "reply": { "message": { "op": "GetServerList", "serverList": { "servers": [
      { "id": "1", "productId": "p", "regionId": "r", "runningStatus": "1", "onlineStatus": "1",
        "activitiesStatus": "0", "serverName": "Desk One", "serverHost": "127.0.0.1", "serverPort": "9000",
        "serverDate": "2026-01-01", "serverStatus": "ok", "serverUrl": "", "mjCheckServer": "0",
        "inited": true, "initedtime": "0" } ] } } } },
    "GetOpenUUID": { "returns": "desktop-uuid" }
  },
  "tools": { "GetPackageName": { "returns": "com.varnok.desk" } }
})";

TEST_F(SdkFixture, DesktopStandInAnswersAfterTheScriptedFrames) {
  DesktopSdk::Install(kScript);
  std::string user;
  int frame = 0;
  OrvexSDK::Login([&](auto&, auto&, const std::string& userName, auto&) { user = userName; }, nullptr);
  // The increment still runs after the step that fills in user, so frame ends one too high: an
  // answer in the fourth step leaves 5, hence the frame - 1 below. Without an answer the loop
  // gives up after ten steps.
  for (frame = 1; frame <= 10 && user.empty(); ++frame) engine::Player::Step(1.0f / 30);
  EXPECT_EQ(user, "desk");
  EXPECT_EQ(frame - 1, 4);  // due after 3 frames, delivered at the next frame's input phase

  std::vector<Server> servers;
  OrvexSDK::GetServerList([&](const std::vector<Server>& list) { servers = list; });
  engine::Player::StepFrames(3, 1.0f / 30);
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].serverName, "Desk One");
  EXPECT_TRUE(servers[0].inited);

  bool loggedOut = false;
  OrvexSDK::Logout([&] { loggedOut = true; });
  engine::Player::StepFrames(3, 1.0f / 30);
  EXPECT_TRUE(loggedOut);
  EXPECT_EQ(OrvexSDK::GetOpenUUID(), "desktop-uuid");
  EXPECT_EQ(OrvexSDKUtil::GetPackageName(), "com.varnok.desk");
  EXPECT_EQ(DesktopSdk::pendingReplies(), 0);
}

TEST_F(SdkFixture, WithoutTheStandInTheSdkStaysSilent) {
  bool answered = false;
  OrvexSDK::Login([&](auto&, auto&, auto&, auto&) { answered = true; }, nullptr);
  engine::Player::StepFrames(5, 1.0f / 30);
  EXPECT_FALSE(answered);
  DesktopSdk::Install(kScript);
  DesktopSdk::Uninstall();
  OrvexSDK::RefreshHandles();
  EXPECT_EQ(OrvexSDK::GetOpenUUID(), std::nullopt);
}

// A missing file is an IOException, while a file that can be read but has the wrong shape is a
// FormatException.
TEST_F(SdkFixture, BadScriptsAreRejectedWithTheFileNamedAndRegisterNothing) {
  const auto path = (dir / "sdk.json").string();
  EXPECT_THROW(DesktopSdk::InstallFromFile((dir / "missing.json").string()), engine::IOException);
  struct Case {
    const char* text;
  } cases[] = {{"[1]"},
               {R"({"sdk": 3})"},
               {R"({"sdk": {"Login": 1}})"},
               {R"({"sdk": {"Login": {"reply": {"message": 5}}}, "genre": {}})"},
               {R"({"sdk": {"X": {"returns": [1]}}})"}};
  for (const auto& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // InstallFromFile opens the file.
    std::ofstream(path) << c.text;
    try {
      DesktopSdk::InstallFromFile(path);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::FormatException& e) {
      EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
    }
    // The fault may sit deep in the script, as in the case with a proper "genre" beside a bad
    // message, yet the main class must not be left registered.
    EXPECT_EQ(engine::NativeRegistry::Find(OrvexSDK::kMainClassName), nullptr) << c.text;
  }
}

}  // namespace
}  // namespace sdk_test
