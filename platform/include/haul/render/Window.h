#pragma once

#include <memory>
#include <string>

#include "haul/core/Log.h"

namespace haul {

struct WindowSettings {
  int width = 1280;         // pixels (window system units before any high-density scaling)
  int height = 720;         // pixels
  bool fullscreen = false;  // fills the desktop at its own resolution; width and height unused
  bool vsync = true;
  std::string title = "Haul";
};

// The game's window with its OpenGL 3.3 core context, current on the thread that opened it.
// Destroy the Renderer drawing into it before the window.
class Window {
 public:
  // Starts the video system and opens the window; null with the reason in `error` when the
  // machine has no display or no suitable OpenGL.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, Log& log, std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // The size of the picture drawn, in pixels; read afresh on every call, so it follows resizes.
  int drawableWidth() const;
  int drawableHeight() const;
  bool vsyncActive() const;
  void Swap();
  // Waits until the GL has finished everything asked of it, the last swap included: a frame
  // timed as shown is then really on the screen.
  void Finish();
  // True once after the system lost what the window showed (it was uncovered, resized,
  // shown or restored): the next frame must be drawn even if nothing in it changed.
  bool TakeDamage();
  // Reads back the frame just drawn (call before Swap) and writes it as a PNG file.
  bool SaveScreenshot(const std::string& pngPath, std::string& error);
  // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string rendererName() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
