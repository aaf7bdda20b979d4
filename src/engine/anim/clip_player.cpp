/*
 * Steps an object's named clips through time and blends them into one bone pose. play(),
 * crossFade() and stop() only set the state of the entries; advance() acts on it: it moves time
 * and weights on, collects events, samples the active clips through binding_ into pose_, writes
 * the bones, retires finished entries and dispatches the events last. Lookups by name load the
 * clip set on demand.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_events.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/rotation.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace kb {

void ClipPlayer::describe(TypeBuilder<ClipPlayer>& t) {
  t.field("clips", &ClipPlayer::clips)
      .field("playOnStart", &ClipPlayer::playOnStart)
      .field("speed", &ClipPlayer::speed);
}

void ClipPlayer::onEnable() {
  if (auto* sys = world().service<AnimationSystem>()) {
    sys->add(this);
    registered_ = true;
  }
}

void ClipPlayer::onDisable() {
  if (registered_)
    if (auto* sys = world().service<AnimationSystem>()) sys->remove(this);
  registered_ = false;
}

void ClipPlayer::onStart() {
  if (!playOnStart.empty() && !play(playOnStart))
    Log::write("anim: '" + object().name() + "' has no clip '" + playOnStart + "'");
}

void ClipPlayer::ensureClips() {
  if (loaded_ == clips || !clips) return;
  // Set before the loop because find() calls back into this method and would otherwise recurse
  // without end. A name already in entries_ wins over the set's clip.
  loaded_ = clips;
  for (const AnimationClip* c : clips->clips)
    if (!find(c->clipName)) entries_.push_back(Entry{c->clipName, c});
}

void ClipPlayer::addClip(const AnimationClip* clip, std::string name) {
  ensureClips();
  if (!clip) return;
  if (name.empty()) name = clip->clipName;
  // The entry survives a replacement, so the new clip takes over its time, weight and fade.
  if (Entry* e = find(name)) {
    e->clip = clip;
    return;
  }
  entries_.push_back(Entry{std::move(name), clip});
}

ClipPlayer::Entry* ClipPlayer::find(std::string_view name) {
  ensureClips();
  for (Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const ClipPlayer::Entry* ClipPlayer::find(std::string_view name) const {
  const_cast<ClipPlayer*>(this)->ensureClips();
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool ClipPlayer::hasClip(std::string_view name) const { return find(name) != nullptr; }

bool ClipPlayer::play(std::string_view name) {
  Entry* t = find(name);
  if (!t) return false;
  for (Entry& e : entries_)
    if (&e != t) e.active = false, e.weight = e.target = 0.0f;
  // A finished one-shot clip is inactive, so playing it again starts from 0.
  if (!t->active) t->time = t->prevTime = 0.0f;
  t->active = true;
  t->weight = t->target = 1.0f;
  t->rate = 0.0f;
  return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fade) {
  Entry* t = find(name);
  if (!t) return false;
  if (fade <= 0.0f) return play(name);
  // A fade of 0.25 gives 4 per second; a clip caught fading out at weight 0.6 is back at 1 after
  // 0.1 s.
  const float rate = 1.0f / fade;
  for (Entry& e : entries_) {
    if (&e == t || !e.active) continue;
    e.target = 0.0f;
    e.rate = rate;
  }
  if (!t->active) {
    t->active = true;
    t->time = t->prevTime = 0.0f;
    t->weight = 0.0f;
  }
  t->target = 1.0f;
  t->rate = rate;
  return true;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
  const Entry* e = find(name);
  return e && e->active && e->target > 0.0f;
}

bool ClipPlayer::isPlaying() const {
  for (const Entry& e : entries_)
    if (e.active && e.target > 0.0f) return true;
  return false;
}

void ClipPlayer::stop() {
  for (Entry& e : entries_) e.active = false, e.weight = e.target = 0.0f;
}

float ClipPlayer::time(std::string_view name) const {
  const Entry* e = find(name);
  return e && e->active ? e->time : -1.0f;
}

float ClipPlayer::weight(std::string_view name) const {
  const Entry* e = find(name);
  return e && e->active ? e->weight : 0.0f;
}

void ClipPlayer::advance(float dt) {
  ensureClips();
  // Speed scales the fades as well as the clip time: at speed 2, a 0.3 s fade ends after 0.15 s.
  dt *= speed;
  pending_.clear();
  bool any = false;
  for (Entry& e : entries_) {
    if (!e.active) continue;
    any = true;
    const AnimationClip& c = *e.clip;
    const float len = c.length();
    e.prevTime = e.time;
    // The time of a looping clip keeps growing unwrapped: the event loop counts passes from it,
    // and sample() wraps it for the pose.
    e.time += dt;
    // Events of the clip being played (not of those fading out), once per pass.
    if (e.target > 0.0f && !c.events.empty() && e.time > e.prevTime) {
      for (const AnimationEvent& ev : c.events) {
        if (!c.loop || len <= 0.0f) {
          const bool last = e.time >= len;  // an event at the very end fires as the clip ends
          if (e.prevTime <= ev.time && (ev.time < e.time || (last && ev.time <= len))) pending_.push_back(&ev);
          continue;
        }
        // k counts the passes whose event falls within [prevTime, time). With len 1, an event at
        // 0.2 and a step from 0.9 to 1.3, first is ceil(0.7) = 1 and 1.2 < 1.3, so it fires once;
        // a step over several passes fires it once for each.
        const double first = std::ceil((e.prevTime - ev.time) / len);
        for (double k = std::max(0.0, first); ev.time + k * len < e.time; k += 1.0) pending_.push_back(&ev);
      }
    }
    if (e.rate > 0.0f) {
      e.weight =
          e.target > e.weight ? std::min(e.target, e.weight + e.rate * dt) : std::max(e.target, e.weight - e.rate * dt);
      if (e.weight == e.target) e.rate = 0.0f;
    }
    if (!c.loop && e.time >= len) e.time = len;
  }
  if (any) {
    // slot() remembers failed lookups, so the root must be set before tracks are bound.
    if (binding_.root() != &object()) binding_.setRoot(&object());
    // Binds the active clips up front, so that the slot count is final when pose_ is sized.
    for (const Entry& e : entries_)
      if (e.active) binding_.slotsOf(*e.clip);
    const std::size_t n = binding_.size();
    pose_.reset(n);
    for (const Entry& e : entries_)
      if (e.active && e.weight > 0.0f) binding_.sample(*e.clip, e.time, e.clip->loop, e.weight, pose_, nullptr);
    pose_.normalize();
    // What the active clips do not cover keeps the pose the bones hold now.
    for (std::size_t s = 0; s < n; ++s) {
      Transform* t = binding_.transform(static_cast<int>(s));
      // A coverage of 0.4 moves the bone 40% of the way from its present pose to the blend. At 0
      // the entry is still an empty sum and must be replaced, as write() sets every slot.
      const float cr = std::min(pose_.rotWeight[s], 1.0f);
      const float cp = std::min(pose_.posWeight[s], 1.0f);
      pose_.rot[s] = cr <= 0.0f   ? t->localRotation()
                     : cr >= 1.0f ? pose_.rot[s]
                                  : anim::nlerpShort(t->localRotation(), pose_.rot[s], cr);
      pose_.pos[s] = cp <= 0.0f ? t->localPosition() : glm::mix(t->localPosition(), pose_.pos[s], cp);
    }
    binding_.write(pose_);
  }
  // One-shot clips stop at their end; faded-out clips stop.
  for (Entry& e : entries_) {
    if (!e.active) continue;
    if ((!e.clip->loop && e.time >= e.clip->length()) || (e.target <= 0.0f && e.weight <= 0.0f)) {
      e.active = false;
      e.weight = e.target = 0.0f;
    }
  }
  if (!pending_.empty()) {
    // Moved to a local list because a handler that re-enters advance() would clear pending_. The
    // check before each dispatch drops the rest once a handler has destroyed or deactivated the
    // object.
    std::vector<const AnimationEvent*> events;
    events.swap(pending_);
    for (const AnimationEvent* ev : events) {
      if (isDestroyed() || !object().activeInHierarchy()) break;
      dispatchAnimationEvent(object(), *ev);
    }
  }
}

}  // namespace kb
