/*
 * Keeps the program's process-wide settings, run state and message queue in one lazily created
 * object, and the device description in another; the static methods are a thin layer over both.
 * The raise methods for pause and focus store the new state first, then call the enabled
 * behaviours, then fire the matching event. Quit and pause finish by saving changed preferences.
 * Messages take a separate path: they are queued under a lock and handed to nodes later by
 * DeliverMessages. The lock covers the queue alone, so the other fields have no protection against
 * use from several threads.
 */
#include "engine/core/Application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Prefs.h"

namespace engine {

namespace {

// Builds a path such as "/tmp/orvex/data" without creating the folder. The error_code overload
// keeps a failed lookup from throwing, and the current directory then serves as the base.
std::string DefaultFolder(const char* leaf) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = ".";
  return (base / "orvex" / leaf).generic_string();
}

struct AppState {
  std::string version = "1.0.0";
  std::string engineVersion = "orvex-engine 0.1";
  std::string identifier = "com.varnok.orvex";
  std::string persistent = DefaultFolder("persistent");
  std::string streaming = DefaultFolder("streaming");
  std::string data = DefaultFolder("data");
  bool focused = true;
  bool paused = false;
  int targetFrameRate = -1;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool runInBackground = false;
  bool quit = false;
  int exitCode = 0;
  Event<> quitting;
  Event<bool> pauseChanged;
  Event<bool> focusChanged;
  Event<const std::exception_ptr&> unhandled;

  struct Message {
    std::string node, op, text;
  };
  // Guards messages and nothing else in this struct.
  std::mutex messagesMutex;
  std::vector<Message> messages;
};

// Initialization of a local static is thread-safe, so a SendMessage from another thread may be the
// first use.
AppState& A() {
  // Never destroyed: objects released during exit may still reach it.
  static AppState* a = new AppState;
  return *a;
}

struct DeviceState {
  std::string model = "Orvex Headless";
  std::string id = "orvex-headless-device";
  std::string name = "orvex";
  std::string os = "Linux";
};

DeviceState& D() {
  // Never destroyed: objects released during exit may still reach it.
  static DeviceState* d = new DeviceState;
  return *d;
}

}  // namespace

// The getters return references into the shared state: a later set call changes what a held
// reference shows, so copy a value that must stay the same.
const std::string& Application::version() { return A().version; }
void Application::set_version(std::string v) { A().version = std::move(v); }
const std::string& Application::engineVersion() { return A().engineVersion; }
void Application::set_engineVersion(std::string v) { A().engineVersion = std::move(v); }
const std::string& Application::identifier() { return A().identifier; }
void Application::set_identifier(std::string v) { A().identifier = std::move(v); }

const std::string& Application::persistentDataPath() { return A().persistent; }
void Application::set_persistentDataPath(std::string path) {
  // The comparison is plain text, so "/a" and "/a/" count as different folders and cause a reload.
  if (path == A().persistent) return;
  // Preferences belong to the folder: finish writing the old one, then read the new one.
  if (Prefs::dirty()) Prefs::Save();
  A().persistent = std::move(path);
  Prefs::Reload();
}
const std::string& Application::streamingAssetsPath() { return A().streaming; }
void Application::set_streamingAssetsPath(std::string path) { A().streaming = std::move(path); }
const std::string& Application::dataPath() { return A().data; }
void Application::set_dataPath(std::string path) { A().data = std::move(path); }

bool Application::isFocused() { return A().focused; }
bool Application::isPaused() { return A().paused; }
int Application::targetFrameRate() { return A().targetFrameRate; }
RuntimePlatform Application::platform() { return A().platform; }
void Application::set_platform(RuntimePlatform p) { A().platform = p; }
bool Application::runInBackground() { return A().runInBackground; }
void Application::set_runInBackground(bool v) { A().runInBackground = v; }
void Application::set_targetFrameRate(int fps) { A().targetFrameRate = fps; }

// Only records the request. A second call replaces the exit code of the first.
void Application::Quit(int exitCode) {
  A().quit = true;
  A().exitCode = exitCode;
}
bool Application::quitRequested() { return A().quit; }
int Application::exitCode() { return A().exitCode; }

