#pragma once

#include <cstdint>

#include <haul/core/Engine.h>

// The attempt count "carpma" as the advertisement behaviours read it, each with its own
// default. A count that cannot be read as a number (the store holds a text under the key) is
// taken as 1, with a warning in the log.
std::int32_t ReadAttemptCount(haul::Engine& engine, std::int32_t defaultValue);

// The attempt counts at which an interstitial is prepared and shown: 1, 3 and 5 only. A set,
// not a parity: 7, 9, 0 and every negative count are not among them.
bool IsAdvertisingAttempt(std::int32_t count);
