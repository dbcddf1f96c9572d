#pragma once
// The game host: sets the process up to play a game folder (paths, log, script sources, the SDK
// bridge, class registration, scenes, screenshots), steps its frames with scripted input, and
// takes it down again. The runner is a command line around it; tests and embedding programs use
// it the same way. One host at a time: the engine it drives is process-wide.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/media/Screen.h"
#include "engine/ui/InputScript.h"

namespace engine {
class Node;
}

namespace Orvex {

struct GameOptions {
  std::string gameDir;
  std::string dataDir;     // the persistent data folder; empty: DefaultDataDir(gameDir)
  std::string appDataDir;  // the application data path (where the map editor writes); empty: gameDir
  std::string inputFile;   // scripted input (docs/ui-input.md); empty: none
  int screenshotEvery = 0;
  std::vector<int> screenshotAt;                // frames captured besides every screenshotEvery-th
  std::string outDir;                           // where screenshots go
  bool quiet = false;                           // the console shows errors only
  std::string verifyKey;                        // 64 hex digits; empty: the game's own OrvexVerifyKey file, if any
  std::string sdkFile;                          // answers of the desktop SDK stand-in; empty: none
  std::function<void(int percent)> onProgress;  // while the classes register
  // The screen in pixels (Screen.width/height); 0 keeps the engine's 1280x720.
  int screenWidth = 0;
  int screenHeight = 0;
  // Hot reload: an error is logged and the game plays on, waiting for the next change of its
  // scripts, instead of ending the run.
  bool keepRunningOnError = false;
  // Dots per inch (0: 160) and the safe area in pixels from the bottom-left (none: the whole
  // screen).
  float dpi = 0;
  std::optional<engine::Rect> safeArea;
};

// $XDG_DATA_HOME (or ~/.local/share) followed by /orvex/<name of the game folder>.
std::string DefaultDataDir(const std::string& gameDir);

class GameHost {
 public:
  // A game folder, input file, key or SDK file the host cannot use; nothing has run yet.
  class SetupError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  explicit GameHost(GameOptions options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // Sets everything up and loads the first scene (or a node carrying Main). Throws SetupError.
  void Boot();
  // One frame: this frame's scripted input, then the player's step of dt (or of the wall clock).
  void Step(float dt);
  void StepRealtime();
  // Input from outside the scripted file (a window's mouse and keys), handed to the engine the
  // way scripted input is, for the next Step.
  void Deliver(const engine::ScriptedInput& input);
  // Text typed on a keyboard goes to the focused input field, if any; so does a backspace.
  void TypeText(const std::string& utf8);
  void TypeBackspace();
  // A new screen size: the root canvases re-lay out and OrvexHelper.onScreenSizeChanged is raised.
  void ResizeScreen(int width, int height);

  // Hot reload: asks OrvexHelper.Reload() for the next frame. After that frame, the outcome says
  // whether an error was logged while the new Main ran (with the first error's text).
  void RequestReload();
  struct ReloadOutcome {
    bool ok = true;
    std::string error;
  };
  std::optional<ReloadOutcome> TakeReloadOutcome();

  // False once an error reached the log (unless keepRunningOnError) or the game asked to quit.
  bool running() const;
  bool failed() const { return m_Failed; }
  int frame() const { return m_Frame; }
  // Raises the quit call (unless the game failed), then the teardown while the engine is whole:
  // the player's shutdown (scenes closed, every registry emptied in order), then the Lua state
  // closed, and what Boot set in the engine put back (the screen, the built-in resources folder
  // and scenes, the SDK stand-in). Returns the exit status: 1 after an error, the game's own
  // exit code when it quit with one, else 0. Runs once; the destructor calls it when nobody did.
  int Shutdown();

 private:
  void FeedInput();
  void AfterStep();
  // Puts back what Boot changed in the process-wide engine (see the members below).
  void TakeBackTheEngine();

  GameOptions m_Options;
  engine::InputScript m_Input;
  std::shared_ptr<engine::Node> m_MainNode;
  std::atomic<bool> m_Failed = false;       // the log may be written from any thread
  std::optional<std::uint64_t> m_LogToken;  // the listener that notes errors
  bool m_Booted = false;
  bool m_Down = false;
  bool m_Capturing = false;
  int m_Frame = 0;
  int m_ExitCode = 0;
  // The screen as it was before this game changed it (by its options, a window's resize or its
  // scripts); put back at the teardown, so the next game starts from the same screen.
  std::optional<engine::Screen::State> m_ScreenBefore;
  // The rest of what Boot hands the process-wide engine, taken back at the teardown: the
  // built-in resources folder as it was, the game's scenes, the SDK stand-in's answers.
  std::optional<std::string> m_ResourcesBefore;
  std::string m_ScenesFolder;
  bool m_SdkInstalled = false;
  // Hot reload bookkeeping: errors since the last reload was asked for, the first one's text.
  std::atomic<int> m_ErrorsSinceReload = 0;
  std::string m_FirstErrorSinceReload;
  std::mutex m_ErrorMutex;
  int m_ReloadFrame = -1;  // the frame in which the asked-for reload runs
  std::optional<ReloadOutcome> m_ReloadOutcome;
};

}  // namespace Orvex
