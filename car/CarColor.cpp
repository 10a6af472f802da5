/*
 * Finds the slot to paint once, in Start, by comparing material display texts, and then sets that
 * slot's main colour in every Update, so a change to car_color shows on the next frame.
 */
#include "car/CarColor.h"

#include <string>

namespace {
constexpr std::size_t kCompared = 23;  // characters of the display texts compared
}

void CarColor::Fields(haul::FieldTable<CarColor>& t) {
  t.Field("car_color", &CarColor::car_color)
      .Field("car_main_color", &CarColor::car_main_color)
      .Field("mat_index", &CarColor::mat_index)
      .Range(0, 1000);
}

// Longer texts count as the same when they differ only after the 23rd character.
bool CarColor::SameMaterial(const std::string& a, const std::string& b) {
  // substr takes what there is of a shorter text, so short texts must agree whole.
  return (a + " ").substr(0, kCompared) == (b + " ").substr(0, kCompared);
}

void CarColor::Start() {
  car_renderer = object().GetComponent<haul::MeshRenderer>();
  if (!car_renderer) return;
  const std::string wanted = car_main_color.DisplayText();
  // With no match mat_index keeps the value it had, such as the one from the scene.
  for (std::size_t i = 0; i < car_renderer->materials.size(); ++i)
    if (SameMaterial(wanted, car_renderer->materials[i].DisplayText()))
      mat_index = static_cast<std::int32_t>(i);
}

void CarColor::Update() {
  // A scene may give an index up to 1000, so it is checked against the slots the renderer really
  // has.
  if (!car_renderer || mat_index < 0 || static_cast<std::size_t>(mat_index) >= car_renderer->materials.size())
    return;
  car_renderer->materials[static_cast<std::size_t>(mat_index)].SetColor(haul::Material::kMainColor,
                                                                        car_color);
}
