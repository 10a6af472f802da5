#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "GlProgram.h"
#include "GlVertexArray.h"
#include "PictureCache.h"
#include "WorldView.h"
#include "haul/render/ParticleEmitter.h"

namespace haul {

// Particles as quads turned to face the camera, each emitter's from the farthest to the
// nearest, emitters from the farthest to the nearest.
class ParticleDrawer {
 public:
  explicit ParticleDrawer(PictureCache& pictures) : pictures_(pictures) {}
  ParticleDrawer(const ParticleDrawer&) = delete;
  ParticleDrawer& operator=(const ParticleDrawer&) = delete;

  bool Init(std::string& error);
  void Draw(const std::vector<const ParticleEmitter*>& emitters, const WorldView& view,
            const WorldLighting& lighting);
  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
  };

  struct Program {
    GlProgram gl;
    GLint viewProj = -1, additive = -1, eye = -1, fogColor = -1, fog = -1;
  };
  bool Build(Program& p, bool textured, std::string& error);

  PictureCache& pictures_;
  Program puff_, textured_;
  GlVertexArray arrays_;
  std::size_t vboBytes_ = 0;
  std::size_t quadCapacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<std::pair<float, const Particle*>> order_;
  int drawCalls_ = 0;
};

}  // namespace haul
