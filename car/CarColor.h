#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/render/Material.h>
#include <haul/render/MeshRenderer.h>
#include <haul/scene/FieldTable.h>

// Paints one material slot of the renderer on its object with car_color, every frame. The
// slot is the one whose material shows as car_main_color does: their display texts ("Paint
// (Material)"), each followed by a space, agree in their first 23 characters (the whole text
// when shorter); of several, the last.
class CarColor : public haul::BehaviourOf<CarColor> {
 public:
  haul::Color car_color{1, 1, 1, 1};
  haul::Material car_main_color;               // names the slot to paint
  haul::MeshRenderer* car_renderer = nullptr;  // the renderer of this object, taken at the start
  std::int32_t mat_index = 0;                  // the slot painted

  static void Fields(haul::FieldTable<CarColor>& t);

  void Start() override;
  void Update() override;

  // True when two display texts name the same material by the rule above.
  static bool SameMaterial(const std::string& a, const std::string& b);
};
