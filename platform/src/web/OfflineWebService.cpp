/*
 * Fails each request at once through Finish, before Begin returns.
 */
#include "haul/web/OfflineWebService.h"

namespace haul {

void OfflineWebService::Begin(Pending pending) {
  Finish(pending, Outcome::Failed("no network in this run"));
}

}  // namespace haul
