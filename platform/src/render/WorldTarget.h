#pragma once

#include <epoxy/gl.h>

#include <string>

#include "GlProgram.h"
#include "GlVertexArray.h"

namespace haul {

// An offscreen picture the 3D world is drawn into at fewer pixels than the window has, then
// stretched over the window with linear filtering. A software GL shades every pixel on the
// CPU, so a world drawn at two thirds of the window's width and height costs less than half;
// the flat layer is drawn afterwards straight into the window, at full sharpness.
class WorldTarget {
 public:
  WorldTarget() = default;
  WorldTarget(const WorldTarget&) = delete;
  WorldTarget& operator=(const WorldTarget&) = delete;
  ~WorldTarget();

  bool Init(std::string& error);
  // Makes (or keeps) the picture at width x height pixels and binds it for drawing. False
  // with the reason when the GL cannot make it; the window is then bound instead.
  bool Bind(int width, int height, std::string& error);
  // Stretches the picture over the window's whole back buffer, which it binds, covering
  // every pixel: the window needs no clear of its own.
  void Present(int windowWidth, int windowHeight) const;

 private:
  void Release();

  GlProgram stretch_;
  GlVertexArray empty_;  // the stretching triangle's corners come from the vertex index
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace haul
