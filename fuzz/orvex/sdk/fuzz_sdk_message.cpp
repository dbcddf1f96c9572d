// Feeds native SDK messages to the receiver with a handler on every event, so every key read and
// conversion runs. Malformed messages must be dropped without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "orvex/sdk/OrvexSDK.h"
#include "orvex/sdk/OrvexSDKReceiver.h"

using namespace Orvex::External;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OrvexSDKReceiver* receiver = [] {
    engine::Log::set_consoleEnabled(false);
    OrvexSDK::onLoginSuccess().Add([](auto&, auto&, auto&, auto&) {});
    OrvexSDK::onLoginError().Add([](int, auto&) {});
    OrvexSDK::onInitServer().Add([](auto&) {});
    OrvexSDK::onGetServerList().Add([](auto&) {});
    OrvexSDK::onReceiveUnhandledMessage().Add([](auto&, auto&) {});
    OrvexSDK::onLogout().Add([] {});
    OrvexSDK::onWebClose().Add([] {});
    return OrvexSDKReceiver::Create();
  }();
  receiver->OnMessageReceived(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
