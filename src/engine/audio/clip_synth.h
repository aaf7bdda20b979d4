#pragma once
// Clip synthesis: turns a SoundRecipe into mono samples at the recipe's sample rate. The same
// recipe always gives the same samples (seeded noise, no clocks, no threads).
#include <string>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace kb {

// The whole clip, scaled so that its largest sample is recipe.peak.
std::vector<float> synthesizeClip(const SoundRecipe& recipe);

// One layer, alone: `noteFreq` multiplies the layer's frequency (1 for an effect, the note's
// frequency for an instrument); `duration` is the time until the release begins. The result runs
// for duration + release (a voice layer runs for the length of its phonemes).
std::vector<float> renderSynthLayer(const SynthLayer& layer, float noteFreq, float duration, int sampleRate,
                                    synth::Rng& rng);

// The number of samples synthesizeClip generates for `recipe`: the clip itself and every layer it
// renders on the way (music counts each distinct rendered note once, as the synthesis caches them).
// Loading refuses a recipe whose count passes kMaxGeneratedSamples, before any memory is taken.
inline constexpr double kMaxGeneratedSamples = 32.0 * 1024 * 1024;
double generatedSampleCount(const SoundRecipe& recipe);

// The length in seconds of the voice renderFormantVoice makes for `layer`.
float formantVoiceSeconds(const SynthLayer& layer);
// A formant voice speaking `layer.phonemes` with the layer's pitch contour and speaker settings.
std::vector<float> renderFormantVoice(const SynthLayer& layer, int sampleRate, synth::Rng& rng);
// Empty when every phoneme of the text is known, else a one-line description of the first fault.
std::string phonemeError(const std::string& phonemes);

}  // namespace kb
