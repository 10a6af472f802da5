#include "soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace haul::soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Filters and slow noise settle over this much sound before a loop's first sample, so the
// loop starts in the same state it ends in.
constexpr double kLoopWarmUp = 0.5;  // seconds
// A one-shot's last moment is faded out so it cannot end on a step.
constexpr double kTailFade = 0.003;  // seconds

// Tunes a rate to the nearest whole number of periods in `seconds` (at least one).
double WholePeriods(double rate, double seconds) {
  if (rate <= 0) return 0;
  return std::max(1.0, std::round(rate * seconds)) / seconds;
}

// A small, fully specified generator, so every build makes the same noise.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  double Next() {  // -1 .. 1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// The band-limiting correction for a step in a naive wave at phase `t` (0..1), `dt` the phase
// step per sample: it rounds off the jump so the saw and square do not alias harshly.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

class OnePole {
 public:
  OnePole(double cutoff, double rate) : a_(cutoff > 0 ? 1.0 - std::exp(-kTwoPi * cutoff / rate) : 1.0) {}
  double Low(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_;
  double y_ = 0;
};

double EnvelopeAt(const Envelope& e, double t, double duration) {
  double level;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
  } else {
    level = e.sustain;
  }
  if (e.release > 0) level *= std::clamp((duration - t) / e.release, 0.0, 1.0);
  return std::pow(std::max(level, 0.0), e.power);
}

// Renders one layer from sample `first` (negative: before the clip starts) for `count`
// samples. In a loop every rate is already tuned to whole periods of the clip.
std::vector<double> RenderLayer(const Layer& layer, const Recipe& recipe, std::uint32_t seed, long first,
                                std::size_t count) {
  const double rate = recipe.sampleRate;
  const double seconds = std::round(recipe.duration * rate) / rate;
  const double baseFrequency = recipe.loop ? WholePeriods(layer.frequency, seconds) : layer.frequency;
  const double amRate = recipe.loop ? WholePeriods(layer.amRate, seconds) : layer.amRate;
  const double fmRate = recipe.loop ? WholePeriods(layer.fmRate, seconds) : layer.fmRate;

  std::vector<double> out(count);
  Noise noise(seed);
  double held = noise.Next(), target = noise.Next();
  OnePole low(layer.lowpass, rate), high(layer.highpass, rate);
  double phase = 0;  // 0..1
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(first + static_cast<long>(i)) / rate;
    double f = baseFrequency;
    if (layer.sweepTo > 0 && f > 0) f *= std::pow(layer.sweepTo / f, std::clamp(t / seconds, 0.0, 1.0));
    if (layer.fmDepth > 0) f *= 1.0 + layer.fmDepth * std::sin(kTwoPi * fmRate * t);
    const double dt = f / rate;

    double x = 0;
    switch (layer.wave) {
      case Wave::Sine:
        x = std::sin(kTwoPi * phase);
        break;
      case Wave::Square:
        x = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
      case Wave::Saw:
        x = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Triangle:
        x = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Noise:
        if (f <= 0) {
          x = noise.Next();
        } else {
          x = held + (target - held) * phase;
        }
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      if (layer.wave == Wave::Noise) {
        held = target;
        target = noise.Next();
      }
    }

    if (layer.lowpass > 0) x = low.Low(x);
    if (layer.highpass > 0) x -= high.Low(x);
    if (layer.amDepth > 0) x *= 1.0 - layer.amDepth * 0.5 * (1.0 - std::cos(kTwoPi * amRate * t));
    if (layer.envelope) x *= EnvelopeAt(*layer.envelope, t, seconds);
    out[i] = x * layer.amplitude;
  }
  return out;
}

}  // namespace

std::vector<std::int16_t> Render(const Recipe& recipe) {
  const double rate = recipe.sampleRate;
  const std::size_t n = static_cast<std::size_t>(std::llround(recipe.duration * rate));
  const std::size_t fade = recipe.loop ? static_cast<std::size_t>(std::llround(recipe.crossfade * rate)) : 0;
  const long warmUp = recipe.loop ? static_cast<long>(std::llround(kLoopWarmUp * rate)) : 0;

  // A loop is rendered a crossfade longer than the clip; the overhang is then blended into
  // the start, so that the last sample leads on into the first. Tones are whole periods
  // long and match themselves across the seam, so they blend linearly; noise does not, so
  // it blends at equal power to keep its level through the fade.
  std::vector<double> mix(n, 0.0);
  for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
    const Layer& layer = recipe.layers[li];
    const std::uint32_t seed =
        layer.seed ? layer.seed : recipe.seed * 2654435761u + static_cast<std::uint32_t>(li);
    const std::vector<double> full =
        RenderLayer(layer, recipe, seed, -warmUp, static_cast<std::size_t>(warmUp) + n + fade);
    const double* x = full.data() + warmUp;
    const bool tonal = layer.wave != Wave::Noise;
    for (std::size_t i = 0; i < n; ++i) mix[i] += x[i];
    for (std::size_t i = 0; i < fade; ++i) {
      const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);  // 0..1 into the fade
      const double in = tonal ? u : std::sin(u * std::numbers::pi / 2);
      const double out = tonal ? 1.0 - u : std::cos(u * std::numbers::pi / 2);
      mix[i] += x[i] * (in - 1.0) + x[n + i] * out;
    }
  }

  if (!recipe.loop) {
    const std::size_t tail = std::min(n, static_cast<std::size_t>(std::llround(kTailFade * rate)));
    for (std::size_t i = 0; i < tail; ++i)
      mix[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(tail);
  }

  double loudest = 0;
  for (double v : mix) loudest = std::max(loudest, std::abs(v));
  const double scale = loudest > 0 ? recipe.peak / loudest : 0.0;
  std::vector<std::int16_t> samples(n);
  for (std::size_t i = 0; i < n; ++i)
    samples[i] =
        static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * scale * 32767.0), -32767L, 32767L));
  return samples;
}

}  // namespace haul::soundgen
