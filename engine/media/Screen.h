#pragma once
// engine::Screen: the size of the screen in pixels. Headless it is whatever the runner or a test
// sets (1280 x 720 at start); cameras map their viewport rectangles onto it and overlay canvases
// cover it.
//  - safeArea(): the part of the screen not covered by notches and rounded corners, in pixels
//    from the bottom-left; the whole screen unless set. A set area is cut to the screen.
//  - orientation(): what was asked for with set_orientation; while that is AutoRotation (the
//    default) it reads the orientation the size shows: Portrait when taller than wide, else
//    LandscapeLeft.
#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};

class Screen {
 public:
  static int width() { return s_Width; }
  static int height() { return s_Height; }
  static float dpi() { return s_Dpi; }
  // Sizes below 1 pixel count as 1. The listener (the UI canvases) hears every change.
  static void SetResolution(int width, int height) {
    s_Width = width < 1 ? 1 : width;
    s_Height = height < 1 ? 1 : height;
    if (s_Listener) s_Listener();
  }
  using ResolutionListener = void (*)();
  static void set_resolutionListener(ResolutionListener l) { s_Listener = l; }
  static void set_dpi(float dpi) { s_Dpi = dpi; }

  static Rect safeArea() {
    if (!s_HasSafeArea) return Rect(0, 0, static_cast<float>(s_Width), static_cast<float>(s_Height));
    const float w = static_cast<float>(s_Width), h = static_cast<float>(s_Height);
    const float x0 = Mathf::Clamp(s_SafeArea.xMin(), 0.0f, w), x1 = Mathf::Clamp(s_SafeArea.xMax(), 0.0f, w);
    const float y0 = Mathf::Clamp(s_SafeArea.yMin(), 0.0f, h), y1 = Mathf::Clamp(s_SafeArea.yMax(), 0.0f, h);
    return Rect::MinMaxRect(x0, y0, x1, y1);
  }
  static void set_safeArea(Rect r) {
    s_SafeArea = r;
    s_HasSafeArea = true;
  }
  static void ClearSafeArea() { s_HasSafeArea = false; }

  static ScreenOrientation orientation() {
    if (s_Orientation != ScreenOrientation::AutoRotation) return s_Orientation;
    return s_Height > s_Width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
  }
  static void set_orientation(ScreenOrientation o) { s_Orientation = o; }

  // Everything above at once, so that whoever changes the screen for a while can put it back.
  struct State {
    int width, height;
    float dpi;
    bool hasSafeArea;
    Rect safeArea;
    ScreenOrientation orientation;
  };
  static State state() { return {s_Width, s_Height, s_Dpi, s_HasSafeArea, s_SafeArea, s_Orientation}; }
  static void set_state(const State& s) {
    s_Dpi = s.dpi;
    s_HasSafeArea = s.hasSafeArea;
    s_SafeArea = s.safeArea;
    s_Orientation = s.orientation;
    SetResolution(s.width, s.height);
  }

  // Start-up state: 1280 x 720 at 160 dpi, whole-screen safe area, automatic orientation.
  static void Reset() {
    s_Dpi = 160.0f;
    s_HasSafeArea = false;
    s_Orientation = ScreenOrientation::AutoRotation;
    SetResolution(1280, 720);
  }

 private:
  static inline int s_Width = 1280;
  static inline int s_Height = 720;
  static inline float s_Dpi = 160.0f;
  static inline Rect s_SafeArea;
  static inline bool s_HasSafeArea = false;
  static inline ScreenOrientation s_Orientation = ScreenOrientation::AutoRotation;
  static inline ResolutionListener s_Listener = nullptr;
};

}  // namespace engine
