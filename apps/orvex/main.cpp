// orvex run GAME_DIR: plays a game folder headless and deterministic (fixed frame time) by
// default; see docs/runner.md.
#include "orvex/shell/Main.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "apps/orvex/Options.h"
#include "apps/orvex/ScriptClasses.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/render/CanvasPainter.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/UITypes.h"
#include "orvex/assets/Assets.h"
#include "orvex/sdk/DesktopSdk.h"
#include "orvex/sdk/OrvexSDK.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/OrvexLua.h"
#include "script/Annotations.h"
#include "script/Log.h"

namespace fs = std::filesystem;
using namespace orvex_runner;

namespace {

// A progress bar on a terminal while the classes register.
class ProgressBar {
 public:
  explicit ProgressBar(bool enabled) : m_Enabled(enabled) {}
  void Show(int percent) {
    if (!m_Enabled || percent == m_Last) return;
    m_Last = percent;
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\rregistering classes [%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(30 - filled, '.').c_str(), percent);
    if (percent >= 100) std::fprintf(stderr, "\n");
    std::fflush(stderr);
  }

 private:
  bool m_Enabled;
  int m_Last = -1;
};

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

// LuaLS annotation files and a luacheck standard for every class the runner registers, so an
// editor completes and checks game scripts against this build's script surface.
int WriteAnnotations(const std::string& dir) {
  script::LuaServer server;
  for (const auto& list : ScriptClassLists()) server.Register(list);
  std::error_code ec;
  fs::create_directories(dir, ec);
  script::WriteAnnotations(server.registry(), dir);
  std::printf("annotations written to %s\n", dir.c_str());
  return 0;
}

int Run(const Options& o) {
  std::error_code ec;
  if (!fs::is_directory(o.gameDir, ec)) {
    std::fprintf(stderr, "orvex: no game folder at %s\n", o.gameDir.c_str());
    return 2;
  }
  const std::string game = fs::absolute(o.gameDir, ec).lexically_normal().string();
  const std::string data = o.dataDir.empty() ? DefaultDataDir(o.gameDir) : fs::absolute(o.dataDir, ec).string();

  // Scripted input: --input, or else the game's own OrvexInput when it ships one.
  engine::InputScript input;
  std::string inputFile = o.inputFile;
  if (inputFile.empty() && fs::is_regular_file(game + "/OrvexInput", ec)) inputFile = game + "/OrvexInput";
  if (!inputFile.empty()) {
    try {
      input = engine::InputScript::Load(inputFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "orvex: %s: %s\n", inputFile.c_str(), e.what());
      return 2;
    }
  }

  // The verification key of downloaded scripts: the option, or the one the game ships.
  std::string keyText = o.verifyKey;
  if (keyText.empty() && engine::Files::Exists(game + "/OrvexVerifyKey"))
    keyText = engine::Files::ReadAllText(game + "/OrvexVerifyKey");
  std::optional<Orvex::ScriptDigests::PublicKey> key;
  if (!keyText.empty()) {
    key = Orvex::ScriptDigests::ParseKey(keyText);
    if (!key) {
      std::fprintf(stderr, "orvex: the verification key must be 64 hex digits\n");
      return 2;
    }
  }

  engine::RegisterUITypes();
  engine::Files::CreateDirectories(data);
  engine::Application::set_persistentDataPath(data);
  engine::Application::set_streamingAssetsPath(game);
  engine::Application::set_dataPath(game);
  Orvex::LuaRuntime::SetFolders(data + "/assets", game);
  Orvex::LuaRuntime::SetVerificationKey(key);

  // The log: everything on the console, or errors only; any error ends the run.
  std::atomic<bool> failed = false;  // the log may be written from any thread
  engine::Log::set_consoleEnabled(!o.quiet);
  engine::Log::AddListener(
      [&failed, quiet = o.quiet](const std::string& text, const std::string& stack, engine::LogType type) {
        const bool error =
            type == engine::LogType::Error || type == engine::LogType::Exception || type == engine::LogType::Assert;
        if (!error) return;
        failed = true;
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
  Orvex::OrvexLua::SetSources([](const std::string& path) { return Orvex::Assets::LoadBytes(path); },
                              [](const std::string& path) -> std::optional<Orvex::OrvexLua::Bytes> {
                                if (auto text = Orvex::Assets::Load<engine::TextAsset>(path)) return text->bytes();
                                return std::nullopt;
                              });
  // The start-up events go through the SDK bridge; --sdk answers its native calls.
  Orvex::Main::SetEventReporter([](const std::string& event, const std::string& params) {
    Orvex::External::OrvexSDK::TraceEventOnce(event, params);
  });
  if (!o.sdkFile.empty()) {
    try {
      Orvex::External::DesktopSdk::InstallFromFile(o.sdkFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "orvex: %s\n", e.what());
      return 2;
    }
  }

  ProgressBar bar(!o.quiet && isatty(STDERR_FILENO));
  Orvex::OrvexLua::SetProgressObserver([&bar](int p) { bar.Show(p); });
  Orvex::OrvexLua::SetRegistrationLists(ScriptClassLists());

  // Built-in resources and scenes ship in the game folder. The first scene (in path order) is
  // loaded; a game without scenes gets a node carrying the startup behaviour.
  if (fs::is_directory(game + "/Resources", ec)) engine::Resources::set_root(game + "/Resources");
  std::vector<std::string> scenes;
  if (fs::is_directory(game + "/Scenes", ec)) {
    engine::SceneManager::AddBuiltinScenes(game + "/Scenes");
    for (const auto& entry : fs::recursive_directory_iterator(game + "/Scenes", ec))
      if (entry.path().extension() == engine::SceneManager::kSceneExtension)
        scenes.push_back(fs::relative(entry.path(), game + "/Scenes", ec).generic_string());
    std::sort(scenes.begin(), scenes.end());
  }
  std::shared_ptr<engine::Node> mainNode;
  if (!scenes.empty()) {
    engine::SceneManager::LoadScene(scenes.front());
  } else {
    mainNode = engine::Node::Create("Main");
    mainNode->AddComponent<Orvex::Main>();
  }

  if (o.screenshotEvery > 0) {
    engine::Files::CreateDirectories(fs::absolute(o.outDir, ec).string());
    engine::ScreenCapture::Install(fs::absolute(o.outDir, ec).string(), o.screenshotEvery, {});
  }

  using clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::duration<double>(o.dt);
  auto next = clock::now();
  for (int frame = 0; frame < o.frames && !failed && !engine::Application::quitRequested(); ++frame) {
    for (const auto& e : input.EventsAt(frame)) Feed(e);
    if (o.realtime) {
      engine::Player::StepRealtime();
      next += std::chrono::duration_cast<clock::duration>(frameTime);
      std::this_thread::sleep_until(next);
    } else {
      engine::Player::Step(o.dt);
    }
  }
  if (!failed) engine::Application::RaiseQuit();
  const int code = failed ? 1 : engine::Application::quitRequested() ? engine::Application::exitCode() : 0;
  // Close the scenes while the engine is whole, rather than in the static destructors at exit.
  mainNode.reset();
  if (o.screenshotEvery > 0) engine::ScreenCapture::Uninstall();
  engine::Player::Reset();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "orvex: %s\n%s", error.c_str(), Usage().c_str());
    return 2;
  }
  try {
    if (options->command == Options::Command::Annotations) return WriteAnnotations(options->outDir);
    return Run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvex: %s\n", e.what());
    return 1;
  }
}
