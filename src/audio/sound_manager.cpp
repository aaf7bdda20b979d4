/*
 * Plays music, effects, voices and footsteps on separate audio sources, choosing clips by slot
 * number. One live manager is shared through a static pointer and kept across scenes. Effects and
 * voices each have a gate flag: a request closes it, a routine starts the clip and waits out its
 * length, then the gate opens again, and requests made meanwhile are dropped rather than queued.
 * Every path that closes a gate without starting a routine must reopen it, or that kind of sound
 * stays silent. Music and footsteps use no gate.
 */
#include "audio/sound_manager.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

// Claimed in onCreate by the first manager. The destructor and onDestroy clear it only when it
// points to the manager going away, so removing a duplicate leaves the live one reachable.
SoundManager* SoundManager::soundManager = nullptr;

void SoundManager::describe(kb::TypeBuilder<SoundManager>& t) {
  t.field("buttonClickSound", &SoundManager::buttonClickSound)
      .field("footStepsSound", &SoundManager::footStepsSound)
      .field("switchWeaponSound", &SoundManager::switchWeaponSound)
      .field("weaponSelectionSound", &SoundManager::weaponSelectionSound)
      .field("punchSound", &SoundManager::punchSound)
      .field("kickSound", &SoundManager::kickSound)
      .field("jumpSound", &SoundManager::jumpSound)
      .field("defendSound", &SoundManager::defendSound)
      .field("swordHitSound01", &SoundManager::swordHitSound01)
      .field("swordHitSound02", &SoundManager::swordHitSound02)
      .field("closedDoorSound", &SoundManager::closedDoorSound)
      .field("surrikenThrowSound", &SoundManager::surrikenThrowSound)
      .field("arrowReleaseSound", &SoundManager::arrowReleaseSound)
      .field("arrowHitSound", &SoundManager::arrowHitSound)
      .field("itemPicSound", &SoundManager::itemPicSound)
      .field("letterTypingSound", &SoundManager::letterTypingSound)
      .field("gotHitSounds", &SoundManager::gotHitSounds)
      .field("deathSound", &SoundManager::deathSound)
      .field("helpMeVO", &SoundManager::helpMeVO)
      .field("terrifiedVO", &SoundManager::terrifiedVO)
      .field("playerAlertsVO", &SoundManager::playerAlertsVO)
      .field("fightExpressionsVO", &SoundManager::fightExpressionsVO)
      .field("cutSceneMusic", &SoundManager::cutSceneMusic)
      .field("dialogSwitchMusic", &SoundManager::dialogSwitchMusic)
      .field("levelSuccessMusic", &SoundManager::levelSuccessMusic)
      .field("levelFailMusic", &SoundManager::levelFailMusic)
      .field("menuMusic", &SoundManager::menuMusic)
      .field("gamePlayMusic", &SoundManager::gamePlayMusic)
      .field("SoundAudioSource", &SoundManager::SoundAudioSource)
      .field("MusicAudioSource", &SoundManager::MusicAudioSource)
      .field("VoiceOverAudioSource", &SoundManager::VoiceOverAudioSource)
      .field("MultipleVoiceOverAudioSource", &SoundManager::MultipleVoiceOverAudioSource)
      .field("ExtraAudioSource", &SoundManager::ExtraAudioSource)
      .field("isVoiceOverPlaying", &SoundManager::isVoiceOverPlaying)
      .field("isMultipleVoiceOverPlaying", &SoundManager::isMultipleVoiceOverPlaying)
      .field("isSoundPlayed", &SoundManager::isSoundPlayed);
}

void registerGameAudioTypes(kb::TypeRegistry& registry) { registry.add<SoundManager>("SoundManager"); }

