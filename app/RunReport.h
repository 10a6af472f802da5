#pragma once

#include <nlohmann/json.hpp>

#include "haul/core/Engine.h"

namespace haul {

// The state of a run as one JSON object: the scene, time, the level's outcome (under `level`:
// won, lost or driving, the reason of a loss, the stars, the seconds driven), the car kit's
// car (under `car`: its speed in km/h, gear, controls, camera and the skid marks down), every
// preference, every shown text, every screen picture (and every picture of the
// retained UI, with its turn), every object, the developer log, every
// link asked for (opened or refused, and why), whether the game asked to quit, and the advertising: the
// interstitial up now with its close button (null until it may be closed) and the banner, as rectangles in
// pixels from the bottom left, as input scripts count. Object paths are names from the scene root
// joined by "/"; a path that repeats gets "#2", "#3", ... in scene order.
nlohmann::json BuildRunReport(const Engine& engine, long long frames);

// The report as one line of JSON. Texts are the player's and the disk's (a slogan, a stored
// key, a path in a log line) and need not be UTF-8: bytes that are not become U+FFFD, so the
// report is always written and always valid JSON.
std::string RunReportLine(const Engine& engine, long long frames);

}  // namespace haul
