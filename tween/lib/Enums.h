/*
 * Defines the int32_t values that select an ease, a loop, an update phase, a rotation or a path.
 * Ease runs from 1 to 35 without gaps, which lets IsValidEase test a plain range and FloatLanes
 * use the value as a block index.
 */
#pragma once
// The library's enumerations. Scripts pass these numbers through unchanged, so they are fixed.
#include <cstdint>

namespace tween {

enum class Ease : int32_t {
  Linear = 1,
  SineIn,
  SineOut,
  SineInOut,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  CircIn,
  CircOut,
  CircInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BackIn,
  BackOut,
  BackInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
  Flash,
  FlashIn,
  FlashOut,
  FlashInOut,  // FlashInOut = 35
};

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };
// FloatLanes indexes its counters by these values and packs them into the low bits of a lane's
// flags.
enum class UpdateType : int32_t { Normal = 0, Late = 1, Fixed = 2 };
enum class RotateMode : int32_t { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };
enum class PathType : int32_t { Linear = 0, CatmullRom = 1 };
enum class PathMode : int32_t { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };

}  // namespace tween