namespace {

void traceSound(const char* kind, int slot) { kb::Trace::emit("sound", {{"kind", std::string(kind)}, {"slot", slot}}); }

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------------

SoundManager::~SoundManager() {
  if (soundManager == this) soundManager = nullptr;  // a world torn down without hooks
}

void SoundManager::onCreate() {
  if (!soundManager) {
    soundManager = this;
  } else if (soundManager != this) {
    // A manager already exists, for instance when a scene with its own copy is loaded, so this
    // object gives way.
    world().destroy(&object());
  }
  world().keepAcrossScenes(&object());
}

void SoundManager::onStart() {
  // A copy that is on its way out must not restart the music of the live manager.
  if (soundManager == this) PlayMusic(0);
}

void SoundManager::onDisable() {
  // Deactivating the object stops every routine of this manager, including the ones that would
  // reopen the gates: reopen them now so that the manager is not mute for the rest of the run.
  if (!object().activeInHierarchy()) {
    isSoundPlayed = false;
    isVoiceOverPlaying = false;
    isMultipleVoiceOverPlaying = false;
  }
}

void SoundManager::onDestroy() {
  if (soundManager == this) soundManager = nullptr;
}

// --- requests ------------------------------------------------------------------------------------

void SoundManager::noteMissing(const char* kind, int slot) {
  // emplace reports whether the pair is new, so a missing clip requested again and again costs one
  // log line per kind and slot.
  if (reportedMissing_.emplace(kind, slot).second)
    kb::Log::write(std::string("SoundManager: no clip for ") + kind + " slot " + std::to_string(slot));
}

// Draws a number up to `bound` and folds it onto the list: 7 with three clips gives 7 % 3 = 1. An
// empty list returns before the draw and leaves the world's random sequence where it was. The
// result can still be null if the list holds a null entry, so callers check it.
SoundManager::Clip SoundManager::pick(const ClipList& clips, int bound) {
  if (clips.empty()) return nullptr;
  int r = world().random().range(0, bound);
  return clips[static_cast<std::size_t>(r) % clips.size()];
}

// Maps an effect slot to its clip and sets `delay` to the seconds to wait before it starts, zero
// unless the slot says otherwise. The range check in PlaySound has to cover the same slots, 0 to
// 16.
SoundManager::Clip SoundManager::effectClip(int slot, float& delay) {
  delay = 0.0f;
  switch (slot) {
    case 0:
      return buttonClickSound;
    case 1:
      return closedDoorSound;
    case 2:
      delay = 0.1f;
      return swordHitSound01;
    case 3:
      delay = 0.1f;
      return swordHitSound02;
    case 4:
      delay = 0.15f;
      return punchSound;
    case 5:
      delay = 0.25f;
      return kickSound;
    case 6:
      return switchWeaponSound;
    case 7:
      return surrikenThrowSound;
    case 8:
      delay = 1.0f;
      return arrowReleaseSound;
    case 9:
      return arrowHitSound;
    case 10:
      return jumpSound;
    case 11:
      return defendSound;
    case 12:
      return pick(gotHitSounds, 10000);
    case 13:
      return pick(deathSound, 10000);
    case 14:
      return weaponSelectionSound;
    case 15:
      return itemPicSound;
    case 16:
      return letterTypingSound;
    default:
      return nullptr;
  }
}

// Slots 2 and 3 draw from the same lists as effect slots 12 and 13, but play on the voice source
// under the voice gate. Slots 4 to 7 name fixed list positions, and a list that is too short gives
// null instead of a read past its end.
SoundManager::Clip SoundManager::voiceOverClip(int slot) {
  auto element = [](const ClipList& l, std::size_t i) -> Clip { return i < l.size() ? l[i] : nullptr; };
  switch (slot) {
    case 0:
      return pick(fightExpressionsVO, 100000);
    case 1:
      return pick(playerAlertsVO, 100000);
    case 2:
      return pick(gotHitSounds, 10000);
    case 3:
      return pick(deathSound, 10000);
    case 4:
      return element(helpMeVO, 0);
    case 5:
      return element(helpMeVO, 1);
    case 6:
      return element(terrifiedVO, 0);
    case 7:
      return element(terrifiedVO, 1);
    default:
      return nullptr;
  }
}

// Replaces the current music at once, without a gate. An unknown slot, a missing clip or a missing
// source returns before the source is touched, so what is playing goes on. The success and fail
// tunes play once; the others loop.
void SoundManager::PlayMusic(int pMusicID) {
  Clip clip = nullptr;
  float volume = 1.0f;
  bool loop = true;
  switch (pMusicID) {
    case 0:
      clip = menuMusic;
      break;
    case 1:
      clip = gamePlayMusic;
      volume = 0.65f;
      break;
    case 2:
      clip = levelFailMusic;
      loop = false;
      break;
    case 3:
      clip = levelSuccessMusic;
      loop = false;
      break;
    case 4:
      clip = dialogSwitchMusic;
      volume = 0.65f;
      break;
    case 5:
      clip = cutSceneMusic;
      volume = 0.65f;
      break;
    default:
      return;  // not a music slot: the current music goes on
  }
  if (!clip) {
    noteMissing("music", pMusicID);
    return;
  }
  if (!MusicAudioSource) return;
  // Each setting is written on every change because the source is reused: after the fail tune,
  // loop would otherwise still be off for the menu music.
  MusicAudioSource->setMute(false);
  MusicAudioSource->setClip(clip);
  MusicAudioSource->setVolume(volume);
  MusicAudioSource->setLoop(loop);
  MusicAudioSource->play();
  traceSound("music", pMusicID);
}

// The gate stays closed through the delay and the clip together: slot 5 with a clip of one second
// holds it for 0.25 + 1 = 1.25 seconds of waiting. The early returns below reopen it, since no
// routine will do so for them.
void SoundManager::PlaySound(int pSoundID) {
  if (isSoundPlayed) return;  // dropped: another effect holds the gate
  isSoundPlayed = true;
  if (pSoundID < 0 || pSoundID > 16) {
    isSoundPlayed = false;
    return;
  }
  float delay = 0.0f;
  Clip clip = effectClip(pSoundID, delay);
  if (!clip) {
    isSoundPlayed = false;
    noteMissing("effect", pSoundID);
    return;
  }
  // Traced when the request is accepted, so for a delayed effect the event comes before the sound.
  traceSound("effect", pSoundID);
  // Without a valid routine nothing would reach the line that reopens the gate.
  if (!startRoutine(PlaySoundWithDelay(clip, delay, false, 1.0f, 1.0f)).valid()) isSoundPlayed = false;
  if (pSoundID == 16) isSoundPlayed = false;  // typing never holds the gate
}

// Works like PlaySound with a gate of its own, so a voice and an effect can sound together.
// Listeners are told only after the routine has started; dropped requests and missing clips do not
// reach them, and the clip they receive is never null.
void SoundManager::PlayVoiceOverSound(int pSoundID) {
  if (isVoiceOverPlaying) return;
  isVoiceOverPlaying = true;
  if (pSoundID < 0 || pSoundID > 7) {
    isVoiceOverPlaying = false;
    return;
  }
  Clip clip = voiceOverClip(pSoundID);
  if (!clip) {
    isVoiceOverPlaying = false;
    noteMissing("voice", pSoundID);
    return;
  }
  traceSound("voice", pSoundID);
  if (!startRoutine(PlayVoiceOverSoundWithDelay(clip, 0.0f, false, 1.0f, 1.0f)).valid()) {
    isVoiceOverPlaying = false;
    return;
  }
  // A copy: a listener may remove itself while it is told.
  const auto listeners = voiceListeners();
  for (const auto& [id, listener] : listeners) listener(pSoundID, *clip);
}

// The map belongs to the function, not to a manager, so listeners stay registered when one manager
// is replaced by another. Being created on first use, it is also ready for callers that register
// before a manager exists.
std::map<int, SoundManager::VoiceListener>& SoundManager::voiceListeners() {
  static std::map<int, VoiceListener> listeners;
  return listeners;
}

// Ids count up from 1 and are not reused, so a stale id cannot remove someone else's listener, and
// 0 can stand for no listener.
int SoundManager::addVoiceListener(VoiceListener listener) {
  static int next = 0;
  voiceListeners()[++next] = std::move(listener);
  return next;
}

// An id that is not registered is ignored.
void SoundManager::removeVoiceListener(int id) { voiceListeners().erase(id); }

void SoundManager::PlayExtraSound(int pSoundID, float pitch) {
  switch (pSoundID) {
    case 0:
      if (ExtraAudioSource) ExtraAudioSource->setMute(true);
      break;
    case 1:
    case 2:
      if (!footStepsSound) {
        noteMissing("footstep", pSoundID);
        break;
      }
      startRoutine(PlayExtraSoundWithDelay(footStepsSound, 0.0f, true, pSoundID == 1 ? 0.5f : 1.0f, 1.0f));
      break;
    case 3:
      if (ExtraAudioSource) {
        ExtraAudioSource->setPitch(pitch);
        ExtraAudioSource->setMute(false);
      }
      break;
    default:
      break;
  }
}

// Footsteps on a source supplied by the caller, so several characters can sound at once. Slot 0
// loops at pitch 0.75, slot 1 at 1.0, and 100 stops the source; other numbers do nothing.
void SoundManager::PlaySoundWithAudioSource(kb::AudioSource* audioSource, int soundID) {
  if (!audioSource) return;
  if (soundID == 100) {
    audioSource->stop();
    return;
  }
  if (soundID != 0 && soundID != 1) return;
  if (!footStepsSound) {
    noteMissing("footstep", soundID);
    return;
  }
  startRoutine(PlaySoundWithDelay(audioSource, footStepsSound, 0.0f, true, soundID == 0 ? 0.75f : 1.0f, 1.0f));
}

void SoundManager::PlayMultipleVoiceOverSound(int pSoundID) {
  if (isMultipleVoiceOverPlaying) return;
  isMultipleVoiceOverPlaying = pSoundID == 0;
}

// --- routines ------------------------------------------------------------------------------------

void SoundManager::startSound(kb::AudioSource* source, Clip clip, bool loop, float pitch, float volume) {
  // A missing source skips the sound, but the calling routine goes on: the effect and voice
  // routines still wait out the clip and then reopen their gates.
  if (!source) return;
  source->setClip(clip);
  source->setLoop(loop);
  source->setPitch(pitch);
  source->setVolume(volume);
  // The source may have been muted by an earlier request, as slot 0 of PlayExtraSound does, so a
  // new start has to unmute it.
  source->setMute(false);
  source->play();
}

kb::Routine SoundManager::PlaySoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch, float volum) {
  if (pDelay > 0.0f) co_await kb::wait(pDelay);
  startSound(SoundAudioSource, pSound, pLooped, pPitch, volum);
  if (pSound) co_await kb::wait(pSound->length());
  isSoundPlayed = false;  // unconditionally, even if a later effect plays now
}

