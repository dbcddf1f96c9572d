// The SDK bridge against recording fake native classes: outgoing calls, one-shot callbacks,
// message decoding and the drop rules for malformed messages.
#include "SdkFixture.h"

namespace sdk_test {
namespace {

// userId is a number here, while the callbacks receive it as the text "12".
const char* kLoginSuccess = R"({"op":"LoginSuccess","vrsso":"tok","vrperson":"per","userName":"ann","userId":12})";

// Logout sets a flag, and while it is set a plain Login goes out as SwitchAccount. Only the
// LoginSuccess message clears it, so the Login after that message uses its own name again. The
// overloads with a bool and with name and password map to LoginWithUUID and LoginWithPWD.
TEST_F(SdkFixture, LoginAfterLogoutSwitchesAccountUntilALoginSucceeds) {
  RegisterFakes();
  OrvexSDK::Login(nullptr, nullptr);
  OrvexSDK::Logout(nullptr);
  // The flag is set by the call itself: no Logout message has arrived at this point.
  EXPECT_TRUE(OrvexSDK::m_LoggedOut());
  OrvexSDK::Login(nullptr, nullptr);
  Send(kLoginSuccess);
  EXPECT_FALSE(OrvexSDK::m_LoggedOut());
  OrvexSDK::Login(nullptr, nullptr);
  OrvexSDK::Login(true, nullptr, nullptr);
  OrvexSDK::Login("ann", "pw", nullptr, nullptr);
  EXPECT_EQ(MainMethods(),
            (std::vector<std::string>{"Login", "Logout", "SwitchAccount", "Login", "LoginWithUUID", "LoginWithPWD"}));
  auto pwd = main->CallsTo("LoginWithPWD");
  ASSERT_EQ(pwd.size(), 1u);
  EXPECT_EQ(pwd[0].args, (std::vector<engine::JavaValue>{std::string("ann"), std::string("pw")}));
}

// Both callbacks of a Login are one-shot and belong together. The LoginSuccess runs both pending
// success callbacks and takes their error partners off, so the LoginError that follows finds only
// the handler attached directly.
TEST_F(SdkFixture, OneAnswerReachesEveryPendingCallOnceAndConsumesTheErrorSide) {
  RegisterFakes();
  std::vector<std::string> seen;
  OrvexSDK::Login([&](auto&, auto&, auto& user, auto& id) { seen.push_back("first " + user + " " + id); },
                  [&](int, auto&) { seen.push_back("first error"); });
  OrvexSDK::Login([&](auto&, auto&, auto& user, auto&) { seen.push_back("second " + user); },
                  [&](int, auto&) { seen.push_back("second error"); });
  int direct = 0;
  // Added to the event rather than passed to Login, so it is not part of a pair and stays attached
  // after the success.
  OrvexSDK::onLoginError().Add([&](int code, const std::string& msg) {
    ++direct;
    EXPECT_EQ(code, 7);
    EXPECT_EQ(msg, "bad");
  });
  Send(kLoginSuccess);
  Send(R"({"op":"LoginError","retCode":7,"retMsg":"bad"})");
  EXPECT_EQ(seen, (std::vector<std::string>{"first ann 12", "second ann"}));
  EXPECT_EQ(direct, 1);  // handlers attached directly see every answer
  // Zero means the success callbacks also removed themselves after they ran.
  EXPECT_EQ(OrvexSDK::onLoginSuccess().Count(), 0u);
}

// The call passes no error callback, yet the error answer must still end it. Otherwise the stale
// success callback would fire for a later login it does not belong to.
TEST_F(SdkFixture, AnErrorDetachesTheSuccessHandlerOfTheSameCall) {
  RegisterFakes();
  int successes = 0;
  OrvexSDK::Login([&](auto&, auto&, auto&, auto&) { ++successes; }, nullptr);
  Send(R"({"op":"LoginError","retCode":1,"retMsg":"x"})");
  Send(kLoginSuccess);
  EXPECT_EQ(successes, 0);
}

// InitServer is called while the GetServerList event is still being raised, so adding a handler
// from inside a callback must work and the new one must survive the clean-up of the old.
TEST_F(SdkFixture, ACallbackMayStartANewCallThatRegistersAgain) {
  RegisterFakes();
  std::vector<std::string> got;
  OrvexSDK::GetServerList([&](const std::vector<Server>& list) {
    got.push_back("list " + std::to_string(list.size()));
    OrvexSDK::InitServer(list.at(0).id, [&](const std::string& id) { got.push_back("init " + id); });
  });
  // serverList is JSON text inside the JSON message, hence the escaped quotes. The port is a
  // number and inited is "TRUE" in capitals, and both are accepted. The second array element, 7,
  // is not an object and is skipped, so the callback sees a list of one.
  Send(R"({"op":"GetServerList","serverList":"{\"servers\":[{\"id\":\"5\",\"productId\":\"p\",\"regionId\":\"r\",)"
       R"(\"runningStatus\":\"1\",\"onlineStatus\":\"1\",\"activitiesStatus\":\"0\",\"serverName\":\"S5\",)"
       R"(\"serverHost\":\"h\",\"serverPort\":8080,\"serverDate\":\"d\",\"serverStatus\":\"ok\",\"serverUrl\":\"u\",)"
       R"(\"mjCheckServer\":\"m\",\"inited\":\"TRUE\",\"initedtime\":\"t\"},7]}"})");
  Send(R"({"op":"InitServer","serverId":"5"})");
  EXPECT_EQ(got, (std::vector<std::string>{"list 1", "init 5"}));
  EXPECT_EQ(main->CallsTo("InitServer").at(0).args.at(0), engine::JavaValue(std::string("5")));
}

// inited is the one optional member and takes several forms, while the others are required. Words
// are compared without regard to case and a number counts as true unless it is zero, so 2.5 gives
// true.
TEST_F(SdkFixture, ServerListParsing) {
  const std::string fields =
      R"("id":"1","productId":"p","regionId":"r","runningStatus":"a","onlineStatus":"b","activitiesStatus":"c",)"
      R"("serverName":"n","serverHost":"h","serverPort":"80","serverDate":"d","serverStatus":"s","serverUrl":"u",)"
      R"("mjCheckServer":"m","initedtime":"t")";
  struct Case {
    std::string inited;  // the "inited" member, or "" for none
    bool expected;
  } cases[] = {{"", false},
               {R"(,"inited":true)", true},
               {R"(,"inited":"False")", false},
               {R"(,"inited":"tRuE")", true},
               {R"(,"inited":0)", false},
               {R"(,"inited":2.5)", true}};
  for (const auto& c : cases) {
    auto list = OrvexSDKReceiver::ParseServerList(R"({"servers":[{)" + fields + c.inited + "}]}");
    ASSERT_EQ(list.size(), 1u) << c.inited;
    EXPECT_EQ(list[0].inited, c.expected) << c.inited;
    EXPECT_EQ(list[0].serverPort, "80");
    EXPECT_EQ(list[0].mjCheckServer, "m");
  }
  // A missing "servers" member, one that is not an array, and text that is not JSON all give an
  // empty list. Only a bad entry inside a proper array throws, such as the unknown word "maybe"
  // below.
  EXPECT_TRUE(OrvexSDKReceiver::ParseServerList(R"({"list":[]})").empty());
  EXPECT_TRUE(OrvexSDKReceiver::ParseServerList(R"({"servers":{}})").empty());
  EXPECT_TRUE(OrvexSDKReceiver::ParseServerList("not json").empty());
  EXPECT_THROW(OrvexSDKReceiver::ParseServerList(R"({"servers":[{)" + fields + R"(,"inited":"maybe"}]})"),
               engine::Exception);
}

TEST_F(SdkFixture, AServerListWithoutServersRaisesAnEmptyList) {
  int calls = 0;
  // Starts at a size no list here has, so the zero below must have been written by the handler.
  std::size_t size = 99;
  OrvexSDK::onGetServerList().Add([&](const std::vector<Server>& list) {
    ++calls;
    size = list.size();
  });
  // The serverList member is present but has no "servers" in it, which counts as an empty answer
  // and still raises the event. A message without serverList at all is dropped instead.
  Send(R"({"op":"GetServerList","serverList":"{\"other\":1}"})");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(size, 0u);
}

TEST_F(SdkFixture, UnknownOpsReachTheUnhandledEventWithTheWholeMessage) {
  std::string op;
  // Copied out of the handler so that the members can be checked after Send has returned.
  Orvex::Value data;
  OrvexSDK::onReceiveUnhandledMessage().Add([&](const std::string& o, const Orvex::Value& d) {
    op = o;
    data = d;
  });
  Send(R"({"op":"PayResult","order":"A1","amount":3})");
  EXPECT_EQ(op, "PayResult");
  ASSERT_TRUE(data.IsDictionary());
  EXPECT_EQ(data["order"].ToString(), "A1");
  EXPECT_EQ(data["amount"].ToInt32(), 3);
  // Three members: order, amount and op itself, which is left in the data even though it is also
  // passed separately.
  EXPECT_EQ(data.AsDictionary().size(), 3u);
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. Numeric text is
// accepted, and the largest 32-bit value passes through unchanged.
TEST_F(SdkFixture, RetCodeConversion) {
  struct Case {
    const char* retCode;
    int expected;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-1.5", -2}, {"\"42\"", 42}, {"2147483647", 2147483647}};
  for (const auto& c : cases) {
    int got = -999;
    // Without this the handler of the previous round would still be attached, and it refers to a
    // got that no longer exists.
    OrvexSDK::onLoginError().Clear();
    OrvexSDK::onLoginError().Add([&](int code, const std::string&) { got = code; });
    Send(std::string(R"({"op":"LoginError","retMsg":"m","retCode":)") + c.retCode + "}");
    EXPECT_EQ(got, c.expected) << c.retCode;
  }
}

// Handlers are attached to every event these messages could raise, and not just to count. The keys
// of a message are read only when someone listens, so without handlers the ones with missing keys
// would not be put to the test.
TEST_F(SdkFixture, MalformedMessagesAreDroppedWithoutRaisingAnything) {
  int raised = 0;
  OrvexSDK::onLoginSuccess().Add([&](auto&, auto&, auto&, auto&) { ++raised; });
  OrvexSDK::onLoginError().Add([&](int, auto&) { ++raised; });
  OrvexSDK::onInitServer().Add([&](auto&) { ++raised; });
  OrvexSDK::onGetServerList().Add([&](auto&) { ++raised; });
  OrvexSDK::onReceiveUnhandledMessage().Add([&](auto&, auto&) { ++raised; });
  const char* messages[] = {
      "not json at all",
      "[1,2,3]",
      "\"LoginSuccess\"",
      "",
      R"({"vrsso":"no op"})",
      R"({"op":"LoginSuccess","vrsso":"a"})",                 // keys missing
      R"({"op":"LoginError","retCode":"abc","retMsg":"m"})",  // not numeric text
      R"({"op":"LoginError","retCode":1e20,"retMsg":"m"})",   // beyond 32 bits
      R"({"op":"LoginError","retCode":true,"retMsg":"m"})",   // neither number nor text
      R"({"op":"LoginError","retCode":1-2,"retMsg":"m"})",    // malformed number
      R"({"op":"InitServer"})",
      R"({"op":"GetServerList"})",
      R"({"op":"GetServerList","serverList":"{\"servers\":[{\"id\":\"1\"}]}"})",  // server keys missing
  };
  engine::LogCapture capture;
  // Send steps one frame per message, so each is handled by itself and a bad one cannot hide the
  // next.
  for (const char* m : messages) Send(m);
  EXPECT_EQ(raised, 0);
  // A dropped message must not show up as an error or an exception in the log, since error entries
  // are forwarded to the native crash reporter once the hooks are installed.
  EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(capture.Count(engine::LogType::Exception), 0u);
}

// The flag follows the op alone. The same kind of incomplete message is dropped when a handler
// needs its keys, but here it still ends the logged-out state.
TEST_F(SdkFixture, LoginSuccessClearsTheFlagEvenWithoutHandlers) {
  OrvexSDK::Logout(nullptr);
  Send(R"({"op":"LoginSuccess"})");  // no handlers: keys are not read, so nothing is missing
  EXPECT_FALSE(OrvexSDK::m_LoggedOut());
}

// A sent event is remembered as the integer 1 in the preferences, under its name behind a fixed
// prefix. Changing that prefix would make existing installations send their events again.
TEST_F(SdkFixture, TraceEventOnceSendsOncePerInstallationAcrossRestarts) {
  RegisterFakes();
  engine::LogCapture capture;
  OrvexSDK::TraceEventOnce("OpenApp", "{}");
  OrvexSDK::TraceEventOnce("OpenApp", "{}");
  // Reload reads what was stored, so the mark has to be saved first. Otherwise the third call
  // would find nothing and send again.
  ASSERT_TRUE(engine::Prefs::Save());
  engine::Prefs::Reload();  // what a restart sees
  OrvexSDK::TraceEventOnce("OpenApp", "{}");
  OrvexSDK::TraceEventOnce("PhoneType", R"({"model":"X"})");
  auto traces = genre->CallsTo("TraceEvent");
  // Four calls give two traces: the first OpenApp and the PhoneType. The two repeats, one before
  // and one after the reload, are held back.
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(traces[0].args, (std::vector<engine::JavaValue>{std::string("OpenApp"), std::string("{}")}));
  EXPECT_EQ(traces[1].args.at(0), engine::JavaValue(std::string("PhoneType")));
  EXPECT_EQ(engine::Prefs::GetInt("AppsFlyer_OpenApp"), 1);
  EXPECT_TRUE(capture.Contains(engine::LogType::Log,
                               "OrvexSDK.TraceEventOnce, eventName = PhoneType, eventValues = {\"model\":\"X\"}"));
}

TEST_F(SdkFixture, OutgoingCallsKeepTheirArgumentOrdersAndWidths) {
  RegisterFakes();
  // Not one of the classes RegisterFakes sets up. It is registered after the handles were
  // refreshed, and the push calls below still find it.
  auto push = engine::NativeRegistry::Register(OrvexSDK::pushClassName);
  OrvexSDK::SubmitRoleInfo(GamePhase::CreateRole, "r1", "Ann", "3");
  OrvexSDK::SubmitRoleInfo(GamePhase::UpdateRole, "r1", "Ann", "4", "100", "guild", "2");
  OrvexSDK::BindAccount("a", "b", "c", nullptr, nullptr);
  OrvexSDK::Android::Exit("t", "m");
  OrvexSDK::Android::IncrementAchievements("ach", 5);
  OrvexSDK::TraceEvent("e", "{}");
  OrvexSDK::PushInit();
  OrvexSDK::PushAddLocalNotification(9, "title", "content", 120);
  using V = engine::JavaValue;
  using S = std::string;
  auto role = main->CallsTo("SubmitRoleInfo");
  ASSERT_EQ(role.size(), 2u);
  // The phase is sent as text, "2" for CreateRole and "3" for UpdateRole. The three trailing
  // values left out of the short form go out as empty strings, so the native method gets seven
  // arguments either way.
  EXPECT_EQ(role[0].args, (std::vector<V>{S("2"), S("r1"), S("Ann"), S("3"), S(""), S(""), S("")}));
  EXPECT_EQ(role[1].args, (std::vector<V>{S("3"), S("r1"), S("Ann"), S("4"), S("100"), S("guild"), S("2")}));
  // The callbacks stay on the C++ side, so only the three texts cross over.
  EXPECT_EQ(main->CallsTo("BindAccount").at(0).args, (std::vector<V>{S("a"), S("b"), S("c")}));
  // The short form of Exit is filled up with two empty texts and false.
  EXPECT_EQ(main->CallsTo("Exit").at(0).args, (std::vector<V>{S("t"), S("m"), S(""), S(""), false}));
  EXPECT_EQ(main->CallsTo("IncrementAchievements").at(0).args, (std::vector<V>{S("ach"), std::int32_t{5}}));
  EXPECT_EQ(genre->CallCount("TraceEvent"), 1);
  EXPECT_EQ(push->CallsTo("init").at(0).args, (std::vector<V>{S(""), S("")}));
  // The native order differs from the C++ one: (9, title, content, 120) goes out as 0, content,
  // title, 9, 120 and an empty text. Content comes before title here, and as both are strings a
  // swap would go unnoticed by the compiler.
  EXPECT_EQ(push->CallsTo("addLocalNotification").at(0).args,
            (std::vector<V>{std::int32_t{0}, S("content"), S("title"), std::int32_t{9}, std::int32_t{120}, S("")}));
}

// No fakes are registered, so there is no class to call. Text results come back as nullopt, the
// bool as false and the SIM type as NONE.
TEST_F(SdkFixture, MissingClassesMakeEveryCallASilentNoOpWithDefaults) {
  OrvexSDK::Login(nullptr, nullptr);
  OrvexSDK::SubmitRoleInfo(GamePhase::EnterGame, "r", "n", "1");
  OrvexSDK::PushSetTags("x");
  EXPECT_EQ(OrvexSDK::GetFbUserName(), std::nullopt);
  EXPECT_EQ(OrvexSDK::GetOpenUUID(), std::nullopt);
  EXPECT_FALSE(OrvexSDK::Android::HasSimCard());
  EXPECT_EQ(OrvexSDK::Android::GetSimCardType(), SimCardType::NONE);
}

TEST_F(SdkFixture, ValueReturningCallsReadTheNativeAnswers) {
  RegisterFakes();
  // The answers are set after the SDK has looked up its handles. That works because the registry
  // hands out shared class objects.
  main->ReturnsStatic("GetOpenUUID", std::string("uuid-1"));
  main->ReturnsStatic("HasSimCard", true);
  main->ReturnsStatic("GetSimCardType", std::int32_t{2});
  genre->ReturnsStatic("GetFbUserName", std::string("Fb Ann"));
  EXPECT_EQ(OrvexSDK::GetOpenUUID(), "uuid-1");
  EXPECT_TRUE(OrvexSDK::Android::HasSimCard());
  // The native side answers with a plain integer, and 2 must map to CHINAUNICOM. The enum values
  // are therefore tied to the native numbering.
  EXPECT_EQ(OrvexSDK::Android::GetSimCardType(), SimCardType::CHINAUNICOM);
  EXPECT_EQ(OrvexSDK::GetFbUserName(), "Fb Ann");
}

}  // namespace
}  // namespace sdk_test
