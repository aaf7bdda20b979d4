/*
 * Times playback without any work per frame. A source stores an anchor, the clip position at one
 * world time, and computes the current position from the time elapsed since then and the pitch. It
 * joins the mixer when enabled and leaves it when disabled or destroyed.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"

namespace kb {

namespace {
std::uint64_t gNextSourceId = 1;
}

AudioSource::AudioSource() : id_(gNextSourceId++) {}

AudioSource::~AudioSource() {
  if (mixer_) mixer_->remove(this);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.property("clip", &AudioSource::clip, &AudioSource::setClip)
      .property("loop", &AudioSource::loop, &AudioSource::setLoop)
      .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
      .property("volume", &AudioSource::volume, &AudioSource::setVolume)
      .property("mute", &AudioSource::mute, &AudioSource::setMute)
      .property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake)
      .field("group", &AudioSource::group);
}

double AudioSource::now() const {
  World* w = object().world();
  return w ? w->unscaledTime() : 0.0;
}

double AudioSource::position() const {
  if (!playing_) return 0.0;
  const double rate = pitch_ > 0.0f ? pitch_ : 0.0;
  return anchorPos_ + (now() - anchorTime_) * rate;
}

// Moves the anchor to now, so that a new pitch counts only from here. Started at 10 s with pitch 1
// and set to 2 at 12 s, a long clip is at 2 + 1 * 2 = 4 at 13 s; with the old anchor it would jump
// to 6.
void AudioSource::rebase() {
  if (!playing_) return;
  double pos = position();
  if (loop_ && clip_ && clip_->length() > 0.0f) pos = std::fmod(pos, static_cast<double>(clip_->length()));
  anchorPos_ = pos;
  anchorTime_ = now();
}

void AudioSource::setClip(const AudioClip* clip) {
  if (clip == clip_) return;
  playing_ = false;
  clip_ = clip;
}

void AudioSource::setLoop(bool loop) {
  if (loop == loop_) return;
  // Must run under the old loop flag: 5 s into a looping 2 s clip wraps to 1 s, so switching
  // looping off still plays the remaining second.
  rebase();
  loop_ = loop;
}

void AudioSource::setPitch(float pitch) {
  if (pitch == pitch_) return;
  rebase();
  pitch_ = pitch;
}

void AudioSource::play() {
  if (!clip_) return;
  playing_ = true;
  anchorTime_ = now();
  anchorPos_ = 0.0;
  ++playCount_;
}

void AudioSource::stop() { playing_ = false; }

// playing_ stays set when a clip runs out; the end shows only by comparing position with length.
bool AudioSource::isPlaying() const {
  if (!playing_ || !clip_ || clip_->length() <= 0.0f) return false;
  return loop_ || position() < static_cast<double>(clip_->length());
}

float AudioSource::time() const {
  if (!isPlaying()) return 0.0f;
  double pos = position();
  if (loop_) pos = std::fmod(pos, static_cast<double>(clip_->length()));
  return static_cast<float>(pos);
}

void AudioSource::onEnable() {
  if (!mixer_)
    if (AudioMixer* m = world().service<AudioMixer>()) m->add(this);
  if (playOnAwake_) play();
}

void AudioSource::onDisable() {
  stop();
  if (mixer_) mixer_->remove(this);
}

}  // namespace kb
