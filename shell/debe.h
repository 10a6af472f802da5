#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/core/Routine.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// A promotion for another of our products, configured on our server: when its scene starts
// it asks the promotion page what to promote, then either opens that product's store page at
// once (once per device and product) or shows the page's picture over the screen with a
// close button, opening the page's link when the player touches it. The scene's other
// elements are hidden until the promotion is over, and once the player has dealt with it, it
// does not come back in this run.
//
// The page comes from the network, so nothing in it is trusted: the requests have time and
// size limits, links go through the engine's link rules, the picture's address must be https,
// and a product id is used as a preference key only when it is a store id.
class debe : public haul::BehaviourOf<debe> {
 public:
  static constexpr std::int32_t kPending = 1;
  static constexpr std::int32_t kDealtWith = 2;

  // Shared by every promotion for the whole run.
  static inline std::int32_t goster = kPending;
  // The promotion page's address; the build's settings give it. Empty: no promotion.
  static inline std::string promotionUrl;
  static void ResetClassValues();

  // `url` followed by "?p=" and two random seven-digit numbers, so no cache between the game
  // and the server answers for it. It does not look at `url`: one that holds a query already
  // gets a second "?".
  static std::string URLAntiCacheRandomizer(std::string_view url);

  haul::SceneObject* elemanlar = nullptr;  // hidden while the promotion is pending
  std::string url;                         // the picture's address, from the page
  std::string yonlendirme;                 // kept for the scenes that set it; nothing reads it
  std::string direklink;                   // the promoted product's id, from the page
  std::string direk = "hayir";             // "evet" asks for the store page at once
  bool durum = false;                      // an answer has arrived
  std::string marketlink;                  // opened by a touch on the picture
  std::int32_t ciz = 0;                    // 1: lay the picture out in the next frame
  std::int32_t cizbutton = 0;              // 1: draw the close button
  haul::Picture btnTexture;                // the close button's face

  static void Fields(haul::FieldTable<debe>& t);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  haul::Routine Promote();
  // The promotion is over for this visit: the picture goes, the elements come back and the
  // object stops. Dealt with: it does not come back in this run.
  void End(bool dealtWith);
  haul::ScreenPicture* picture() { return object().GetComponent<haul::ScreenPicture>(); }
};
