#pragma once
// engine::Application and engine::Device: what the running program knows about itself.
//  Folders   persistentDataPath (writable, survives restarts; preferences live there),
//            streamingAssetsPath (the packaged read-only asset folder), dataPath (the
//            application data path, a separate setting). The runner sets them; tests set their own.
//  Versions  version() (the application's), engineVersion().
//  Events    the runner raises quit, pause and focus with RaiseQuit / RaisePause / RaiseFocus:
//            every enabled behaviour gets OnApplicationQuit / OnApplicationPause /
//            OnApplicationFocus, then the matching event fires. Quit() asks the runner to stop
//            (quitRequested()). RaiseUnhandledException reports an exception on the calling thread.
//  Messages  SendMessage(nodeName, op, text) may be called from any thread; the text is delivered
//            on the main thread at the next frame's input phase to the active node of that name
//            (Node::SendMessage). A missing node logs a warning.
//  isPlaying() is always true: there is no edit mode.
// Device: model, unique identifier, name and operating system, settable for tests and runs.
#include <exception>
#include <string>

#include "engine/core/Event.h"

namespace engine {

// Where the program runs, numbered as engines usually number their platforms.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
};

class Application {
 public:
  static const std::string& version();
  static void set_version(std::string v);
  static const std::string& engineVersion();
  static void set_engineVersion(std::string v);
  static const std::string& identifier();
  static void set_identifier(std::string v);

  static const std::string& persistentDataPath();
  static void set_persistentDataPath(std::string path);
  static const std::string& streamingAssetsPath();
  static void set_streamingAssetsPath(std::string path);
  static const std::string& dataPath();
  static void set_dataPath(std::string path);

  static bool isPlaying() { return true; }
  // LinuxPlayer headless unless a host says otherwise (a host standing in for the device).
  static RuntimePlatform platform();
  static void set_platform(RuntimePlatform p);
  static bool isMobilePlatform() {
    return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IPhonePlayer;
  }
  // Kept for the frame loop's owner: headless the program never loses the foreground by itself.
  static bool runInBackground();
  static void set_runInBackground(bool v);
  static bool isEditor() { return false; }
  static bool isFocused();
  static bool isPaused();
  static int targetFrameRate();
  static void set_targetFrameRate(int fps);

  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int exitCode();

  static void RaiseQuit();
  // A script's os.exit: the same way out as a quit at the end of a run, at once. The quit is
  // requested with the code, the quit events are raised (preferences saved), the player's
  // teardown empties every registry (sockets closed), then the process exits with the code.
  [[noreturn]] static void Exit(int exitCode);
  static void RaisePause(bool paused);
  static void RaiseFocus(bool focused);
  static void RaiseUnhandledException(std::exception_ptr e);

  static Event<>& quitting();
  static Event<bool>& pauseChanged();
  static Event<bool>& focusChanged();
  static Event<const std::exception_ptr&>& unhandledException();

  static void SendMessage(const std::string& nodeName, const std::string& op, const std::string& text);
  // Frame loop: delivers the queued messages (main thread).
  static void DeliverMessages();
  // Drops queued messages and the quit request (part of Player::Reset).
  static void Reset();
};

class Device {
 public:
  static const std::string& deviceModel();
  static void set_deviceModel(std::string v);
  static const std::string& deviceUniqueIdentifier();
  static void set_deviceUniqueIdentifier(std::string v);
  static const std::string& deviceName();
  static void set_deviceName(std::string v);
  static const std::string& operatingSystem();
  static void set_operatingSystem(std::string v);
};

}  // namespace engine
