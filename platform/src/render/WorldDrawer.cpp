/*
 * Draws meshes, runtime meshes and texts with instanced GL calls. Prepare turns the scene's
 * components into items, split into an opaque and a blended list; the drawing passes select from
 * those lists, stage the chosen instances in one shared buffer and draw from it. Init must succeed
 * first, and Prepare must run before the passes, since items hold plain pointers to meshes owned
 * elsewhere. The opaque and shadow passes rely on the sort that ends Prepare to find items they
 * can draw together, and the shadow map must be filled before a lit pass samples it.
 */
#include "WorldDrawer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "PrimitiveMeshBuilder.h"
#include "ShadowMap.h"
#include "WorldShaders.h"
#include "haul/core/Transform.h"

namespace haul {

namespace {

// Compares squared lengths and takes one root at the end. Scales of 2, 5 and 1 give 5, so a
// bounding radius multiplied by it still encloses an unevenly scaled shape.
float LargestScale(const Mat4& m) {
  const float s = std::max(
      {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))});
  return std::sqrt(s);
}

// The middle of a unit primitive's three extents once scaled: the length of the middle axis.
float MiddleScale(const Mat4& m) {
  float a = glm::length(Vec3(m[0])), b = glm::length(Vec3(m[1])), c = glm::length(Vec3(m[2]));
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  // After the two swaps c holds the largest, so the middle is the larger of the others: 4, 0.1, 2
  // become 0.1, 2, 4 and give 2.
  return std::max(a, b);
}

Vec4 ToVec4(const Color& c) {
  return Vec4(c.r, c.g, c.b, c.a);
}

