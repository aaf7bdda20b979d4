#pragma once
// DeviceAudioBackend: plays the mix on the sound device through SDL audio (stereo float). The
// audio thread mixes with its own cursors; each frame the game thread syncs it with the sources'
// clocks (see VoiceMixer). open() returns nothing when no device can be opened.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace kb {

class DeviceAudioBackend : public AudioBackend {
 public:
  // Opens the default device at `rate` frames per second; on failure returns nullptr and puts the
  // reason in `error`.
  static std::unique_ptr<DeviceAudioBackend> open(int rate, std::string& error);
  ~DeviceAudioBackend() override;

  std::string name() const override;
  bool wantsVoices() const override { return true; }
  void submit(const std::vector<AudioVoice>& voices, float masterVolume) override;
  int outputRate() const;

  struct Impl;

 private:
  explicit DeviceAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb
