/*
 * Moves the samples into a shared buffer and derives the length in seconds, for example 11025
 * samples at 22050 per second give 0.5; a rate of 0 or less becomes 1 to keep the division
 * defined.
 */
#include "engine/audio/audio_clip.h"

namespace kb {

AudioClip::AudioClip(std::vector<float> samples, int sampleRate)
    : samples_(std::make_shared<const std::vector<float>>(std::move(samples))),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      length_(static_cast<float>(static_cast<double>(samples_->size()) / static_cast<double>(sampleRate_))) {}

}  // namespace kb
