/*
 * Looks the material up afresh every frame and writes its offset, so nothing is cached between
 * Start's warning and Update.
 */
#include "util/ScrollUV.h"

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/render/MeshRenderer.h>
#include <haul/render/RuntimeMesh.h>

namespace {

haul::Material* MaterialOf(const haul::SceneObject& o) {
  if (auto* r = o.GetComponent<haul::MeshRenderer>()) return &r->material();
  if (auto* m = o.GetComponent<haul::RuntimeMesh>()) return &m->material;
  return nullptr;
}

}  // namespace

void ScrollUV::Fields(haul::FieldTable<ScrollUV>& t) {
  t.Field("scrollSpeed_X", &ScrollUV::scrollSpeed_X).Field("scrollSpeed_Y", &ScrollUV::scrollSpeed_Y);
}

void ScrollUV::Start() {
  if (!MaterialOf(object()))
    engine().log().Warning("ScrollUV on \"" + object().Path() +
                           "\": its object has no mesh whose picture to scroll");
}

void ScrollUV::Update() {
  haul::Material* m = MaterialOf(object());
  if (!m) return;
  const auto t = static_cast<float>(engine().time().time);
  // Set from the total time, not added to, so frame length cannot make it drift: at speed 0.5,
  // three seconds give 1.5.
  m->offset = haul::Vec2(t * scrollSpeed_X, t * scrollSpeed_Y);
}
