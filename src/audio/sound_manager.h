#pragma once
// SoundManager: the one place where the game starts music, effects, voice-overs and the hero's
// footstep loop. Callers name a sound by slot number (docs/audio.md lists every slot with its
// clip, delay and volume); the manager owns five sources, one per kind of sound.
//
// Effects and voice-overs each have a busy gate: from an accepted request until its routine has
// waited the clip's length, further requests of that kind are dropped, not queued. Effect slot 16
// (letter typing) never holds the gate, and every effect routine reopens the gate when it ends,
// even if a later effect still plays. Music has no gate. Delays and gate times are game time.
//
// There is one manager per run: the first one created becomes `soundManager` and is kept across
// scene loads; a later copy destroys its own scene object when it is created and plays nothing.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class SoundManager : public kb::Behaviour {
 public:
  using Clip = const kb::AudioClip*;
  using ClipList = std::vector<const kb::AudioClip*>;

  // The single live instance (null when there is none).
  static SoundManager* soundManager;
  static SoundManager* Instance() { return soundManager; }

  static void describe(kb::TypeBuilder<SoundManager>& t);

  // Clips, assigned by the scene.
  Clip buttonClickSound = nullptr;      // effect 0
  Clip footStepsSound = nullptr;        // the footstep loop
  Clip switchWeaponSound = nullptr;     // effect 6
  Clip weaponSelectionSound = nullptr;  // effect 14
  Clip punchSound = nullptr;            // effect 4
  Clip kickSound = nullptr;             // effect 5
  Clip jumpSound = nullptr;             // effect 10
  Clip defendSound = nullptr;           // effect 11
  Clip swordHitSound01 = nullptr;       // effect 2
  Clip swordHitSound02 = nullptr;       // effect 3
  Clip closedDoorSound = nullptr;       // effect 1
  Clip surrikenThrowSound = nullptr;    // effect 7
  Clip arrowReleaseSound = nullptr;     // effect 8
  Clip arrowHitSound = nullptr;         // effect 9
  Clip itemPicSound = nullptr;          // effect 15
  Clip letterTypingSound = nullptr;     // effect 16
  ClipList gotHitSounds;                // effect 12 and voice-over 2, picked at random
  ClipList deathSound;                  // effect 13 and voice-over 3, picked at random
  ClipList helpMeVO;                    // voice-overs 4 and 5 (elements 0 and 1)
  ClipList terrifiedVO;                 // voice-overs 6 (female) and 7 (male)
  ClipList playerAlertsVO;              // voice-over 1, picked at random
  ClipList fightExpressionsVO;          // voice-over 0, picked at random
  Clip cutSceneMusic = nullptr;         // music 5
  Clip dialogSwitchMusic = nullptr;     // music 4
  Clip levelSuccessMusic = nullptr;     // music 3
  Clip levelFailMusic = nullptr;        // music 2
  Clip menuMusic = nullptr;             // music 0
  Clip gamePlayMusic = nullptr;         // music 1

  // Sources, assigned by the scene.
  kb::AudioSource* SoundAudioSource = nullptr;
  kb::AudioSource* MusicAudioSource = nullptr;
  kb::AudioSource* VoiceOverAudioSource = nullptr;
  kb::AudioSource* MultipleVoiceOverAudioSource = nullptr;
  kb::AudioSource* ExtraAudioSource = nullptr;

  // Busy gates.
  bool isVoiceOverPlaying = false;
  bool isMultipleVoiceOverPlaying = false;
  bool isSoundPlayed = false;

  // Music slots 0-5, at once, no gate; other numbers change nothing.
  void PlayMusic(int pMusicID);
  // Effect slots 0-16 through the effect gate.
  void PlaySound(int pSoundID);
  // Voice-over slots 0-7 through the voice-over gate.
  void PlayVoiceOverSound(int pSoundID);
  // Footstep commands 0-3 on the extra source; `pitch` is read by command 3 only.
  void PlayExtraSound(int pSoundID, float pitch);
  // The footstep loop on a caller's source: 0 (pitch 0.75), 1 (pitch 1), 100 stops it.
  void PlaySoundWithAudioSource(kb::AudioSource* audioSource, int soundID);
  // Closes the sequence gate for 0 when it is open; starts no sound.
  void PlayMultipleVoiceOverSound(int pSoundID);

  // Told of every voice-over the manager starts, with its slot and the clip picked (the captions
  // read it). The list is the run's, not a manager's: a listener outlives scene loads until removed.
  using VoiceListener = std::function<void(int slot, const kb::AudioClip& clip)>;
  static int addVoiceListener(VoiceListener listener);
  static void removeVoiceListener(int id);

  // The timed routines. Each waits pDelay seconds of game time (none for 0), sets up its source
  // and plays from the start; the first three then wait the clip's length and release their gate
  // (the extra source has none). The given-source form ends after starting the sound.
  kb::Routine PlaySoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch, float volum);
  kb::Routine PlayVoiceOverSoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch, float volum);
  kb::Routine PlayExtraSoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch, float volum);
  kb::Routine PlaySoundWithDelay(kb::AudioSource* pAudioSource, Clip pSound, float pDelay, bool pLooped, float pPitch,
                                 float volum);
  // Plays the clips in order, pLooped passes, each after pDelay seconds, then opens the sequence gate.
  kb::Routine PlayVoiceOverSoundsWithDelay(ClipList pSound, float pDelay, int pLooped, float pPitch, float volum);

  ~SoundManager() override;
  void onCreate() override;
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  Clip effectClip(int slot, float& delay);
  Clip voiceOverClip(int slot);
  Clip pick(const ClipList& clips, int bound);
  void noteMissing(const char* kind, int slot);
  static void startSound(kb::AudioSource* source, Clip clip, bool loop, float pitch, float volume);

  static std::map<int, VoiceListener>& voiceListeners();

  std::set<std::pair<std::string, int>> reportedMissing_;
};

// Registers the game's audio components (SoundManager).
void registerGameAudioTypes(kb::TypeRegistry& registry);
