#include "orvex/sdk/DesktopSdk.h"

#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Player.h"
#include "engine/native/NativeRegistry.h"
#include "orvex/data/JSON.h"
#include "orvex/sdk/OrvexSDK.h"
#include "orvex/sdk/OrvexSDKReceiver.h"
#include "orvex/sdk/OrvexSDKUtil.h"

namespace Orvex::External {

namespace {

struct Reply {
  int dueInFrames;
  std::string text;
};

struct StandIn {
  std::mutex mutex;
  std::vector<Reply> pending;
  std::vector<std::string> classes;
  engine::Player::HookId hook = 0;
};

StandIn& standIn() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* s = new StandIn();
  return *s;
}

std::string ClassName(const std::string& key) {
  if (key == "sdk") return OrvexSDK::kMainClassName;
  if (key == "genre") return OrvexSDK::kGenreClassName;
  if (key == "tools") return OrvexSDKUtil::kToolsClassName;
  // pushClassName is a variable, so the key takes the value it has at install time; a later change
  // does not rename the registered class.
  if (key == "push") return OrvexSDK::pushClassName;
  return key;
}

engine::JavaValue ToJava(const Orvex::Value& v) {
  switch (v.kind()) {
    case Orvex::ValueKind::Null:
      return {};
    case Orvex::ValueKind::Boolean:
      return engine::JavaValue(v.AsBoolean());
    case Orvex::ValueKind::String:
      return engine::JavaValue(std::string(v.AsString()));
    default:
      if (v.IsInteger()) return engine::JavaValue(static_cast<std::int32_t>(v.ToInt32()));
      if (v.IsFloatingPoint()) return engine::JavaValue(v.ToDouble());
      throw engine::FormatException("\"returns\" must be null, a boolean, a number or a string");
  }
}

// The message text the native SDK would send: the server list travels as a JSON text inside it.
std::string MessageText(const Orvex::Value& message) {
  if (message.IsString()) return std::string(message.AsString());
  if (!message.IsDictionary()) throw engine::FormatException("a reply's \"message\" must be an object or a string");
  Orvex::Value copy = Orvex::Value::NewDictionary();
  for (const auto& [key, value] : message.AsDictionary()) {
    // An object {"servers":[]} is replaced by its JSON text, so the receiver finds a string it has
    // to parse a second time. A serverList that is already a string is copied unchanged.
    if (key == "serverList" && (value.IsDictionary() || value.IsList()))
      copy.AsDictionary().Set(key, Orvex::Value(Orvex::JSON::Stringify(value)));
    else
      copy.AsDictionary().Set(key, value);
  }
  return Orvex::JSON::Stringify(copy);
}

// Accepts null, one object or a list; null gives an empty vector, so the method answers with its
// return value alone.
std::vector<Reply> RepliesOf(const Orvex::Value& reply) {
  std::vector<Reply> out;
  auto one = [&out](const Orvex::Value& r) {
    if (!r.IsDictionary()) throw engine::FormatException("a \"reply\" must be an object");
    const Orvex::Value& frames = r["afterFrames"];
    int after = frames.IsNull() ? 1 : frames.ToInt32();
    // Zero and negative counts become 1, so a reply waits for a Tick after the call.
    if (after < 1) after = 1;
    out.push_back(Reply{after, MessageText(r["message"])});
  };
  if (reply.IsList())
    for (const auto& r : reply.AsList()) one(r);
  else if (!reply.IsNull())
    one(reply);
  return out;
}

void Tick() {
  std::vector<std::string> due;
  {
    StandIn& s = standIn();
    std::lock_guard lock(s.mutex);
    for (auto it = s.pending.begin(); it != s.pending.end();) {
      // Counts down before testing: a reply queued with 3 goes 2, 1, 0 and is sent on the third
      // Tick. Replies due together keep their queue order.
      if (--it->dueInFrames <= 0) {
        due.push_back(std::move(it->text));
        it = s.pending.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Sent after the lock is released: a handler that calls a fake method again would lock the same
  // non-recursive mutex.
  for (const auto& text : due)
    engine::Application::SendMessage(OrvexSDKReceiver::receiverNodeName, "OnMessageReceived", text);
}

}  // namespace

void DesktopSdk::InstallFromFile(const std::string& path) {
  std::string text;
  // Reading and installing are wrapped separately, so an unreadable file surfaces as an
  // IOException and a bad script as a FormatException.
  try {
    text = engine::Files::ReadAllText(path);
  } catch (const engine::Exception& e) {
    throw engine::IOException("SDK script \"" + path + "\": " + e.message());
  }
  try {
    Install(text);
  } catch (const engine::Exception& e) {
    throw engine::FormatException("SDK script \"" + path + "\": " + e.message());
  }
}

void DesktopSdk::Install(const std::string& scriptText) {
  Orvex::Value script = Orvex::JSON::Parse(scriptText);
  if (!script.IsDictionary()) throw engine::FormatException("the script must be a JSON object");

  // Build every class first, so a bad entry registers nothing.
  std::vector<std::shared_ptr<engine::NativeClass>> classes;
  for (const auto& [key, methods] : script.AsDictionary()) {
    if (!methods.IsDictionary()) throw engine::FormatException("\"" + key + "\" must map method names to answers");
    auto cls = std::make_shared<engine::NativeClass>(ClassName(key));
    for (const auto& [method, answer] : methods.AsDictionary()) {
      if (!answer.IsDictionary()) throw engine::FormatException("\"" + key + "." + method + "\" must be an object");
      engine::JavaValue result = ToJava(answer["returns"]);
      std::vector<Reply> replies = RepliesOf(answer["reply"]);
      cls->OnStatic(method, [result, replies](engine::NativeObject*, const std::vector<engine::JavaValue>&) {
        StandIn& s = standIn();
        std::lock_guard lock(s.mutex);
        s.pending.insert(s.pending.end(), replies.begin(), replies.end());
        return result;
      });
    }
    classes.push_back(std::move(cls));
  }

  Uninstall();
  StandIn& s = standIn();
  for (auto& cls : classes) {
    s.classes.push_back(cls->name());
    engine::NativeRegistry::Register(cls);
  }
  s.hook = engine::Player::AddHook(engine::FramePhase::Update, &Tick);
  // The SDK looks its classes up once; let it see the new ones.
  OrvexSDK::RefreshHandles();
  OrvexSDKUtil::Reset();
}

void DesktopSdk::Uninstall() {
  StandIn& s = standIn();
  // The id is zeroed as it is used, so a second Uninstall does not remove the hook again.
  if (s.hook) engine::Player::RemoveHook(std::exchange(s.hook, 0));
  for (const auto& name : s.classes) engine::NativeRegistry::Unregister(name);
  s.classes.clear();
  std::lock_guard lock(s.mutex);
  s.pending.clear();
}

// Counts messages, not calls: one call to a method with two replies adds two.
int DesktopSdk::pendingReplies() {
  StandIn& s = standIn();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.pending.size());
}

}  // namespace Orvex::External
