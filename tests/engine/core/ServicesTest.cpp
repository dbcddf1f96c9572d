#include <chrono>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Support.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Movie.h"
#include "engine/core/Prefs.h"

using namespace engine;
using engine_core_test::Calls;
using ::testing::ElementsAre;

namespace {

namespace fs = std::filesystem;

class Services : public engine_core_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    // The process id keeps parallel runs apart. Tests in one process share the folder name, so it
    // is wiped first. A forked child inherits the finished path and therefore works on its
    // parent's files.
    dir = fs::temp_directory_path() / ("orvex-core-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Saved before the override, because TearDown has to put the process-wide path back.
    previous = Application::persistentDataPath();
    Application::set_persistentDataPath((dir / "persistent").string());
  }
  void TearDown() override {
    // Drops pending changes while the path still points at the temporary folder, so they cannot
    // end up in the restored one. The second Reload forgets values that came from the temporary
    // file.
    Prefs::Reload();
    Application::set_persistentDataPath(previous);
    Prefs::Reload();
    fs::remove_all(dir);
    World::TearDown();
  }
  // Reads the bytes unchanged, with no line-end translation. A file that cannot be opened gives an
  // empty string.
  static std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
  std::string previous;
};

TEST_F(Services, PrefsSurviveARestart) {
  EXPECT_EQ(Prefs::GetInt("ShowMovie", 1), 1);
  Prefs::SetInt("ShowMovie", 0);
  Prefs::SetInt("AppsFlyer_OpenApp", 1);
  Prefs::SetFloat("volume", 0.3f);
  // Tab, newline and backslash have a meaning in the file format, so they only come back if they
  // are escaped; the last character checks text outside ASCII.
  Prefs::SetString("name", "tab\there\nnew line \\ \u4e2d");
  EXPECT_TRUE(Prefs::dirty());
  Player::Step(0.1f);  // written at the end of the frame
  EXPECT_FALSE(Prefs::dirty());
  EXPECT_TRUE(fs::exists(Prefs::filePath()));

  Prefs::Reload();  // what the next start sees
  EXPECT_EQ(Prefs::GetInt("ShowMovie", 1), 0);
  EXPECT_EQ(Prefs::GetInt("AppsFlyer_OpenApp"), 1);
  // Exact comparison on purpose: the stored text must hold enough digits to rebuild the same
  // float.
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.3f);
  EXPECT_EQ(Prefs::GetString("name"), "tab\there\nnew line \\ \u4e2d");
  EXPECT_EQ(Prefs::GetInt("volume", 5), 5);  // other kind: the default
  EXPECT_TRUE(Prefs::HasKey("volume"));
  Prefs::DeleteKey("volume");
  EXPECT_FALSE(Prefs::HasKey("volume"));
  Prefs::SetString("ShowMovie", "x");  // replaces the int
  EXPECT_EQ(Prefs::GetInt("ShowMovie", 9), 9);

  Prefs::Reload();  // unsaved changes are lost, the file is intact
  EXPECT_TRUE(Prefs::HasKey("volume"));
  Prefs::DeleteAll();
  EXPECT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("ShowMovie"));
}

TEST_F(Services, PrefsFileWithBadLinesKeepsTheGoodOnes) {
  fs::create_directories(dir / "persistent");
  {
    std::ofstream out(Prefs::filePath(), std::ios::binary);
    // Below the header each line holds a kind, a key and a value split by tabs. Only good and f
    // should load: seven is no integer, notabs has no separators and \q is no known escape. The
    // first two lines end in CRLF, so a carriage return must not spoil the 7.
    out << "orvex-prefs 1\r\ni\tgood\t7\r\ni\tbad\tseven\nx\tkind\t1\nnotabs\ns\tesc\tbad\\q\nf\tf\t1.5\n\n";
  }
  // The file was written after the path was set and no Reload follows, so this first read is what
  // loads it.
  EXPECT_EQ(Prefs::GetInt("good"), 7);
  EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
  EXPECT_FALSE(Prefs::HasKey("bad"));
  EXPECT_FALSE(Prefs::HasKey("esc"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "unreadable"));

  std::vector<int> skipped;
  // A wrong header rejects the whole text, even the well-formed second line. Skipped lines are
  // numbered from 1, hence the single entry 1.
  EXPECT_TRUE(Prefs::Parse("something else\ni\ta\t1\n", &skipped).empty());  // not our file
  EXPECT_THAT(skipped, ElementsAre(1));
  // Puts special characters in the key as well as the value, since both fields need escaping.
  auto round = Prefs::Parse(Prefs::Serialize({{'s', "k\t\\", "v\n\r"}, {'i', "n", "-5"}}));
  ASSERT_EQ(round.size(), 2u);
  EXPECT_EQ(round[0].key, "k\t\\");
  EXPECT_EQ(round[0].value, "v\n\r");
}

