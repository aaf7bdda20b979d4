// A small formant speech synthesizer: a glottal pulse train with breath noise through a cascade
// of formant resonators, and band-filtered noise for fricatives and stop bursts. Phonemes are
// steady targets; the formants glide between neighbours so that words run together.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/clip_synth.h"

namespace kb {

namespace {

enum class Kind { Vowel, Approximant, Nasal, Aspirate, Fricative, Stop, VoicedStop, Pause };

// A row of the phoneme table. An f1 of 0 marks a sound without formants of its own, which
// buildSegments fills in from a neighbour; a noiseFreq of 0 makes targetsOf fall back to 3000 Hz.
struct Phoneme {
  const char* name;
  Kind kind;
  float f1, f2, f3;
  float voice;      // voiced amplitude
  float noise;      // frication / burst amplitude
  float noiseFreq;  // centre of the frication band
  float duration;   // seconds
};

// Formants of an adult male speaker; a speaker's formantScale moves them all.
const Phoneme kPhonemes[] = {
    {"a", Kind::Vowel, 730, 1090, 2440, 1.0f, 0, 0, 0.14f},
    {"aa", Kind::Vowel, 750, 1200, 2500, 1.0f, 0, 0, 0.22f},
    {"ae", Kind::Vowel, 660, 1720, 2410, 1.0f, 0, 0, 0.14f},
    {"e", Kind::Vowel, 530, 1840, 2480, 1.0f, 0, 0, 0.12f},
    {"i", Kind::Vowel, 270, 2290, 3010, 0.9f, 0, 0, 0.12f},
    {"I", Kind::Vowel, 390, 1990, 2550, 0.9f, 0, 0, 0.09f},
    {"o", Kind::Vowel, 570, 840, 2410, 1.0f, 0, 0, 0.14f},
    {"u", Kind::Vowel, 300, 870, 2240, 0.9f, 0, 0, 0.12f},
    {"U", Kind::Vowel, 440, 1020, 2240, 0.9f, 0, 0, 0.09f},
    {"@", Kind::Vowel, 520, 1190, 2390, 0.9f, 0, 0, 0.09f},
    {"l", Kind::Approximant, 360, 1300, 2700, 0.55f, 0, 0, 0.07f},
    {"r", Kind::Approximant, 420, 1300, 1600, 0.55f, 0, 0, 0.07f},
    {"w", Kind::Approximant, 300, 610, 2150, 0.5f, 0, 0, 0.06f},
    {"y", Kind::Approximant, 260, 2070, 3020, 0.5f, 0, 0, 0.06f},
    {"m", Kind::Nasal, 250, 1100, 2100, 0.35f, 0, 0, 0.08f},
    {"n", Kind::Nasal, 250, 1650, 2600, 0.35f, 0, 0, 0.07f},
    {"h", Kind::Aspirate, 0, 0, 0, 0.0f, 0.55f, 0, 0.07f},
    {"s", Kind::Fricative, 0, 0, 0, 0.0f, 0.5f, 6500, 0.10f},
    {"sh", Kind::Fricative, 0, 0, 0, 0.0f, 0.55f, 3200, 0.10f},
    {"f", Kind::Fricative, 0, 0, 0, 0.0f, 0.25f, 5000, 0.09f},
    {"th", Kind::Fricative, 0, 0, 0, 0.0f, 0.2f, 5500, 0.08f},
    {"z", Kind::Fricative, 0, 0, 0, 0.2f, 0.35f, 6000, 0.08f},
    {"p", Kind::Stop, 0, 0, 0, 0.0f, 0.6f, 1200, 0.07f},
    {"t", Kind::Stop, 0, 0, 0, 0.0f, 0.7f, 4200, 0.07f},
    {"k", Kind::Stop, 0, 0, 0, 0.0f, 0.7f, 2200, 0.08f},
    {"b", Kind::VoicedStop, 0, 0, 0, 0.12f, 0.35f, 1000, 0.06f},
    {"d", Kind::VoicedStop, 0, 0, 0, 0.12f, 0.4f, 3800, 0.06f},
    {"g", Kind::VoicedStop, 0, 0, 0, 0.12f, 0.4f, 2000, 0.06f},
    {"-", Kind::Pause, 0, 0, 0, 0.0f, 0, 0, 0.08f},
    {"_", Kind::Pause, 0, 0, 0, 0.0f, 0, 0, 0.25f},
};

// The match is exact and case matters: "i" and "I" are different vowels. Returns nullptr for an
// unknown name.
const Phoneme* findPhoneme(const std::string& name) {
  for (const Phoneme& p : kPhonemes)
    if (name == p.name) return &p;
  return nullptr;
}

struct Segment {
  const Phoneme* ph;
  float start, duration;
  float f1, f2, f3;  // resolved formants (consonants borrow them from their neighbours)
};

// Splits "h e:0.2 l p" into phoneme names and optional durations.
bool splitToken(const std::string& tok, std::string& name, float& duration) {
  auto colon = tok.find(':');
  // Without a colon, find gives npos and substr takes the whole token as the name.
  name = tok.substr(0, colon);
  // -1 tells the caller that no duration was written, so the phoneme's own one applies.
  duration = -1.0f;
  if (colon == std::string::npos) return true;
  try {
    std::size_t used = 0;
    std::string d = tok.substr(colon + 1);
    duration = std::stof(d, &used);
    // Requiring every character to be used rejects "e:0.2x", which stof alone would read as 0.2.
    return used == d.size() && duration > 0.0f && duration < 10.0f;
  } catch (const std::logic_error&) {
    // stof throws invalid_argument for text that is no number and out_of_range for one too large;
    // both derive from logic_error.
    return false;
  }
}

// Lays the phonemes end to end in time, then resolves their formants. Tokens that don't parse are
// skipped here without an error, so a caller that wants them reported has to run phonemeError
// first.
std::vector<Segment> buildSegments(const SynthLayer& l) {
  std::vector<Segment> segs;
  std::istringstream in(l.phonemes);
  std::string tok, name;
  float t = 0.0f, d = 0.0f;
  while (in >> tok) {
    if (!splitToken(tok, name, d)) continue;
    const Phoneme* p = findPhoneme(name);
    if (!p) continue;
    // A tempo above 1 speaks faster: "e:0.2" at tempo 2 lasts 0.1 s. The tempo must not be 0.
    float dur = (d > 0.0f ? d : p->duration) / l.tempo;
    segs.push_back({p, t, dur, p->f1, p->f2, p->f3});
    t += dur;
  }
  // Consonants without formants of their own take those of the next voiced sound (or the last).
  for (std::size_t i = 0; i < segs.size(); ++i) {
    // The searches test the table's f1, not the segment's, so a borrowed value is not passed on.
    // In "h e l p", h looks ahead and takes 530 Hz from e, while p has nothing after it and takes
    // 360 Hz from l.
    if (segs[i].ph->f1 > 0.0f) continue;
    const Segment* from = nullptr;
    for (std::size_t j = i + 1; j < segs.size() && !from; ++j)
      if (segs[j].ph->f1 > 0.0f) from = &segs[j];
    for (std::size_t j = i; j-- > 0 && !from;)
      if (segs[j].ph->f1 > 0.0f) from = &segs[j];
    if (from) {
      segs[i].f1 = from->f1;
      segs[i].f2 = from->f2;
      segs[i].f3 = from->f3;
    } else {
      // Nothing in the text has formants, as in a lone "s": use a neutral set.
      segs[i].f1 = 500;
      segs[i].f2 = 1500;
      segs[i].f3 = 2500;
    }
  }
  // Scaling comes after the borrowing; done earlier, a borrowed formant would be scaled twice.
  for (Segment& s : segs) {
    s.f1 *= l.formantScale;
    s.f2 *= l.formantScale;
    s.f3 *= l.formantScale;
  }
  return segs;
}

// Linear between the points and held flat before the first and after the last: with (0, 100) and
// (2, 200), t = 0.5 gives 125 Hz. The points must be in time order.
float pitchAt(const std::vector<std::pair<float, float>>& c, float t) {
  if (c.empty()) return 120.0f;
  if (t <= c.front().first) return c.front().second;
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (t <= c[i].first) {
      float span = c[i].first - c[i - 1].first;
      float u = span > 0.0f ? (t - c[i - 1].first) / span : 1.0f;
      return c[i - 1].second + (c[i].second - c[i - 1].second) * u;
    }
  }
  return c.back().second;
}

// Rosenberg glottal pulse: opening over 60 % of the period, closing over 15 %.
float glottalPulse(float p) {
  // The two pieces meet at 1 where p is 0.6. At 0.3 the pulse is 0.5, at 0.675 about 0.71, and
  // from 0.75 to the end of the period it stays 0.
  constexpr float kOpen = 0.6f, kClose = 0.15f;
  if (p < kOpen) return 0.5f * (1.0f - std::cos(synth::kPi * p / kOpen));
  if (p < kOpen + kClose) return std::cos(0.5f * synth::kPi * (p - kOpen) / kClose);
  return 0.0f;
}

// What the synthesizer aims for at one moment: formants in Hz, the three source amplitudes and the
// centre of the frication band.
struct Targets {
  float f1, f2, f3, voice, aspiration, frication, fricFreq;
};

Targets targetsOf(const Segment& s, float local) {
  const Phoneme& p = *s.ph;
  Targets t{s.f1, s.f2, s.f3, p.voice, 0.0f, 0.0f, p.noiseFreq > 0 ? p.noiseFreq : 3000.0f};
  switch (p.kind) {
    case Kind::Aspirate:
      t.aspiration = p.noise;
      break;
    case Kind::Fricative:
      t.frication = p.noise;
      break;
    case Kind::Stop:
    case Kind::VoicedStop: {
      // Closure, then a short burst and a breath of aspiration into the next sound.
      float closure = s.duration * 0.6f;
      // A "t" of 0.07 s is closed for 0.042 s, then bursts at 0.7 for 15 ms and falls to 0.084.
      // During the closure a voiced stop keeps its table voice of 0.12 and a plain stop is silent.
      if (local >= closure) {
        float b = local - closure;
        t.frication = b < 0.015f ? p.noise : p.noise * 0.12f;
        t.aspiration = p.kind == Kind::Stop ? 0.3f : 0.0f;
        if (p.kind == Kind::VoicedStop) t.voice = 0.5f;
      }
      break;
    }
    default:
      break;
  }
  return t;
}

}  // namespace

