#include "WorldDrawer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "PrimitiveMeshBuilder.h"
#include "ShadowMap.h"
#include "WorldShaders.h"
#include "haul/core/Transform.h"

namespace haul {

namespace {

float LargestScale(const Mat4& m) {
  const float s = std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                            glm::dot(Vec3(m[2]), Vec3(m[2]))});
  return std::sqrt(s);
}

Vec4 ToVec4(const Color& c) {
  return Vec4(c.r, c.g, c.b, c.a);
}

void SetVec3(GLint location, Vec3 v) {
  glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

WorldDrawer::~WorldDrawer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool WorldDrawer::Init(std::string& error) {
  if (!lit_.Build("world", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  if (!depth_.Build("shadow", shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  u_ = LitUniforms{lit_.Uniform("uViewProj"),      lit_.Uniform("uLightViewProj"), lit_.Uniform("uTiling"),
                   lit_.Uniform("uNormalOffset"),  lit_.Uniform("uHasTexture"),    lit_.Uniform("uUnlit"),
                   lit_.Uniform("uShadows"),       lit_.Uniform("uShadowStrength"), lit_.Uniform("uShadowTexel"),
                   lit_.Uniform("uSunDirection"),  lit_.Uniform("uSunColor"),      lit_.Uniform("uAmbient"),
                   lit_.Uniform("uEye"),           lit_.Uniform("uFogColor"),      lit_.Uniform("uFog")};
  lit_.Use();
  glUniform1i(lit_.Uniform("uTexture"), 0);
  glUniform1i(lit_.Uniform("uShadowMap"), 1);
  depthLightViewProj_ = depth_.Uniform("uLightViewProj");
  for (int s = 0; s < 6; ++s) {
    const MeshData data = PrimitiveMeshBuilder::Build(static_cast<PrimitiveShape>(s));
    primitives_[static_cast<std::size_t>(s)] = std::make_unique<GlMesh>();
    primitives_[static_cast<std::size_t>(s)]->Upload(data);
    primitiveRadius_[static_cast<std::size_t>(s)] = data.radius;
  }
  glGenBuffers(1, &instanceBuffer_);
  return true;
}

void WorldDrawer::Forget(const Behaviour* component) {
  if (const auto* mesh = dynamic_cast<const RuntimeMesh*>(component)) uploaded_.erase(mesh);
}

void WorldDrawer::ForgetAll() {
  uploaded_.clear();
  opaque_.clear();
  blended_.clear();
}

void WorldDrawer::AddItem(Item item) {
  (item.blended ? blended_ : opaque_).push_back(item);
}

WorldDrawer::Uploaded& WorldDrawer::Upload(const RuntimeMesh& mesh) {
  auto& slot = uploaded_[&mesh];
  if (!slot) slot = std::make_unique<Uploaded>();
  Uploaded& up = *slot;
  if (up.version == mesh.version()) return up;
  up.version = mesh.version();
  up.usable = mesh.Valid() && !mesh.triangles().empty();
  if (!up.usable) return up;

  const auto& positions = mesh.vertices();
  const auto& tris = mesh.triangles();
  scratch_.resize(positions.size());
  Vec3 lo(1e30f), hi(-1e30f);
  up.seeThrough = false;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    MeshVertex& v = scratch_[i];
    v.position = positions[i];
    v.normal = mesh.normals().empty() ? Vec3(0) : mesh.normals()[i];
    v.uv = mesh.uvs().empty() ? Vec2(0) : mesh.uvs()[i];
    v.color = mesh.colors().empty() ? Vec4(1) : ToVec4(mesh.colors()[i]);
    up.seeThrough = up.seeThrough || v.color.a < 1.0f;
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  if (mesh.normals().empty()) {
    // Area-weighted face normals, summed at each corner.
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
      MeshVertex &a = scratch_[tris[t]], &b = scratch_[tris[t + 1]], &c = scratch_[tris[t + 2]];
      const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += n, b.normal += n, c.normal += n;
    }
    for (MeshVertex& v : scratch_) {
      const float len = glm::length(v.normal);
      v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
    }
  }
  up.center = (lo + hi) * 0.5f;
  up.radius = glm::length(hi - lo) * 0.5f;
  up.mesh.Upload(scratch_.data(), scratch_.size(), tris.data(), tris.size());
  return up;
}

void WorldDrawer::Prepare(const std::vector<const MeshRenderer*>& meshes,
                          const std::vector<const RuntimeMesh*>& runtimeMeshes,
                          const std::vector<const WorldText*>& texts) {
  opaque_.clear();
  blended_.clear();
  for (const MeshRenderer* r : meshes) {
    const Material& m = r->material();
    const auto shape = static_cast<std::size_t>(r->mesh);
    Item item;
    item.mesh = primitives_[shape].get();
    item.instance.model = r->transform().LocalToWorld();
    item.instance.color = ToVec4(m.EffectiveColor());
    item.center = Vec3(item.instance.model[3]);
    item.radius = primitiveRadius_[shape] * LargestScale(item.instance.model);
    const GlTexture* tex = m.texture ? pictures_.ForWorld(m.texture) : nullptr;
    item.texture = tex ? tex->id() : 0;
    item.tiling = m.tiling;
    item.unlit = m.unlit;
    item.receiveShadows = r->receiveShadows;
    item.castShadows = r->castShadows;
    item.blended = item.instance.color.a < 1.0f || (tex && tex->seeThrough());
    AddItem(item);
  }
  for (const RuntimeMesh* r : runtimeMeshes) {
    Uploaded& up = Upload(*r);
    if (!up.usable) continue;
    const Material& m = r->material;
    Item item;
    item.mesh = &up.mesh;
    item.instance.model = r->transform().LocalToWorld();
    item.instance.color = ToVec4(m.EffectiveColor());
    item.center = Vec3(item.instance.model * Vec4(up.center, 1));
    item.radius = up.radius * LargestScale(item.instance.model);
    const GlTexture* tex = m.texture ? pictures_.ForWorld(m.texture) : nullptr;
    item.texture = tex ? tex->id() : 0;
    item.tiling = m.tiling;
    item.unlit = m.unlit;
    item.receiveShadows = r->receiveShadows;
    item.castShadows = r->castShadows;
    item.blended = item.instance.color.a < 1.0f || up.seeThrough || (tex && tex->seeThrough());
    AddItem(item);
  }
  for (const WorldText* t : texts) {
    if (t->text.empty() || t->fontSize <= 0) continue;
    const int pixels = std::clamp(t->fontSize, 8, 256);
    const TextImage* image = texts_.Get(t->text, pixels, false, 0, TextBlockAlign::Center, true);
    if (!image) continue;
    const float metresPerPixel = t->characterSize * static_cast<float>(t->fontSize) / static_cast<float>(pixels);
    Item item;
    item.mesh = primitives_[static_cast<std::size_t>(PrimitiveShape::Quad)].get();
    item.instance.model =
        glm::scale(t->transform().LocalToWorld(), Vec3(static_cast<float>(image->width) * metresPerPixel,
                                                       static_cast<float>(image->height) * metresPerPixel, 1));
    item.instance.color = ToVec4(t->color);
    item.center = Vec3(item.instance.model[3]);
    item.radius = 0.71f * LargestScale(item.instance.model);
    item.texture = image->texture.id();
    item.unlit = true;
    item.receiveShadows = false;
    item.castShadows = false;
    item.blended = true;
    AddItem(item);
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.mesh, a.texture, a.unlit, a.receiveShadows, a.tiling.x, a.tiling.y) <
           std::tie(b.mesh, b.texture, b.unlit, b.receiveShadows, b.tiling.x, b.tiling.y);
  });
}

std::size_t WorldDrawer::Stage(const std::vector<MeshInstance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = instances.size() * sizeof(MeshInstance);
  if (bytes > instanceBytes_) instanceBytes_ = std::max<std::size_t>(bytes * 2, 64 * sizeof(MeshInstance));
  // A fresh store each pass: the GL may still be drawing from the last one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
  return 0;
}

void WorldDrawer::DrawShadows(const ShadowMap& shadowMap) {
  staging_.clear();
  runs_.clear();
  const GlMesh* runMesh = nullptr;
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    const Item& it = opaque_[i];
    if (!it.castShadows || !shadowMap.Covers(it.center, it.radius)) continue;
    if (it.mesh != runMesh || runs_.empty()) {
      runs_.emplace_back(i, staging_.size());
      runMesh = it.mesh;
    }
    staging_.push_back(it.instance);
  }
  shadowMap.BeginPass();
  if (!staging_.empty()) {
    Stage(staging_);
    depth_.Use();
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, glm::value_ptr(shadowMap.lightViewProj()));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const std::size_t first = runs_[r].second;
      const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].second : staging_.size();
      opaque_[runs_[r].first].mesh->Draw(instanceBuffer_, first * sizeof(MeshInstance),
                                         static_cast<GLsizei>(end - first));
      ++drawCalls_;
    }
  }
  shadowMap.EndPass();
}

