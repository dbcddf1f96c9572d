#pragma once
// Orvex::External::DesktopSdk: a desktop stand-in for the publisher's native SDK, so login,
// server-list and role-report flows can be played off the device (`orvex run --sdk FILE`).
// It registers fake native classes that record every call and answer from a JSON script:
//
//   {
//     "sdk": {
//       "Login":         { "reply": { "afterFrames": 3, "message": { "op": "LoginSuccess", "vrsso": "t",
//                          "vrperson": "p", "userName": "desk", "userId": "1" } } },
//       "GetServerList": { "reply": { "message": { "op": "GetServerList",
//                          "serverList": { "servers": [ { "id": "1", ... } ] } } } },
//       "GetOpenUUID":   { "returns": "desktop-uuid" }
//     },
//     "genre": { "GetFbUserName": { "returns": "Desk" } },
//     "tools": { "GetPackageName": { "returns": "com.varnok.game" } }
//   }
//
// Class keys are "sdk", "genre", "tools", "push" or a full native class name. A method's "reply"
// is one answer or a list of them, each sent `afterFrames` frames after the call (default 1) to
// the receiver node as the message text; a "message" given as an object is written as JSON, and
// a "serverList" given as an object or array is written as the JSON text the SDK sends. "returns"
// is the call's result. Methods the script does not name are recorded and answer nothing.
#include <string>

namespace Orvex::External {

class DesktopSdk {
 public:
  // Reads the script and registers the classes; raises an error naming the file and the problem
  // when the file is missing or not a valid script (nothing is registered then).
  static void InstallFromFile(const std::string& path);
  static void Install(const std::string& scriptText);
  // Unregisters the classes and drops the answers not yet sent.
  static void Uninstall();
  // Answers waiting for their frame.
  static int pendingReplies();
};

}  // namespace Orvex::External
