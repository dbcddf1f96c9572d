/*
 * Exercises calls into Java through fakes held in a global registry keyed by class name.
 * JavaClass, JavaObject and the raw jni functions look a class up there; when it is found, the
 * fake records the call with its typed arguments and gives the answer set for it, and otherwise
 * the call yields a default value. A fake therefore has to be registered before the wrapper that
 * should find it is made, and the fixture empties the registry after each test.
 */
#include <gtest/gtest.h>
#include <thread>

#include "engine/native/JavaClass.h"

using namespace engine;

namespace {

class Native : public ::testing::Test {
 protected:
  // A fake left behind would make a class exist for a later test that relies on it being absent.
  void TearDown() override { NativeRegistry::Clear(); }
};

TEST_F(Native, MissingClassMakesEveryCallASilentDefault) {
  JavaClass sdk("com.varnok.orvex.OrvexSDK");
  EXPECT_FALSE(sdk.exists());
  sdk.CallStatic("init", std::string("app"), true);
  // The return type asked for picks the default: false, zero, an empty string or an empty object.
  EXPECT_EQ(sdk.CallStatic<bool>("isInited"), false);
  EXPECT_EQ(sdk.CallStatic<std::int32_t>("getCode"), 0);
  EXPECT_EQ(sdk.CallStatic<std::int64_t>("getTime"), 0);
  EXPECT_EQ(sdk.CallStatic<std::string>("getName"), "");
  // An absent class still hands back an object, only an empty one, so a chain of calls needs no
  // check at each link.
  JavaObject activity = sdk.GetStatic<JavaObject>("currentActivity");
  EXPECT_FALSE(activity.exists());
  EXPECT_EQ(activity.Call<std::string>("getPackageName"), "");
  activity.Call("finish");
  activity.Set("x", 1);
  EXPECT_EQ(activity.Get<std::int32_t>("x"), 0);
  sdk.SetStatic("flag", true);
  EXPECT_FALSE(JavaObject::New("com.varnok.orvex.OrvexSDK").exists());
}

TEST_F(Native, FakeClassRecordsCallsWithArgumentWidthsAndAnswers) {
  auto push = NativeRegistry::Register("com.varnok.slg.SLGSDK");
  // ReturnsStatic sets a fixed answer, while OnStatic runs a handler on the arguments at each
  // call. Both return the fake, so they can be chained.
  push->ReturnsStatic("isInited", true).OnStatic("add", [](NativeObject*, const std::vector<JavaValue>& a) {
    return JavaValue(a[0].AsInt() + a[1].AsInt());
  });
  JavaClass cls("com.varnok.slg.SLGSDK");
  ASSERT_TRUE(cls.exists());
  EXPECT_TRUE(cls.CallStatic<bool>("isInited"));
  EXPECT_EQ(cls.CallStatic<std::int32_t>("add", 2, 3), 5);
  // builderId, content, title, id (int32), broadcast time and more (int64).
  cls.CallStatic("addLocalNotification", 0, std::string("content"), "title", std::int32_t{7},
                 std::int64_t{1700000000000}, std::string(""));
  auto calls = cls.CallStatic<JavaValue>("nothing");  // unanswered: recorded, no value
  EXPECT_TRUE(calls.isNone());

  auto recorded = push->CallsTo("addLocalNotification");
  ASSERT_EQ(recorded.size(), 1u);
  const auto& args = recorded[0].args;
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0].kind(), JavaValue::Kind::Int);
  EXPECT_EQ(args[1], JavaValue("content"));
  EXPECT_EQ(args[2].kind(), JavaValue::Kind::String);
  EXPECT_EQ(args[3].kind(), JavaValue::Kind::Int);
  EXPECT_EQ(args[4].kind(), JavaValue::Kind::Long);
  EXPECT_EQ(args[4].AsLong(), 1700000000000);
  EXPECT_EQ(args[4].AsInt(), 0);  // a long is not read as an int
  EXPECT_TRUE(recorded[0].isStatic);
  EXPECT_EQ(push->CallCount("nothing"), 1);
  // isInited, add, addLocalNotification and nothing make four; a call without an answer counts as
  // well.
  EXPECT_EQ(push->calls().size(), 4u);
  EXPECT_STREQ(JavaKindName(args[4].kind()), "long");
}

TEST_F(Native, ObjectsFromStaticFieldsAndCallResults) {
  auto player = NativeRegistry::Register(kPlayerClassName);
  auto activityClass = NativeRegistry::Register("android.app.Activity");
  auto contextClass = NativeRegistry::Register("android.content.Context");
  auto context = contextClass->NewObject();
  auto activity = activityClass->NewObject();
  player->SetStaticField("currentActivity", activity);
  activityClass->Returns("getApplicationContext", context);
  // The handler reads the field from the object it is called on, at call time, so the field may be
  // set after the handler is installed.
  contextClass->On("getPackageName", [](NativeObject* self, const std::vector<JavaValue>&) {
    return JavaValue(self->GetField("pkg").AsString());
  });
  context->SetField("pkg", "com.varnok.game");

  JavaObject a = JavaClass(kPlayerClassName).GetStatic<JavaObject>("currentActivity");
  ASSERT_TRUE(a.exists());
  EXPECT_EQ(a.className(), "android.app.Activity");
  JavaObject ctx = a.Call<JavaObject>("getApplicationContext");
  EXPECT_EQ(ctx.Call<std::string>("getPackageName"), "com.varnok.game");
  auto calls = activityClass->CallsTo("getApplicationContext");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].isStatic);
  EXPECT_EQ(calls[0].target, activity);

  // Chat init takes the context object and the device id.
  auto natter = NativeRegistry::Register("com.varnok.natter.Natter");
  // The wrapper passed as an argument is recorded as the native object inside it, not as a new
  // one.
  JavaClass("com.varnok.natter.Natter").CallStatic("init", ctx, std::string("device-1"));
  auto init = natter->CallsTo("init");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].args[0].AsObject(), context);

  // The raw interface resolves through the same registry.
  auto raw = jni::FindClass("orvex/engine/PlayerActivity");
  EXPECT_EQ(raw, player);
  EXPECT_EQ(jni::GetStaticObjectField(raw, "currentActivity", "Landroid/app/Activity;").native(), activity);
  // Nothing answers getAssets, so the result is an empty object.
  EXPECT_FALSE(jni::CallObjectMethod(a, "getAssets", "()Landroid/content/res/AssetManager;").exists());

  NativeRegistry::Unregister("com.varnok.natter.Natter");
  EXPECT_FALSE(JavaClass("com.varnok.natter.Natter").exists());
}

TEST_F(Native, CallsFromManyThreadsAreAllRecorded) {
  auto tools = NativeRegistry::Register("com.varnok.orvex.OrvexTools");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Each thread builds its own wrapper, but all four write to the one fake's record: 4 x 200 =
      // 800 calls.
      JavaClass cls("com.varnok.orvex.OrvexTools");
      for (int i = 0; i < 200; ++i) cls.CallStatic("reportError", std::string("e"), t * 1000 + i);
    });
  // Every thread must be joined before counting, or calls still on their way would be missed.
  for (auto& th : threads) th.join();
  EXPECT_EQ(tools->CallCount("reportError"), 800);
}

}  // namespace
