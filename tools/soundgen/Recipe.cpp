/*
 * Turns a JSON document into a Recipe, or into a reason that names the path of the offending
 * value. A Reader wraps each JSON object: Check refuses non-objects and unknown keys, then the
 * typed readers replace a default only when its key is present and valid. A failure fills the one
 * shared error string and returns false, so the chained conditions stop there and the first
 * message survives. Clip-wide rules are settled before the layers are read.
 */
#include "soundgen/Recipe.h"

#include <initializer_list>
#include <string_view>

namespace haul::soundgen {

namespace {

// Reads the members of one JSON object, refusing any it does not know (a misspelt key would
// otherwise quietly change the sound).
class Reader {
 public:
  // Keeps references to the object and the error string, so both must outlive the Reader. `where`
  // is the object's own path, empty for the whole document.
  Reader(const nlohmann::json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  // Call this before the other readers: on a non-object, find reports every key as absent, and the
  // defaults would pass for valid input.
  bool Check(std::initializer_list<std::string_view> known) {
    if (!object_.is_object()) return Fail("", "expected an object");
    for (const auto& [key, value] : object_.items()) {
      bool found = false;
      for (std::string_view k : known) found = found || k == key;
      if (!found) return Fail(key, "unknown key");
    }
    return true;
  }

  bool Number(const char* key, double& out, double min, double max) {
    const auto it = object_.find(key);
    if (it == object_.end()) return true;
    if (!it->is_number()) return Fail(key, "expected a number");
    const double v = it->get<double>();
    // Both bounds are allowed. The negated form also refuses NaN, for which either comparison is
    // false.
    if (!(v >= min && v <= max))
      return Fail(key, "must lie in " + std::to_string(min) + " .. " + std::to_string(max));
    out = v;
    return true;
  }

  bool Bool(const char* key, bool& out) {
    const auto it = object_.find(key);
    if (it == object_.end()) return true;
    if (!it->is_boolean()) return Fail(key, "expected true or false");
    out = it->get<bool>();
    return true;
  }

  bool Seed(const char* key, std::uint32_t& out) {
    const auto it = object_.find(key);
    if (it == object_.end()) return true;
    // Refuses -1 and 1.0 alike. Comparing at 64 bits keeps 4294967296 from wrapping to 0 in the
    // cast below.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 0xffffffffu)
      return Fail(key, "expected a whole number from 0 to 4294967295");
    out = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    return true;
  }

  const nlohmann::json* Find(const char* key) const {
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  std::string Path(std::string_view key) const { return where_ + "/" + std::string(key); }

  // Returns false so that callers can return its result directly. Key "rate" under "/layers/0/am"
  // is reported at "/layers/0/am/rate"; an empty key blames the object itself.
  bool Fail(std::string_view key, const std::string& what) {
    std::string at = key.empty() ? where_ : Path(key);
    if (at.empty()) at = "/";
    error_ = at + ": " + what;
    return false;
  }

 private:
  const nlohmann::json& object_;
  std::string where_;
  std::string& error_;
};

bool ParseWave(const nlohmann::json* v, Wave& out, Reader& r) {
  if (!v) return r.Fail("wave", "missing");
  static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                        {"square", Wave::Square},
                                                        {"saw", Wave::Saw},
                                                        {"triangle", Wave::Triangle},
                                                        {"noise", Wave::Noise}};
  if (v->is_string())
    for (const auto& [name, wave] : kWaves)
      if (v->get<std::string>() == name) {
        out = wave;
        return true;
      }
  return r.Fail("wave", "expected sine, square, saw, triangle or noise");
}

// An absent wobble is fine and leaves `rate` and `depth` at the values they came in with.
bool ParseWobble(const nlohmann::json* v, const std::string& where, double maxDepth, double& rate,
                 double& depth, std::string& error) {
  if (!v) return true;
  Reader r(*v, where, error);
  return r.Check({"rate", "depth"}) && r.Number("rate", rate, 0, 1000) &&
         r.Number("depth", depth, 0, maxDepth);
}

bool ParseLayer(const nlohmann::json& v, const std::string& where, Layer& layer, std::string& error) {
  Reader r(v, where, error);
  if (!r.Check({"wave", "frequency", "sweepTo", "amplitude", "envelope", "lowpass", "highpass", "am", "fm",
                "seed"}))
    return false;
  if (!ParseWave(r.Find("wave"), layer.wave, r)) return false;
  if (!r.Number("frequency", layer.frequency, 0, 20000) || !r.Number("sweepTo", layer.sweepTo, 0, 20000) ||
      !r.Number("amplitude", layer.amplitude, 0, 10) || !r.Number("lowpass", layer.lowpass, 0, 20000) ||
      !r.Number("highpass", layer.highpass, 0, 20000) || !r.Seed("seed", layer.seed))
    return false;
  // A tone that omits its frequency still holds the default 0 and is caught here; noise may keep
  // 0.
  if (layer.wave != Wave::Noise && layer.frequency <= 0)
    return r.Fail("frequency", "a tone needs one above 0");
  // The 0.99 limit keeps the swing factor, 1 - depth at its lowest, at 0.01 or more, so the
  // frequency never reaches zero or turns negative.
  if (!ParseWobble(r.Find("am"), r.Path("am"), 1, layer.amRate, layer.amDepth, error) ||
      !ParseWobble(r.Find("fm"), r.Path("fm"), 0.99, layer.fmRate, layer.fmDepth, error))
    return false;
  if (const nlohmann::json* e = r.Find("envelope")) {
    // Even an empty envelope object sets the optional, which is enough for a looping recipe to be
    // refused later.
    Envelope env;
    Reader er(*e, r.Path("envelope"), error);
    if (!er.Check({"attack", "decay", "sustain", "release", "power"}) ||
        !er.Number("attack", env.attack, 0, 60) || !er.Number("decay", env.decay, 0, 60) ||
        !er.Number("sustain", env.sustain, 0, 1) || !er.Number("release", env.release, 0, 60) ||
        !er.Number("power", env.power, 0.1, 10))
      return false;
    layer.envelope = env;
  }
  return true;
}

}  // namespace

std::optional<Recipe> Recipe::Parse(const nlohmann::json& json, std::string& error) {
  Recipe recipe;
  Reader r(json, "", error);
  if (!r.Check({"about", "duration", "sampleRate", "loop", "peak", "seed", "crossfade", "layers"}))
    return std::nullopt;
  // Read as a double because Number fills doubles; the exact comparison below then refuses
  // 22050.5, which a cast would have cut to 22050.
  double rate = recipe.sampleRate;
  if (!r.Number("duration", recipe.duration, 0.001, 60) || !r.Number("sampleRate", rate, 0, 1e6) ||
      !r.Bool("loop", recipe.loop) || !r.Number("peak", recipe.peak, 0.01, 1) ||
      !r.Seed("seed", recipe.seed) || !r.Number("crossfade", recipe.crossfade, 0.001, 10))
    return std::nullopt;
  if (rate != 22050 && rate != 44100) {
    r.Fail("sampleRate", "must be 22050 or 44100");
    return std::nullopt;
  }
  recipe.sampleRate = static_cast<int>(rate);
  // Number accepts an absent key and would leave the default of 1 second, so presence needs its
  // own test.
  if (!r.Find("duration")) {
    r.Fail("duration", "missing");
    return std::nullopt;
  }
  // The default crossfade of 0.05 s thus needs a loop of at least 0.1 s.
  if (recipe.loop && recipe.crossfade * 2 > recipe.duration) {
    r.Fail("crossfade", "a loop's crossfade may take at most half its duration");
    return std::nullopt;
  }
  const nlohmann::json* layers = r.Find("layers");
  if (!layers || !layers->is_array() || layers->empty()) {
    r.Fail("layers", "expected a list of at least one layer");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < layers->size(); ++i) {
    const std::string where = "/layers/" + std::to_string(i);
    Layer layer;
    if (!ParseLayer((*layers)[i], where, layer, error)) return std::nullopt;
    if (recipe.loop && (layer.envelope || layer.sweepTo > 0)) {
      error = where + ": a looping sound's layers take neither an envelope nor a sweep";
      return std::nullopt;
    }
    recipe.layers.push_back(layer);
  }
  return recipe;
}

}  // namespace haul::soundgen
