#include "ads/AttemptCount.h"

#include <haul/prefs/PreferenceStore.h>

#include "shell/PrefKeys.h"

std::int32_t ReadAttemptCount(haul::Engine& engine, std::int32_t defaultValue) {
  const haul::PreferenceStore& prefs = engine.prefs();
  const std::int32_t count = prefs.GetInt(prefkeys::kCarpma, defaultValue);
  if (count != defaultValue) return count;
  // An integer read gives the default for a key never written and for one holding a text;
  // only a text answers a text read with something other than either of two defaults.
  const bool text =
      prefs.GetString(prefkeys::kCarpma, "0") != "0" || prefs.GetString(prefkeys::kCarpma, "1") != "1";
  if (!text) return count;
  engine.log().Warning("ads: the attempt count \"carpma\" is not a number; counting it as 1");
  return 1;
}

bool IsAdvertisingAttempt(std::int32_t count) {
  return count == 1 || count == 3 || count == 5;
}
