/*
 * Gives each UrlOutcome a fixed name; a value outside the listed cases yields "?" instead of null.
 */
#include "haul/web/UrlOpener.h"

namespace haul {

const char* UrlOutcomeName(UrlOutcome outcome) {
  switch (outcome) {
    case UrlOutcome::Opened:
      return "opened";
    case UrlOutcome::WouldOpen:
      return "wouldOpen";
    case UrlOutcome::Failed:
      return "failed";
    case UrlOutcome::Refused:
      return "refused";
  }
  return "?";
}

}  // namespace haul
