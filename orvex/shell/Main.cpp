/*
 * Takes the game from its first scene to running scripts. Start runs Startup as a coroutine, which
 * sends the opening events, shows the movie if it is still due, prepares the script runtime and
 * then calls Launch. Launch gives the script host its callbacks, among them Preload, which fills
 * the global App table for the scripts. The event reporter has to be installed before Start, as
 * events sent without one are dropped and not kept for later.
 */
#include "orvex/shell/Main.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/shell/Platform.h"
#include "script/Convert.h"

#ifndef ORVEX_SCRIPT_KEY_MODE
// Used only when the build defines no mode; the value below can be overridden on its own.
#define ORVEX_SCRIPT_KEY_MODE 1
#endif
#ifndef ORVEX_SCRIPT_KEY_VALUE
#define ORVEX_SCRIPT_KEY_VALUE 0x4F525658u
#endif

namespace Orvex {

namespace {

Main::EventReporter& Reporter() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* reporter = new Main::EventReporter();
  return *reporter;
}

void TraceEventOnce(const std::string& event, const std::string& params) {
  // Every call is passed on; keeping an event to one sending is left to the reporter.
  if (auto& r = Reporter()) r(event, params);
}

// A JSON string literal, escaped as the JSON writer escapes.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for control characters; they
  // pass through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

void Main::SetEventReporter(EventReporter reporter) { Reporter() = std::move(reporter); }

std::string Main::PhoneTypeParams(const std::string& deviceModel) {
  return "{\"deviceModel\":" + JsonString(deviceModel) + "}";
}

int Main::scriptKeyMode() { return ORVEX_SCRIPT_KEY_MODE; }
uint32_t Main::scriptKeyValue() { return ORVEX_SCRIPT_KEY_VALUE; }

void Main::Start() { StartCoroutine(Startup()); }

void Main::OnDestroy() {
  // The event outlives this object, so the handler must go with it. The flag covers destruction
  // before Startup has subscribed.
  if (m_Subscribed) OrvexHelper::onReload().Remove(this, &Main::OnReload);
  m_Subscribed = false;
}

engine::Routine Main::Startup() {
  TraceEventOnce("PhoneType", PhoneTypeParams(engine::Device::deviceModel()));
  TraceEventOnce("OpenApp", "{}");
  // A missing entry counts as 1, so the first run plays the movie.
  if (engine::Prefs::GetInt("ShowMovie", 1) == 1) {
    // Cancel on input (2), aspect fit (1).
    Platform::PlayFullScreenMovie("Movie/head_movie.mp4", 2, 1);
    engine::Prefs::SetInt("ShowMovie", 0);
    TraceEventOnce("Video_end", "{}");
  }
  // The rest of the start-up waits for the end of the frame.
  co_yield engine::Yield::EndOfFrame();
  luaX_initKey(scriptKeyMode(), scriptKeyValue());
  // A second subscription would run "Main" twice for each reload.
  if (!m_Subscribed) {
    OrvexHelper::onReload().Add(this, &Main::OnReload);
    m_Subscribed = true;
  }
  OrvexLua::set_rootPath(OrvexHelper::assetsPath() + "/Lua");
  OrvexLua::AddPackagePath("Game");
  Launch();
}

void Main::Launch() {
  // m_OnPreload stands for all four, which are built together once and reused by later launches.
  if (!m_OnPreload) {
    m_OnPreload = [this] { Preload(); };
    m_OnProgress = [](int) {};
    m_OnPreRun = [] { engine::Log::Info("lua precomplete."); };
    m_OnPostRun = [] { engine::Log::Info("lua completed."); };
  }
  OrvexLua::Run("Launch.Launcher", m_OnPreload, m_OnProgress, m_OnPreRun, m_OnPostRun, true);
}

void Main::Preload() {
  auto* server = OrvexLua::luaServer();
  // App must exist before its fields are set and before Launch.Preload runs. The values go in
  // through the Lua API, so paths need no escaping as script text.
  server->doString("App = {}", "=App");
  lua_State* L = OrvexLua::G();
  lua_getglobal(L, "App");
  auto field = [L](const char* name, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    // Takes the value off the stack again, leaving App on top for the next field.
    lua_setfield(L, -2, name);
  };
  field("version", engine::Application::version());
  field("dataPath", OrvexHelper::dataPath());
  field("assetsPath", OrvexHelper::assetsPath());
  field("staticAssetsPath", OrvexHelper::staticAssetsPath());
  field("persistentDataPath", OrvexHelper::persistentDataPath());
  // Balances lua_getglobal, so the stack is as it was before the script runs.
  lua_pop(L, 1);
  engine::Log::Info("lua preload.");
  server->doFile("Launch.Preload");
}

void Main::OnReload() {
  engine::Log::Info("Reload");
  // Without a script server a reload is only logged.
  if (auto* server = OrvexLua::luaServer()) server->doFile("Main");
}

}  // namespace Orvex

// The start-up behaviour lives with the script host, so its type is defined here rather than with
// the shell's other classes.
ENGINE_OBJECT_DEFINE(Orvex::Main)
