// Effects: layers placed in time. Music: notes of pitched instruments and drum hits placed on a
// beat grid, with an optional echo; a looping piece wraps its tails round to its start so that the
// loop point is seamless.
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kb {

namespace {

// Adds src to out from sample `at` on. With wrap, what runs past the end continues at the start:
// 20 samples placed at 90 in a buffer of 100 fill 90 to 99, then 0 to 9. Without wrap the rest is
// cut off.
void mixInto(std::vector<float>& out, const std::vector<float>& src, long long at, float gain, bool wrap) {
  const long long n = static_cast<long long>(out.size());
  if (n == 0) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    long long k = at + static_cast<long long>(i);
    if (k >= n) {
      if (!wrap) break;
      k %= n;
    }
    // Positions before the start are dropped, even when wrapping.
    if (k >= 0) out[static_cast<std::size_t>(k)] += src[i] * gain;
  }
}

// Voice layers ignore noteFreq and duration, and get their filter and drive applied here after
// rendering. Other sources go to renderSynthLayer with everything passed on.
std::vector<float> renderAny(const SynthLayer& l, float noteFreq, float duration, int sr, synth::Rng& rng) {
  if (l.source == SynthLayer::Voice) {
    std::vector<float> v = renderFormantVoice(l, sr, rng);
    if (l.filter.type == SynthFilter::None && l.drive <= 0.0f) return v;
    synth::StateVariableFilter f;
    const auto mode = l.filter.type == SynthFilter::Highpass   ? synth::StateVariableFilter::Highpass
                      : l.filter.type == SynthFilter::Bandpass ? synth::StateVariableFilter::Bandpass
                                                               : synth::StateVariableFilter::Lowpass;
    // Undoes the level change of tanh at full scale, so an input of 1 comes out as 1. Quieter
    // samples are lifted: at drive 1, 0.1 becomes about 0.2.
    const float norm = l.drive > 0.0f ? 1.0f / std::tanh(1.0f + l.drive) : 1.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (l.filter.type != SynthFilter::None) {
        // The cutoff is read again every 32 samples instead of each time, and at sample 0, so the
        // filter is set before its first use.
        if ((i & 31) == 0)
          f.set(l.filter.cutoff.at(static_cast<float>(i) / static_cast<float>(v.size())), l.filter.q,
                static_cast<float>(sr));
        v[i] = f.process(v[i], mode);
      }
      if (l.drive > 0.0f) v[i] = std::tanh(v[i] * (1.0f + l.drive)) * norm;
    }
    return v;
  }
  return renderSynthLayer(l, noteFreq, duration, sr, rng);
}

// Scales the largest absolute value to peak, raising quiet clips as well as lowering loud ones.
// Near silence is left alone, which avoids dividing by zero.
void normalize(std::vector<float>& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 1e-9f) return;
  const float k = peak / m;
  for (float& v : s) v *= k;
}

// Time until the release of layer `l` for note `n` of `inst` (effects: the layer over the clip).
float noteDuration(const SynthInstrument& inst, const SynthLayer& l, const SynthNote& n, float spb) {
  // A pitched note holds for 92% of its beats, less the layer's start: one beat at 120 per minute
  // gives 0.46 s when start is 0. An unpitched hit ignores the beats and fits its release inside
  // the instrument's length.
  float duration = inst.pitched ? n.beats * spb * 0.92f - l.start : inst.length - l.start - l.envelope.release;
  // A duration set on the layer replaces either result; a negative value means it is not set.
  if (l.duration >= 0.0f) duration = l.duration;
  return std::max(duration, 0.0f);
}

float effectLayerDuration(const SoundRecipe& r, const SynthLayer& l, float start) {
  return l.duration >= 0.0f ? l.duration : std::max(0.0f, r.length - start - l.envelope.release);
}

double layerSeconds(const SynthLayer& l, float duration) {
  return l.source == SynthLayer::Voice ? formantVoiceSeconds(l) : static_cast<double>(duration + l.envelope.release);
}

using NoteKey = std::tuple<int, int, int, long long>;
// Identifies one rendered buffer. Frequency is rounded to hundredths and duration to whole
// samples, so tiny float differences still share a key. Unpitched hits use 0 for both, as neither
// changes their sound. Rendering and counting must use the same key for their totals to match.
NoteKey noteKey(const SynthTrack& tr, const SynthInstrument& inst, std::size_t layer, float freq, float duration,
                float fsr) {
  return std::make_tuple(tr.instrument, static_cast<int>(layer),
                         inst.pitched ? static_cast<int>(std::lround(freq * 100.0f)) : 0,
                         inst.pitched ? std::llround(duration * fsr) : 0LL);
}

