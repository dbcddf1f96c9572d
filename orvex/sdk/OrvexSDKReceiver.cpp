/*
 * Turns the native SDK's JSON answers into OrvexSDK events. OnMessageReceived parses the text and
 * passes objects to Dispatch, which compares "op" with the known names and reads the other keys
 * through the small helpers. Those helpers report bad input by throwing, and the throw travels up
 * to the one catch in OnMessageReceived, so a single bad key costs its whole message. Create gives
 * the node that the messages are addressed to.
 */
#include "orvex/sdk/OrvexSDKReceiver.h"

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "orvex/data/JSON.h"

namespace Orvex::External {

// Read on each Create, so set it before the first one: after a later change Create searches for
// the new name and does not find the node made under the old one.
std::string OrvexSDKReceiver::receiverNodeName = "OrvexSDKReceiver";

namespace {

std::string Text(const Orvex::Dictionary& d, std::string_view key) { return d.Get(key).ToString(); }

// "retCode": a number rounds to the nearest integer (halves to even), numeric text is parsed;
// anything else, or a value outside the 32-bit range, is an error.
std::int32_t RetCode(const Orvex::Value& v) {
  if (!v.IsNumber() && !v.IsString()) throw engine::FormatException("retCode is neither a number nor numeric text");
  return v.ToInt32();
}

// "inited": a boolean as it is, "true"/"false" in any case, a non-zero number; absent is false.
bool Inited(const Orvex::Dictionary& d) {
  const Orvex::Value* v = d.Find("inited");
  // Find tells an absent key from one of the wrong kind: the first is false, the second throws and
  // drops the message.
  if (!v) return false;
  if (!v->IsBoolean() && !v->IsNumber() && !v->IsString())
    throw engine::FormatException("inited is neither a boolean, a number nor text");
  return v->ToBoolean();
}

// Fourteen of the fifteen keys must be present, even "initedtime" for a server that is not inited;
// only "inited" may be left out. One incomplete entry therefore loses the whole list, not just
// itself.
Server ServerFrom(const Orvex::Dictionary& d) {
  Server s;
  s.id = Text(d, "id");
  s.productId = Text(d, "productId");
  s.regionId = Text(d, "regionId");
  s.runningStatus = Text(d, "runningStatus");
  s.onlineStatus = Text(d, "onlineStatus");
  s.activitiesStatus = Text(d, "activitiesStatus");
  s.serverName = Text(d, "serverName");
  s.serverHost = Text(d, "serverHost");
  s.serverPort = Text(d, "serverPort");
  s.serverDate = Text(d, "serverDate");
  s.serverStatus = Text(d, "serverStatus");
  s.serverUrl = Text(d, "serverUrl");
  s.mjCheckServer = Text(d, "mjCheckServer");
  s.inited = Inited(d);
  s.initedtime = Text(d, "initedtime");
  return s;
}

}  // namespace

std::vector<Server> OrvexSDKReceiver::ParseServerList(const std::string& serverList) {
  std::vector<Server> list;
  // The list arrives as JSON text inside the JSON message, hence this second parse.
  Orvex::Value root = Orvex::JSON::Parse(serverList);
  if (!root.IsDictionary()) return list;
  const Orvex::Value* servers = root.AsDictionary().Find("servers");
  if (!servers || !servers->IsList()) return list;
  // Entries that are not objects are skipped: [{...}, 5] gives one server.
  for (const Orvex::Value& item : servers->AsList())
    if (item.IsDictionary()) list.push_back(ServerFrom(item.AsDictionary()));
  return list;
}

void OrvexSDKReceiver::OnMessageReceived(const std::string& message) {
  try {
    Orvex::Value decoded = Orvex::JSON::Parse(message);
    if (!decoded.IsDictionary()) return;  // not an object: ignored without a word
    Dispatch(decoded);
  } catch (const engine::Exception& e) {
    engine::Log::Warning("OrvexSDKReceiver: message dropped (" + e.typeName() + ": " + e.message() + ")");
  }
}

void OrvexSDKReceiver::Dispatch(const Orvex::Value& message) {
  const Orvex::Dictionary& d = message.AsDictionary();
  const std::string op = Text(d, "op");
  if (op == "LoginSuccess") {
    // Cleared before the event is raised, and also when nobody listens.
    OrvexSDK::set_m_LoggedOut(false);
    auto& ev = OrvexSDK::onLoginSuccess();
    // The arguments are built before Invoke starts, so a missing key stops the event before a
    // handler has run.
    if (!ev.Empty()) ev.Invoke(Text(d, "vrsso"), Text(d, "vrperson"), Text(d, "userName"), Text(d, "userId"));
  } else if (op == "LoginError") {
    auto& ev = OrvexSDK::onLoginError();
    if (!ev.Empty()) ev.Invoke(RetCode(d.Get("retCode")), Text(d, "retMsg"));
  } else if (op == "InitServer") {
    auto& ev = OrvexSDK::onInitServer();
    if (!ev.Empty()) ev.Invoke(Text(d, "serverId"));
  } else if (op == "GetServerList") {
    auto& ev = OrvexSDK::onGetServerList();
    if (!ev.Empty()) ev.Invoke(ParseServerList(Text(d, "serverList")));
  } else if (op == "CloseWebView") {
    // No keys to read here, so there is nothing to save by testing for handlers first.
    OrvexSDK::onWebClose().Invoke();
  } else if (op == "Logout") {
    OrvexSDK::onLogout().Invoke();
  } else {
    auto& ev = OrvexSDK::onReceiveUnhandledMessage();
    // Handlers get the whole message, "op" included, not just its payload.
    if (!ev.Empty()) ev.Invoke(op, message);
  }
}

OrvexSDKReceiver* OrvexSDKReceiver::Create() {
  // Searching by name first makes repeated calls return the same component while its node lives.
  if (engine::Node* existing = engine::Node::FindNode(receiverNodeName))
    if (auto* r = existing->GetComponent<OrvexSDKReceiver>()) return r;
  auto node = engine::Node::Create(receiverNodeName);
  engine::Node::DontDestroyOnLoad(node.get());
  return node->AddComponent<OrvexSDKReceiver>();
}

}  // namespace Orvex::External