void SetVec3(GLint location, Vec3 v) {
  glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

// The buffer name stays 0 until Init has made it; deleting it needs the GL context to be current.
WorldDrawer::~WorldDrawer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool WorldDrawer::Init(std::string& error) {
  for (std::size_t v = 0; v < lit_.size(); ++v) {
    LitProgram& p = lit_[v];
    std::string defines;
    // Bit 0 of the index stands for a texture and bit 1 for shadows, so variant 3 has both.
    // SetSurface picks the program by the same bits.
    if (v & 1) defines += "#define TEXTURED\n";
    if (v & 2) defines += "#define SHADOWED\n";
    if (!p.gl.Build("world", shaders::kLitVertex, shaders::kLitFragment, error, defines)) return false;
    p.viewProj = p.gl.Uniform("uViewProj");
    p.shadowMatrix = p.gl.Uniform("uShadowMatrix");
    p.tiling = p.gl.Uniform("uTiling");
    p.offset = p.gl.Uniform("uOffset");
    p.normalOffset = p.gl.Uniform("uNormalOffset");
    p.unlit = p.gl.Uniform("uUnlit");
    p.sunDirection = p.gl.Uniform("uSunDirection");
    p.sunColor = p.gl.Uniform("uSunColor");
    p.ambient = p.gl.Uniform("uAmbient");
    p.eye = p.gl.Uniform("uEye");
    p.fog = p.gl.Uniform("uFog");
    p.fogColor = p.gl.Uniform("uFogColor");
    p.shadowStrength = p.gl.Uniform("uShadowStrength");
    p.gl.Use();
    // The units are fixed here once: SetSurface binds pictures to unit 0, UseLit the shadow map to
    // unit 1.
    glUniform1i(p.gl.Uniform("uTexture"), 0);
    glUniform1i(p.gl.Uniform("uShadowMap"), 1);
  }
  if (!depth_.Build("shadow", shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  depthLightViewProj_ = depth_.Uniform("uLightViewProj");
  for (std::size_t s = 0; s < primitives_.size(); ++s) {
    const auto shape = static_cast<PrimitiveShape>(s);
    const MeshData data = PrimitiveMeshBuilder::Build(shape);
    primitives_[s] = std::make_unique<GlMesh>();
    primitives_[s]->Upload(data);
    primitiveRadius_[s] = data.radius;
    // A shape without a coarse form keeps a null pointer, which the passes read as "use the fine
    // mesh".
    if (PrimitiveMeshBuilder::HasCoarseForm(shape)) {
      coarsePrimitives_[s] = std::make_unique<GlMesh>();
      coarsePrimitives_[s]->Upload(PrimitiveMeshBuilder::Build(shape, PrimitiveMeshBuilder::Detail::Coarse));
    }
  }
  glGenBuffers(1, &instanceBuffer_);
  return true;
}

// Uploads are found by the component's address, so the entry must go before another mesh can be
// made at that address and be taken for this one. Items from the last Prepare may still point at
// the erased mesh, so Prepare has to run again before drawing.
void WorldDrawer::Forget(const Behaviour* component) {
  if (const auto* mesh = dynamic_cast<const RuntimeMesh*>(component)) {
    uploaded_.erase(mesh);
    batcher_.Forget(mesh);
  }
}

// The item lists go too, since they point into the meshes released here.
void WorldDrawer::ForgetAll() {
  uploaded_.clear();
  batcher_.ForgetAll();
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
  // Noted before the check below, so an unusable mesh is not examined again until its version
  // changes.
  up.version = mesh.version();
  up.usable = mesh.Valid() && !mesh.triangles().empty();
  if (!up.usable) return up;

  scratch_.Build(mesh);
  up.seeThrough = scratch_.seeThrough;
  // The sphere around the bounding box, in the mesh's own space: a box of 2 by 4 by 4 has a
  // diagonal of 6 and so a radius of 3. Prepare carries it into the world.
  up.center = (scratch_.lo + scratch_.hi) * 0.5f;
  up.radius = glm::length(scratch_.hi - scratch_.lo) * 0.5f;
  up.mesh.Upload(scratch_.vertices.data(), scratch_.vertices.size(), mesh.triangles().data(),
                 mesh.triangles().size());
  return up;
}

// Fills in what depends on the material alone; the caller still has to set the mesh, the bounds
// and whether it casts shadows.
WorldDrawer::Item WorldDrawer::SurfaceItem(const Material& m, bool receiveShadows, bool vertexSeeThrough) {
  Item item;
  item.instance.color = ToVec4(m.EffectiveColor());
  const GlTexture* tex = m.texture ? pictures_.ForWorld(m.texture) : nullptr;
  // Texture 0 means no picture and makes SetSurface choose the untextured program.
  item.texture = tex ? tex->id() : 0;
  item.tiling = m.tiling;
  item.offset = m.offset;
  item.unlit = m.unlit;
  item.receiveShadows = receiveShadows;
  // Any one source of transparency is enough: the colour's alpha, the vertices or the picture.
  item.blended = item.instance.color.a < 1.0f || vertexSeeThrough || (tex && tex->seeThrough());
  return item;
}

// Rebuilds both lists from nothing. The items hold no view-dependent data, so culling, level of
// detail and depth order are left to the passes.
void WorldDrawer::Prepare(const std::vector<const MeshRenderer*>& meshes,
                          const std::vector<const RuntimeMesh*>& runtimeMeshes,
                          const std::vector<const WorldText*>& texts) {
  opaque_.clear();
  blended_.clear();
  for (const MeshRenderer* r : meshes) {
    const auto shape = static_cast<std::size_t>(r->mesh);
    Item item = SurfaceItem(r->material(), r->receiveShadows, false);
    item.mesh = primitives_[shape].get();
    item.coarse = coarsePrimitives_[shape].get();
    item.instance.model = r->transform().LocalToWorld();
    item.center = Vec3(item.instance.model[3]);
    item.radius = primitiveRadius_[shape] * LargestScale(item.instance.model);
    item.thickness = MiddleScale(item.instance.model);
    item.castShadows = r->castShadows;
    AddItem(item);
  }
  singles_.clear();
  // The batcher puts into singles_ the meshes that are to be drawn on their own; the others come
  // back merged in batches().
  batcher_.Prepare(runtimeMeshes, singles_);
  for (const RuntimeMesh* r : singles_) {
    Uploaded& up = Upload(*r);
    if (!up.usable) continue;
    Item item = SurfaceItem(r->material, r->receiveShadows, up.seeThrough);
    item.mesh = &up.mesh;
    item.instance.model = r->transform().LocalToWorld();
    // The box's middle need not be the mesh's origin, so it goes through the whole matrix, unlike
    // a primitive's centre, which is the matrix's translation.
    item.center = Vec3(item.instance.model * Vec4(up.center, 1));
    item.radius = up.radius * LargestScale(item.instance.model);
    item.castShadows = r->castShadows;
    AddItem(item);
  }
  for (const auto& b : batcher_.batches()) {
    Item item = SurfaceItem(b->material, b->receiveShadows, b->seeThrough);
    item.mesh = &b->mesh;
    // Taken as they stand, with no matrix applied, so the batch's bounds must already be in world
    // space.
    item.center = b->center;
    item.radius = b->radius;
    item.castShadows = false;
    AddItem(item);
  }
  for (const WorldText* t : texts) {
    if (t->text.empty() || t->fontSize <= 0) continue;
    // Limits the size of the rendered picture: a fontSize of 400 is drawn at 256 pixels and one of
    // 3 at 8.
    const int pixels = std::clamp(t->fontSize, 8, 256);
    const TextImage* image = texts_.Get(t->text, pixels, false, 0, TextBlockAlign::Center, true);
    if (!image) continue;
    const float metresPerPixel = t->MetresPerPixel(pixels, image->width);
    Item item;
    item.mesh = primitives_[static_cast<std::size_t>(PrimitiveShape::Quad)].get();
    // Stretches the unit quad to the text's size: 200 pixels at 0.01 metres each make it 2 metres
    // wide.
    item.instance.model = glm::scale(t->transform().LocalToWorld(),
                                     Vec3(static_cast<float>(image->width) * metresPerPixel,
                                          static_cast<float>(image->height) * metresPerPixel, 1));
    item.instance.color = ToVec4(t->color);
    item.center = Vec3(item.instance.model[3]);
    // Half the diagonal of a unit square is about 0.707; times the longer side, it covers the
    // whole quad.
    item.radius = 0.71f * LargestScale(item.instance.model);
    item.texture = image->texture.id();
    item.unlit = true;
    item.receiveShadows = false;
    item.castShadows = false;
    item.blended = true;
    AddItem(item);
  }
  // Brings items of one look next to each other, as the passes merge only neighbours. The mesh
  // must stay the first key, because DrawShadows groups by mesh alone. The blended list is left
  // out, since its order depends on the eye.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.mesh, a.texture, a.unlit, a.receiveShadows, a.tiling.x, a.tiling.y, a.offset.x,
                    a.offset.y) < std::tie(b.mesh, b.texture, b.unlit, b.receiveShadows, b.tiling.x,
                                           b.tiling.y, b.offset.x, b.offset.y);
  });
}

