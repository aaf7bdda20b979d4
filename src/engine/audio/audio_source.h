#pragma once
// AudioSource: plays one clip at a time on its scene object, with loop, pitch, volume and mute.
//
// Playback runs on unscaled (real) frame time, in every back end: a clip started with play() is
// playing until length / pitch seconds of real time have passed (for ever while looping). The
// clock is the World's unscaled time, so headless runs are exact and nothing is polled per frame.
// A pitch of 0 or less holds the clip where it is, silent. Disabling the source (or deactivating
// its object) stops it; with playOnAwake it plays its clip whenever it is enabled.
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class AudioMixer;

class AudioSource : public Behaviour {
 public:
  // The mixer group whose volume scales this source ("music", "effects", "voice"); empty: none.
  std::string group;

  AudioSource();
  ~AudioSource() override;
  static void describe(TypeBuilder<AudioSource>& t);

  const AudioClip* clip() const { return clip_; }
  // A different clip stops the one that is playing.
  void setClip(const AudioClip* clip);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  float volume() const { return volume_; }
  void setVolume(float volume) { volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }
  bool mute() const { return mute_; }
  void setMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the clip from its beginning (cutting what was playing); nothing without a clip.
  void play();
  void stop();
  bool isPlaying() const;
  // Seconds into the clip (wrapped while looping); 0 when stopped.
  float time() const;
  // Raised by every play(); lets a back end tell a restart from a continuing sound.
  std::uint64_t playCount() const { return playCount_; }
  std::uint64_t id() const { return id_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioMixer;
  double now() const;
  double position() const;  // unwrapped seconds of clip time since play()
  void rebase();

  const AudioClip* clip_ = nullptr;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = false;

  bool playing_ = false;
  double anchorTime_ = 0.0;  // unscaled world time of the last rebase
  double anchorPos_ = 0.0;   // clip position then
  std::uint64_t playCount_ = 0;
  std::uint64_t id_;
  AudioMixer* mixer_ = nullptr;
};

}  // namespace kb
