/*
 * Turns the arguments after the program name into an Options value, or into an error text and an
 * empty result. Help is looked for first, then annotations with its own fixed shape; what is left
 * must be run or play, whose options are read in one pass from left to right. Small parsers check
 * the text of a value and write straight into the Options fields, which start at their defaults.
 * Rules that tie two options together wait until the pass is over, and the first failure ends the
 * parse.
 */
#include "apps/orvex/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace orvex_runner {

namespace {

// The end pointer must reach the end of the string, so "12x" and "" both fail. A minus sign is
// accepted, which is why callers check the range themselves. "12x" still leaves 12 in out, so out
// counts only when this returns true.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Plain decimal notation only ("0.02", "1", ".5"): no sign, exponent, hexadecimal or infinity.
bool ParseDecimal(const std::string& s, float& out) {
  bool digits = false;
  bool dot = false;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      digits = true;
    else if (c == '.' && !dot)
      dot = true;
    else
      return false;
  }
  // Catches "" and ".", which pass the loop without a single digit.
  if (!digits) return false;
  out = std::strtof(s.c_str(), nullptr);
  return true;
}

// FRAME[,FRAME...]: positive frame numbers.
bool ParseFrames(const std::string& s, std::vector<int>& out) {
  // Appends without clearing, so a repeated --screenshot-at adds its frames to the earlier ones.
  // For "1,30" start goes from 0 to 2. After a trailing comma start equals the size, substr gives
  // "", and ParseInt refuses it.
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = s.find(',', start);
    int frame = 0;
    // Without a further comma the count is npos - start, which substr cuts down to the rest of the
    // string.
    if (!ParseInt(s.substr(start, comma - start), frame) || frame <= 0) return false;
    out.push_back(frame);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// X,Y,W,H: four plain decimals.
bool ParseArea(const std::string& s, std::vector<float>& out) {
  std::size_t start = 0;
  // Unlike ParseFrames this starts afresh, so a repeated --safe-area replaces the earlier one.
  out.clear();
  while (out.size() < 4) {
    const std::size_t comma = s.find(',', start);
    float v = 0;
    if (!ParseDecimal(s.substr(start, comma - start), v)) return false;
    out.push_back(v);
    // Running out of commas early, as in "0,48", leaves fewer than four values, and the size test
    // below then fails.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out.size() == 4 && s.find(',', start) == std::string::npos;
}

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }

// A positive decimal scale no larger than 8 ("2", "0.5").
bool ParseScale(const std::string& s, float& out) { return ParseDecimal(s, out) && out > 0 && out <= 8; }

}  // namespace

