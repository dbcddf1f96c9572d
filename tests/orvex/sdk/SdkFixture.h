#pragma once
// A fresh world for each SDK test: fake native classes that record every call, an empty
// preferences folder, and the SDK's state as at start.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Prefs.h"
#include "engine/native/NativeRegistry.h"
#include "orvex/sdk/DesktopSdk.h"
#include "orvex/sdk/OrvexSDK.h"
#include "orvex/sdk/OrvexSDKReceiver.h"
#include "orvex/sdk/OrvexSDKUtil.h"

namespace sdk_test {

using namespace Orvex::External;

class SdkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("orvex_sdk_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    previousPersistent = engine::Application::persistentDataPath();
    engine::Application::set_persistentDataPath(dir.string());
    engine::Prefs::Reload();
    engine::Player::Reset();
    engine::NativeRegistry::Clear();
    OrvexSDK::Reset();
    OrvexSDKUtil::Reset();
    OrvexSDK::RefreshHandles();  // makes the receiver node
  }
  void TearDown() override {
    DesktopSdk::Uninstall();
    OrvexSDK::Reset();
    OrvexSDKUtil::Reset();
    engine::NativeRegistry::Clear();
    engine::Player::Reset();
    engine::Prefs::Reload();
    engine::Application::set_persistentDataPath(previousPersistent);
    std::filesystem::remove_all(dir);
  }

  // Registers the main, genre and tools classes as recording fakes and lets the SDK find them.
  void RegisterFakes() {
    main = engine::NativeRegistry::Register(OrvexSDK::kMainClassName);
    genre = engine::NativeRegistry::Register(OrvexSDK::kGenreClassName);
    tools = engine::NativeRegistry::Register(OrvexSDKUtil::kToolsClassName);
    OrvexSDK::RefreshHandles();
    OrvexSDKUtil::Reset();
    OrvexSDKUtil::EnsureInitialized();  // first use: handles looked up, hooks installed
  }

  std::vector<std::string> MainMethods() const {
    std::vector<std::string> out;
    for (const auto& c : main->calls()) out.push_back(c.method);
    return out;
  }

  // What the native SDK does: a text message to the receiver's node, handled in the next frame.
  void Send(const std::string& message) {
    engine::Application::SendMessage(OrvexSDKReceiver::receiverNodeName, "OnMessageReceived", message);
    engine::Player::Step(1.0f / 30);
  }

  std::filesystem::path dir;
  std::string previousPersistent;
  std::shared_ptr<engine::NativeClass> main, genre, tools;
};

}  // namespace sdk_test
