#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the preference store, in one place so a misspelt key cannot
// silently read a default. The names are the ones saved games already carry; they cannot
// change without losing the players' progress.
namespace prefkeys {

// text, "eng" or "tr": the language of every message. Each reader passes its own default,
// and anything but "eng" counts as Turkish.
inline constexpr std::string_view kDil = "dil";
// text, "1" once the player has chosen a language, so the choice is not offered again.
inline constexpr std::string_view kDilDurum = "dildurum";
// text, 0 to 13 characters: the slogan painted on the truck.
inline constexpr std::string_view kYazi = "yazi";
// 32-bit int: attempts counted towards the next interstitial advert.
inline constexpr std::string_view kCarpma = "carpma";
// 32-bit int: how many times the player left a level from the pause menu.
inline constexpr std::string_view kCarpmaZxt = "carpmazxt";
// 32-bit int: how the last pause-menu exit went, 2 restart, 1 back to the menu.
inline constexpr std::string_view kCarXx = "carxx";
// 32-bit int: written 0 by the car kit when a drive begins.
inline constexpr std::string_view kGameEnded = "gameended";
// 32-bit int, only ever read, default 1.
inline constexpr std::string_view kRtrtr42 = "rtrtr42";

// The values of kDil.
inline constexpr std::string_view kEnglish = "eng";
inline constexpr std::string_view kTurkish = "tr";

inline bool IsEnglish(std::string_view dil) {
  return dil == kEnglish;
}

// text "unlocked": level n (2..22) may be played. Level 1 is always open.
inline std::string LevelKey(int n) {
  return "level" + std::to_string(n);
}
// text "1", "2" or "3": the stars of the last win of level n.
inline std::string LevelStarKey(int n) {
  return "level" + std::to_string(n) + "star";
}

// 32-bit int under a key that is the promoted product's id, exactly as the promotion page
// sent it.
inline std::string PromotedProductKey(std::string_view productId) {
  return std::string(productId);
}

}  // namespace prefkeys
