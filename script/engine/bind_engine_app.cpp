// The running program as scripts see it: the screen, input of the frame (touches, mouse, keys,
// the back key), the clocks, the application (platform, folders, frame rate, quit, the log-message
// event), the preferences store and the engine's log.
#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/media/Screen.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EventField.h"

namespace script {

// Any script value as text, the way print shows it (Debug.Log(42), Debug.Log(node)).
struct LogText {
  std::string text;
};

template <>
struct Traits<LogText> {
  // Accepts whatever is at idx without looking at it, so nil, tables and bound objects all reach
  // Check.
  static int Match(lua_State*, int) { return 2; }
  static LogText Check(lua_State* L, int idx) {
    size_t n = 0;
    // luaL_tolstring honours __tostring and pushes its result as a new value, so the argument
    // itself stays as it was: a number is still a number for the caller. The explicit length keeps
    // text with embedded zero bytes whole.
    const char* s = luaL_tolstring(L, idx, &n);
    LogText t{std::string(s, n)};
    // Removes the string luaL_tolstring pushed, which keeps the stack balanced. The text has to be
    // copied before this, because Lua may collect the string once it is off the stack.
    lua_pop(L, 1);
    return t;
  }
  // Passes the length as well, so text with zero bytes goes back to Lua uncut.
  static void Push(lua_State* L, const LogText& t) { lua_pushlstring(L, t.text.data(), t.text.size()); }
  static std::string Name(const Registry&) { return "any"; }
};

namespace {

using engine::KeyCode;

// One row serves two uses: BindInput registers it as a value of Engine.KeyCode, and KeyNamed
// compares its name in lower case with the text a script passes.
struct KeyName {
  const char* name;
  KeyCode key;
};

// The key codes scripts name, in the engine's numbering.
constexpr KeyName kKeys[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Alpha0", KeyCode::Alpha0},
    {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},
    {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},
    {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
    {"A", KeyCode::A},
    {"B", KeyCode::B},
    {"C", KeyCode::C},
    {"D", KeyCode::D},
    {"E", KeyCode::E},
    {"F", KeyCode::F},
    {"G", KeyCode::G},
    {"H", KeyCode::H},
    {"I", KeyCode::I},
    {"J", KeyCode::J},
    {"K", KeyCode::K},
    {"L", KeyCode::L},
    {"M", KeyCode::M},
    {"N", KeyCode::N},
    {"O", KeyCode::O},
    {"P", KeyCode::P},
    {"Q", KeyCode::Q},
    {"R", KeyCode::R},
    {"S", KeyCode::S},
    {"T", KeyCode::T},
    {"U", KeyCode::U},
    {"V", KeyCode::V},
    {"W", KeyCode::W},
    {"X", KeyCode::X},
    {"Y", KeyCode::Y},
    {"Z", KeyCode::Z},
    {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Menu", KeyCode::Menu},
    {"Mouse0", KeyCode::Mouse0},
    {"Mouse1", KeyCode::Mouse1},
    {"Mouse2", KeyCode::Mouse2},
};

std::string Lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char outside ASCII can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Input.GetKey("escape"): key names as the input manager writes them ("a", "1", "up", "space").
KeyCode KeyNamed(const std::string& name) {
  // Both sides of the table comparison are lowered, so "Escape", "ESCAPE" and "escape" find the
  // same key.
  const std::string n = Lower(name);
  // Spellings that differ from the enum names: the table lowers UpArrow to "uparrow", so "up"
  // would not be found there, and "enter" is a second name for Return.
  static const std::pair<const char*, KeyCode> kShort[] = {{"up", KeyCode::UpArrow},     {"down", KeyCode::DownArrow},
                                                           {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
                                                           {"enter", KeyCode::Return},   {"menu", KeyCode::Menu}};
  for (const auto& [text, key] : kShort)
    if (n == text) return key;
  // Maps a digit by offset, so "7" becomes Alpha0 + 7. This needs Alpha0 to Alpha9 to be
  // consecutive in KeyCode.
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  // None and the long digit names are left out, so "none" and "alpha1" end in the exception below.
  // The letter "a" still matches, as do full names such as "mouse0" and "uparrow".
  for (const KeyName& k : kKeys)
    if (n == Lower(k.name) && k.key != KeyCode::None && (n.size() == 1 || n.rfind("alpha", 0) != 0)) return k.key;
  // The message carries the name as the script wrote it, not the lowered copy. An empty name ends
  // here too, since it equals no row.
  throw engine::ArgumentException("Input Key named: " + name + " is unknown");
}

// Widens the engine's two-dimensional position to a Vector3, so that scripts read a z, which is 0
// here.
engine::Vector3 MousePosition() {
  const engine::Vector2 p = engine::Input::mousePosition();
  return {p.x, p.y, 0};
}

// Adds up the wheel events among this frame's pointer events, since there can be more than one:
// scrolls of (0, 1) and (0, 2) read as (0, 3). Events of other phases add nothing.
engine::Vector2 MouseScrollDelta() {
  engine::Vector2 sum;
  for (const auto& e : engine::Input::pointerEvents())
    if (e.phase == engine::PointerPhase::Wheel) sum += e.scrollDelta;
  return sum;
}

void BindScreen(Binder& b) {
  using engine::Screen;
  using engine::ScreenOrientation;
  b.Enum<ScreenOrientation>("Engine.ScreenOrientation")
      .Value("Portrait", ScreenOrientation::Portrait)
      .Value("PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown)
      .Value("LandscapeLeft", ScreenOrientation::LandscapeLeft)
      .Value("LandscapeRight", ScreenOrientation::LandscapeRight)
      .Value("AutoRotation", ScreenOrientation::AutoRotation);
  // Of the values that come from the engine only orientation has a setter; size, dpi and safe area
  // are for reading. SetResolution takes its third argument so that calls with two or three
  // arguments both work, and then drops it.
  b.StaticClass("Engine.Screen")
      .StaticProperty("width", &Screen::width)
      .StaticProperty("height", &Screen::height)
      .StaticProperty("dpi", &Screen::dpi)
      .StaticProperty("safeArea", &Screen::safeArea)
      .StaticProperty("orientation", &Screen::orientation, &Screen::set_orientation)
      // A phone's game is always full screen and its sleep is the system's: both read their
      // documented default and a write changes nothing (docs/scripting.md).
      .StaticProperty(
          "fullScreen", [] { return true; }, [](bool) {})
      .StaticProperty(
          "sleepTimeout", [] { return -2; }, [](int) {})
      .Function("SetResolution", [](int w, int h, std::optional<bool>) { Screen::SetResolution(w, h); },
                {"width", "height", "fullscreen"});
}

void BindInput(Binder& b) {
  using engine::Input;
  using engine::Touch;
  using engine::TouchPhase;
  {
    // Filled from the same table KeyNamed searches, so a row added to kKeys appears in
    // Engine.KeyCode and, unless its name begins with "alpha", can also be looked up by name.
    auto keys = b.Enum<KeyCode>("Engine.KeyCode");
    for (const KeyName& k : kKeys) keys.Value(k.name, k.key);
  }
  b.Enum<TouchPhase>("Engine.TouchPhase")
      .Value("Began", TouchPhase::Began)
      .Value("Moved", TouchPhase::Moved)
      .Value("Stationary", TouchPhase::Stationary)
      .Value("Ended", TouchPhase::Ended)
      .Value("Canceled", TouchPhase::Canceled);
  // Bound as a value type with getters only: a touch is something scripts read, not a way to
  // change the input.
  b.Class<Touch>("Engine.Touch")
      .ValueType()
      .Property("fingerId", &Touch::fingerId)
      .Property("position", &Touch::position)
      .Property("rawPosition", &Touch::rawPosition)
      .Property("deltaPosition", &Touch::deltaPosition)
      .Property("deltaTime", &Touch::deltaTime)
      .Property("tapCount", &Touch::tapCount)
      .Property("phase", &Touch::phase)
      .Property("pressure", &Touch::pressure);
  // GetKey, GetKeyDown and GetKeyUp each have two overloads, one for an Engine.KeyCode and one for
  // a name. The name form goes through KeyNamed, so a misspelt key raises an error instead of
  // reading as not pressed. The lambda around touches returns by value, because a deduced return
  // type drops a reference.
  b.StaticClass("Engine.Input")
      .StaticProperty("touchCount", &Input::touchCount)
      .StaticProperty("touches", [] { return Input::touches(); })
      .StaticProperty("touchSupported", &Input::touchSupported)
      .StaticProperty("multiTouchEnabled", &Input::multiTouchEnabled)
      .StaticProperty("mousePosition", &MousePosition)
      .StaticProperty("mouseScrollDelta", &MouseScrollDelta)
      .StaticProperty("anyKey", &Input::anyKey)
      .StaticProperty("anyKeyDown", &Input::anyKeyDown)
      .Function("GetTouch", &Input::GetTouch, {"index"})
      .Function("GetMouseButton", &Input::GetMouseButton, {"button"})
      .Function("GetMouseButtonDown", &Input::GetMouseButtonDown, {"button"})
      .Function("GetMouseButtonUp", &Input::GetMouseButtonUp, {"button"})
      .Function("GetKey", [](KeyCode k) { return Input::GetKey(k); }, {"key"})
      .Function("GetKey", [](const std::string& name) { return Input::GetKey(KeyNamed(name)); }, {"name"})
      .Function("GetKeyDown", [](KeyCode k) { return Input::GetKeyDown(k); }, {"key"})
      .Function("GetKeyDown", [](const std::string& name) { return Input::GetKeyDown(KeyNamed(name)); }, {"name"})
      .Function("GetKeyUp", [](KeyCode k) { return Input::GetKeyUp(k); }, {"key"})
      .Function("GetKeyUp", [](const std::string& name) { return Input::GetKeyUp(KeyNamed(name)); }, {"name"})
      .Function("GetButton", [](const std::string& n) { return Input::GetButton(n); }, {"buttonName"})
      .Function("GetButtonDown", [](const std::string& n) { return Input::GetButtonDown(n); }, {"buttonName"})
      .Function("GetButtonUp", [](const std::string& n) { return Input::GetButtonUp(n); }, {"buttonName"})
      .Function("GetAxis", [](const std::string& n) { return Input::GetAxis(n); }, {"axisName"})
      .Function("GetAxisRaw", [](const std::string& n) { return Input::GetAxisRaw(n); }, {"axisName"});
}

void BindTime(Binder& b) {
  using engine::Time;
  // Scripts can set timeScale, fixedDeltaTime and maximumDeltaTime; the other clocks have a getter
  // only.
  b.StaticClass("Engine.Time")
      .StaticProperty("time", &Time::time)
      .StaticProperty("deltaTime", &Time::deltaTime)
      .StaticProperty("unscaledTime", &Time::unscaledTime)
      .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .StaticProperty("timeScale", &Time::timeScale, &Time::set_timeScale)
      .StaticProperty("frameCount", &Time::frameCount)
      .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::set_fixedDeltaTime)
      .StaticProperty("maximumDeltaTime", &Time::maximumDeltaTime, &Time::set_maximumDeltaTime)
      .StaticProperty("inFixedTimeStep", &Time::inFixedTimeStep);
}

// The scripts' log-message handler hears messages logged on the main thread (the thread that
// set it); a message its own handling logs is not handed back to it.
struct LogHandler {
  // Empty while no handler is set.
  Function fn;
  // Recorded on each SetLogHandler call that sets a function, and compared with the logging thread
  // for each message. Without it, a message from a worker thread would run Lua code on that
  // worker.
  std::thread::id thread;
  // True while the handler runs. A handler that calls Debug.Log would otherwise be called again
  // for its own message, without end.
  bool inside = false;
};
// One instance for the whole program, created on first use. Its address never changes, which
// matters because SetLogHandler builds the listener key from it.
LogHandler& TheLogHandler() {
  static auto* h = new LogHandler;  // never destroyed: no static destructor touches a Lua state
  return *h;
}
// Forms the listener key together with the handler's address. Adding and removing must use the
// same pair, or the old listener would not be found.
constexpr std::uintptr_t kLogHandlerTag = 0x4C6F67;

// Holds one handler at a time: a new function replaces the old one, and an empty Function switches
// the event off.
void SetLogHandler(Function fn) {
  LogHandler& h = TheLogHandler();
  const auto key = engine::CallbackKey::Of(&h, kLogHandlerTag);
  // Done before anything is added, so that setting a handler twice does not leave two listeners
  // that would both call the newest function.
  engine::Log::RemoveListener(key);
  h.fn = std::move(fn);
  // The listener is already removed and the old function released, so clearing the handler needs
  // no further step.
  if (!h.fn) return;
  h.thread = std::this_thread::get_id();
  // Captures nothing and fetches the shared handler for each message, so it sees the current
  // function and flag rather than copies from the time it was added.
  engine::Log::AddListener(key, [](const std::string& text, const std::string& stack, engine::LogType type) {
    LogHandler& h = TheLogHandler();
    if (h.inside || std::this_thread::get_id() != h.thread || !h.fn) return;
    h.inside = true;
    try {
      // The local copy holds the function until the call returns, even when the handler calls
      // SetLogHandler and h.fn is overwritten in the middle of it.
      Function fn = h.fn;  // the handler may replace itself
      fn.Call(text, stack, type);
    } catch (const std::exception&) {
      // Logged by the protected call already.
    }
    // Reached after a normal return and also after a caught std::exception. If the flag stayed
    // set, the check at the top would drop every later message.
    h.inside = false;
  });
}

void BindApplication(Binder& b) {
  using engine::Application;
  using engine::RuntimePlatform;
  b.Enum<RuntimePlatform>("Engine.RuntimePlatform")
      .Value("OSXEditor", RuntimePlatform::OSXEditor)
      .Value("OSXPlayer", RuntimePlatform::OSXPlayer)
      .Value("WindowsPlayer", RuntimePlatform::WindowsPlayer)
      .Value("WindowsEditor", RuntimePlatform::WindowsEditor)
      .Value("IPhonePlayer", RuntimePlatform::IPhonePlayer)
      .Value("Android", RuntimePlatform::Android)
      .Value("LinuxPlayer", RuntimePlatform::LinuxPlayer)
      .Value("LinuxEditor", RuntimePlatform::LinuxEditor);
  using engine::LogType;
  // Scripts meet these values as the third argument of a logMessageReceived handler, after the
  // text and the stack.
  b.Enum<LogType>("Engine.LogType")
      .Value("Error", LogType::Error)
      .Value("Assert", LogType::Assert)
      .Value("Warning", LogType::Warning)
      .Value("Log", LogType::Log)
      .Value("Exception", LogType::Exception);
  // Only targetFrameRate and runInBackground can be written. The text properties go through
  // lambdas that return by value. Quit without an argument exits with code 0, and
  // logMessageReceived passes its function to SetLogHandler, so assigning a second handler
  // replaces the first.
  b.StaticClass("Engine.Application")
      .StaticProperty("platform", &Application::platform)
      .StaticProperty("isMobilePlatform", &Application::isMobilePlatform)
      .StaticProperty("isEditor", &Application::isEditor)
      .StaticProperty("isPlaying", &Application::isPlaying)
      .StaticProperty("isFocused", &Application::isFocused)
      .StaticProperty("version", [] { return Application::version(); })
      .StaticProperty("engineVersion", [] { return Application::engineVersion(); })
      .StaticProperty("identifier", [] { return Application::identifier(); })
      .StaticProperty("persistentDataPath", [] { return Application::persistentDataPath(); })
      .StaticProperty("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
      .StaticProperty("dataPath", [] { return Application::dataPath(); })
      .StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::set_targetFrameRate)
      .StaticProperty("runInBackground", &Application::runInBackground, &Application::set_runInBackground)
      .Function("Quit", [](std::optional<int> code) { Application::Quit(code.value_or(0)); }, {"exitCode"})
      .StaticEvent("logMessageReceived", &SetLogHandler);
}

void BindPlayerPrefs(Binder& b) {
  using engine::Prefs;
  // The default is optional in each getter: a call that leaves it out passes 0, 0.0 or an empty
  // string to the store. Save is wrapped in a lambda that returns nothing, so scripts get no
  // result from it.
  b.StaticClass("Engine.PlayerPrefs")
      .Function("GetInt", [](const std::string& k, std::optional<int> d) { return Prefs::GetInt(k, d.value_or(0)); },
                {"key", "defaultValue"})
      .Function("SetInt", &Prefs::SetInt, {"key", "value"})
      .Function("GetFloat",
                [](const std::string& k, std::optional<float> d) { return Prefs::GetFloat(k, d.value_or(0.0f)); },
                {"key", "defaultValue"})
      .Function("SetFloat", &Prefs::SetFloat, {"key", "value"})
      .Function("GetString",
                [](const std::string& k, std::optional<std::string> d) { return Prefs::GetString(k, d.value_or("")); },
                {"key", "defaultValue"})
      .Function("SetString", &Prefs::SetString, {"key", "value"})
      .Function("HasKey", &Prefs::HasKey, {"key"})
      .Function("DeleteKey", &Prefs::DeleteKey, {"key"})
      .Function("DeleteAll", &Prefs::DeleteAll)
      .Function("Save", [] { Prefs::Save(); });
}

void BindDebug(Binder& b) {
  using engine::Log;
  using Context = std::optional<LogText>;  // the object a message is about; shown in the editor only
  // Messages are taken as LogText, so a script can log a number, a table or an object without
  // converting it first. The context is accepted, so that calls which pass one still match, and is
  // then ignored. LogException has only the text to give and writes it with the Exception type.
  b.StaticClass("Engine.Debug")
      .Function("Log", [](const LogText& m, Context) { Log::Info(m.text); }, {"message", "context"})
      .Function("LogWarning", [](const LogText& m, Context) { Log::Warning(m.text); }, {"message", "context"})
      .Function("LogError", [](const LogText& m, Context) { Log::Error(m.text); }, {"message", "context"})
      .Function("LogException", [](const LogText& m, Context) { Log::Write(engine::LogType::Exception, m.text); },
                {"exception", "context"})
      .Function("Assert",
                [](bool condition, std::optional<LogText> m) {
                  // The condition is handed on untested, so Log::Assert decides what to do with
                  // it; only the missing message is filled in here.
                  Log::Assert(condition, m ? m->text : std::string("Assertion failed"));
                },
                {"condition", "message"})
      .Function("LogFormat",
                [](const std::string& format, Params<LogText> args) {
                  // The engine's composite format: "{0}", "{1,8}" ...
                  std::vector<engine::FormatArg> values;
                  // Each argument is already text by now, so LogFormat("{0} of {1}", 3, 10)
                  // formats the strings "3" and "10" into "3 of 10". The text can be moved out
                  // because args belongs to this call.
                  for (auto& a : args) values.emplace_back(std::move(a.text));
                  // The span only views values, so the vector has to live until Format returns.
                  Log::Info(engine::Format(format, std::span<const engine::FormatArg>(values)));
                },
                {"format", "args"});
}

}  // namespace

// The one way into the helpers above, which are local to this unit. Each of them registers its
// enums before the class whose members use them; a new group of program bindings needs its call
// added here.
void BindProgram(Binder& b) {
  BindScreen(b);
  BindInput(b);
  BindTime(b);
  BindApplication(b);
  BindPlayerPrefs(b);
  BindDebug(b);
}

}  // namespace script
