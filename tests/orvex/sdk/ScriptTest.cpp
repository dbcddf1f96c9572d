// Scripts drive the SDK bridge against the desktop stand-in through the real binding layer.

#include "SdkFixture.h"
#include "orvex/sdk/bind_sdk.h"
#include "script/Script.h"
#include "script/engine/PlatformLists.h"
#include "tests/support/LuaState.h"

namespace sdk_test {
namespace {

// GetServerList answers with two messages: the list itself, and two frames later a "Pay" op that
// has no event of its own and so goes to the unhandled one. userId is a number and inited is text,
// to exercise the conversions. There is no "genre" section, so that class stays missing.
const char* kDesk = R"({
  "sdk": {
    "Login": { "reply": { "afterFrames": 2, "message": { "op": "LoginSuccess", "vrsso": "t", "vrperson": "p",
               "userName": "desk", "userId": 77 } } },
    "GetServerList": { "reply": [
      { "message": { "op": "GetServerList", "serverList": { "servers": [
        { "id": "s1", "productId": "p", "regionId": "r", "runningStatus": "1", "onlineStatus": "1",
          "activitiesStatus": "0", "serverName": "First", "serverHost": "127.0.0.1", "serverPort": "9000",
          "serverDate": "d", "serverStatus": "ok", "serverUrl": "", "mjCheckServer": "0",
          "inited": "true", "initedtime": "0" } ] } } },
      { "afterFrames": 2, "message": { "op": "Pay", "order": "A7", "items": [1, 2, 3] } } ] },
    "InitServer": { "reply": { "message": { "op": "InitServer", "serverId": "s1" } } },
    "GetOpenUUID": { "returns": "uuid-desk" }
  },
  "tools": { "GetPackageName": { "returns": "com.varnok.desk" } }
})";

class SdkScript : public SdkFixture {
 protected:
  // The base set-up goes first because it clears the registry and resets the SDK. The bindings are
  // then added to the fresh Lua state.
  void SetUp() override {
    SdkFixture::SetUp();
    for (const auto& list : script::PlatformLists()) server.Register(list);
    server.Register({"custom classes", {&BindOrvexSDK, &BindOrvexSDKUtil}});
  }
  // Reads one field of the script's global table result as text. luaL_tolstring also turns numbers
  // and booleans into text, so a boolean true reads as "true", and an absent field reads as "nil".
  std::string Result(const char* key) {
    lua_State* L = server.G();
    lua_getglobal(L, "result");
    lua_getfield(L, -1, key);
    std::string v = lua_isnil(L, -1) ? "nil" : luaL_tolstring(L, -1, nullptr);
    // Clears everything pushed above, including the extra string from luaL_tolstring. The text has
    // already been copied into v, so it no longer depends on Lua keeping its own string alive.
    lua_settop(L, 0);
    return v;
  }
  // As a member it is destroyed after TearDown, so the Lua state is still open while the SDK is
  // being reset.
  test_support::LuaState server;
};

TEST_F(SdkScript, ALoginFlowFromScriptsAgainstTheDesktopStandIn) {
  DesktopSdk::Install(kDesk);
  auto main = engine::NativeRegistry::Find(OrvexSDK::kMainClassName);
  server.doFile("sdk_flow");
  // Ten frames leave room for the two scripted delays of two frames each, and for the delivery of
  // the replies that follow one another.
  engine::Player::StepFrames(10, 1.0f / 30);

  EXPECT_EQ(Result("user"), "desk");
  EXPECT_EQ(Result("userId"), "77");
  EXPECT_EQ(Result("serverCount"), "1");
  EXPECT_EQ(Result("serverName"), "First");
  EXPECT_EQ(Result("inited"), "true");
  EXPECT_EQ(Result("initServer"), "s1");
  EXPECT_EQ(Result("unhandled"), "Pay:A7:2");
  EXPECT_EQ(Result("uuid"), "uuid-desk");
  EXPECT_EQ(Result("viaCallStatic"), "uuid-desk");
  EXPECT_EQ(Result("fbName"), "nil");  // the genre class is missing: none
  EXPECT_EQ(Result("packageName"), "com.varnok.desk");
  EXPECT_EQ(Result("error"), "nil");
  lua_State* L = server.G();
  ASSERT_TRUE(server.doString("assert(#result.events == 1 and result.events[1] == 'event login desk')", "check"));
  auto role = main->CallsTo("SubmitRoleInfo");
  ASSERT_EQ(role.size(), 1u);
  EXPECT_EQ(role[0].args,
            (std::vector<engine::JavaValue>{std::string("1"), std::string("r-9"), std::string("Ann"), std::string("12"),
                                            std::string(""), std::string(""), std::string("")}));
  EXPECT_EQ(lua_gettop(L), 0);
}

// The first handler would add 1 and the second 10, so a count of 10 shows that the second took its
// place. Had both stayed attached it would be 11.
TEST_F(SdkScript, AssigningAnEventFieldReplacesTheScriptsHandlerAndNilRemovesIt) {
  ASSERT_TRUE(server.doString(R"(
    count = 0
    Orvex.External.OrvexSDK.onLogout = function() count = count + 1 end
    Orvex.External.OrvexSDK.onLogout = function() count = count + 10 end)",
                              "events"));
  Send(R"({"op":"Logout"})");
  ASSERT_TRUE(server.doString("assert(count == 10, count) Orvex.External.OrvexSDK.onLogout = nil", "check"));
  Send(R"({"op":"Logout"})");
  ASSERT_TRUE(server.doString("assert(count == 10, count)", "check"));
  // Assigning nil must take the handler off the C++ event itself, not merely leave an entry behind
  // that does nothing.
  EXPECT_EQ(OrvexSDK::onLogout().Count(), 0u);
}

}  // namespace
}  // namespace sdk_test