std::string phonemeError(const std::string& phonemes) {
  std::istringstream in(phonemes);
  std::string tok, name;
  float d = 0.0f;
  int count = 0;
  while (in >> tok) {
    ++count;
    if (!splitToken(tok, name, d)) return "phoneme \"" + tok + "\": expected NAME or NAME:SECONDS";
    if (!findPhoneme(name)) return "unknown phoneme \"" + name + "\"";
  }
  if (count == 0) return "no phonemes";
  return {};
}

float formantVoiceSeconds(const SynthLayer& l) {
  std::vector<Segment> segs = buildSegments(l);
  // The last 0.03 s is a tail for the resonators to ring out. renderFormantVoice computes the same
  // sum, so the two must change together.
  return segs.empty() ? 0.0f : segs.back().start + segs.back().duration + 0.03f;
}

std::vector<float> renderFormantVoice(const SynthLayer& l, int sampleRate, synth::Rng& rng) {
  const float sr = static_cast<float>(sampleRate);
  std::vector<Segment> segs = buildSegments(l);
  if (segs.empty()) return {};
  const float total = segs.back().start + segs.back().duration + 0.03f;
  const std::size_t n = static_cast<std::size_t>(std::ceil(total * sr));
  std::vector<float> out(n, 0.0f);

  synth::Resonator r1, r2, r3, r4, r5;
  synth::StateVariableFilter fric;
  const float fs = l.formantScale;
  // The two highest formants don't depend on the phoneme, so they are set once, moved by the
  // speaker's scale alone.
  r4.set(3300.0f * fs, 250.0f, sr);
  r5.set(3850.0f * fs, 300.0f, sr);
  float phase = 0.0f, prevPulse = 0.0f, periodScale = 1.0f;
  std::size_t seg = 0;
  constexpr float kFormantGlide = 0.035f, kAmpGlide = 0.012f;
  Targets cur{};

  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    while (seg + 1 < segs.size() && t >= segs[seg + 1].start) ++seg;
    const Segment& s = segs[seg];
    const float local = std::min(t - s.start, s.duration);
    Targets tg = targetsOf(s, local);
    if (t > s.start + s.duration) tg.voice = tg.aspiration = tg.frication = 0.0f;  // the tail
    if (seg > 0) {
      // Glide from the previous phoneme's end state.
      const Segment& p = segs[seg - 1];
      // Taken at its full duration, a stop counts as already released, so its breath runs on into
      // the next sound.
      Targets pt = targetsOf(p, p.duration);
      float uf = std::min(1.0f, local / kFormantGlide);
      float ua = std::min(1.0f, local / kAmpGlide);
      // A stop or a pause cuts the amplitudes at once, since a 12 ms fade would blur the closure.
      // The formants still glide.
      bool hard = s.ph->kind == Kind::Stop || s.ph->kind == Kind::Pause;
      if (hard) ua = 1.0f;
      tg.f1 = pt.f1 + (tg.f1 - pt.f1) * uf;
      tg.f2 = pt.f2 + (tg.f2 - pt.f2) * uf;
      tg.f3 = pt.f3 + (tg.f3 - pt.f3) * uf;
      tg.voice = pt.voice + (tg.voice - pt.voice) * ua;
      tg.aspiration = pt.aspiration + (tg.aspiration - pt.aspiration) * ua;
      tg.frication = pt.frication + (tg.frication - pt.frication) * ua;
    } else {
      float ua = std::min(1.0f, local / kAmpGlide);
      tg.voice *= ua;
      tg.aspiration *= ua;
    }
    cur = tg;
    // Coefficients are refreshed every 16 samples to save work. Sample 0 is included, so the
    // filters are set before their first use.
    if ((i & 15) == 0) {
      r1.set(cur.f1, 60.0f + 0.05f * cur.f1, sr);
      r2.set(cur.f2, 80.0f + 0.04f * cur.f2, sr);
      r3.set(cur.f3, 120.0f + 0.03f * cur.f3, sr);
      // The formants already carry the speaker's scale from buildSegments; the noise band gets it
      // here.
      fric.set(cur.fricFreq * fs, 1.2f, sr);
    }

    float f0 = pitchAt(l.pitch, t);
    f0 *= 1.0f + 0.012f * std::sin(synth::kTwoPi * 5.2f * t);  // natural vibrato
    phase += f0 * periodScale / sr;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      // The jitter is drawn once per glottal period, so each period keeps one length. These draws
      // share the generator with the noise below, so changing their order changes the samples a
      // seed gives.
      periodScale = 1.0f + l.jitter * rng.bipolar();
    }
    float pulse = glottalPulse(phase);
    // Dividing by f0 makes the slope independent of pitch: the steepest closing, about 10.5 per
    // period, becomes about -1.75 at any f0.
    float source = (pulse - prevPulse) * sr / (f0 * 6.0f);  // lip radiation: the pulse's slope
    prevPulse = pulse;
    float white = rng.bipolar();
    // The breath noise swells with the pulse and keeps a floor of 0.4 while the glottis is closed.
    float voiced = cur.voice * (source + l.breath * white * (0.4f + pulse));
    float excitation = voiced + cur.aspiration * white * 0.6f;
    float y = r5.process(r4.process(r3.process(r2.process(r1.process(excitation)))));
    // Frication is added after the cascade, so the vowel formants don't colour it.
    y += cur.frication * fric.process(white, synth::StateVariableFilter::Bandpass) * 1.5f;
    out[i] = y * l.gain;
  }
  return out;
}

}  // namespace kb
