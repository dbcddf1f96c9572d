#pragma once
// Orvex::External::OrvexSDKReceiver: the behaviour the native SDK sends its answers to, by the
// name of its node and the operation "OnMessageReceived". Each message is one JSON object whose
// "op" picks the OrvexSDK event to raise; keys are read only when that event has handlers.
// A message that is not a JSON object is ignored; one that lacks a key its event needs, or holds
// a bad number, is dropped with a warning and raises nothing.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"
#include "orvex/sdk/OrvexSDK.h"

namespace engine {
class Node;
}

namespace Orvex::External {

class OrvexSDKReceiver : public engine::Behaviour {
  ENGINE_OBJECT(OrvexSDKReceiver, engine::Behaviour, "Orvex.External.OrvexSDKReceiver")

 public:
  // The node name the native SDK addresses (a setting of the build).
  static std::string receiverNodeName;

  void OnMessageReceived(const std::string& message);

  // The server list held by a "serverList" text; an empty list when the text does not hold
  // {"servers": [...]}.
  static std::vector<Server> ParseServerList(const std::string& serverList);

  // The receiver's node, made once (named receiverNodeName, kept across scene loads).
  static OrvexSDKReceiver* Create();

  static void Describe(engine::Descriptor<OrvexSDKReceiver>& d);

 private:
  static void Dispatch(const Orvex::Value& message);
};

}  // namespace Orvex::External