std::vector<float> synthesizeEffect(const SoundRecipe& r) {
  const int sr = r.sampleRate;
  std::vector<float> out(static_cast<std::size_t>(std::ceil(r.length * static_cast<float>(sr))), 0.0f);
  synth::Rng rng(r.seed);
  for (const SynthLayer& l : r.layers) {
    for (int k = 0; k < l.repeatCount; ++k) {
      float start = l.start + static_cast<float>(k) * l.repeatInterval;
      float duration = effectLayerDuration(r, l, start);
      // One generator serves all layers and is drawn from even when the jitter is 0. Adding,
      // removing or reordering draws therefore changes the sound of whatever is rendered after
      // them.
      float gain = 1.0f + l.gainJitter * rng.bipolar();
      float pitch = 1.0f + l.pitchJitter * rng.bipolar();
      // Effects have no note, so the pitch factor around 1 takes the place of the frequency.
      std::vector<float> buf = renderAny(l, pitch, duration, sr, rng);
      mixInto(out, buf, std::llround(start * static_cast<float>(sr)), gain, false);
    }
  }
  // A 3 ms fade at the end so that a clip cut by its length never clicks.
  const std::size_t fade = std::min<std::size_t>(out.size(), static_cast<std::size_t>(0.003f * static_cast<float>(sr)));
  // Runs backwards from the last sample, which is multiplied by 0. At 22050 samples per second the
  // fade covers 66 samples.
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  // Done last, because the fade could otherwise pull the loudest sample below the requested peak.
  normalize(out, r.peak);
  return out;
}

// Works in two stages: the notes are rendered and their places noted, then they are mixed into a
// buffer whose size is known only after the last note. Echo, fade and normalizing follow on the
// finished mix.
std::vector<float> synthesizeMusic(const SoundRecipe& r) {
  const int sr = r.sampleRate;
  const float fsr = static_cast<float>(sr);
  const float spb = 60.0f / r.tempo;
  const std::size_t loopLen = static_cast<std::size_t>(std::llround(r.length * fsr));
  synth::Rng rng(r.seed);

  // Rendered notes are cached: loops repeat the same notes many times.
  std::map<NoteKey, std::vector<float>> cache;
  // buf points into the cache. This holds because std::map does not move its elements when others
  // are inserted.
  struct Placed {
    const std::vector<float>* buf;
    long long at;
    float gain;
  };
  std::vector<Placed> placed;
  long long end = static_cast<long long>(loopLen);
  for (const SynthTrack& tr : r.tracks) {
    const SynthInstrument& inst = r.instruments[static_cast<std::size_t>(tr.instrument)];
    for (const SynthNote& n : tr.notes) {
      float beat = n.beat;
      float frac = beat - std::floor(beat);
      // Only notes halfway between beats are delayed: with swing 0.2, beat 1.5 moves to 1.6.
      if (r.swing > 0.0f && std::fabs(frac - 0.5f) < 1e-3f) beat += r.swing * 0.5f;
      const float t = beat * spb;
      const float gain = inst.gain * tr.gain * n.velocity;
      // A note without frequencies still sounds once, with factor 1.
      std::vector<float> freqs = n.freqs.empty() ? std::vector<float>{1.0f} : n.freqs;
      for (float f : freqs) {
        for (std::size_t li = 0; li < inst.layers.size(); ++li) {
          const SynthLayer& l = inst.layers[li];
          const float duration = noteDuration(inst, l, n, spb);
          const NoteKey key = noteKey(tr, inst, li, f, duration, fsr);
          auto it = cache.find(key);
          // Random numbers are drawn only on a miss, so a repeated note reuses identical samples.
          if (it == cache.end())
            it = cache.emplace(key, renderAny(l, inst.pitched ? f : 1.0f, duration, sr, rng)).first;
          long long at = std::llround((t + l.start) * fsr);
          placed.push_back({&it->second, at, gain});
          end = std::max(end, at + static_cast<long long>(it->second.size()));
        }
      }
    }
  }
  // Allows four echo times for the repeats to die away, for example 1.2 s for an echo of 0.3 s.
  const float echoTail = r.echoFeedback > 0.0f ? r.echoTime * 4.0f : 0.0f;
  // A loop keeps its exact length because mixInto wraps the tails; a piece that ends grows to hold
  // them.
  std::size_t n = r.loop ? loopLen : static_cast<std::size_t>(end) + static_cast<std::size_t>(echoTail * fsr);
  std::vector<float> out(n, 0.0f);
  for (const Placed& p : placed) mixInto(out, *p.buf, p.at, p.gain, r.loop);

  if (r.echoMix > 0.0f && n > 0) {
    // A delay of 0 would make wet[i] read itself, hence at least one sample.
    const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(r.echoTime * fsr));
    std::vector<float> wet(n, 0.0f);
    // A looping piece runs the echo round the loop a few times so that it reaches its steady
    // state at the loop point too.
    const int passes = r.loop ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (std::size_t i = 0; i < n; ++i) {
        // j lies one echo delay back. In a loop of 1000 with delay 300, sample 100 reads (100 +
        // 1000 - 300) % 1000 = 800. Taking d % n first keeps the unsigned subtraction from going
        // below zero when the delay exceeds the loop.
        std::size_t j;
        if (i >= d)
          j = i - d;
        else if (r.loop)
          j = (i + n - (d % n)) % n;
        else
          continue;
        // Assigned, not added, so further passes refine the echo from the previous pass without
        // piling up level.
        wet[i] = out[j] + r.echoFeedback * wet[j];
      }
    }
    // A gentle low-pass on the echo keeps it behind the dry sound.
    float lp = 0.0f;
    // A separate loop, because the echo above must read the dry mix before any echo is added to
    // it.
    for (std::size_t i = 0; i < n; ++i) {
      lp += 0.35f * (wet[i] - lp);
      out[i] += r.echoMix * lp;
    }
  }
  if (!r.loop) {
    // Loops skip this fade, which would leave an audible dip at the loop point.
    const std::size_t fade = std::min<std::size_t>(out.size(), static_cast<std::size_t>(0.05f * fsr));
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  normalize(out, r.peak);
  return out;
}

}  // namespace

