/*
 * Turns a route's JSON text into a checked Route, or into one error message that says where the
 * fault lies. LoadRoute reads the file and hands its text to ParseRoute, which walks the legs in
 * order and uses Number and Path for their fields. Those helpers throw Bad, and ParseRoute catches
 * it, so a refused field ends the parsing and no half-read route gets out.
 */
#include "Route.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace autodriver {

namespace {

using nlohmann::json;

// Carries the finished message, place included, from any depth of the parsing up to ParseRoute,
// which copies it into `error` unchanged.
struct Bad {
  std::string what;
};

// An absent key gives `fallback` without a range check, but a key that is present with null is an
// error. The limits themselves are allowed: a leg's speed of 20 passes and 20.5 is refused.
float Number(const json& j, const char* key, float fallback, float lo, float hi, const std::string& where) {
  if (!j.contains(key)) return fallback;
  const json& v = j.at(key);
  if (!v.is_number()) throw Bad{where + ": \"" + key + "\" must be a number"};
  const double d = v.get<double>();
  // NaN would pass both comparisons, so finiteness is tested on its own, and all of it before the
  // value is narrowed to float.
  if (!std::isfinite(d) || d < lo || d > hi)
    throw Bad{where + ": \"" + key + "\" must be between " + std::to_string(lo) + " and " +
              std::to_string(hi)};
  return static_cast<float>(d);
}

// An absent path gives an empty list and no error, because only the caller knows whether this kind
// of leg needs one.
std::vector<haul::Vec2> Path(const json& j, const std::string& where) {
  std::vector<haul::Vec2> out;
  if (!j.contains("path")) return out;
  if (!j.at("path").is_array()) throw Bad{where + ": \"path\" must be a list of [x, z] points"};
  int i = 0;
  for (const json& p : j.at("path")) {
    // Points are counted from 0, as the legs are, so the second point of the first leg is reported
    // as "leg 0, point 1".
    const std::string at = where + ", point " + std::to_string(i++);
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      throw Bad{at + ": a point is [x, z]"};
    const double x = p[0].get<double>(), z = p[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > 1e5 || std::abs(z) > 1e5)
      throw Bad{at + ": not a position on the ground"};
    out.emplace_back(static_cast<float>(x), static_cast<float>(z));
  }
  return out;
}

}  // namespace

std::optional<Route> ParseRoute(const std::string& text, const std::string& name, std::string& error) {
  json j;
  try {
    // Parsing has its own try block because only a parse error carries the byte offset that the
    // message gives.
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    error = name + ": not JSON (byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  }
  try {
    if (!j.is_object() || !j.contains("legs") || !j.at("legs").is_array() || j.at("legs").empty())
      throw Bad{name + ": a route is an object with a list of \"legs\""};
    Route route;
    if (j.contains("scene")) {
      if (!j.at("scene").is_string()) throw Bad{name + ": \"scene\" must be a scene name"};
      route.scene = j.at("scene").get<std::string>();
    }
    // A limit left out stays 0, which Drive replaces with 600 seconds.
    route.timeLimit = Number(j, "timeLimit", 0, 0, 3600, name);
    int n = 0;
    for (const json& l : j.at("legs")) {
      const std::string where = name + ": leg " + std::to_string(n++);
      if (!l.is_object() || !l.contains("do") || !l.at("do").is_string())
        throw Bad{where + ": a leg says what to \"do\": forward, reverse, hitch or wait"};
      const std::string what = l.at("do").get<std::string>();
      Leg leg;
      if (what == "forward")
        leg.kind = Leg::Kind::Forward;
      else if (what == "reverse")
        leg.kind = Leg::Kind::Reverse;
      else if (what == "hitch")
        leg.kind = Leg::Kind::Hitch;
      else if (what == "wait")
        leg.kind = Leg::Kind::Wait;
      else
        throw Bad{where + ": unknown \"do\": \"" + what + "\""};
      leg.path = Path(l, where);
      // The default speed depends on the kind, so `kind` must be set first: 5 for forward, 2.5 for
      // the others. The lower limit of 0.3 keeps a leg from asking for a standstill.
      leg.speed = Number(l, "speed", leg.kind == Leg::Kind::Forward ? 5.0f : 2.5f, 0.3f, 20, where);
      leg.seconds = Number(l, "seconds", 0, 0, 600, where);
      leg.lookahead = Number(l, "lookahead", 0, 0, 50, where);
      if (l.contains("stop")) {
        if (!l.at("stop").is_boolean()) throw Bad{where + ": \"stop\" must be true or false"};
        leg.stopAtEnd = l.at("stop").get<bool>();
      }
      // PathFollower::Update does nothing with fewer than two points, so a drive on such a path
      // would make no progress. Hitch and wait legs may go without one.
      if ((leg.kind == Leg::Kind::Forward || leg.kind == Leg::Kind::Reverse) && leg.path.size() < 2)
        throw Bad{where + ": a drive needs a path of at least two points"};
      route.legs.push_back(std::move(leg));
    }
    return route;
  } catch (const Bad& b) {
    error = b.what;
  } catch (const json::exception& e) {
    // Errors the JSON library raises while the fields are read end up here, so they too come back
    // as a message and not as an exception.
    error = name + ": " + e.what();
  }
  return std::nullopt;
}

std::optional<Route> LoadRoute(const std::string& path, std::string& error) {
  // Binary mode keeps the bytes as they are in the file, so the offset in a parse error can be
  // looked up there.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return ParseRoute(s.str(), path, error);
}

}  // namespace autodriver
