#pragma once
// The desktop window of `orvex play`: shows the UI canvases the software renderer paints each
// frame (uploaded to a streaming texture), and turns the mouse and keyboard into the input the
// game takes from scripted input: mouse buttons, moves while pressed and the wheel become pointer
// events in screen pixels with y up, Escape is the back key, typed text and backspace go to the
// focused input field, and a resize changes the screen size.
#include <memory>
#include <string>

#include "engine/render/PixelBuffer.h"

namespace Orvex {
class GameHost;
}

namespace orvex_runner {

class PlayWindow {
 public:
  struct Settings {
    std::string title;
    int width = 1280;  // the screen in pixels
    int height = 720;
    float scale = 1.0f;  // window pixels per screen pixel
    bool vsync = true;
  };
  // Throws std::runtime_error with SDL's reason when no window can be made (no display).
  explicit PlayWindow(const Settings& settings);
  ~PlayWindow();
  PlayWindow(const PlayWindow&) = delete;
  PlayWindow& operator=(const PlayWindow&) = delete;

  // Hands this frame's window events to the host; false once the window was asked to close.
  bool PumpEvents(Orvex::GameHost& host);
  // Paints the screen and shows it; with readBack, also reads the window's pixels back from the
  // renderer (at the window's size) as they are presented.
  void Present(engine::PixelBuffer* readBack = nullptr);
  void SetTitle(const std::string& title);

  // The pieces of Present, for measuring them apart: the software painter's picture, and its
  // upload and presentation.
  static engine::PixelBuffer Paint();
  void Show(const engine::PixelBuffer& image, engine::PixelBuffer* readBack = nullptr);

 private:
  engine::PixelBuffer ReadPixels() const;
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace orvex_runner