// Replaces the buffer's whole content, so a pass must issue its draws before the next one stages.
void WorldDrawer::Stage(const std::vector<MeshInstance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = instances.size() * sizeof(MeshInstance);
  // Grows to twice the need, with room for at least 64: a pass of 100 instances reserves 200, and
  // a later one of 150 fits without growing.
  if (bytes > instanceBytes_) instanceBytes_ = std::max<std::size_t>(bytes * 2, 64 * sizeof(MeshInstance));
  // A fresh store each pass: the GL may still be drawing from the last one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Reads the opaque list only, so blended items cast no shadow.
void WorldDrawer::DrawShadows(const ShadowMap& shadowMap) {
  staging_.clear();
  runs_.clear();
  // Items of one mesh sit together; the shadow map takes the coarse forms. A rail or a bar
  // thinner than a texel leaves no more than a broken line of texels in the map, which the
  // filtered lookup smears to nothing; leaving it out costs the picture nothing and the map a
  // great many small triangles (a container's rails, bars and seams).
  const float thinnest = shadowMap.texelWorld();
  for (std::size_t i = 0; i < opaque_.size();) {
    std::size_t j = i;
    while (j < opaque_.size() && opaque_[j].mesh == opaque_[i].mesh) ++j;
    const std::size_t first = staging_.size();
    for (std::size_t k = i; k < j; ++k) {
      const Item& it = opaque_[k];
      if (it.castShadows && it.thickness >= thinnest && shadowMap.Covers(it.center, it.radius))
        staging_.push_back(it.instance);
    }
    if (staging_.size() > first) {
      const Item& it = opaque_[i];
      // One draw serves the whole group, whatever the textures, because depth needs only the mesh
      // and the matrices.
      runs_.push_back(Run{&it, it.coarse ? it.coarse : it.mesh, first, staging_.size() - first, 0, false});
    }
    i = j;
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
    // Front faces are wound clockwise here, against GL's default, so each pass sets this itself.
    glFrontFace(GL_CW);
    // Without the lit flag no surface is set, which would replace the depth program with a lit
    // one.
    DrawRuns(false);
  }
  shadowMap.EndPass();
}

// Expects staging_ to be in the buffer already: a run's first instance becomes a byte offset into
// it.
void WorldDrawer::DrawRuns(bool lit) {
  for (const Run& r : runs_) {
    if (lit) SetSurface(*r.item, r.shadowed);
    r.mesh->Draw(instanceBuffer_, r.first * sizeof(MeshInstance), static_cast<GLsizei>(r.count));
    ++drawCalls_;
  }
}

void WorldDrawer::UseLit(const WorldView& view, const WorldLighting& lighting) {
  const ShadowMap* sm = lighting.shadowMap;
  // From light clip space to the shadow map's texture coordinates and depth.
  const Mat4 toTexture = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
  const Mat4 shadowMatrix = sm ? toTexture * sm->lightViewProj() : Mat4(1.0f);
  // Uniforms belong to a program, and the runs switch between programs, so each variant gets the
  // full set.
  for (LitProgram& p : lit_) {
    p.gl.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    // One and a half shadow texels in world units: texels of 0.1 give an offset of 0.15.
    glUniform1f(p.normalOffset, sm ? sm->texelWorld() * 1.5f : 0.0f);
    glUniform1f(p.shadowStrength, lighting.shadowStrength);
    SetVec3(p.sunDirection, lighting.sunDirection);
    SetVec3(p.sunColor, lighting.sunColor);
    SetVec3(p.ambient, lighting.ambient);
    SetVec3(p.eye, view.eye);
    SetVec3(p.fogColor, lighting.fogColor);
    glUniform3f(p.fog, lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f);
  }
  // The loop has left its last program in use; null makes the first SetSurface bind the one it
  // needs.
  current_ = nullptr;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sm ? sm->texture() : 0);
  // SetSurface binds to whichever unit is active, so unit 0 must be selected again.
  glActiveTexture(GL_TEXTURE0);
  shadowMap_ = sm;
}

