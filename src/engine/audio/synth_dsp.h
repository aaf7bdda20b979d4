#pragma once
// Small signal-processing parts the clip synthesizer is built from. Everything here is
// deterministic: the same seed and the same calls give the same samples on every run.
#include <cmath>
#include <cstdint>

namespace kb::synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// Seeded noise (splitmix64); no clocks, no global state.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float uniform() { return static_cast<float>(next() >> 40) / 16777216.0f; }  // [0, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }                         // [-1, 1)

 private:
  std::uint64_t s_;
};

// Pink noise by Paul Kellet's economy filter; brown noise by a leaky integrator.
struct ColoredNoise {
  float b0 = 0, b1 = 0, b2 = 0, brown = 0;
  float pink(float white) {
    b0 = 0.99765f * b0 + white * 0.0990460f;
    b1 = 0.96300f * b1 + white * 0.2965164f;
    b2 = 0.57000f * b2 + white * 1.0526913f;
    return (b0 + b1 + b2 + white * 0.1848f) * 0.25f;
  }
  float red(float white) {
    brown = 0.98f * brown + white * 0.2f;
    return brown * 2.0f;
  }
};

// Topology-preserving state-variable filter (trapezoidal integration): stable under fast cutoff
// sweeps, which the swooshes and drums use.
struct StateVariableFilter {
  enum Mode { Lowpass, Highpass, Bandpass };
  float ic1 = 0, ic2 = 0;
  float g = 0, k = 1.4142f, a1 = 0, a2 = 0, a3 = 0;
  void set(float cutoff, float q, float sampleRate) {
    float nyq = sampleRate * 0.49f;
    if (cutoff > nyq) cutoff = nyq;
    if (cutoff < 10.0f) cutoff = 10.0f;
    g = std::tan(kPi * cutoff / sampleRate);
    k = 1.0f / (q < 0.05f ? 0.05f : q);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float process(float x, Mode mode) {
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (mode) {
      case Lowpass:
        return v2;
      case Highpass:
        return x - k * v1 - v2;
      case Bandpass:
        return v1;
    }
    return v2;
  }
};

// Two-pole resonator with a gain of 1 at 0 Hz, the building block of the formant voice.
struct Resonator {
  float a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  void set(float freq, float bandwidth, float sampleRate) {
    float t = 1.0f / sampleRate;
    c = -std::exp(-kTwoPi * bandwidth * t);
    b = 2.0f * std::exp(-kPi * bandwidth * t) * std::cos(kTwoPi * freq * t);
    a = 1.0f - b - c;
  }
  float process(float x) {
    float y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse };

// One period of a wave at phase in [0, 1). Square and saw are softened a little at their edges
// (a short linear ramp) so that high notes alias less.
inline float waveAt(Wave w, float phase, float softness = 0.02f) {
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::Square: {
      float s = softness;
      if (phase < s) return phase / s;
      if (phase < 0.5f - s) return 1.0f;
      if (phase < 0.5f + s) return (0.5f - phase) / s;
      if (phase < 1.0f - s) return -1.0f;
      return (phase - 1.0f) / s;
    }
    case Wave::Pulse:
      return phase < 0.25f ? 1.0f : -0.333f;
    case Wave::Saw: {
      float s = softness;
      if (phase > 1.0f - s) return 1.0f - 2.0f * (phase - (1.0f - s)) / s;
      return 2.0f * phase / (1.0f - s) - 1.0f;
    }
  }
  return 0.0f;
}

}  // namespace kb::synth
