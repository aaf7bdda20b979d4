#pragma once
// AudioClip: mono samples at a sample rate, loaded by name as an asset of kind "AudioClip"
// (synthesized from data/sounds/<name>.json, see docs/audio.md). Clips are immutable; the device
// back end shares their samples, so a clip may be released while it is still being heard.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/asset.h"

namespace kb {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "AudioClip";

  AudioClip(std::vector<float> samples, int sampleRate);

  const std::vector<float>& samples() const { return *samples_; }
  const std::shared_ptr<const std::vector<float>>& sharedSamples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t sampleCount() const { return samples_->size(); }
  // Seconds at pitch 1.
  float length() const { return length_; }

 private:
  std::shared_ptr<const std::vector<float>> samples_;
  int sampleRate_;
  float length_;
};

}  // namespace kb
