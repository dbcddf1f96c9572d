// The native call helpers: missing targets, the tools-class services, the stack-trace text of
// nested errors, and the crash-report hooks.
#include <thread>

#include "SdkFixture.h"

namespace sdk_test {
namespace {

using V = engine::JavaValue;
using S = std::string;

// Typed helpers fall back to the empty value of their type, and InvokeStatic to a none value. The
// named services return nullopt instead, so a caller can tell a missing class from an empty
// answer.
TEST_F(SdkFixture, HelpersThroughAMissingTargetReturnDefaults) {
  engine::JavaClass missing("com.example.Missing");
  EXPECT_EQ(OrvexSDKUtil::CallStatic<std::string>(missing, "Name"), "");
  EXPECT_FALSE(OrvexSDKUtil::CallStatic<bool>(missing, "Flag"));
  EXPECT_EQ(OrvexSDKUtil::CallStatic<std::int32_t>(missing, "Count"), 0);
  EXPECT_EQ(OrvexSDKUtil::GetStatic<std::int32_t>(missing, "FIELD"), 0);
  EXPECT_TRUE(OrvexSDKUtil::InvokeStatic(missing, "Name", {}).isNone());
  // No player class: no activity, so the target-less forms do nothing.
  EXPECT_FALSE(OrvexSDKUtil::m_AndroidJavaObject().exists());
  EXPECT_EQ(OrvexSDKUtil::Call<std::string>("getPackageName"), "");
  EXPECT_EQ(OrvexSDKUtil::GetPackageName(), std::nullopt);
  EXPECT_EQ(OrvexSDKUtil::GetPackageMetaData("k"), std::nullopt);
  OrvexSDKUtil::SetClipboardData("x");  // must not crash
}

// The activity is reached through the player class: its static field currentActivity holds the
// object on which Call, Get and Set then act.
TEST_F(SdkFixture, TargetLessHelpersActOnTheCurrentActivity) {
  auto player = engine::NativeRegistry::Register(OrvexSDKUtil::kPlayerClassName);
  auto activityClass = engine::NativeRegistry::Register("android.app.Activity");
  auto activity = activityClass->NewObject();
  activityClass->Returns("getPackageName", S("com.varnok.game"));
  activity->SetField("title", S("Game"));
  player->SetStaticField("currentActivity", V(activity));
  // Handles are looked up on first use, so the reset comes after the player is registered and its
  // field is set. The next helper call then finds the activity.
  OrvexSDKUtil::Reset();

  EXPECT_EQ(OrvexSDKUtil::Call<std::string>("getPackageName"), "com.varnok.game");
  EXPECT_EQ(OrvexSDKUtil::Get<std::string>("title"), "Game");
  OrvexSDKUtil::Set<std::string>("title", "Other");
  EXPECT_EQ(activity->GetField("title"), V(S("Other")));
  OrvexSDKUtil::Call("finish", {true, std::int64_t{3}});
  // Instance calls are recorded on the class as well, so isStatic is what shows that the call went
  // to the activity object.
  auto calls = activityClass->CallsTo("finish");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].isStatic);
  EXPECT_EQ(calls[0].args, (std::vector<V>{true, std::int64_t{3}}));
}

// JNI selects a Java method by its exact signature, where int and long differ. The widths of the
// arguments are therefore part of the contract and not a detail of the C++ side.
TEST_F(SdkFixture, ToolsServicesUseTheirNativeNamesAndWidths) {
  RegisterFakes();
  tools->ReturnsStatic("GetPackageVersion", S("1.2.3"));
  tools->ReturnsStatic("GetPackageMetaData", S("meta"));
  EXPECT_EQ(OrvexSDKUtil::GetPackageVersion(), "1.2.3");
  EXPECT_EQ(OrvexSDKUtil::GetPackageMetaData("channel"), "meta");
  EXPECT_EQ(OrvexSDKUtil::GetInternalDataPath(), "");  // the class exists but answers nothing
  OrvexSDKUtil::AddLocalNotification(3, "wake up", 60, 3600);
  OrvexSDKUtil::RemoveLocalNotification(3);
  auto add = tools->CallsTo("AddLocalNotification");
  ASSERT_EQ(add.size(), 1u);
  // The id travels as 32 bits and the two numbers after the text as 64 bits, although the call
  // above passes plain ints for all of them.
  EXPECT_EQ(add[0].args, (std::vector<V>{std::int32_t{3}, S("wake up"), std::int64_t{60}, std::int64_t{3600}}));
  EXPECT_EQ(tools->CallsTo("RemoveLocalNotification").at(0).args, (std::vector<V>{std::int32_t{3}}));
  EXPECT_EQ(tools->CallsTo("GetPackageMetaData").at(0).args, (std::vector<V>{S("channel")}));
}

// Hands back the same object it was given, so an exception can be built and given its stack in one
// expression.
std::shared_ptr<engine::Exception> WithStack(std::shared_ptr<engine::Exception> e, const std::string& stack) {
  e->set_stackTrace(stack);
  return e;
}

