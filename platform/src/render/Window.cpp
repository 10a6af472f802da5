#include "haul/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace haul {

// The video subsystem stays started after the window closes: stopping it unloads the GL
// driver, and a driver unloaded before the process ends leaves its allocations without a name
// for the leak checker, which then cannot tell them from the game's.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  Uint32 id = 0;
  bool damaged = true;  // nothing drawn yet

  // Runs inside SDL's event pumping, on the thread that pumps.
  static int Watch(void* self, SDL_Event* e) {
    auto* impl = static_cast<Impl*>(self);
    if (e->type != SDL_WINDOWEVENT || e->window.windowID != impl->id) return 0;
    switch (e->window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        impl->damaged = true;
        break;
      default:
        break;
    }
    return 0;
  }

  ~Impl() {
    if (window) SDL_DelEventWatch(&Impl::Watch, this);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, Log& log, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = settings.width, height = settings.height;
  if (settings.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Only a window manager makes a window fill the screen; without one the window keeps the
    // size it was made with while SDL reports the desktop's, and drawing lands in a corner.
    // Made at the desktop's size, the window fills the screen either way.
    if (SDL_DisplayMode desktop; SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
  if (!impl->window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  impl->id = SDL_GetWindowID(impl->window);
  SDL_AddEventWatch(&Impl::Watch, impl.get());
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(impl->window, impl->context) != 0) {
    error = std::string("cannot use the OpenGL context: ") + SDL_GetError();
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed; this machine offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  if (settings.vsync) {
    // Adaptive sync where offered, else plain; some drivers offer neither.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  impl->vsync = SDL_GL_GetSwapInterval() != 0;
  auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
  log.Info("window " + std::to_string(window->drawableWidth()) + "x" +
           std::to_string(window->drawableHeight()) + " on " + window->rendererName() +
           (window->vsyncActive() ? ", vsync" : ", no vsync"));
  return window;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

bool Window::vsyncActive() const {
  return impl_->vsync;
}

void Window::Swap() {
  SDL_GL_SwapWindow(impl_->window);
}

void Window::Finish() {
  glFinish();
}

bool Window::TakeDamage() {
  return std::exchange(impl_->damaged, false);
}

std::string Window::rendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

bool Window::SaveScreenshot(const std::string& pngPath, std::string& error) {
  const int w = drawableWidth(), h = drawableHeight();
  if (w <= 0 || h <= 0) {
    error = "the window has no picture to save";
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom; PNG rows at the top.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    error = std::string("cannot make the screenshot: ") + SDL_GetError();
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch);
  const bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  if (!ok) error = "cannot write " + pngPath + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace haul
