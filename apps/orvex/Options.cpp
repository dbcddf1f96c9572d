#include "apps/orvex/Options.h"

#include <charconv>
#include <cstdlib>

namespace orvex_runner {

namespace {

bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}

}  // namespace

std::string Usage() {
  return "usage: orvex run GAME_DIR [--frames N] [--dt SECONDS] [--realtime] [--data DIR]\n"
         "                 [--input FILE] [--screenshot-every N --out DIR] [--quiet]\n"
         "                 [--verify-key HEX] [--sdk FILE]\n"
         "       orvex annotations --out DIR\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  if (!args.empty() && args[0] == "annotations") {
    Options o;
    o.command = Options::Command::Annotations;
    if (args.size() != 3 || args[1] != "--out") {
      error = "annotations needs --out DIR";
      return std::nullopt;
    }
    o.outDir = args[2];
    return o;
  }
  if (args.empty() || args[0] != "run") {
    error = args.empty() ? "no command given" : "unknown command '" + args[0] + "'";
    return std::nullopt;
  }
  Options o;
  bool haveGame = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      if (!ParseFloat(v, o.dt) || !(o.dt >= 0) || o.dt > 3600) {
        error = "--dt needs seconds per frame, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--screenshot-every") {
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, o.screenshotEvery) || o.screenshotEvery <= 0) {
        error = "--screenshot-every needs a positive number of frames, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--out") {
      if (!value(o.outDir)) return std::nullopt;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--verify-key") {
      if (!value(o.verifyKey)) return std::nullopt;
    } else if (a == "--sdk") {
      if (!value(o.sdkFile)) return std::nullopt;
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else if (!haveGame) {
      o.gameDir = a;
      haveGame = true;
    } else {
      error = "more than one game folder given";
      return std::nullopt;
    }
  }
  if (!haveGame) {
    error = "no game folder given";
    return std::nullopt;
  }
  if (o.screenshotEvery > 0 && o.outDir.empty()) {
    error = "--screenshot-every needs --out DIR";
    return std::nullopt;
  }
  return o;
}

}  // namespace orvex_runner
