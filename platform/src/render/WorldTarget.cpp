/*
 * Keeps a framebuffer made of a colour texture and a depth renderbuffer, and draws that texture
 * over the window with a single triangle. Init has to succeed first; after that a frame calls
 * Bind, draws its world and calls Present. The framebuffer is kept from frame to frame and is
 * rebuilt when Bind is given another size.
 */
#include "WorldTarget.h"

#include <string>

namespace haul {

namespace {

// One triangle over the whole window; the picture's corners fall on the window's. A scaled
// blit would do the same, but a software GL takes a slow general path for it (15 ms at
// 1920x1080) where this costs a plain textured fill.
constexpr const char* kStretchVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex indices 0, 1 and 2 give vUV (0,0), (2,0) and (0,2), at clip positions (-1,-1), (3,-1) and
// (-1,3). The window cuts off what lies beyond 1, so the pixels drawn see vUV from 0 to 1.
constexpr const char* kStretchFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uPicture;
out vec4 oColor;
void main() {
  oColor = texture(uPicture, vUV);
}
)";

}  // namespace

// Deleting GL objects needs their context to be current, so the target must go before the context
// does.
WorldTarget::~WorldTarget() {
  Release();
}

bool WorldTarget::Init(std::string& error) {
  if (!stretch_.Build("world stretch", kStretchVertex, kStretchFragment, error)) return false;
  stretch_.Use();
  glUniform1i(stretch_.Uniform("uPicture"), 0);
  // A core profile draws nothing without a vertex array bound, even when the shader reads no
  // attributes.
  empty_.Create(false);
  glBindVertexArray(0);
  return true;
}

// Works on a half-built target too: handles still 0 are skipped, and zeroing them makes a second
// call do nothing.
void WorldTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

// The viewport is left as it was, so the caller sets it to match width and height.
bool WorldTarget::Bind(int width, int height, std::string& error) {
  if (fbo_ && width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  Release();
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter wants mipmaps, which this texture does not have; without this
  // line it could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // With the default repeat, linear filtering would mix the opposite edge into the border pixels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The depth is only tested against, never read: a renderbuffer.
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    error = "the world's offscreen picture is incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  // The size is stored only after success, so a failed Bind is tried afresh on the next call.
  width_ = width;
  height_ = height;
  return true;
}

void WorldTarget::Present(int windowWidth, int windowHeight) const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  stretch_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  empty_.Bind();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
  // The tests, blending and culling switched off above stay off.
  glDepthMask(GL_TRUE);
}

}  // namespace haul
