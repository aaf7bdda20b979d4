#pragma once
// AudioMixer: the World's audio service and its entry into the frame. Enabled AudioSources join it;
// at the end of every frame it hands the back end the sources that are playing (pitch, gain with
// mute and the source's group volume, position) and the master volume. It is created by installAudio
// (engine/audio/audio.h) and must be destroyed before its World.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/frame_system.h"

namespace kb {

class AudioSource;
class World;

class AudioMixer : public FrameSystem {
 public:
  // Order among the frame systems: late, after everything that may start or stop a sound.
  static constexpr int kOrder = 900;

  AudioMixer(World& world, std::unique_ptr<AudioBackend> backend);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer() override;

  AudioBackend& backend() { return *backend_; }
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }
  // Silences everything without touching the master volume (the window lost the focus).
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  // What the back end is given: the master volume, or 0 while muted.
  float outputVolume() const { return muted_ ? 0.0f : master_; }
  // Scales every source of `group` (AudioSource::group), 0 to 1, from this frame on; a group
  // never set plays at 1.
  void setGroupVolume(const std::string& group, float volume);
  float groupVolume(const std::string& group) const;

  const std::vector<AudioSource*>& sources() const { return sources_; }
  // Builds this frame's voice list (the sources that are playing), as the back end receives it.
  std::vector<AudioVoice> voices() const;

  void endFrame(World&) override;

 private:
  friend class AudioSource;
  void add(AudioSource* s);
  void remove(AudioSource* s);

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float master_ = 1.0f;
  bool muted_ = false;
  std::map<std::string, float, std::less<>> groups_;
};

}  // namespace kb
