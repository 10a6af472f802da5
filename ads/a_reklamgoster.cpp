#include "ads/a_reklamgoster.h"

#include "ads/AttemptCount.h"
#include "ads/ShowWhenLoaded.h"

void a_reklamgoster::Fields(haul::FieldTable<a_reklamgoster>& t) {
  t.Field("k_carpmasayisi", &a_reklamgoster::k_carpmasayisi);
}

void a_reklamgoster::Awake() {
  // Due at once: the frame's timed pass runs it, after the step that activated this object.
  InvokeRepeating("ShowDecision", 0, 0, [this] {
    CancelInvoke("ShowDecision");
    ShowDecision();
  });
}

void a_reklamgoster::ShowDecision() {
  k_carpmasayisi = ReadAttemptCount(engine(), 0);
  if (IsAdvertisingAttempt(k_carpmasayisi)) StartCoroutine(ReklamiGoster());
}

haul::Routine a_reklamgoster::ReklamiGoster() {
  return ShowSharedInterstitialWhenLoaded();
}
