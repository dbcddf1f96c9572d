#include "apps/orvex/PlayWindow.h"

#include <SDL.h>
#include <cmath>
#include <stdexcept>

#include "engine/render/CanvasPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputScript.h"
#include "orvex/app/GameHost.h"

namespace orvex_runner {

namespace {

std::runtime_error SdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// SDL's mouse buttons as the pointer ids of scripted input: the primary button is pointer 0,
// as a touch; the others are the mouse's right and middle buttons.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return 0;
  }
}
int PointerIdOf(int button) { return button == 0 ? 0 : button == 1 ? -2 : -3; }

}  // namespace

struct PlayWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  float scale = 1.0f;
  int pressedButtons = 0;  // bit n: button n held

  // Window pixels to screen pixels, origin bottom-left.
  engine::Vector2 ToScreen(int x, int y) const {
    const engine::Vector2 size = engine::Canvas::screenSize();
    return {static_cast<float>(x) / scale, size.y - static_cast<float>(y) / scale};
  }

  void EnsureTexture(int width, int height) {
    if (texture && width == textureWidth && height == textureHeight) return;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) throw SdlError("the window's texture");
    textureWidth = width;
    textureHeight = height;
  }
};

PlayWindow::PlayWindow(const Settings& settings) : m(std::make_unique<Impl>()) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw SdlError("no window can be opened");
  m->scale = settings.scale;
  const int w = std::max(1, static_cast<int>(std::lround(settings.width * settings.scale)));
  const int h = std::max(1, static_cast<int>(std::lround(settings.height * settings.scale)));
  m->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m->window) {
    SDL_Quit();
    throw SdlError("no window can be opened");
  }
  Uint32 flags = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  m->renderer = SDL_CreateRenderer(m->window, -1, flags);
  if (!m->renderer) m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_SOFTWARE);
  if (!m->renderer) {
    SDL_DestroyWindow(m->window);
    SDL_Quit();
    throw SdlError("no renderer for the window");
  }
  // Without vsync a present must not wait for the display either (some drivers default to it).
  if (!settings.vsync) SDL_RenderSetVSync(m->renderer, 0);
  // The picture is the screen's pixels, scaled without smoothing so that scale 1 is exact.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_StartTextInput();
}

PlayWindow::~PlayWindow() {
  SDL_StopTextInput();
  if (m->texture) SDL_DestroyTexture(m->texture);
  if (m->renderer) SDL_DestroyRenderer(m->renderer);
  if (m->window) SDL_DestroyWindow(m->window);
  // No SDL_Quit: it would unload the display libraries SDL opened while what they keep for the
  // process is still allocated (the leak checker then reports it without a name). The window is
  // gone; the libraries go with the process.
}

bool PlayWindow::PumpEvents(Orvex::GameHost& host) {
  using Kind = engine::ScriptedInput::Kind;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    engine::ScriptedInput in;
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = ButtonIndex(e.button.button);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        in.kind = down ? Kind::PointerDown : Kind::PointerUp;
        in.button = button;
        in.pointerId = PointerIdOf(button);
        in.position = m->ToScreen(e.button.x, e.button.y);
        if (down)
          m->pressedButtons |= 1 << button;
        else
          m->pressedButtons &= ~(1 << button);
        host.Deliver(in);
        break;
      }
      case SDL_MOUSEMOTION:
        // Scripted input moves pressed pointers only; so does the mouse.
        for (int button = 0; button < 3; ++button) {
          if (!(m->pressedButtons & (1 << button))) continue;
          in.kind = Kind::PointerMove;
          in.button = button;
          in.pointerId = PointerIdOf(button);
          in.position = m->ToScreen(e.motion.x, e.motion.y);
          host.Deliver(in);
        }
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        in.kind = Kind::Scroll;
        in.pointerId = -1;
        in.position = m->ToScreen(x, y);
        // SDL's wheel is positive away from the user; scripted wheel-down is positive.
        in.scrollDelta = {static_cast<float>(e.wheel.x), static_cast<float>(-e.wheel.y)};
        host.Deliver(in);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) host.TypeBackspace();
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE) {
          in.kind = Kind::BackKey;
          host.Deliver(in);
        }
        break;
      case SDL_TEXTINPUT:
        host.TypeText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const int w = std::max(1, static_cast<int>(std::lround(e.window.data1 / m->scale)));
          const int h = std::max(1, static_cast<int>(std::lround(e.window.data2 / m->scale)));
          host.ResizeScreen(w, h);
        }
        break;
      default:
        break;
    }
  }
  return open;
}

engine::PixelBuffer PlayWindow::Paint() { return engine::CanvasPainter::PaintScreen(); }

void PlayWindow::Show(const engine::PixelBuffer& image, engine::PixelBuffer* readBack) {
  m->EnsureTexture(image.width(), image.height());
  SDL_UpdateTexture(m->texture, nullptr, image.pixels().data(), image.width() * 4);
  SDL_RenderClear(m->renderer);
  SDL_RenderCopy(m->renderer, m->texture, nullptr, nullptr);
  // Read before presenting: what the back buffer holds after a present is undefined.
  if (readBack) *readBack = ReadPixels();
  SDL_RenderPresent(m->renderer);
}

void PlayWindow::Present(engine::PixelBuffer* readBack) { Show(Paint(), readBack); }

engine::PixelBuffer PlayWindow::ReadPixels() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m->renderer, &w, &h);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(m->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) != 0)
    throw SdlError("the window's pixels cannot be read back");
  return engine::PixelBuffer::FromRgba(w, h, rgba.data());
}

void PlayWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(m->window, title.c_str()); }

}  // namespace orvex_runner
