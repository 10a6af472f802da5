#pragma once

#include <epoxy/gl.h>

#include <string>

#include "GlProgram.h"
#include "GlVertexArray.h"
#include "WorldView.h"

namespace haul {

// The sky: a dome around the eye, graded from the horizon to the top with the ground colour
// below the horizon and a warm glow towards the sun, drawn before the world. The dome ends a
// little below the horizon: what is under it must already be cleared to the ground colour.
class SkyDrawer {
 public:
  SkyDrawer() = default;
  SkyDrawer(const SkyDrawer&) = delete;
  SkyDrawer& operator=(const SkyDrawer&) = delete;

  bool Init(std::string& error);
  void Draw(const WorldView& view, const WorldLighting& lighting);

 private:
  GlProgram program_;
  GlVertexArray arrays_;
  GLsizei indexCount_ = 0;
  GLint viewProj_ = -1, top_ = -1, horizon_ = -1, ground_ = -1, sunDirection_ = -1, sunColor_ = -1;
};

}  // namespace haul
