#include "orvex/app/GameHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/MediaTypes.h"
#include "engine/media/Screen.h"
#include "engine/render/CanvasPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "orvex/app/ScriptClasses.h"
#include "orvex/assets/Assets.h"
#include "orvex/game/anchored/SceneUI.h"
#include "orvex/game/arrows/ArrowLine.h"
#include "orvex/game/effects/Effects.h"
#include "orvex/game/mapdata/MapObjects.h"
#include "orvex/game/numbers/ScreenNumberManager.h"
#include "orvex/game/particles/ParticleHosts.h"
#include "orvex/sdk/DesktopSdk.h"
#include "orvex/sdk/OrvexSDK.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/Main.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/shell/ScriptDigests.h"
#include "script/Call.h"
#include "script/ScriptLog.h"

extern "C" {
#include <lua.h>
}

namespace fs = std::filesystem;

namespace Orvex {

namespace {

// A script's garbage can hold far more than its own size: a dropped userdata keeps its engine
// object (a destroyed node, its components, a texture) until the collector frees it, and the
// collector paces itself by the Lua heap alone. A game making little Lua garbage went hundreds of
// thousands of frames between two cycles while the objects that garbage held piled up in the heap.
// One basic step of the incremental collector a frame keeps it going; a script that stopped the
// collector keeps it stopped. The step runs finalizers, and a script's __gc may fail: the step is
// a protected call, so the failure is logged as any script error is and the game goes on.
int CollectorStep(lua_State* L) {
  lua_gc(L, LUA_GCSTEP, 0);
  return 0;
}

void StepScriptCollector() {
  lua_State* L = OrvexLua::G();
  if (!L || !lua_gc(L, LUA_GCISRUNNING, 0)) return;
  lua_pushcfunction(L, CollectorStep);
  script::ProtectedCall(L, 0, 0);
}

// One event of a window's input, as it comes (the window gives each its pointer id).
void Feed(const engine::ScriptedInput& in) {
  using K = engine::ScriptedInput::Kind;
  engine::PointerEvent e;
  e.pointerId = in.pointerId;
  e.position = in.position;
  switch (in.kind) {
    case K::PointerDown:
      e.phase = engine::PointerPhase::Down;
      break;
    case K::PointerMove:
      e.phase = engine::PointerPhase::Move;
      break;
    case K::PointerUp:
      e.phase = engine::PointerPhase::Up;
      break;
    case K::Scroll:
      e.phase = engine::PointerPhase::Wheel;
      e.scrollDelta = in.scrollDelta;
      break;
    case K::BackKey:
      engine::Input::QueueKeyUp(engine::KeyCode::Escape);
      return;
    case K::Submit:
    case K::Cancel: {
      const char* button = in.kind == K::Submit ? "Submit" : "Cancel";
      engine::Input::QueueButtonDown(button);
      engine::Input::QueueButtonUp(button);
      return;
    }
    case K::Move:
      engine::Input::SetAxis("Horizontal", in.moveVector.x);
      engine::Input::SetAxis("Vertical", in.moveVector.y);
      return;
  }
  engine::Input::QueuePointer(e);
}

}  // namespace

std::string DefaultDataDir(const std::string& gameDir) {
  std::error_code ec;
  fs::path game = fs::weakly_canonical(fs::absolute(gameDir, ec), ec);
  std::string name = game.filename().string();
  if (name.empty()) name = "game";
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    base = fs::temp_directory_path(ec).string();
  return base + "/orvex/" + name;
}

GameHost::GameHost(GameOptions options) : m_Options(std::move(options)) {}

GameHost::~GameHost() {
  if (m_Booted)
    Shutdown();
  else  // refused part-way through its set-up
    TakeBackTheEngine();
  if (m_LogToken) engine::Log::RemoveListener(*m_LogToken);
}

void GameHost::Boot() {
  const GameOptions& o = m_Options;
  std::error_code ec;
  if (!fs::is_directory(o.gameDir, ec)) throw SetupError("no game folder at " + o.gameDir);
  const std::string game = fs::absolute(o.gameDir, ec).lexically_normal().string();
  const std::string data = o.dataDir.empty() ? DefaultDataDir(o.gameDir) : fs::absolute(o.dataDir, ec).string();

  // Scripted input: --input, or else the game's own OrvexInput when it ships one.
  std::string inputFile = o.inputFile;
  if (inputFile.empty() && fs::is_regular_file(game + "/OrvexInput", ec)) inputFile = game + "/OrvexInput";
  if (!inputFile.empty()) {
    if (fs::is_directory(inputFile, ec))
      throw SetupError("--input " + inputFile + " is a folder; it needs an input file");
    try {
      m_Input = engine::InputScript::Load(inputFile);
    } catch (const std::exception& e) {
      throw SetupError(inputFile + ": " + e.what());
    }
  }

  // The verification key of downloaded scripts: the option, or the one the game ships.
  std::string keyText = o.verifyKey;
  if (keyText.empty() && engine::Files::Exists(game + "/OrvexVerifyKey"))
    keyText = engine::Files::ReadAllText(game + "/OrvexVerifyKey");
  std::optional<ScriptDigests::PublicKey> key;
  if (!keyText.empty()) {
    key = ScriptDigests::ParseKey(keyText);
    if (!key) throw SetupError("the verification key must be 64 hex digits");
  }

  // Components that templates name but no code of the runner refers to.
  engine::RegisterUITypes();
  engine::RegisterMediaTypes();
  RegisterParticleTypes();
  RegisterMapDataTypes();
  RegisterNumberTypes();
  RegisterArrowTypes();
  RegisterAnchoredTypes();
  RegisterEffectsTypes();

  // A host played before in this process leaves no quit request behind.
  engine::Application::Reset();
  // A screen the embedding program set itself stays unless the options give one.
  m_ScreenBefore = engine::Screen::state();
  if (o.screenWidth > 0 && o.screenHeight > 0) engine::Screen::SetResolution(o.screenWidth, o.screenHeight);
  if (o.dpi > 0) engine::Screen::set_dpi(o.dpi);
  if (o.safeArea) engine::Screen::set_safeArea(*o.safeArea);

  engine::Files::CreateDirectories(data);
  engine::Application::set_persistentDataPath(data);
  engine::Application::set_streamingAssetsPath(game);
  engine::Application::set_dataPath(o.appDataDir.empty() ? game
                                                         : fs::absolute(o.appDataDir, ec).lexically_normal().string());
  LuaRuntime::SetFolders(data + "/assets", game);
  LuaRuntime::SetVerificationKey(key);

  // The log: everything on the console, or errors only; any error ends the run.
  engine::Log::set_consoleEnabled(!o.quiet);
  m_LogToken = engine::Log::AddListener(
      [this, quiet = o.quiet](const std::string& text, const std::string& stack, engine::LogType type) {
        const bool error =
            type == engine::LogType::Error || type == engine::LogType::Exception || type == engine::LogType::Assert;
        if (!error) return;
        {
          std::lock_guard lock(m_ErrorMutex);
          if (m_ErrorsSinceReload++ == 0) m_FirstErrorSinceReload = text;
        }
        if (!m_Options.keepRunningOnError) m_Failed = true;
        if (quiet) {
          std::fprintf(stderr, "%s\n", text.c_str());
          if (!stack.empty()) std::fprintf(stderr, "%s\n", stack.c_str());
        }
      });
  script::SetLogHandler([](script::LogLevel level, std::string_view text) {
    const auto type = level == script::LogLevel::Error     ? engine::LogType::Error
                      : level == script::LogLevel::Warning ? engine::LogType::Warning
                                                           : engine::LogType::Log;
    engine::Log::Write(type, text);
  });

  // Script files: the asset manager's file bytes, then its text assets.
  OrvexLua::SetSources([](const std::string& path) { return Assets::LoadBytes(path); },
                       [](const std::string& path) -> std::optional<OrvexLua::Bytes> {
                         if (auto text = Assets::Load<engine::TextAsset>(path)) return text->bytes();
                         return std::nullopt;
                       });
  // The start-up events go through the SDK bridge; the SDK file answers its native calls.
  Main::SetEventReporter(
      [](const std::string& event, const std::string& params) { External::OrvexSDK::TraceEventOnce(event, params); });
  if (!o.sdkFile.empty()) {
    try {
      External::DesktopSdk::InstallFromFile(o.sdkFile);
      m_SdkInstalled = true;
    } catch (const std::exception& e) {
      throw SetupError(e.what());
    }
  }

  if (o.screenWidth > 0 && o.screenHeight > 0) engine::Canvas::SetScreenSize(o.screenWidth, o.screenHeight);

  m_Booted = true;
  OrvexLua::SetProgressObserver(o.onProgress ? o.onProgress : [](int) {});
  OrvexLua::SetRegistrationLists(ScriptClassLists());

  // Built-in resources and scenes ship in the game folder. The first scene (in path order) is
  // loaded; a game without scenes gets a node carrying the startup behaviour.
  // A game without them sees none of an earlier game's.
  m_ResourcesBefore = engine::Resources::root();
  if (fs::is_directory(game + "/Resources", ec)) engine::Resources::set_root(game + "/Resources");
  std::vector<std::string> scenes;
  if (fs::is_directory(game + "/Scenes", ec)) {
    m_ScenesFolder = game + "/Scenes";
    engine::SceneManager::AddBuiltinScenes(m_ScenesFolder);
    for (const auto& entry : fs::recursive_directory_iterator(game + "/Scenes", ec))
      if (entry.path().extension() == engine::SceneManager::kSceneExtension)
        scenes.push_back(fs::relative(entry.path(), game + "/Scenes", ec).generic_string());
    std::sort(scenes.begin(), scenes.end());
  }
  if (!scenes.empty()) {
    engine::SceneManager::LoadScene(scenes.front());
  } else {
    m_MainNode = engine::Node::Create("Main");
    m_MainNode->AddComponent<Main>();
  }

  if (o.screenshotEvery > 0 || !o.screenshotAt.empty()) {
    const std::string out = fs::absolute(o.outDir, ec).string();
    engine::Files::CreateDirectories(out);
    engine::ScreenCapture::Install(out, o.screenshotEvery, o.screenshotAt);
    m_Capturing = true;
  }
}

// The input file's own conversion: a non-primary button goes as the mouse, the wheel as the
// mouse, navigation axes last one frame.
void GameHost::FeedInput() { m_Input.QueueFrame(m_Frame); }

void GameHost::Deliver(const engine::ScriptedInput& input) { Feed(input); }

namespace {

engine::InputField* FocusedInputField() {
  engine::EventSystem* events = engine::EventSystem::current();
  engine::Node* selected = events ? events->currentSelectedGameObject() : nullptr;
  auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
  return field && field->isFocused() && !field->readOnly() ? field : nullptr;
}

}  // namespace

void GameHost::TypeText(const std::string& utf8) {
  if (auto* field = FocusedInputField()) field->AppendText(utf8);
}

void GameHost::TypeBackspace() {
  if (auto* field = FocusedInputField()) field->Backspace();
}

void GameHost::ResizeScreen(int width, int height) {
  const engine::Vector2 before = engine::Canvas::screenSize();
  engine::Canvas::SetScreenSize(width, height);
  const engine::Vector2 after = engine::Canvas::screenSize();
  if (before.x != after.x || before.y != after.y)
    OrvexHelper::onScreenSizeChanged().Invoke(static_cast<int>(after.x), static_cast<int>(after.y));
}

void GameHost::RequestReload() {
  {
    std::lock_guard lock(m_ErrorMutex);
    m_ErrorsSinceReload = 0;
    m_FirstErrorSinceReload.clear();
  }
  m_ReloadOutcome.reset();
  // The reload runs as a scheduler task in the next frame's update.
  m_ReloadFrame = m_Frame;
  OrvexHelper::Reload();
}

std::optional<GameHost::ReloadOutcome> GameHost::TakeReloadOutcome() {
  auto outcome = std::move(m_ReloadOutcome);
  m_ReloadOutcome.reset();
  return outcome;
}

void GameHost::AfterStep() {
  StepScriptCollector();
  if (m_ReloadFrame >= 0 && m_Frame > m_ReloadFrame) {
    std::lock_guard lock(m_ErrorMutex);
    m_ReloadOutcome = ReloadOutcome{m_ErrorsSinceReload == 0, m_FirstErrorSinceReload};
    m_ReloadFrame = -1;
  }
}

void GameHost::Step(float dt) {
  FeedInput();
  engine::Player::Step(dt);
  ++m_Frame;
  AfterStep();
}

void GameHost::StepRealtime() {
  FeedInput();
  engine::Player::StepRealtime();
  ++m_Frame;
  AfterStep();
}

void GameHost::TakeBackTheEngine() {
  if (m_ScreenBefore) engine::Screen::set_state(*m_ScreenBefore);
  m_ScreenBefore.reset();
  if (!m_ScenesFolder.empty()) engine::SceneManager::RemoveBuiltinScenes(m_ScenesFolder);
  m_ScenesFolder.clear();
  // Setting the folder again also empties the cache of what was loaded from it.
  if (m_ResourcesBefore) engine::Resources::set_root(*m_ResourcesBefore);
  m_ResourcesBefore.reset();
  if (m_SdkInstalled) External::DesktopSdk::Uninstall();
  m_SdkInstalled = false;
}

bool GameHost::running() const { return !m_Failed && !engine::Application::quitRequested(); }

int GameHost::Shutdown() {
  if (m_Down || !m_Booted) return m_ExitCode;
  m_Down = true;
  // While reloading on changes an error does not end the run; the scripts left broken at the
  // end (an error since the last reload) still fail it.
  if (m_Options.keepRunningOnError && m_ErrorsSinceReload > 0) m_Failed = true;
  if (!m_Failed) engine::Application::RaiseQuit();
  m_ExitCode = m_Failed ? 1 : engine::Application::quitRequested() ? engine::Application::exitCode() : 0;
  // No static destructor is left any work: everything is taken down here, in order.
  m_MainNode.reset();
  if (m_Capturing) engine::ScreenCapture::Uninstall();
  engine::Player::Shutdown();
  OrvexLua::Close();
  TakeBackTheEngine();
  return m_ExitCode;
}

}  // namespace Orvex