// Predicts how many samples synthesis will generate, without rendering any, by walking the same
// layers and notes. The sum is a double, so very large recipes do not overflow an integer.
double generatedSampleCount(const SoundRecipe& r) {
  const double fsr = static_cast<double>(r.sampleRate);
  double total = 0.0;
  if (r.type == SoundRecipe::Effect) {
    total = std::ceil(static_cast<double>(r.length) * fsr);
    for (const SynthLayer& l : r.layers)
      for (int k = 0; k < l.repeatCount; ++k) {
        const float start = l.start + static_cast<float>(k) * l.repeatInterval;
        total += std::ceil(layerSeconds(l, effectLayerDuration(r, l, start)) * fsr);
      }
    return total;
  }
  const float spb = 60.0f / r.tempo;
  std::map<NoteKey, double> rendered;
  double end = static_cast<double>(r.length) * fsr;
  for (const SynthTrack& tr : r.tracks) {
    const SynthInstrument& inst = r.instruments[static_cast<std::size_t>(tr.instrument)];
    for (const SynthNote& n : tr.notes) {
      // Counts an empty frequency list as one note, as synthesizeMusic does.
      const std::size_t chord = std::max<std::size_t>(1, n.freqs.size());
      for (std::size_t fi = 0; fi < chord; ++fi) {
        const float f = n.freqs.empty() ? 1.0f : n.freqs[fi];
        for (std::size_t li = 0; li < inst.layers.size(); ++li) {
          const SynthLayer& l = inst.layers[li];
          const float duration = noteDuration(inst, l, n, spb);
          const double samples = std::ceil(layerSeconds(l, duration) * fsr);
          // emplace keeps an existing entry, so a repeated note counts once, matching the render
          // cache.
          rendered.emplace(noteKey(tr, inst, li, f, duration, static_cast<float>(fsr)), samples);
          // A full beat stands in for the swing delay, which is half of swing, so the end is not
          // underestimated for swing up to 2.
          end = std::max(end, (static_cast<double>(n.beat + 1.0f) * spb + l.start) * fsr + samples);
        }
      }
    }
  }
  for (const auto& [key, samples] : rendered) total += samples;
  // The clip, and the echo's wet copy of it.
  const double clip = r.loop ? static_cast<double>(r.length) * fsr : end + r.echoTime * 4.0 * fsr;
  return total + clip * (r.echoMix > 0.0f ? 2.0 : 1.0);
}

std::vector<float> synthesizeClip(const SoundRecipe& recipe) {
  return recipe.type == SoundRecipe::Music ? synthesizeMusic(recipe) : synthesizeEffect(recipe);
}

}  // namespace kb