void WorldDrawer::UseLit(const WorldView& view, const WorldLighting& lighting) {
  lit_.Use();
  const ShadowMap* sm = lighting.shadowMap;
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, glm::value_ptr(sm ? sm->lightViewProj() : Mat4(1.0f)));
  glUniform1f(u_.normalOffset, sm ? sm->texelWorld() * 1.5f : 0.0f);
  glUniform1f(u_.shadowStrength, lighting.shadowStrength);
  const float texel = sm ? 1.0f / static_cast<float>(sm->size()) : 0.0f;
  glUniform2f(u_.shadowTexel, texel, texel);
  SetVec3(u_.sunDirection, lighting.sunDirection);
  SetVec3(u_.sunColor, lighting.sunColor);
  SetVec3(u_.ambient, lighting.ambient);
  SetVec3(u_.eye, view.eye);
  SetVec3(u_.fogColor, lighting.fogColor);
  glUniform3f(u_.fog, lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sm ? sm->texture() : 0);
  glActiveTexture(GL_TEXTURE0);
  shadowsOn_ = sm != nullptr;
}

void WorldDrawer::SetSurface(const Item& item) {
  glBindTexture(GL_TEXTURE_2D, item.texture);
  glUniform1i(u_.hasTexture, item.texture != 0);
  glUniform2f(u_.tiling, item.tiling.x, item.tiling.y);
  glUniform1i(u_.unlit, item.unlit);
  glUniform1i(u_.shadows, shadowsOn_ && item.receiveShadows && !item.unlit);
}

