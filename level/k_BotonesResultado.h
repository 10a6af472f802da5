#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/scene/FieldTable.h>

// Which element of the driving screen or the results panel a picture is.
enum class Boton : std::int32_t {
  menu = 0,       // result button: back to the level selection
  repetir = 1,    // result button: the same level again
  siguiente = 2,  // result button: the next level
  kutu = 3,       // the results panel's box
  yildiz = 4,     // the results panel's stars
  gaz = 5,        // accelerator
  fren = 6,       // brake
  vites = 7,      // gear lever
  timer = 8,
  pause = 9,
  cameraa = 10,
};

// Lays its picture out as a fixed share of the screen by the element it is, when the scene
// starts; the three result buttons then leave the level for the menu, the same level or the
// next one, each showing the advertisement trigger on the way out.
class k_BotonesResultado : public haul::BehaviourOf<k_BotonesResultado> {
 public:
  Boton tipoBoton = Boton::menu;
  haul::SceneObject* reklamgosterr = nullptr;  // the advertisement trigger, activated on leaving

  static void Fields(haul::FieldTable<k_BotonesResultado>& t);

  void Start() override;
  void Update() override;

 private:
  // `count`: whether the press counts towards the next advertisement.
  void Act(bool count);
};
