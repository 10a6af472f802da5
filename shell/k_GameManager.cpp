#include "shell/k_GameManager.h"

#include <haul/core/Engine.h>

void k_GameManager::Fields(haul::FieldTable<k_GameManager>& t) {
  t.Field("karar", &k_GameManager::karar);
}

void k_GameManager::ResetClassValues() {
  totalLevels = 0;
  levelToLoad.clear();
}

void k_GameManager::Start() {
  totalLevels = 22;
}

void k_GameManager::Update() {
  // Only Android phones have a back key; it arrives as Escape.
  const haul::InputSnapshot& input = engine().input();
  if (input.platform == haul::Platform::Android && input.KeyHeld(haul::Key::Escape)) karar = true;
}

void k_GameManager::OnGUI() {
  // The menus were laid out for an 800-pixel-wide screen with 25-pixel text. The sum stays
  // in float and is cut, not rounded, so sizes match the ones the layout was tuned with.
  const float width = static_cast<float>(engine().screenWidth());
  const int fontSize = static_cast<int>(width / 800.0f * 25.0f);
  haul::GuiSkin& skin = engine().gui().skin;
  skin.button.fontSize = fontSize;
  skin.label.fontSize = fontSize;
  skin.box.fontSize = fontSize;
  if (karar) engine().LoadScene("anasayfa");
}
