/*
 * Draws particles as camera-facing quads, blended from back to front. Init builds two variants of
 * one shader pair, plain and textured, and the vertex layout, and has to succeed before Draw is
 * called. Draw sorts the emitters, sets the frame's uniforms on both programs, then sorts each
 * emitter's particles, refills one shared vertex buffer and issues one draw call. The index buffer
 * is kept between emitters and frames and only grows.
 */
#include "ParticleDrawer.h"

#include <algorithm>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "WorldShaders.h"
#include "haul/core/Transform.h"

#include "GlVertexLayout.h"

namespace haul {

bool ParticleDrawer::Build(Program& p, bool textured, std::string& error) {
  if (!p.gl.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error,
                  textured ? "#define TEXTURED\n" : ""))
    return false;
  p.viewProj = p.gl.Uniform("uViewProj");
  p.additive = p.gl.Uniform("uAdditive");
  p.eye = p.gl.Uniform("uEye");
  p.fogColor = p.gl.Uniform("uFogColor");
  p.fog = p.gl.Uniform("uFog");
  // glUniform1i writes to the program in use, so this comes before the sampler is pointed at
  // texture unit 0, the unit Draw makes active.
  p.gl.Use();
  if (textured) glUniform1i(p.gl.Uniform("uTexture"), 0);
  return true;
}

bool ParticleDrawer::Init(std::string& error) {
  if (!Build(puff_, false, error) || !Build(textured_, true, error)) return false;
  arrays_.Create(true);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  FloatAttribute(0, 3, stride, offsetof(Vertex, position));
  FloatAttribute(1, 2, stride, offsetof(Vertex, uv));
  FloatAttribute(2, 4, stride, offsetof(Vertex, color));
  glBindVertexArray(0);
  return true;
}

void ParticleDrawer::Draw(const std::vector<const ParticleEmitter*>& emitters, const WorldView& view,
                          const WorldLighting& lighting) {
  std::vector<std::pair<float, const ParticleEmitter*>> byDistance;
  // Distance is measured along the view direction from the emitter's own position, so emitters are
  // ordered as wholes and their particles are not interleaved.
  for (const ParticleEmitter* e : emitters)
    if (!e->particles().empty())
      byDistance.emplace_back(glm::dot(e->transform().position() - view.eye, view.forward), e);
  if (byDistance.empty()) return;
  std::sort(byDistance.begin(), byDistance.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });

  for (Program* p : {&puff_, &textured_}) {
    p->gl.Use();
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3f(p->eye, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(p->fogColor, lighting.fogColor.x, lighting.fogColor.y, lighting.fogColor.z);
    glUniform3f(p->fog, lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Quads are tested against the depth already drawn but write none, or a near one could hide
  // others that should show through it. The mask is turned on again at the end because glClear
  // obeys it too.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source is added as it stands and the destination scaled by one minus source alpha, so a
  // fragment of alpha 0 purely adds light. One blend state thus serves all emitters, and only
  // uAdditive changes between them.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  arrays_.Bind();
  glActiveTexture(GL_TEXTURE0);

  for (const auto& [distance, e] : byDistance) {
    order_.clear();
    for (const Particle& p : e->particles())
      order_.emplace_back(glm::dot(p.position - view.eye, view.forward), &p);
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    vertices_.clear();
    for (const auto& [depth, p] : order_) {
      if (depth < 0) continue;  // behind the eye
      const float half = e->SizeAt(*p) * 0.5f;
      const Color c = e->ColorAt(*p);
      const Vec4 color(c.r, c.g, c.b, c.a);
      const Vec3 r = view.right * half, u = view.up * half;
      // The corners run bottom left, bottom right, top right, top left, the order the index
      // pattern below relies on.
      vertices_.push_back(Vertex{p->position - r - u, Vec2(0, 0), color});
      vertices_.push_back(Vertex{p->position + r - u, Vec2(1, 0), color});
      vertices_.push_back(Vertex{p->position + r + u, Vec2(1, 1), color});
      vertices_.push_back(Vertex{p->position - r + u, Vec2(0, 1), color});
    }
    if (vertices_.empty()) continue;
    const std::size_t quads = vertices_.size() / 4;
    // Indices depend only on a quad's number, so they are rebuilt just when the count outgrows
    // them: 300 quads make room for 600. Quad 1 gets 4, 5, 6, 4, 6, 7.
    if (quads > quadCapacity_) {
      quadCapacity_ = std::max<std::size_t>(quads * 2, 256);
      std::vector<std::uint32_t> indices;
      indices.reserve(quadCapacity_ * 6);
      for (std::uint32_t q = 0; q < quadCapacity_; ++q)
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    }
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboBytes_) vboBytes_ = bytes * 2;
    // Null data gives the buffer fresh storage, so the driver need not wait for the previous
    // emitter's draw to finish reading.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    const GlTexture* tex = e->texture ? pictures_.ForWorld(e->texture) : nullptr;
    const Program& p = tex ? textured_ : puff_;
    p.gl.Use();
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id() : 0);
    glUniform1f(p.additive, e->additive ? 1.0f : 0.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace haul