kb::Routine SoundManager::PlayVoiceOverSoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch,
                                                      float volum) {
  if (pDelay > 0.0f) co_await kb::wait(pDelay);
  startSound(VoiceOverAudioSource, pSound, pLooped, pPitch, volum);
  if (pSound) co_await kb::wait(pSound->length());
  isVoiceOverPlaying = false;
}

// Shaped like the effect and voice routines, but it has no gate to reopen when the wait ends.
kb::Routine SoundManager::PlayExtraSoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch, float volum) {
  if (pDelay > 0.0f) co_await kb::wait(pDelay);
  startSound(ExtraAudioSource, pSound, pLooped, pPitch, volum);
  if (pSound) co_await kb::wait(pSound->length());
}

// This overload returns as soon as the sound has started and leaves the effect gate alone, so
// footsteps on other sources do not block effects.
kb::Routine SoundManager::PlaySoundWithDelay(kb::AudioSource* pAudioSource, Clip pSound, float pDelay, bool pLooped,
                                             float pPitch, float volum) {
  if (pDelay > 0.0f) co_await kb::wait(pDelay);
  startSound(pAudioSource, pSound, pLooped, pPitch, volum);
}

// Plays a list of clips one after another. `pLooped` is a number of passes, not a flag: 2 with
// three clips gives six plays, and 0 gives none. The delay comes before each clip, not just the
// first. The list is taken by value because the routine outlives the call that starts it.
kb::Routine SoundManager::PlayVoiceOverSoundsWithDelay(ClipList pSound, float pDelay, int pLooped, float pPitch,
                                                       float volum) {
  isMultipleVoiceOverPlaying = true;
  for (int pass = 0; pass < pLooped; ++pass) {
    for (Clip clip : pSound) {
      if (pDelay > 0.0f) co_await kb::wait(pDelay);
      if (kb::AudioSource* s = MultipleVoiceOverAudioSource; s && clip) {
        s->setClip(clip);
        s->setPitch(pPitch);
        s->setVolume(volum);
        s->setMute(false);
        s->play();
      }
      // The wait stands outside the source check, so without a source the sequence keeps its
      // timing; a null clip adds no wait of its own.
      if (clip) co_await kb::wait(clip->length());
    }
  }
  isMultipleVoiceOverPlaying = false;
}
