/*
 * Keeps the enabled sources and turns the playing ones into voices for the back end at the end of
 * a frame. A listed source points back through mixer_, so list and pointer must change together.
 * Source and group volume go into a voice's gain, while the master volume travels separately.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace kb {

AudioMixer::AudioMixer(World& world, std::unique_ptr<AudioBackend> backend)
    : FrameSystem(kOrder), world_(world), backend_(std::move(backend)) {
  world_.addSystem(this);
  world_.setService<AudioMixer>(this);
  // Sources enabled before the mixer existed join now.
  for (auto& o : world_.objects())
    if (o->isLive() && o->activeInHierarchy() && !o->isDestroyed())
      for (AudioSource* s : o->getComponents<AudioSource>())
        if (s->isActiveAndEnabled()) add(s);
}

AudioMixer::~AudioMixer() {
  backend_->submit({}, outputVolume());
  // Sources can outlive the mixer; clearing mixer_ stops them from calling into a destroyed one
  // later.
  for (AudioSource* s : sources_) s->mixer_ = nullptr;
  if (world_.service<AudioMixer>() == this) world_.setService<AudioMixer>(nullptr);
  world_.removeSystem(this);
}

void AudioMixer::setMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioMixer::setGroupVolume(const std::string& group, float volume) {
  groups_[group] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::groupVolume(const std::string& group) const {
  auto it = groups_.find(group);
  return it == groups_.end() ? 1.0f : it->second;
}

void AudioMixer::add(AudioSource* s) {
  if (s->mixer_ == this) return;
  s->mixer_ = this;
  sources_.push_back(s);
}

void AudioMixer::remove(AudioSource* s) {
  if (s->mixer_ != this) return;
  s->mixer_ = nullptr;
  std::erase(sources_, s);
}

std::vector<AudioVoice> AudioMixer::voices() const {
  std::vector<AudioVoice> out;
  for (AudioSource* s : sources_) {
    // isPlaying() is false without a clip, so the clip reads below need no null check.
    if (!s->isPlaying()) continue;
    AudioVoice v;
    v.source = s->id();
    v.playCount = s->playCount();
    v.samples = s->clip()->sharedSamples();
    v.sampleRate = s->clip()->sampleRate();
    v.position = s->time();
    v.pitch = s->pitch();
    // Volume 0.5 in a group at 0.4 gives 0.2; a muted source stays listed at gain 0 while its
    // clock runs on.
    v.gain = s->mute() ? 0.0f : s->volume() * groupVolume(s->group);
    v.loop = s->loop();
    out.push_back(std::move(v));
  }
  return out;
}

void AudioMixer::endFrame(World&) {
  if (backend_->wantsVoices()) backend_->submit(voices(), outputVolume());
}

}  // namespace kb
