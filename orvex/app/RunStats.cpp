/*
 * Measures what a run costs. AddFrame sorts frame times into a logarithmic histogram and keeps the
 * exact maximum; Collect reads the percentiles back out of it and then asks the Lua state, the
 * engine, the tweens, the scheduler and the operating system for their current figures. The two
 * formatters only print a filled RunFigures. BucketOf and BucketEdgeMs must stay matched, since a
 * percentile is answered with a bucket's edge and not with a stored time.
 */
#include "orvex/app/RunStats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "engine/base/HeapInUse.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/tween/OrvexTween.h"
#include "script/LuaServer.h"
#include "script/Registry.h"

extern "C" {
#include <lua.h>
}

namespace Orvex {

namespace {

const double kLogStep = std::log(1.01);

// A frame of 1 ms is 1000 microseconds: log(1000) / log(1.01) is about 694.2, cut to 694, and the
// 1 added gives bucket 695, whose upper edge is about 1.008 ms.
int BucketOf(double seconds) {
  const double us = seconds * 1e6;
  // The negated test sends NaN to bucket 0 as well, along with zero and negative times.
  if (!(us > 1.0)) return 0;
  // 1899 is the last of the kBuckets slots and takes all longer frames; it has to change together
  // with kBuckets.
  return std::min(static_cast<int>(std::log(us) / kLogStep) + 1, 1899);
}

// The upper edge of a bucket, in milliseconds.
double BucketEdgeMs(int bucket) { return bucket == 0 ? 0.001 : std::exp(bucket * kLogStep) / 1000.0; }

long CountNodes(const engine::Node* node) {
  long n = 1;
  for (int i = 0; i < node->childCount(); ++i) n += CountNodes(node->GetChild(i));
  return n;
}

long HeapInUseKb() { return static_cast<long>(engine::HeapInUseBytes() / 1024); }

// The file counts in pages: with pages of 4096 bytes, 2500 resident pages give 2500 * 4 = 10000
// KB. If it cannot be read the figure is 0.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

void RunStats::AddFrame(double seconds) {
  ++m_Histogram[BucketOf(seconds)];
  ++m_Frames;
  m_Max = std::max(m_Max, seconds);
}

void RunStats::ResetFrames() {
  m_Histogram.fill(0);
  m_Frames = 0;
  m_Max = 0;
}

double RunStats::Percentile(double fraction) const {
  if (m_Frames == 0) return 0;
  // The smallest bucket at or below which `fraction` of the frames fall, capped by the maximum.
  const double wanted = std::ceil(fraction * static_cast<double>(m_Frames));
  double seen = 0;
  for (int b = 0; b < kBuckets; ++b) {
    seen += m_Histogram[b];
    // A single 1 ms frame lies in bucket 695 with the edge 1.008 ms; the cap brings the answer
    // back to the 1 ms measured.
    if (seen >= wanted) return std::min(BucketEdgeMs(b), m_Max * 1000.0);
  }
  return m_Max * 1000.0;
}

RunFigures RunStats::Collect(bool fullCollect) const {
  RunFigures f;
  f.frames = m_Frames;
  f.frameP50Ms = Percentile(0.50);
  f.frameP95Ms = Percentile(0.95);
  f.frameMaxMs = m_Max * 1000.0;
  // Without a Lua state both script figures stay 0. A full collection has to run before the nodes
  // and objects are counted, because finalizers can let go of some of them.
  if (lua_State* L = OrvexLua::G()) {
    // Twice: what finalizers let go of in the first collection goes in the second.
    if (fullCollect)
      for (int i = 0; i < 2; ++i) lua_gc(L, LUA_GCCOLLECT, 0);
    // LUA_GCCOUNT gives whole kilobytes and LUA_GCCOUNTB the bytes left over: 2048 and 512 make
    // 2048.5.
    f.luaMemoryKb = lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0;
    f.registryReferences = script::Registry::Of(L).liveReferences();
  }
  for (const engine::Scene* scene : engine::Scene::Loaded())
    for (const engine::Node* root : scene->GetRootNodes()) f.liveNodes += CountNodes(root);
  f.liveObjects = engine::Object::liveCount();
  for (const engine::Canvas* c : engine::Canvas::SortedRootCanvases())
    if (c->isActiveAndEnabled() && c->renderMode() != engine::RenderMode::WorldSpace) ++f.canvasesPainted;
  f.tweensPlaying = OrvexTween::TotalPlayingTweens();
  f.schedulerTasks = static_cast<long>(Scheduler::taskCount());
  f.residentKb = ResidentKb();
  f.heapInUseKb = HeapInUseKb();
  return f;
}

std::string RunStats::FormatText(const RunFigures& f) {
  char line[512];
  std::snprintf(line, sizeof line,
                "frames %ld: frame time p50 %.2f ms, p95 %.2f ms, max %.2f ms; Lua memory %.1f KB; "
                "registry references %ld; live nodes %ld; live objects %ld; canvases painted %d; "
                "tweens playing %d; scheduler tasks %ld; resident %ld KB; heap in use %ld KB",
                f.frames, f.frameP50Ms, f.frameP95Ms, f.frameMaxMs, f.luaMemoryKb, f.registryReferences, f.liveNodes,
                f.liveObjects, f.canvasesPainted, f.tweensPlaying, f.schedulerTasks, f.residentKb, f.heapInUseKb);
  return line;
}

std::string RunStats::FormatJson(const RunFigures& f) {
  char text[768];
  // The arguments must keep the order and types of the format string. Unlike the text form, this
  // one ends with a newline.
  std::snprintf(text, sizeof text,
                "{\"frames\":%ld,\"frameTimeMs\":{\"p50\":%.4f,\"p95\":%.4f,\"max\":%.4f},"
                "\"luaMemoryKb\":%.3f,\"registryReferences\":%ld,\"liveNodes\":%ld,\"liveObjects\":%ld,"
                "\"canvasesPainted\":%d,\"tweensPlaying\":%d,\"schedulerTasks\":%ld,\"residentKb\":%ld,"
                "\"heapInUseKb\":%ld}\n",
                f.frames, f.frameP50Ms, f.frameP95Ms, f.frameMaxMs, f.luaMemoryKb, f.registryReferences, f.liveNodes,
                f.liveObjects, f.canvasesPainted, f.tweensPlaying, f.schedulerTasks, f.residentKb, f.heapInUseKb);
  return text;
}

}  // namespace Orvex