// A write cut short by the file-size limit (what a full disk does) fails, is logged, keeps the
// previous file and leaves the change pending. Run in a child so the limit stays there.
TEST_F(Services, FailedPrefsWriteKeepsThePreviousFile) {
  Prefs::SetString("keep", "old");
  ASSERT_TRUE(Prefs::Save());
  const std::string before = ReadFile(Prefs::filePath());

  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // Ignoring SIGXFSZ turns an oversized write into an error return; by default the signal would
  // kill the child before Save could report anything.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Both limits are 64 bytes, so the 4096-character value below cannot fit.
    rlimit lim{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    LogCapture quiet;
    Prefs::SetString("keep", std::string(4096, 'n'));
    bool saved = Prefs::Save();
    // The exit status carries the verdict, because a failed expectation in the child would not
    // reach the parent. Leaving through _exit also skips TearDown, which would delete the folder
    // the parent still inspects.
    bool logged = quiet.Contains(LogType::Error, "could not be saved");
    ::_exit(!saved && logged && Prefs::dirty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit code below has meaning only if the child ended normally and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(Prefs::filePath()), before);
  for (auto& e : fs::directory_iterator(dir / "persistent"))
    EXPECT_EQ(e.path().filename(), "preferences.txt") << "temporary file left behind";
  // The parent's memory still holds "old" from before the fork, so only a reload proves that the
  // file does.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("keep"), "old");
}

// A process killed at any moment of a save leaves a complete file, old or new.
TEST_F(Services, InterruptedPrefsWriteLeavesACompleteFile) {
  // One repeated letter makes a torn file visible: a short value has the wrong size, and a mix of
  // two saves has two letters.
  Prefs::SetString("v", std::string(20000, 'a'));
  ASSERT_TRUE(Prefs::Save());
  for (int round = 0; round < 3; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      LogCapture quiet;
      // Has no exit, so the child can never run on into the parent's checks; SIGKILL ends it. The
      // letters cycle from b to u.
      for (int i = 0;; ++i) {
        Prefs::SetString("v", std::string(20000, static_cast<char>('b' + i % 20)));
        Prefs::Save();
      }
    }
    // Waits 15, 25 and 35 ms, so that the kill lands at different points of a save.
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + 10 * round));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Prefs::Reload();
    std::string v = Prefs::GetString("v");
    // Must come before the letter check, which an empty string would pass.
    ASSERT_EQ(v.size(), 20000u);
    EXPECT_EQ(v.find_first_not_of(v[0]), std::string::npos);
  }
}

class Receiver : public Behaviour {
  ENGINE_OBJECT(Receiver, Behaviour, "Tests.Receiver")

 public:
  std::vector<std::pair<std::string, std::thread::id>> got;
  void OnMessageReceived(const std::string& text) { got.emplace_back(text, std::this_thread::get_id()); }
  // The name given here is the text that senders pass, so the two strings must match exactly.
  static void Describe(Descriptor<Receiver>& d) { d.Message("OnMessageReceived", &Receiver::OnMessageReceived); }
};
ENGINE_OBJECT_DEFINE(Receiver)

TEST_F(Services, TextMessagesReachTheNamedNodeOnTheMainThread) {
  auto n = Node::Create("SDKReceiver");
  auto* r = n->AddComponent<Receiver>();
  std::thread t([] {
    Application::SendMessage("SDKReceiver", "OnMessageReceived", "{\"op\":\"login\"}");
    Application::SendMessage("Nobody", "OnMessageReceived", "lost");
  });
  // Joining first means both messages are already sent when the next check finds nothing
  // delivered.
  t.join();
  EXPECT_TRUE(r->got.empty());  // not before the next frame
  Player::Step(0.1f);
  ASSERT_EQ(r->got.size(), 1u);
  EXPECT_EQ(r->got[0].first, "{\"op\":\"login\"}");
  // The message was sent on the worker but handled on the thread that called Step.
  EXPECT_EQ(r->got[0].second, std::this_thread::get_id());
  EXPECT_TRUE(log.Contains(LogType::Warning, "Nobody"));
}

