/*
 * Folds the state a world frame is drawn from into one running 64-bit value. The caller's number
 * and the drawable's size go in first, then the cameras, surfaces, texts, particles, sun and
 * environment, with the helpers of Hash feeding what several kinds of component share. Components
 * are read in place and nothing is kept between calls, so comparing one frame's result with the
 * last is left to the caller.
 */
#include "WorldSignature.h"

#include <cstdint>

#include "WordHash.h"
#include "haul/core/SceneObject.h"
#include "haul/core/Transform.h"

namespace haul {

namespace {

// The words a world frame's signature is made of.
struct Hash : WordHash {
  // The length goes in ahead of the characters to keep neighbouring texts apart: "ab" then "c"
  // feeds 2, ab, 1, c, while "a" then "bc" feeds 1, a, 2, bc.
  void Text(const std::string& s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  void Place(const Behaviour& b) {
    Value(reinterpret_cast<std::uintptr_t>(&b));
    Value(b.transform().LocalToWorld());
  }
  void Look(const Material& m) {
    Value(m.color);
    // The picture counts by its address, not by its pixels.
    Value(reinterpret_cast<std::uintptr_t>(m.texture.get()));
    Value(m.tiling);
    Value(m.offset);
    Value(m.unlit);
    Value(m.colors.size());
    for (const auto& [name, c] : m.colors) {
      Text(name);
      Value(c);
    }
  }
};

}  // namespace

std::uint64_t WorldSignature::Of(const Scene& scene, std::uint64_t make, int width, int height) {
  Hash f;
  f.Value(make);
  f.Value(width);
  f.Value(height);
  for (const Camera* c : scene.cameras) {
    f.Place(*c);
    f.Value(c->fieldOfView);
    f.Value(c->nearClip);
    f.Value(c->farClip);
    f.Value(c->clearColor);
    f.Value(c->clearFlags);
    f.Value(c->depth);
    f.Value(c->viewport);
  }
  for (const MeshRenderer* m : scene.meshes) {
    f.Place(*m);
    f.Value(m->mesh);
    f.Value(m->castShadows);
    f.Value(m->receiveShadows);
    for (const Material& mat : m->materials) f.Look(mat);
  }
  for (const RuntimeMesh* m : scene.runtimeMeshes) {
    f.Place(*m);
    // The version stands in for the vertices, so a large mesh costs no more here than a small one.
    f.Value(m->version());
    f.Value(m->castShadows);
    f.Value(m->receiveShadows);
    f.Look(m->material);
  }
  for (const WorldText* t : scene.worldTexts) {
    f.Place(*t);
    f.Text(t->text);
    f.Value(t->fontSize);
    f.Value(t->characterSize);
    f.Value(t->color);
    f.Value(t->maxWidth);
  }
  // Particles move and age every frame they live; an emitter without any draws nothing.
  static_assert(sizeof(Particle) == 7 * sizeof(float), "particles are hashed as bytes: no padding");
  for (const ParticleEmitter* e : scene.emitters) {
    const auto& p = e->particles();
    // The count goes in even when it is 0; the address and the particles follow only for an
    // emitter that has some.
    f.Value(p.size());
    if (p.empty()) continue;
    f.Value(reinterpret_cast<std::uintptr_t>(e));
    f.Bytes(p.data(), p.size() * sizeof(Particle));
  }
  if (const Light* s = scene.sun) {
    f.Value(s->transform().LocalToWorld());
    f.Value(s->color);
    f.Value(s->intensity);
    f.Value(s->shadows);
    f.Value(s->shadowStrength);
    f.Value(s->shadowDistance);
  }
  if (const Environment* e = scene.environment) {
    f.Value(e->ambientColor);
    f.Value(e->skyTopColor);
    f.Value(e->skyHorizonColor);
    f.Value(e->groundColor);
    f.Value(e->fog);
    f.Value(e->fogColor);
    f.Value(e->fogStart);
    f.Value(e->fogEnd);
  }
  return f.value();
}

}  // namespace haul
