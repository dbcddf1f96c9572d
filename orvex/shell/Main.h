#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace Orvex {

// The startup behaviour on a node of the first scene. When it starts it reports the start-up
// analytics events, plays the intro movie once per installation, hands the native Lua runtime its
// script key, points the script host at the script folders and launches "Launch.Launcher".
class Main : public engine::Behaviour {
  ENGINE_OBJECT(Main, engine::Behaviour, "Main")

 public:
  void Start() override;
  void OnDestroy() override;

  void Launch();
  // Runs the script "Main" again after a reload.
  void OnReload();

  // The once-only analytics event operation (event name, parameter text): the SDK bridge's,
  // installed by the program that hosts the game. Without one the events go nowhere.
  using EventReporter = std::function<void(const std::string& event, const std::string& params)>;
  static void SetEventReporter(EventReporter reporter);

  // The text of the "PhoneType" event for a device model: {"deviceModel":"..."} as a JSON object.
  static std::string PhoneTypeParams(const std::string& deviceModel);

  // The script key handed to the native runtime (a build setting).
  static int scriptKeyMode();
  static uint32_t scriptKeyValue();

 private:
  engine::Routine Startup();
  void Preload();

  std::function<void()> m_OnPreload, m_OnPreRun, m_OnPostRun;
  std::function<void(int)> m_OnProgress;
  bool m_Subscribed = false;
};

}  // namespace Orvex