// The chain is outer, then middle, then inner, and the text runs the other way round. Each error
// gives "type : message", a line break and its stack. Entries are joined with \r\n, with none
// after the last one.
TEST_F(SdkFixture, StackTraceListsInnerErrorsInnermostFirst) {
  auto inner = WithStack(std::make_shared<engine::FormatException>("bad digit"), "at Parse");
  auto middle = WithStack(std::make_shared<engine::InvalidOperationException>("cannot load"), "at Load");
  middle->set_innerException(inner);
  engine::IOException outer("read failed");
  outer.set_stackTrace("at Read");
  outer.set_innerException(middle);
  EXPECT_EQ(OrvexSDKUtil::GetStackTrace(outer),
            "System.FormatException : bad digit\r\nat Parse\r\n"
            "System.InvalidOperationException : cannot load\r\nat Load\r\n"
            "System.IO.IOException : read failed\r\nat Read");

  // The outermost error decides: when it has no stack of its own the result is empty, even though
  // its inner error carries "at Parse".
  engine::Exception bare("no stack");
  bare.set_innerException(inner);
  EXPECT_EQ(OrvexSDKUtil::GetStackTrace(bare), "");
}

TEST_F(SdkFixture, StackTraceStopsAtTheFirstRepeatOfALoopingChain) {
  auto a = WithStack(std::make_shared<engine::Exception>("a"), "sa");
  auto b = WithStack(std::make_shared<engine::Exception>("b"), "sb");
  a->set_innerException(b);
  b->set_innerException(a);  // the chain loops back
  // Starting at a, the walk goes to b and then meets a again, where it must stop. Each error is
  // therefore listed once, with b first because it is the innermost one reached.
  EXPECT_EQ(OrvexSDKUtil::GetStackTrace(*a), "System.Exception : b\r\nsb\r\nSystem.Exception : a\r\nsa");
  b->set_innerException(nullptr);  // let the pair be freed
}

// Of the four entries only the Error and the failed assertion count, which gives two reports in
// the order they were logged.
TEST_F(SdkFixture, ErrorLogEntriesAreForwardedAndWarningsAreNot) {
  RegisterFakes();
  engine::LogCapture quiet;
  engine::Log::Warning("just a warning");
  engine::Log::Info("info");
  engine::Log::Write(engine::LogType::Error, "it broke", "at frame 3");
  engine::Log::Assert(false, "assert failed");
  auto reports = tools->CallsTo("LogHandledException");
  ASSERT_EQ(reports.size(), 2u);
  // A log entry has no exception kind, so its message fills both the first and the second
  // argument, and the stack goes third. An unhandled exception puts its type name first instead.
  EXPECT_EQ(reports[0].args, (std::vector<V>{S("it broke"), S("it broke"), S("at frame 3")}));
  EXPECT_EQ(reports[1].args.at(0), V(S("assert failed")));
}

TEST_F(SdkFixture, ForwardingDoesNotReenterWhenTheNativeSideLogsAnError) {
  RegisterFakes();
  int nativeCalls = 0;
  // The fake logs an error while it is itself being called from the log hook, which is the case
  // that would loop: error, forward, error, forward.
  tools->OnStatic("LogHandledException", [&](engine::NativeObject*, const std::vector<V>&) {
    ++nativeCalls;
    engine::Log::Error("crash reporter failed");  // would recurse without the guard
    return V();
  });
  engine::LogCapture quiet;
  engine::Log::Error("first");
  EXPECT_EQ(nativeCalls, 1);
  // Another thread has its own guard: its error is forwarded as well.
  std::thread([] { engine::Log::Error("from a worker"); }).join();
  // The worker adds exactly one call, since the error logged inside its own forwarded call is held
  // back too. The join above makes the plain int counter fit to read here.
  EXPECT_EQ(nativeCalls, 2);
}

// The report carries the type name, the message and a longer text. That last one starts its entry
// with "type : message" and goes on with indented "at" lines.
TEST_F(SdkFixture, UnhandledErrorsAreReportedWithTheirKindAndMessage) {
  RegisterFakes();
  engine::LogCapture quiet;
  try {
    throw engine::KeyNotFoundException("The given key was not present in the dictionary.");
  } catch (...) {
    // This has to run inside the catch block. Outside it std::current_exception() is null, which
    // is the ignored case below.
    engine::Application::RaiseUnhandledException(std::current_exception());
  }
  engine::Application::RaiseUnhandledException(nullptr);  // no error object: ignored
  auto reports = tools->CallsTo("LogHandledException");
  ASSERT_GE(reports.size(), 1u);
  const auto& r = reports[0];
  EXPECT_EQ(r.args.at(0), V(S("System.Collections.Generic.KeyNotFoundException")));
  EXPECT_EQ(r.args.at(1), V(S("The given key was not present in the dictionary.")));
  EXPECT_NE(r.args.at(2).AsString().find("System.Collections.Generic.KeyNotFoundException : The given key"),
            std::string::npos);
  EXPECT_NE(r.args.at(2).AsString().find("\r\n  at "), std::string::npos);
}

}  // namespace
}  // namespace sdk_test
