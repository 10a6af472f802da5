/*
 * Starts nothing: whatever the link, the answer is WouldOpen.
 */
#include "haul/web/HeadlessUrlOpener.h"

namespace haul {

UrlOpener::Result HeadlessUrlOpener::Open(const std::string& /*link*/) {
  return {.outcome = UrlOutcome::WouldOpen, .detail = "this run starts no opener"};
}

}  // namespace haul
