#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "GlProgram.h"
#include "GlVertexArray.h"
#include "WorldView.h"
#include "haul/render/WorldLine.h"

namespace haul {

// Lines in the world, one pixel wide and unlit, drawn over the world without a depth test so
// what they outline shows through whatever hides it.
class LineDrawer {
 public:
  LineDrawer() = default;
  LineDrawer(const LineDrawer&) = delete;
  LineDrawer& operator=(const LineDrawer&) = delete;

  bool Init(std::string& error);
  void Draw(const std::vector<WorldLine>& lines, const WorldView& view);
  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Vertex {
    Vec3 position;
    Vec4 color;
  };
  GlProgram program_;
  GLint viewProj_ = -1;
  GlVertexArray arrays_;
  std::vector<Vertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace haul
