/*
 * Chooses the exit dialog's wording and draws it in immediate mode, keeping no state between
 * calls: the caller passes texts and artwork to Draw in each pass and acts on the answer returned.
 */
#include "shell/ExitDialog.h"

#include "shell/PrefKeys.h"

namespace exitdialog {

namespace {

constexpr haul::Color kWhite{1, 1, 1, 1};

}  // namespace

Texts For(std::string_view language, bool oneLineQuestion) {
  if (prefkeys::IsEnglish(language)) return {"\nARE YOU SURE YOU WANT TO\n EXIT GAME ?", "YES", "NO"};
  if (oneLineQuestion) return {"\nOYUNDAN CIKMAK ISTIYOR MUSUNUZ ?", "EVET", "HAYIR"};
  return {"\nOYUNDAN CIKMAK\nISTIYOR MUSUNUZ ?", "EVET", "HAYIR"};
}

Artwork Artwork::Load(const haul::Resources& resources) {
  return {resources.LoadPicture("DialogPanel"), resources.LoadPicture("DialogButton")};
}

Answer Draw(haul::Gui& gui, int W, int H, float boxX, const Texts& texts, const Artwork& artwork) {
  const auto w = static_cast<float>(W), h = static_cast<float>(H);
  const auto i = [](int v) { return static_cast<float>(v); };
  // Only the box follows boxX; both buttons are placed from the screen's middle.
  const haul::Rect box{boxX, i(H / 2) - h / 4.4f, w / 3.0f, h / 2.3f};
  // On 1280 by 720, "yes" spans y 300 to about 391 and "no" starts at 402, so they do not overlap.
  const haul::Rect yes{i(W / 2 - W / 9), i(H / 2 - H / 12), w / 3.55f, h / 7.9f};
  const haul::Rect no{i(W / 2 - W / 9), i(H / 17 + H / 2), w / 3.55f, h / 7.9f};

  gui.color = kWhite;
  if (artwork.panel) gui.DrawPicture(box, artwork.panel);
  for (int n = 0; n < 3; ++n) gui.Box(box, "");
  gui.Box(box, texts.question);
  gui.color = kWhite;
  if (artwork.button) {
    gui.DrawPicture(yes, artwork.button);
    gui.DrawPicture(no, artwork.button);
  }
  Answer answer = Answer::None;
  if (gui.Button(yes, texts.yes)) answer = Answer::Yes;
  // Tested last, so "no" would win if both reported a press.
  if (gui.Button(no, texts.no)) answer = Answer::No;
  return answer;
}

}  // namespace exitdialog
