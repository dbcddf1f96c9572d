// Templates and scripts name engine classes ("engine.Button", "Orvex.UIViewRoot", "ActorHead"):
// a program that plays a game through the host must know every one of them by name, though its
// own code refers to none. Each class's type is defined in its room's types file, so this checks
// that the host links and registers every room. The classes are read from the sources, so a class
// added later is checked too.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "orvex/app/GameHost.h"

namespace fs = std::filesystem;

namespace {

using app_test::TempDir;

struct DeclaredClass {
  std::string file;
  std::string name;      // the C++ class name
  std::string fullName;  // the name templates and scripts use
};

// Every ENGINE_OBJECT(Class, Base, "Full.Name") line of the engine and framework sources, leaving
// out comments (the examples in the engine's own documentation).
std::vector<DeclaredClass> DeclaredClasses() {
  static const std::regex declaration(R"(^\s*ENGINE_OBJECT\(\s*(\w+)\s*,[^"]*"([^"]+)\"\s*\))");
  std::vector<DeclaredClass> found;
  for (const char* room : {"engine", "orvex"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORVEX_SOURCE_DIR) / room)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line))
        if (std::regex_search(line, m, declaration))
          found.push_back({fs::relative(entry.path(), ORVEX_SOURCE_DIR).string(), m[1], m[2]});
    }
  }
  return found;
}

TEST(TypeNames, EveryDeclaredClassResolvesByNameOnceTheHostBoots) {
  const std::vector<DeclaredClass> classes = DeclaredClasses();
  // The scan itself works: classes of the engine's rooms and of the framework's are among them.
  for (const char* known : {"engine.Node", "engine.Button", "engine.Animator", "engine.Texture2D", "Orvex.UIViewRoot",
                            "Orvex.UIImage", "ActorHead", "MapInfo.CityInfo", "Orvex.Scheduler.SchedulerBehaviour"}) {
    bool seen = false;
    for (const auto& c : classes) seen = seen || c.fullName == known;
    EXPECT_TRUE(seen) << known << " was not found in the sources";
  }

  engine::LogCapture log;
  testing::internal::CaptureStdout();
  Orvex::GameOptions options;
  options.gameDir = std::string(ORVEX_SOURCE_DIR) + "/examples/hello";
  options.dataDir = TempDir("type_names");
  options.quiet = true;
  Orvex::GameHost host(options);
  host.Boot();

  for (const auto& c : classes) {
    SCOPED_TRACE(c.file + ": " + c.fullName);
    const engine::TypeInfo* type = engine::TypeInfo::Find(c.fullName);
    ASSERT_NE(type, nullptr) << "not known by name";
    EXPECT_EQ(type->name(), c.name);
    EXPECT_EQ(type->fullName(), c.fullName);
    ASSERT_NE(type->base(), nullptr);
    EXPECT_TRUE(type->IsA(engine::Object::StaticType()));
    EXPECT_FALSE(type->base()->IsA(*type)) << "a base is not of its derived type";
    // What a template reader does with the name: an object of exactly that type.
    if (type->canCreate()) {
      const std::shared_ptr<engine::Object> made = type->Create();
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(&made->GetType(), type);
      EXPECT_TRUE(made->Is(*type->base()));
    }
  }

  while (host.running() && host.frame() < 600) host.Step(1.0f / 60.0f);
  EXPECT_EQ(host.Shutdown(), 0);
  testing::internal::GetCapturedStdout();
  fs::remove_all(options.dataDir);
}

}  // namespace
