/*
 * One flag carries the whole state: FixedUpdate flips it, and OnGUI draws the box only while it is
 * false.
 */
#include "car/help.h"

#include <haul/core/Engine.h>

void help::Fields(haul::FieldTable<help>& t) {
  t.Field("hide", &help::hide);
}

void help::FixedUpdate() {
  if (engine().input().KeyDown(haul::Key::H)) hide = !hide;
}

void help::OnGUI() {
  if (hide) return;
  engine().gui().Box(haul::Rect{0, 0, 300, 50}, "Press 'C' to switch cameras \nPress 'H' to hide help");
}
