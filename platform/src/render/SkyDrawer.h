#pragma once

#include <epoxy/gl.h>

#include <string>

#include "GlProgram.h"
#include "WorldView.h"

namespace haul {

// The sky: a gradient from the horizon to the top, the ground colour below the horizon and
// a glow about the sun, drawn behind everything already in the depth buffer.
class SkyDrawer {
 public:
  SkyDrawer() = default;
  SkyDrawer(const SkyDrawer&) = delete;
  SkyDrawer& operator=(const SkyDrawer&) = delete;
  ~SkyDrawer();

  bool Init(std::string& error);
  void Draw(const WorldView& view, const WorldLighting& lighting);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
  GLint inverseViewProj_ = -1, eye_ = -1, top_ = -1, horizon_ = -1, ground_ = -1, sunDirection_ = -1, sunColor_ = -1;
};

}  // namespace haul