void WorldDrawer::DrawOpaque(const WorldView& view, const WorldLighting& lighting) {
  staging_.clear();
  runs_.clear();
  const Item* last = nullptr;
  const auto sameLook = [](const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit && a.receiveShadows == b.receiveShadows &&
           a.tiling == b.tiling;
  };
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    const Item& it = opaque_[i];
    if (!view.Sees(it.center, it.radius)) continue;
    if (!last || !sameLook(*last, it)) runs_.emplace_back(i, staging_.size());
    last = &it;
    staging_.push_back(it.instance);
  }
  if (staging_.empty()) return;
  Stage(staging_);
  UseLit(view, lighting);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    const Item& it = opaque_[runs_[r].first];
    const std::size_t first = runs_[r].second;
    const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].second : staging_.size();
    SetSurface(it);
    it.mesh->Draw(instanceBuffer_, first * sizeof(MeshInstance), static_cast<GLsizei>(end - first));
    ++drawCalls_;
  }
}

void WorldDrawer::DrawBlended(const WorldView& view, const WorldLighting& lighting) {
  std::vector<std::pair<float, const Item*>> order;
  for (const Item& it : blended_)
    if (view.Sees(it.center, it.radius)) order.emplace_back(glm::dot(it.center - view.eye, view.forward), &it);
  if (order.empty()) return;
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  staging_.clear();
  for (const auto& [distance, it] : order) staging_.push_back(it->instance);
  Stage(staging_);
  UseLit(view, lighting);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  // Marks and lettering lie on other surfaces; pull them a hair towards the eye.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SetSurface(*order[i].second);
    order[i].second->mesh->Draw(instanceBuffer_, i * sizeof(MeshInstance), 1);
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace haul
