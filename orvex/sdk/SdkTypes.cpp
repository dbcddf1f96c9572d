// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/sdk/OrvexSDKReceiver.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void Orvex::External::OrvexSDKReceiver::Describe(engine::Descriptor<OrvexSDKReceiver>& d) {
  d.Message("OnMessageReceived", &OrvexSDKReceiver::OnMessageReceived);
}

ENGINE_OBJECT_DEFINE(Orvex::External::OrvexSDKReceiver)
