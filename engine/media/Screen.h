#pragma once
// engine::Screen: the size of the screen in pixels. Headless it is whatever the runner or a test
// sets (1280 x 720 at start); cameras map their viewport rectangles onto it.
namespace engine {

class Screen {
 public:
  static int width() { return s_Width; }
  static int height() { return s_Height; }
  static float dpi() { return s_Dpi; }
  // Sizes below 1 pixel count as 1.
  static void SetResolution(int width, int height) {
    s_Width = width < 1 ? 1 : width;
    s_Height = height < 1 ? 1 : height;
  }
  static void set_dpi(float dpi) { s_Dpi = dpi; }

 private:
  static inline int s_Width = 1280;
  static inline int s_Height = 720;
  static inline float s_Dpi = 160.0f;
};

}  // namespace engine