TEST_F(Services, LogCarriesTextStackAndKind) {
  std::vector<std::tuple<std::string, std::string, LogType>> seen;
  auto token = Log::AddListener(
      [&](const std::string& text, const std::string& stack, LogType type) { seen.emplace_back(text, stack, type); });
  Log::Info("hello");
  Log::Warning("careful");
  Log::Write(LogType::Error, "bad", "at main.lua:3");
  Log::Exception(KeyNotFoundException("The given key was not present in the dictionary."));
  // A true condition logs nothing, which is why six entries are expected below.
  Log::Assert(true, "never");
  Log::Assert(false, "asserted");
  std::thread([] { Log::Error("from a worker"); }).join();
  // The listener holds a reference to a local vector, so it has to go before the test returns. It
  // also keeps "after" out of the count.
  Log::RemoveListener(token);
  Log::Info("after");
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(std::get<2>(seen[0]), LogType::Log);
  EXPECT_EQ(std::get<2>(seen[1]), LogType::Warning);
  EXPECT_EQ(std::get<1>(seen[2]), "at main.lua:3");
  EXPECT_EQ(std::get<0>(seen[3]),
            "System.Collections.Generic.KeyNotFoundException: The given key was not present in the dictionary.");
  EXPECT_EQ(std::get<2>(seen[3]), LogType::Exception);
  EXPECT_EQ(std::get<2>(seen[4]), LogType::Assert);
  EXPECT_EQ(std::get<0>(seen[5]), "from a worker");
  // The two are "bad" and the worker's line; the exception and the failed assertion count under
  // their own kinds.
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(Services, MovieStandInLogsAndReturns) {
  // The history is shared by the whole process, and the test later expects exactly three entries.
  Movie::ClearHistory();
  EXPECT_TRUE(Movie::PlayFullScreen("Movie/head_movie.mp4", Color::black(), FullScreenMovieControlMode::CancelOnInput,
                                    FullScreenMovieScalingMode::AspectFit));
  EXPECT_TRUE(log.Contains(LogType::Log, "Movie/head_movie.mp4"));
  Movie::set_duration(5.0f);
  // Queued before playback starts, so the 5 second movie is cut short and the call returns false.
  // The 2 second bound proves it did not run to its end.
  Input::QueuePointer({0, PointerPhase::Down, {1, 1}, {}});  // a touch ends it
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Movie::PlayFullScreen("Movie/intro.mp4", Color::black(), FullScreenMovieControlMode::CancelOnInput));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  Movie::set_duration(0.05f);
  EXPECT_TRUE(Movie::PlayFullScreen("Movie/hidden.mp4", Color::black(), FullScreenMovieControlMode::Hidden));
  // The duration is static too; leaving it set would slow every later playback in this process.
  Movie::set_duration(0.0f);
  auto h = Movie::history();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].controlMode, FullScreenMovieControlMode::CancelOnInput);
  EXPECT_TRUE(h[1].interrupted);
  EXPECT_FALSE(h[2].interrupted);
}

TEST_F(Services, ApplicationFoldersAndDevice) {
  Application::set_streamingAssetsPath("/opt/game/StaticAssets-base");
  Application::set_dataPath("/opt/game/data-path");
  EXPECT_EQ(Application::streamingAssetsPath(), "/opt/game/StaticAssets-base");
  EXPECT_NE(Application::dataPath(), Application::persistentDataPath());
  Device::set_deviceModel("Pixel 7");
  EXPECT_EQ(Device::deviceModel(), "Pixel 7");
  EXPECT_FALSE(Device::deviceUniqueIdentifier().empty());
  EXPECT_TRUE(Application::isPlaying());
  std::vector<std::string> reported;
  auto token = Application::unhandledException().Add([&](const std::exception_ptr& e) {
    if (!e) return;  // reports without an exception object are ignored
    try {
      std::rethrow_exception(e);
    } catch (const engine::Exception& ex) {
      reported.push_back(ex.typeName() + ": " + ex.message());
    }
  });
  // Raised on another thread, where the handler also appends; the join makes reading the list
  // afterwards well ordered.
  std::thread([] { Application::RaiseUnhandledException(std::make_exception_ptr(FormatException("bad {0"))); }).join();
  Application::RaiseUnhandledException(nullptr);
  Application::unhandledException().Remove(token);
  EXPECT_THAT(reported, ElementsAre("System.FormatException: bad {0"));
  // Quit records the request and the code and then returns, so the process lives on to check them.
  Application::Quit(3);
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Application::exitCode(), 3);
}

}  // namespace