// Reads shadowMap_, which a pass must set before asking.
bool WorldDrawer::Shadowed(const Item& item) const {
  return shadowMap_ && item.receiveShadows && !item.unlit && shadowMap_->Reaches(item.center, item.radius);
}

void WorldDrawer::SetSurface(const Item& item, bool shadowed) {
  const LitProgram& p = lit_[(item.texture ? 1u : 0u) | (shadowed ? 2u : 0u)];
  if (&p != current_) {
    p.gl.Use();
    current_ = &p;
  }
  glBindTexture(GL_TEXTURE_2D, item.texture);
  glUniform2f(p.tiling, item.tiling.x, item.tiling.y);
  // The picture repeats, so only the offset's fraction counts; a scroll that has run for hours
  // keeps its precision.
  glUniform2f(p.offset, item.offset.x - std::floor(item.offset.x), item.offset.y - std::floor(item.offset.y));
  glUniform1i(p.unlit, item.unlit);
}

void WorldDrawer::DrawOpaque(const WorldView& view, const WorldLighting& lighting) {
  staging_.clear();
  runs_.clear();
  // Needed already while grouping, as Shadowed reads it well before UseLit runs.
  shadowMap_ = lighting.shadowMap;
  const auto sameLook = [](const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit &&
           a.receiveShadows == b.receiveShadows && a.tiling == b.tiling && a.offset == b.offset;
  };
  // Round things that show smaller than this many pixels across take their coarse form.
  constexpr float kFineFromPixels = 48;
  // Near to far: a software GL tests depth before it shades and skips a block of pixels that
  // is already hidden, so what is drawn first saves the shading of all it covers. The far side
  // of the bounding sphere is the measure, so the ground and the roads, big and under
  // everything, come last, and the sky, cheaper still, after them.
  for (std::size_t i = 0; i < opaque_.size();) {
    std::size_t j = i;
    while (j < opaque_.size() && sameLook(opaque_[i], opaque_[j])) ++j;
    // A surface wholly outside the shadow map's square takes the shader without the lookup:
    // the shade fades to nothing before the square's edge, so it looks the same for less.
    for (const bool wantFine : {true, false})
      for (const bool wantShadow : {true, false}) {
        // Each look is split into up to four runs, fine or coarse and with or without shadows,
        // since each run is drawn with one mesh and one program.
        order_.clear();
        for (std::size_t k = i; k < j; ++k) {
          const Item& it = opaque_[k];
          if (!view.Sees(it.center, it.radius)) continue;
          const float distance = glm::length(it.center - view.eye);
          // With a radius of 0.5 and 500 pixelsPerMetre, a distance of 10.5 gives 50 pixels and
          // the fine form, 20.5 gives 25 and the coarse one. The floor of 0.1 covers an eye inside
          // the sphere, where the difference is zero or negative.
          const bool fine =
              !it.coarse ||
              2 * it.radius * view.pixelsPerMetre / std::max(distance - it.radius, 0.1f) >= kFineFromPixels;
          if (fine == wantFine && Shadowed(it) == wantShadow) order_.emplace_back(distance + it.radius, &it);
        }
        if (order_.empty()) continue;
        std::sort(order_.begin(), order_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::size_t first = staging_.size();
        for (const auto& [key, it] : order_) staging_.push_back(it->instance);
        // Any item of the group can stand for the surface. The front of order_ is the nearest one,
        // and its key places the run among the others.
        runs_.push_back(Run{&opaque_[i], wantFine ? opaque_[i].mesh : opaque_[i].coarse, first,
                            staging_.size() - first, order_.front().first, wantShadow});
      }
    i = j;
  }
  // Only the runs move; their offsets into staging_ stay right, so the instances can keep their
  // places.
  std::stable_sort(runs_.begin(), runs_.end(),
                   [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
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
  DrawRuns(true);
}

void WorldDrawer::DrawBlended(const WorldView& view, const WorldLighting& lighting) {
  shadowMap_ = lighting.shadowMap;
  std::vector<std::pair<float, const Item*>> order;
  // Measures depth along the view direction rather than straight to the eye.
  for (const Item& it : blended_)
    if (view.Sees(it.center, it.radius))
      order.emplace_back(glm::dot(it.center - view.eye, view.forward), &it);
  if (order.empty()) return;
  // Far to near, because each surface is blended over what is already drawn behind it.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  staging_.clear();
  for (const auto& [distance, it] : order) staging_.push_back(it->instance);
  Stage(staging_);
  UseLit(view, lighting);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Opaque things still hide these through the depth test, but one blended surface must not cut
  // out another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // A source factor of one expects colours already multiplied by their alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  // Marks and lettering lie on other surfaces; pull them a hair towards the eye.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  // One call per item keeps the depth order even where looks alternate; instance i in the buffer
  // belongs to order[i].
  for (std::size_t i = 0; i < order.size(); ++i) {
    SetSurface(*order[i].second, Shadowed(*order[i].second));
    order[i].second->mesh->Draw(instanceBuffer_, i * sizeof(MeshInstance), 1);
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  // Depth writes must come back on, as GL's clearing of the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
}

}  // namespace haul