// Written by hand, apart from the option chain in ParseOptions, so a new option has to be added in
// both places. It ends in a newline because main prints it as it is.
std::string Usage() {
  return "usage: orvex run GAME_DIR [--frames N] [--dt SECONDS] [--realtime] [--data DIR]\n"
         "                 [--app-data DIR]\n"
         "                 [--input FILE] [--screenshot-every N] [--screenshot-at FRAME[,FRAME...]]\n"
         "                 [--out DIR] [--quiet] [--verify-key HEX] [--sdk FILE]\n"
         "                 [--width W --height H] [--watch] [--stats] [--stats-every SECONDS]\n"
         "                 [--stats-json FILE] [--dpi DPI] [--safe-area X,Y,W,H]\n"
         "       orvex play GAME_DIR [--width W --height H] [--scale S] [--watch] [run options]\n"
         "       orvex annotations --out DIR\n"
         "       orvex --help\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  // Comes before any other check, so "run --help" works without a game folder and a bad option
  // beside it raises no error.
  if ((!args.empty() && IsHelp(args[0])) || (args.size() >= 2 && (args[0] == "run" || args[0] == "play") &&
                                             std::any_of(args.begin() + 1, args.end(), IsHelp))) {
    Options o;
    o.command = Options::Command::Help;
    return o;
  }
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
  if (args.empty() || (args[0] != "run" && args[0] != "play")) {
    error = args.empty() ? "no command given" : "unknown command '" + args[0] + "'";
    return std::nullopt;
  }
  Options o;
  // The endless default is set before the options are read, so a later --frames replaces it. The
  // user cannot pass -1, as negative counts are refused below.
  const bool play = args[0] == "play";
  if (play) {
    o.command = Options::Command::Play;
    o.frames = -1;
  }
  // A flag of its own, not a test of gameDir, so that even an empty argument counts as the one
  // folder.
  bool haveGame = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index onto the value, so the loop's ++i then steps past it: with --dt
    // at index 2, i becomes 3 and the next option is read at 4. The reference a stays bound to the
    // option's name, which the messages rely on. On failure error is already set and the caller
    // only returns.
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
      // The upper bound also refuses the infinity strtof gives for a number too large for a float.
      if (!ParseDecimal(v, o.dt) || !(o.dt > 0) || o.dt > 3600) {
        error = "--dt needs a positive number of seconds per frame (such as 0.02), not '" + v + "'";
        return std::nullopt;
      }
      o.dtGiven = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--app-data") {
      if (!value(o.appDataDir)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--screenshot-every") {
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, o.screenshotEvery) || o.screenshotEvery <= 0) {
        error = "--screenshot-every needs a positive number of frames, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot-at") {
      if (!value(v)) return std::nullopt;
      if (!ParseFrames(v, o.screenshotAt)) {
        error = "--screenshot-at needs frame numbers separated by commas (such as 1,30,60), not '" + v + "'";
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
    } else if (a == "--dpi") {
      if (!value(v)) return std::nullopt;
      // Zero is refused here because a dpi of 0 in Options stands for the engine's default.
      if (!ParseDecimal(v, o.dpi) || !(o.dpi > 0) || o.dpi > 10000) {
        error = "--dpi needs a positive number of dots per inch, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--safe-area") {
      if (!value(v)) return std::nullopt;
      if (!ParseArea(v, o.safeArea)) {
        error = "--safe-area needs X,Y,WIDTH,HEIGHT in pixels (such as 0,48,720,1184), not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--width" || a == "--height") {
      if (!value(v)) return std::nullopt;
      // One branch serves both options: the reference picks the field, and a names the right
      // option in the message.
      int& size = a == "--width" ? o.width : o.height;
      if (!ParseInt(v, size) || size < 16 || size > 8192) {
        error = a + " needs a number of pixels from 16 to 8192, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--scale") {
      if (!value(v)) return std::nullopt;
      if (!play) {
        error = "--scale is an option of play (the window's size)";
        return std::nullopt;
      }
      if (!ParseScale(v, o.scale)) {
        error = "--scale needs a positive number up to 8 (such as 0.5 or 2), not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--stats-every") {
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, o.statsEvery) || o.statsEvery <= 0) {
        error = "--stats-every needs a positive whole number of seconds, not '" + v + "'";
        return std::nullopt;
      }
      // Periodic figures imply the final ones at exit, whether or not --stats is given too.
      o.stats = true;
    } else if (a == "--stats-json") {
      if (!value(o.statsJson)) return std::nullopt;
    } else if (!a.empty() && a[0] == '-') {
      // Reached only after the known names have failed to match. A game folder whose name starts
      // with '-' has to be written as a path, such as ./-demo.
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
  // Checked after the loop so that --out may stand before or after the option that needs it.
  if (o.screenshotEvery > 0 && o.outDir.empty()) {
    error = "--screenshot-every needs --out DIR";
    return std::nullopt;
  }
  if (!o.screenshotAt.empty() && o.outDir.empty()) {
    error = "--screenshot-at needs --out DIR";
    return std::nullopt;
  }
  // A headless fixed-step run has no wall time in which files could change.
  if (o.watch && !play && !o.realtime) {
    error = "--watch needs --realtime (or play)";
    return std::nullopt;
  }
  return o;
}

}  // namespace orvex_runner
