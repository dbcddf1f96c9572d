#pragma once
// Orvex::RunStats: what a run costs, for `--stats` and `--stats-json`. Frame times go into a
// fixed histogram (about 1 % resolution from 1 microsecond to 100 seconds), so a run of any
// length keeps the same memory; the other figures are read from the live process when asked.
#include <array>
#include <cstdint>
#include <string>

namespace Orvex {

struct RunFigures {
  long frames = 0;        // frames measured
  double frameP50Ms = 0;  // frame time percentiles and maximum, in milliseconds
  double frameP95Ms = 0;
  double frameMaxMs = 0;
  double luaMemoryKb = 0;       // collectgarbage("count") of the game's Lua state
  long registryReferences = 0;  // script handles holding registry references
  long liveNodes = 0;           // nodes in the loaded scenes (the persistent one included)
  long liveObjects = 0;         // engine objects of every kind not yet freed
  int canvasesPainted = 0;      // root canvases the renderer draws in a frame
  int tweensPlaying = 0;
  long schedulerTasks = 0;
  long residentKb = 0;  // the process's resident memory
  // What the process's heap holds allocated right now (the allocator's own count). Unlike the resident
  // memory it does not keep what was freed, so it tells growing use from the allocator keeping
  // the pages of a busy moment.
  long heapInUseKb = 0;
};

class RunStats {
 public:
  // One frame's wall time.
  void AddFrame(double seconds);
  // Forgets the frame times (the live figures are read afresh anyway).
  void ResetFrames();
  // The frame-time figures so far, with the live process's figures. With fullCollect the Lua state
  // is collected in full first, so that Lua memory and the objects script handles keep count only
  // what is still referenced (garbage not yet collected keeps its engine objects alive).
  RunFigures Collect(bool fullCollect = false) const;

  // "frames 600: frame time p50 0.41 ms, p95 0.60 ms, max 3.10 ms; ..." on one line.
  static std::string FormatText(const RunFigures& f);
  // {"frames":600,"frameTimeMs":{"p50":0.41,"p95":0.6,"max":3.1},"luaMemoryKb":...}
  static std::string FormatJson(const RunFigures& f);

 private:
  static constexpr int kBuckets = 1900;  // 1.01^1900 microseconds is about 160 seconds
  double Percentile(double fraction) const;

  std::array<std::uint32_t, kBuckets> m_Histogram{};
  long m_Frames = 0;
  double m_Max = 0;
};

}  // namespace Orvex