void Application::RaiseQuit() {
  LifeCycle::ForEachEnabled([](Behaviour& b) { b.OnApplicationQuit(); });
  LifeCycle::SafeCall([] { A().quitting.Invoke(); });
  // Saved last, so that preferences changed by the quit handlers are written too. SafeCall logs
  // what a handler throws, and the save still happens.
  if (Prefs::dirty()) Prefs::Save();
}

void Application::Exit(int exitCode) {
  // Requested before the events, so handlers already see quitRequested() as true. A handler that
  // calls Quit(3) during Exit(2) changes the stored code, but the process still ends with 2.
  Quit(exitCode);
  RaiseQuit();
  Player::Shutdown();
  std::fflush(nullptr);
  // Static destructors do no work, so the ordinary exit is safe after the teardown.
  std::exit(exitCode);
}

// There is no check for a change: raising the same state twice notifies everyone twice.
void Application::RaisePause(bool paused) {
  A().paused = paused;
  LifeCycle::ForEachEnabled([paused](Behaviour& b) { b.OnApplicationPause(paused); });
  LifeCycle::SafeCall([paused] { A().pauseChanged.Invoke(paused); });
  // Going to the background is the last safe moment to write on a device.
  if (paused && Prefs::dirty()) Prefs::Save();
}

void Application::RaiseFocus(bool focused) {
  A().focused = focused;
  LifeCycle::ForEachEnabled([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
  LifeCycle::SafeCall([focused] { A().focusChanged.Invoke(focused); });
}

void Application::RaiseUnhandledException(std::exception_ptr e) { A().unhandled.Invoke(e); }

Event<>& Application::quitting() { return A().quitting; }
Event<bool>& Application::pauseChanged() { return A().pauseChanged; }
Event<bool>& Application::focusChanged() { return A().focusChanged; }
Event<const std::exception_ptr&>& Application::unhandledException() { return A().unhandled; }

void Application::SendMessage(const std::string& nodeName, const std::string& op, const std::string& text) {
  // The node name is not looked up here, so the node may be created between sending and delivery.
  std::lock_guard lock(A().messagesMutex);
  A().messages.push_back({nodeName, op, text});
}

void Application::DeliverMessages() {
  std::vector<AppState::Message> batch;
  {
    std::lock_guard lock(A().messagesMutex);
    // Swapping empties the queue and frees the lock before any receiver runs. A receiver may
    // therefore send again without deadlock: if the batch is a, b and a sends c, then c waits for
    // the next call.
    batch.swap(A().messages);
  }
  for (auto& m : batch) {
    // Looked up for each message, since an earlier one in the batch may have changed the nodes.
    Node* n = Node::FindNode(m.node);
    if (!n) {
      Log::Warning("SendMessage: no active node named '" + m.node + "' for " + m.op);
      continue;
    }
    if (!n->SendMessage(m.op, m.text))
      Log::Warning("SendMessage " + m.op + " has no receiver on node '" + m.node + "'");
  }
}

// Paths, versions, platform, frame rate and event subscribers keep their values. The flags are set
// directly, so no pause or focus event is raised.
void Application::Reset() {
  {
    std::lock_guard lock(A().messagesMutex);
    A().messages.clear();
  }
  A().quit = false;
  A().exitCode = 0;
  A().paused = false;
  A().focused = true;
}

// Application::Reset does not touch the device values; one that was set stays until it is set
// again.
const std::string& Device::deviceModel() { return D().model; }
void Device::set_deviceModel(std::string v) { D().model = std::move(v); }
const std::string& Device::deviceUniqueIdentifier() { return D().id; }
void Device::set_deviceUniqueIdentifier(std::string v) { D().id = std::move(v); }
const std::string& Device::deviceName() { return D().name; }
void Device::set_deviceName(std::string v) { D().name = std::move(v); }
const std::string& Device::operatingSystem() { return D().os; }
void Device::set_operatingSystem(std::string v) { D().os = std::move(v); }

}  // namespace engine
