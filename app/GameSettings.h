#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "haul/core/Log.h"
#include "haul/web/UrlPolicy.h"
#include "haul/web/WebLimits.h"
#include "shell/ShellLinks.h"

namespace haul {

// What the build supplies in the settings file (assets/settings.json), read once per run.
// A missing file gives these defaults; a file that is not a JSON object, a value of the wrong
// type or an unknown name is reported in the log and the default kept, so a bad file never
// stops the game.
struct GameSettings {
  std::string firstScene = "dilsecimiilk";  // the scene the game opens with
  std::string interstitialAdUnitId = "haul-house-interstitial";
  std::string bannerPublisherId = "haul-house";
  bool ads = true;             // false: interstitials never load and no banner shows
  float adLoadSeconds = 1.0f;  // real seconds the house interstitial takes to load, 0 to 60
  std::string houseAdLink;     // the page the house advertisement's call to action opens; empty: none
  // The store's web page for a package, less the package id: where a market://details?id=X
  // link goes on a desktop. Must itself be an https link.
  std::string storeDetailsPrefix{UrlPolicy::kDefaultStoreDetailsPrefix};
  // The maker's pages the menus open and the other game the home page offers: web pages must
  // be https links, the social app's link a link of that app's own scheme, the game a store
  // package id.
  ShellLinks links;
  // Store ids of the other games the menus promote, opened as market://details?id= links:
  // the intro's poster and the store button's.
  std::string introProductId = "example.haul.mountainpass";
  std::string storeButtonProductId = "example.haul.citycargo";
  // The promotion page on our server, which says what the entry page promotes; empty: no
  // promotion. An http or https address (the web settings decide where requests may go).
  std::string promotionUrl = "https://haul.example/promotion.txt";
  // What the game's web requests may do.
  WebLimits web;
  // The share of the window's width and height the 3D world is drawn at before it is
  // stretched over the window; 0: the renderer's choice (full size on a hardware GL, fewer
  // pixels on a software one).
  float worldRenderScale = 0;

  // NAME=VALUE pairs from the command line (--set), laid over the file's values.
  using Overrides = std::vector<std::pair<std::string, std::string>>;

  static GameSettings Read(const std::filesystem::path& file, Log& log);
  // The file's values, then the overrides over them. An override is checked before the run
  // (CheckOverrides), so here it always takes.
  static GameSettings Read(const std::filesystem::path& file, const Overrides& overrides, Log& log);
  // False with a one-line reason when an override names no setting or its value is not one
  // that setting takes; whether a value takes does not depend on the file.
  static bool CheckOverrides(const Overrides& overrides, std::string& error);
  // Every setting's name, in the order the file lists them.
  static std::vector<std::string> Names();
};

}  // namespace haul
