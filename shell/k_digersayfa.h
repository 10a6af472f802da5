#pragma once

#include <string>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// A picture that opens another scene when pressed: a touch beginning on it on a phone, the
// left button going down over it elsewhere.
class k_digersayfa : public haul::BehaviourOf<k_digersayfa> {
 public:
  std::string hangisi;  // the scene to open

  static void Fields(haul::FieldTable<k_digersayfa>& t);

  void Update() override;
};
