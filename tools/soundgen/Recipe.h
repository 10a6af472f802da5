#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace haul::soundgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Level over the clip's length: up to 1 over `attack`, down to `sustain` over `decay`, held,
// then down to 0 over the last `release` seconds. `power` bends it: above 1 the level dies
// away faster, as struck things do.
struct Envelope {
  double attack = 0;   // seconds
  double decay = 0;    // seconds
  double sustain = 1;  // level 0..1
  double release = 0;  // seconds
  double power = 1;
};

// One voice of a sound.
struct Layer {
  Wave wave = Wave::Sine;
  // Hz. For noise: how often a fresh random value is drawn, the values between joined by
  // straight lines (a low rate gives a soft rumble); 0 draws one every sample (white noise).
  double frequency = 0;
  double sweepTo = 0;  // Hz reached at the end, along an exponential glide; 0: no glide
  double amplitude = 1;
  std::optional<Envelope> envelope;
  double lowpass = 0;      // Hz, one-pole; 0: off
  double highpass = 0;     // Hz, one-pole; 0: off
  double amRate = 0;       // Hz of the level wobble
  double amDepth = 0;      // 0..1: how far the level dips
  double fmRate = 0;       // Hz of the frequency wobble
  double fmDepth = 0;      // fraction of the frequency it swings by, e.g. 0.05 for ±5 %
  std::uint32_t seed = 0;  // noise only; 0: taken from the recipe's seed and the layer's place
};

// A sound as its recipe file describes it: assets/sounds/NAME.json.
//
// {"about": text, "duration": seconds, "sampleRate": 22050 | 44100, "loop": bool,
//  "peak": 0..1 (the loudest sample, default 0.8), "seed": int, "crossfade": seconds,
//  "layers": [{"wave": "sine" | "square" | "saw" | "triangle" | "noise", "frequency",
//              "sweepTo", "amplitude", "lowpass", "highpass", "am": {"rate", "depth"},
//              "fm": {"rate", "depth"}, "seed",
//              "envelope": {"attack", "decay", "sustain", "release", "power"}}]}
//
// A looping sound repeats without a seam: its tones and wobbles are tuned to whole periods
// of the clip (so they take neither glides nor envelopes), and its noise is crossfaded
// across the loop point over `crossfade` seconds (default 0.05).
struct Recipe {
  double duration = 1;  // seconds
  int sampleRate = 22050;
  bool loop = false;
  double peak = 0.8;
  std::uint32_t seed = 1;
  double crossfade = 0.05;  // seconds
  std::vector<Layer> layers;

  // The recipe in `json`, or nothing with the reason (and where) in `error`.
  static std::optional<Recipe> Parse(const nlohmann::json& json, std::string& error);
};

}  // namespace haul::soundgen
