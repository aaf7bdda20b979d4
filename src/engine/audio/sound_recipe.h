#pragma once
// SoundRecipe: the description of one clip, read from data/sounds/<name>.json (docs/audio.md gives
// the format). An effect recipe is a set of layers (tones, noise, formant voices) placed in time;
// a music recipe is a tempo, instruments and tracks of notes and drum steps. Parsing validates
// every field and throws DataError naming the file and the field path.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/synth_dsp.h"

namespace kb {

// A value that moves over a layer's life: from `from` at the start to `to` at the end, in a
// straight line or exponentially (frequencies).
struct SynthRamp {
  float from = 0.0f;
  float to = 0.0f;
  bool exponential = false;
  float at(float u) const;
};

// Attack (linear), decay to the sustain level (power curve), sustain until `release` before the end
// of the layer's duration, then release to silence after it.
struct SynthEnvelope {
  float attack = 0.002f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.02f;
  float curve = 2.0f;
};

struct SynthFilter {
  enum Type { None, Lowpass, Highpass, Bandpass };
  Type type = None;
  SynthRamp cutoff{1000.0f, 1000.0f, true};
  float q = 0.707f;
};

struct SynthLayer {
  enum Source { Tone, Noise, Voice };
  enum NoiseColor { White, Pink, Brown };
  Source source = Tone;
  float start = 0.0f;      // seconds after the start of the clip (or of the note)
  float duration = -1.0f;  // seconds until the release begins; < 0: to the end of the clip or note
  float gain = 1.0f;
  float drive = 0.0f;  // tanh saturation amount, 0 = clean
  SynthEnvelope envelope;
  SynthFilter filter;
  // Repetition: `count` copies `interval` seconds apart, each with a little seeded variation.
  int repeatCount = 1;
  float repeatInterval = 0.0f;
  float gainJitter = 0.0f;
  float pitchJitter = 0.0f;

  // Tone: frequency in Hz (for an instrument, a ratio to the note's frequency).
  synth::Wave wave = synth::Wave::Sine;
  SynthRamp freq{440.0f, 440.0f, true};
  float detune = 0.0f;   // a second oscillator this fraction above the first
  float fmRatio = 0.0f;  // frequency modulation: modulator at freq * fmRatio
  SynthRamp fmIndex{0.0f, 0.0f, false};
  float vibratoRate = 0.0f, vibratoDepth = 0.0f;  // Hz, fraction of the frequency

  // Noise.
  NoiseColor color = White;

  // Voice: phonemes ("h e l p - m i"), a pitch contour of (seconds, Hz) points, speaker settings.
  std::string phonemes;
  std::vector<std::pair<float, float>> pitch;
  float formantScale = 1.0f;  // 1 = adult male, about 1.17 = adult female
  float breath = 0.05f;       // aspiration noise mixed into the voiced sound
  float tempo = 1.0f;         // phoneme durations are divided by this
  float jitter = 0.01f;       // random period variation
};

struct SynthInstrument {
  std::string name;
  bool pitched = true;
  float gain = 1.0f;
  float length = 0.5f;  // unpitched hits: seconds rendered per hit
  std::vector<SynthLayer> layers;
};

struct SynthNote {
  float beat = 0.0f;         // start, in beats from the start of the piece
  float beats = 1.0f;        // length in beats
  std::vector<float> freqs;  // a chord; empty for a drum hit
  float velocity = 1.0f;
};

struct SynthTrack {
  int instrument = 0;
  float gain = 1.0f;
  std::vector<SynthNote> notes;
};

struct SoundRecipe {
  enum Type { Effect, Music };
  Type type = Effect;
  std::string name;
  std::string file;  // for messages
  int sampleRate = 22050;
  std::uint64_t seed = 0;
  float peak = 0.9f;    // the rendered clip is scaled so that its largest sample is this
  float length = 0.0f;  // seconds; music: bars * beatsPerBar beats
  bool loop = false;    // music that loops: release tails wrap to the start

  std::vector<SynthLayer> layers;  // effects

  float tempo = 120.0f;  // music: beats per minute
  int beatsPerBar = 4;
  int bars = 4;
  float swing = 0.0f;  // fraction of an eighth by which off-beat eighths are delayed
  float echoTime = 0.0f, echoFeedback = 0.0f, echoMix = 0.0f;
  std::vector<SynthInstrument> instruments;
  std::vector<SynthTrack> tracks;
};

// Parses a recipe from JSON text; `file` names it in error messages. Throws DataError.
SoundRecipe parseSoundRecipe(const std::string& text, const std::string& file, const std::string& name);
// Reads and parses a recipe file. Throws DataError when it is missing or broken.
SoundRecipe loadSoundRecipe(const std::string& path, const std::string& name);

// Frequency in Hz of a note name such as "A4", "C#3" or "Eb5"; returns a negative value when the
// name is not a note.
float noteFrequency(const std::string& note);

}  // namespace kb
