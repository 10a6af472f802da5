#include "trailer/k_EngancheCamion.h"

#include <haul/core/SceneObject.h>

namespace {

constexpr const char* kTruckCouplingTag = "EngancheCamion";
constexpr const char* kTrailerCouplingTag = "EngancheAcoplado";

}  // namespace

void k_EngancheCamion::Fields(haul::FieldTable<k_EngancheCamion>& t) {
  t.Field("texturatDesenganchar", &k_EngancheCamion::texturatDesenganchar)
      .Field("permitirEnganchar", &k_EngancheCamion::permitirEnganchar)
      .Field("enganchado", &k_EngancheCamion::enganchado)
      .Field("cfgJoint", &k_EngancheCamion::cfgJoint)
      .Field("engancheCamion", &k_EngancheCamion::engancheCamion)
      .Field("guiEnganche", &k_EngancheCamion::guiEnganche)
      .Field("texturaEnganchar", &k_EngancheCamion::texturaEnganchar);
}

void k_EngancheCamion::Start() {
  if (guiEnganche) guiEnganche->SetEnabled(false);
}

bool k_EngancheCamion::TrailerInReach(const haul::Collider& other) const {
  return object().tag() == kTruckCouplingTag && other.object().tag() == kTrailerCouplingTag && !enganchado;
}

// The first step of an overlap arrives as its enter; it counts like every later step.
void k_EngancheCamion::OnTriggerEnter(const haul::Collider& other) {
  OnTriggerStay(other);
}

void k_EngancheCamion::OnTriggerStay(const haul::Collider& other) {
  if (!TrailerInReach(other)) return;
  if (guiEnganche) {
    guiEnganche->SetEnabled(true);
    guiEnganche->texture = texturaEnganchar;
  }
  permitirEnganchar = true;
}

void k_EngancheCamion::OnTriggerExit(const haul::Collider& other) {
  if (TrailerInReach(other) && guiEnganche) guiEnganche->SetEnabled(false);
  // Any overlap ending withdraws the permission; a step in which the trailer's point still
  // overlaps grants it again.
  permitirEnganchar = false;
}

void k_EngancheCamion::Enganchar() {
  enganchado = true;
  // The joint takes the truck's body where it stands now, so the trailer does not jump.
  if (cfgJoint) cfgJoint->connectedBody = engancheCamion;
  if (guiEnganche) guiEnganche->texture = texturatDesenganchar;
}

void k_EngancheCamion::Desenganchar() {
  enganchado = false;
  // With no body to hold on to, the joint holds the trailer against the world where it stands.
  if (cfgJoint) cfgJoint->connectedBody = nullptr;
}
