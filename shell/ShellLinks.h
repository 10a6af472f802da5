#pragma once

#include <string>

// The maker's pages that the menu screens open. The build's settings fill them in when a run
// starts; these neutral placeholders stand until then.
struct ShellLinks {
  // The entry page's store button: the maker's developer page in the app store.
  std::string storeDeveloperPage = "https://haul.example/store/developer";
  // The social page, first as a link for the social network's own app (it names the page by
  // its number), then as the web address opened when no app takes that link.
  std::string socialPageAppLink = "haulsocial://page/100000000000001";
  std::string socialPage = "https://haul.example/social";
  // The home page's buttons: the privacy policy and the "more" developer page.
  std::string privacyPolicyPage = "https://haul.example/privacy";
  std::string moreGamesPage = "https://haul.example/store/more-games";
  // The other product the home page's exit dialog offers, as a store package id.
  std::string otherGameId = "example.haul.othergame";

  friend bool operator==(const ShellLinks&, const ShellLinks&) = default;
};
