// Renders one tone or noise layer: oscillator or noise, filter, saturation and envelope.
#include <algorithm>
#include <cmath>

#include "engine/audio/clip_synth.h"

namespace kb {

namespace {

// The level before the release. With attack 0.1, decay 0.2, sustain 0.5 and curve 2, t = 0.2 is
// halfway through the decay: 0.5 + 0.5 * 0.25 = 0.625. A zero attack or decay fails its
// comparison, so neither is divided by.
float envelopeLevel(const SynthEnvelope& e, float t) {
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.decay) {
    float k = 1.0f - t / e.decay;
    float shaped = e.curve == 2.0f ? k * k : std::pow(k, e.curve);
    return e.sustain + (1.0f - e.sustain) * shaped;
  }
  return e.decay > 0.0f || e.sustain < 1.0f ? e.sustain : 1.0f;
}

}  // namespace

std::vector<float> renderSynthLayer(const SynthLayer& l, float noteFreq, float duration, int sampleRate,
                                    synth::Rng& rng) {
  const float sr = static_cast<float>(sampleRate);
  const float hold = std::max(0.0f, duration);
  const float total = hold + l.envelope.release;
  const std::size_t n = static_cast<std::size_t>(std::ceil(total * sr));
  std::vector<float> out(n, 0.0f);
  if (n == 0) return out;

  synth::StateVariableFilter filter;
  synth::ColoredNoise colored;
  const auto mode = l.filter.type == SynthFilter::Highpass   ? synth::StateVariableFilter::Highpass
                    : l.filter.type == SynthFilter::Bandpass ? synth::StateVariableFilter::Bandpass
                                                             : synth::StateVariableFilter::Lowpass;
  float phase = 0.0f, phase2 = 0.0f, modPhase = 0.0f;
  // The release starts from the level reached when the hold ends, not from the sustain. A hold of
  // 0.05 s in an attack of 0.1 s releases from 0.5, without a jump.
  const float releaseFrom = envelopeLevel(l.envelope, hold);
  // Scales the saturation so that an input of 1 comes out as 1: for a drive of 1, tanh(2) is 0.964
  // and the factor 1.037.
  const float driveNorm = l.drive > 0.0f ? 1.0f / std::tanh(1.0f + l.drive) : 1.0f;
  const float invTotal = 1.0f / std::max(total, 1e-6f);
  const float invSr = 1.0f / sr;

  // Frequency, vibrato, modulation index and filter cutoff move slowly: they are computed once per
  // block of kBlock samples; the oscillators, the filter and the envelope run per sample.
  constexpr std::size_t kBlock = 16;
  float f = 0.0f, idx = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) * invSr;
    if (i % kBlock == 0) {
      const float u = t * invTotal;
      if (l.filter.type != SynthFilter::None && i % (2 * kBlock) == 0) {
        float cutoff = l.filter.cutoff.at(u);
        // Keeps a note's cutoff below half the sample rate: at 22050 it stops at 9922.5 Hz.
        if (l.source == SynthLayer::Tone && noteFreq > 1.0f) cutoff = std::min(cutoff, sr * 0.45f);
        filter.set(cutoff, l.filter.q, sr);
      }
      if (l.source == SynthLayer::Tone) {
        f = l.freq.at(u) * noteFreq;
        if (l.vibratoDepth > 0.0f) f *= 1.0f + l.vibratoDepth * std::sin(synth::kTwoPi * l.vibratoRate * t);
        // The index is in radians and the phase in cycles, hence the division: an index of 2
        // swings the phase by 0.318 cycles.
        idx = l.fmRatio > 0.0f ? l.fmIndex.at(u) / synth::kTwoPi : 0.0f;
      }
    }
    float x;
    if (l.source == SynthLayer::Noise) {
      float w = rng.bipolar();
      x = l.color == SynthLayer::Pink ? colored.pink(w) : l.color == SynthLayer::Brown ? colored.red(w) : w;
    } else {
      float p = phase;
      if (l.fmRatio > 0.0f) {
        p += idx * std::sin(synth::kTwoPi * modPhase);
        // floor also brings a phase that the modulation pushed below 0 back into 0..1: -0.2
        // becomes 0.8.
        p -= std::floor(p);
        modPhase += f * l.fmRatio * invSr;
        if (modPhase >= 1.0f) modPhase -= std::floor(modPhase);
      }
      x = synth::waveAt(l.wave, p);
      if (l.detune > 0.0f) {
        // Averaging keeps two oscillators as loud as one. A detune of 0.01 puts the second at
        // 444.4 Hz beside 440, a beat of 4.4 Hz.
        x = 0.5f * (x + synth::waveAt(l.wave, phase2));
        phase2 += f * (1.0f + l.detune) * invSr;
        if (phase2 >= 1.0f) phase2 -= std::floor(phase2);
      }
      // The phase is accumulated rather than computed from t, so a change of f bends the pitch
      // without a click.
      phase += f * invSr;
      if (phase >= 1.0f) phase -= std::floor(phase);
    }
    if (l.filter.type != SynthFilter::None) x = filter.process(x, mode);
    if (l.drive > 0.0f) x = std::tanh(x * (1.0f + l.drive)) * driveNorm;
    float env;
    if (t < hold) {
      env = envelopeLevel(l.envelope, t);
    } else {
      float r = l.envelope.release > 0.0f ? 1.0f - (t - hold) / l.envelope.release : 0.0f;
      // Rounding may carry t past the end of the release, and pow of a negative base could give
      // NaN.
      r = std::max(r, 0.0f);
      env = releaseFrom * (l.envelope.curve == 2.0f ? r * r : std::pow(r, l.envelope.curve));
    }
    out[i] = x * env * l.gain;
  }
  return out;
}

}  // namespace kb
