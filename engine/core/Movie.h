#pragma once
// engine::Movie: the full-screen movie playback stand-in. Nothing is shown: PlayFullScreen logs
// "Playing movie <path>", then returns once its configured duration (default 0: at once) has
// passed in wall time, or earlier at a touch or key queued in Input (unless the control mode is
// Hidden) or an Interrupt() from another thread. It returns whether the movie ran to its end.
// Every call is recorded for tests (history()).
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FullScreenMovieControlMode { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class FullScreenMovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

class Movie {
 public:
  struct Playback {
    std::string path;
    Color background;
    FullScreenMovieControlMode controlMode;
    FullScreenMovieScalingMode scalingMode;
    bool interrupted;
  };

  static bool PlayFullScreen(const std::string& path, Color background,
                             FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full,
                             FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit);
  static float duration();
  static void set_duration(float seconds);
  static void Interrupt();
  static std::vector<Playback> history();
  static void ClearHistory();
};

}  // namespace engine
