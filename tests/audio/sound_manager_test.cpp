/*
 * These tests drive a sound manager component inside a small world with an installed mixer, and
 * judge it by its audio sources, its gate flags and the "sound" trace events it emits. SetUp
 * installs the mixer and the trace sink before it builds the manager, so a request made as early
 * as activation would be recorded. Each test then steps the world in frames of 1/60 s, because
 * playback, delays and the routines that reopen the gates advance with frames. Checks made with no
 * frame in between therefore see only the immediate effect of a call.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game's real clips, synthesized once for the whole test program.
const kb::AudioClip* clip(const std::string& name) {
  // The library is never deleted, so the clip pointers handed to managers stay valid until the
  // program ends. The tests compare clips by address, which needs a name to give the same object
  // on repeated calls.
  static kb::AssetLibrary* library = [] {
    auto* lib = new kb::AssetLibrary;
    lib->setDataDir(KB_SOURCE_DIR "/data");
    lib->registerKind(kb::AudioClip::kAssetKind, [](kb::AssetLibrary& l, const std::string& n) {
      return std::unique_ptr<kb::Asset>(kb::loadAudioClip(l.dataDir(), n));
    });
    return lib;
  }();
  return library->get<kb::AudioClip>(name);
}

// One traced sound request. The defaulted equality lets a test compare a whole list, so order,
// kind and slot must all match.
struct Request {
  std::string kind;
  int slot;
  bool operator==(const Request&) const = default;
};

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer = kb::installAudio(world, {});
    // The sink captures this fixture and keeps only "sound" events, so other trace traffic in the
    // world does not disturb the request lists.
    kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& fields) {
      if (ev != "sound") return;
      Request r;
      for (const auto& f : fields) {
        if (f.key == "kind") r.kind = *f.value.as<std::string>();
        if (f.key == "slot") r.slot = *f.value.as<int>();
      }
      requests.push_back(r);
    });
    sm = makeManager("SoundManager");
  }
  // The sink is global and points into this fixture, so it must be cleared before the fixture is
  // destroyed.
  void TearDown() override { kb::Trace::setSink(nullptr); }

  // A manager object with its five sources and the game's clips, as the scene sets it up.
  SoundManager* makeManager(const std::string& name) {
    kb::SceneObject* o = world.createObject(name);
    auto& m = o->addComponent<SoundManager>();
    m.SoundAudioSource = &o->addComponent<kb::AudioSource>();
    m.MusicAudioSource = &o->addComponent<kb::AudioSource>();
    m.VoiceOverAudioSource = &o->addComponent<kb::AudioSource>();
    m.MultipleVoiceOverAudioSource = &o->addComponent<kb::AudioSource>();
    m.ExtraAudioSource = &o->addComponent<kb::AudioSource>();
    m.buttonClickSound = clip("button_click");
    m.footStepsSound = clip("foot_steps");
    m.jumpSound = clip("jump");
    m.arrowReleaseSound = clip("arrow_release");
    m.letterTypingSound = clip("letter_typing");
    m.itemPicSound = clip("item_pick");
    m.gotHitSounds = {clip("got_hit_1"), clip("got_hit_2")};
    m.deathSound = {clip("death_1"), clip("death_2")};
    m.helpMeVO = {clip("help_me_1"), clip("help_me_2")};
    m.menuMusic = clip("menu_music");
    m.gamePlayMusic = clip("game_play_music");
    m.levelSuccessMusic = clip("level_success_music");
    // Activation comes last, so whatever the manager does on waking finds its sources and clips
    // already in place.
    world.activate(*o);
    return &m;
  }

  void run(float seconds) {
    // Rounding to the nearest frame matters because the quotient can land just below a whole
    // number: 0.9 s must give 54 frames, where truncation could give 53.
    int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) world.frame(kDt);
  }
  int count(const std::string& kind) const {
    int n = 0;
    for (const Request& r : requests) n += r.kind == kind;
    return n;
  }

  // Members are destroyed in reverse order, so the mixer goes before the world it was installed
  // in.
  kb::World world;
  std::unique_ptr<kb::AudioMixer> mixer;
  std::vector<Request> requests;
  SoundManager* sm = nullptr;
};

// The static instance is already set by the activation in SetUp, while the menu music needs the
// first frame. The list comparison also proves that starting up makes exactly one request.
TEST_F(SoundManagerTest, FirstManagerBecomesInstanceAndStartsMenuMusic) {
  EXPECT_EQ(SoundManager::soundManager, sm);
  EXPECT_EQ(SoundManager::Instance(), sm);
  world.frame(kDt);  // onStart
  EXPECT_EQ(sm->MusicAudioSource->clip(), clip("menu_music"));
  EXPECT_TRUE(sm->MusicAudioSource->isPlaying());
  EXPECT_TRUE(sm->MusicAudioSource->loop());
  EXPECT_EQ(requests, (std::vector<Request>{{"music", 0}}));
}

TEST_F(SoundManagerTest, SecondManagerDestroysItselfAndTheFirstKeepsItsMusic) {
  world.frame(kDt);
  run(1.0f);
  const float before = sm->MusicAudioSource->time();
  SoundManager* copy = makeManager("SoundManager (2)");
  // Checked before any frame runs: activating a second manager must not take over the instance
  // even for a moment.
  EXPECT_EQ(SoundManager::soundManager, sm);
  run(0.5f);
  EXPECT_EQ(world.find("SoundManager (2)"), nullptr);
  EXPECT_EQ(SoundManager::soundManager, sm);
  // The second object can no longer be found in the world, so this pointer is only compared with
  // null and never dereferenced.
  EXPECT_NE(copy, nullptr);
  // The music went on without a restart and no second music request was made.
  EXPECT_GT(sm->MusicAudioSource->time(), before + 0.4f);
  EXPECT_EQ(count("music"), 1);
  // The first manager survives a scene unload.
  world.unloadScene();
  EXPECT_NE(world.find("SoundManager"), nullptr);
  EXPECT_TRUE(sm->MusicAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, TwoEffectsInOneFrameOnlyTheFirstPlaysAndNothingIsReplayed) {
  world.frame(kDt);
  // Drops the menu music request of the first frame, so the list below holds effects only.
  requests.clear();
  sm->PlaySound(10);
  sm->PlaySound(0);
  EXPECT_EQ(requests, (std::vector<Request>{{"effect", 10}}));
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("jump"));
  // Runs past the end of the jump by half a second, which gives the gate time to reopen and a
  // queued click time to show up if requests were stored instead of dropped.
  run(clip("jump")->length() + 0.5f);
  EXPECT_FALSE(sm->isSoundPlayed);
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("jump"));  // the click never came later
  EXPECT_EQ(requests.size(), 1u);
}

// Timeline from the request, with len the clip length: silent at 0.9 s, playing at 1.1 s, gate
// still closed at len + 0.95 s, gate open at len + 1.05 s. The two last checks bracket the
// expected opening at len + 1 s by 0.05 s on each side.
TEST_F(SoundManagerTest, ArrowReleaseHoldsTheGateForItsDelayPlusItsLength) {
  world.frame(kDt);
  const float len = clip("arrow_release")->length();
  sm->PlaySound(8);
  EXPECT_TRUE(sm->isSoundPlayed);
  run(0.9f);
  EXPECT_FALSE(sm->SoundAudioSource->isPlaying());  // still in its 1 s delay
  run(0.2f);
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("arrow_release"));
  EXPECT_TRUE(sm->SoundAudioSource->isPlaying());
  run(len - 0.15f);   // 1 s + length - 0.05 s after the request
  sm->PlaySound(10);  // a jump in that time is silent
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("arrow_release"));
  EXPECT_TRUE(sm->isSoundPlayed);
  run(0.1f);
  EXPECT_FALSE(sm->isSoundPlayed);
  sm->PlaySound(10);
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("jump"));
  // The arrow and the second jump. The jump refused by the gate left no request behind.
  EXPECT_EQ(count("effect"), 2);
}

TEST_F(SoundManagerTest, DelaysAndGatesRunOnGameTime) {
  world.frame(kDt);
  world.setTimeScale(0.5f);
  sm->PlaySound(8);
  run(1.8f);  // 0.9 s of game time
  EXPECT_FALSE(sm->SoundAudioSource->isPlaying());
  run(0.4f);  // 1.1 s of game time
  EXPECT_TRUE(sm->SoundAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, LetterTypingNeverHoldsTheGate) {
  world.frame(kDt);
  sm->PlaySound(16);
  EXPECT_FALSE(sm->isSoundPlayed);
  sm->PlaySound(16);  // each letter restarts the typing clip
  // Both letters started the clip, although the second came in the same frame as the first.
  EXPECT_EQ(sm->SoundAudioSource->playCount(), 2u);
  sm->PlaySound(10);  // and a following effect is not blocked
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("jump"));
  EXPECT_TRUE(sm->isSoundPlayed);
  // Two letters and the jump.
  EXPECT_EQ(count("effect"), 3);
}

TEST_F(SoundManagerTest, LettersAreSilentWhileAnotherEffectHoldsTheGate) {
  world.frame(kDt);
  sm->PlaySound(15);
  sm->PlaySound(16);
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("item_pick"));
  // Only the item pick counts: a letter does not close the gate, but it still respects a closed
  // one and is dropped without a trace event.
  EXPECT_EQ(count("effect"), 1);
}

TEST_F(SoundManagerTest, TypingRoutineReopensTheGateUnderALaterEffect) {
  world.frame(kDt);
  sm->PlaySound(16);
  sm->PlaySound(10);  // the jump holds the gate now
  // Precondition of this test: the jump must still be sounding when the typing routine ends. With
  // a longer typing clip the gate could have been opened by the jump's own end and the checks
  // would prove nothing.
  ASSERT_LT(clip("letter_typing")->length() + 0.05f, clip("jump")->length());
  run(clip("letter_typing")->length() + 0.05f);
  // The typing routine ended and opened the gate although the jump still plays...
  EXPECT_TRUE(sm->SoundAudioSource->isPlaying());
  EXPECT_FALSE(sm->isSoundPlayed);
  // ...so the next effect cuts the jump off.
  sm->PlaySound(0);
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("button_click"));
}

TEST_F(SoundManagerTest, SlotsOutsideTheTablesPlayNothingAndLeaveNoGateClosed) {
  world.frame(kDt);
  requests.clear();
  // Takes one value below the table, the one straight after the typing slot 16, and one far
  // beyond. A gate closed for a slot without a clip would block later effects, so the flag is
  // checked after each call.
  for (int slot : {-1, 17, 100}) {
    sm->PlaySound(slot);
    EXPECT_FALSE(sm->isSoundPlayed) << slot;
  }
  for (int slot : {-1, 8, 50}) {
    sm->PlayVoiceOverSound(slot);
    EXPECT_FALSE(sm->isVoiceOverPlaying) << slot;
  }
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(sm->SoundAudioSource->isPlaying());
  EXPECT_FALSE(sm->VoiceOverAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, MissingClipLeavesTheGateOpen) {
  world.frame(kDt);
  sm->kickSound = nullptr;
  std::vector<std::string> logs;
  // The sink holds a reference to the local list, so it has to be removed before that list goes
  // out of scope.
  int id = kb::Log::instance().addSink([&](const std::string& l) { logs.push_back(l); });
  sm->PlaySound(5);
  // The first request left the gate open, so this one is not stopped there. One log line for two
  // requests therefore means the missing clip is reported once for the slot.
  sm->PlaySound(5);
  kb::Log::instance().removeSink(id);
  EXPECT_FALSE(sm->isSoundPlayed);
  EXPECT_EQ(count("effect"), 0);
  EXPECT_EQ(logs, (std::vector<std::string>{"SoundManager: no clip for effect slot 5"}));
  sm->PlaySound(10);
  EXPECT_TRUE(sm->isSoundPlayed);
}

TEST_F(SoundManagerTest, MusicSlotAboveFiveLeavesTheMusicPlaying) {
  world.frame(kDt);
  sm->PlayMusic(1);
  EXPECT_FLOAT_EQ(sm->MusicAudioSource->volume(), 0.65f);
  run(0.5f);
  // No frame runs between this reading and the comparison below, so a restart, which would set the
  // time back to 0, cannot hide behind normal progress.
  const float t = sm->MusicAudioSource->time();
  sm->PlayMusic(6);
  sm->PlayMusic(-1);
  EXPECT_EQ(sm->MusicAudioSource->clip(), clip("game_play_music"));
  EXPECT_TRUE(sm->MusicAudioSource->isPlaying());
  EXPECT_FLOAT_EQ(sm->MusicAudioSource->time(), t);
  EXPECT_EQ(requests, (std::vector<Request>{{"music", 0}, {"music", 1}}));
}

TEST_F(SoundManagerTest, JingleCutsTheGameplayMusicAndPlaysOnce) {
  world.frame(kDt);
  sm->PlayMusic(1);
  run(1.0f);
  sm->PlayMusic(3);
  EXPECT_EQ(sm->MusicAudioSource->clip(), clip("level_success_music"));
  EXPECT_FALSE(sm->MusicAudioSource->loop());
  EXPECT_FLOAT_EQ(sm->MusicAudioSource->volume(), 1.0f);
  // The jingle does not loop, so it ends by itself, and nothing brings the gameplay music back
  // until it is requested again.
  run(clip("level_success_music")->length() + 0.1f);
  EXPECT_FALSE(sm->MusicAudioSource->isPlaying());
  // Requesting the music that plays restarts it.
  sm->PlayMusic(1);
  run(0.5f);
  sm->PlayMusic(1);
  // Half a second had been played, so a time of 0 shows that the repeated request rewound the
  // clip.
  EXPECT_FLOAT_EQ(sm->MusicAudioSource->time(), 0.0f);
}

TEST_F(SoundManagerTest, FootstepCommands) {
  world.frame(kDt);
  kb::AudioSource* extra = sm->ExtraAudioSource;
  // Commands 1 and 2 ignore the pitch argument: 7.0 is passed, yet the source gets 0.5 and then
  // 1.0.
  sm->PlayExtraSound(1, 7.0f);
  EXPECT_EQ(extra->clip(), clip("foot_steps"));
  EXPECT_TRUE(extra->loop());
  EXPECT_FLOAT_EQ(extra->pitch(), 0.5f);
  sm->PlayExtraSound(2, 7.0f);
  EXPECT_FLOAT_EQ(extra->pitch(), 1.0f);

  // Command 3 with pitch 0: the loop keeps running but goes silent and holds still.
  sm->PlayExtraSound(3, 0.0f);
  run(0.2f);
  // Sampled after 0.2 s at pitch 0 and compared a full second later, while the source still
  // reports that it is playing.
  const float held = extra->time();
  run(1.0f);
  EXPECT_TRUE(extra->isPlaying());
  EXPECT_FLOAT_EQ(extra->time(), held);
  std::vector<kb::AudioVoice> voices = mixer->voices();
  ASSERT_EQ(voices.size(), 2u);  // the menu music and the footsteps
  // The order of the voices is not assumed. The size check above makes both indices valid, and
  // with two voices the one that is not first must be the second.
  const kb::AudioVoice& steps = voices[0].source == extra->id() ? voices[0] : voices[1];
  EXPECT_EQ(steps.pitch, 0.0f);

  // Command 3 with a real pitch unmutes and moves it again; command 0 mutes without stopping.
  sm->PlayExtraSound(3, 1.2f);
  EXPECT_FALSE(extra->mute());
  run(0.3f);
  EXPECT_NE(extra->time(), held);
  sm->PlayExtraSound(0, 5.0f);
  EXPECT_TRUE(extra->mute());
  // Command 0 ignores its pitch argument as well: 5.0 is passed and 1.2 stays.
  EXPECT_FLOAT_EQ(extra->pitch(), 1.2f);
  run(2.0f);
  EXPECT_TRUE(extra->isPlaying());

  // Command 3 on a source that was never started changes its settings only.
  sm->PlayExtraSound(4, 1.0f);  // no such command
  EXPECT_TRUE(extra->mute());
}

TEST_F(SoundManagerTest, VoiceOverGateAndFixedElements) {
  world.frame(kDt);
  // Slots 4 and 5 name the first and second help cry directly, so no random draw is involved and
  // the clips can be checked by name.
  sm->PlayVoiceOverSound(4);
  EXPECT_TRUE(sm->isVoiceOverPlaying);
  EXPECT_EQ(sm->VoiceOverAudioSource->clip(), clip("help_me_1"));
  sm->PlayVoiceOverSound(5);  // dropped
  EXPECT_EQ(sm->VoiceOverAudioSource->clip(), clip("help_me_1"));
  run(clip("help_me_1")->length() + 0.05f);
  EXPECT_FALSE(sm->isVoiceOverPlaying);
  sm->PlayVoiceOverSound(5);
  EXPECT_EQ(sm->VoiceOverAudioSource->clip(), clip("help_me_2"));
  EXPECT_EQ(count("voice"), 2);
  // Terrified cries are not assigned here: the gate stays open.
  run(2.0f);
  // The two seconds before this must outlast the second help cry. Otherwise its gate would still
  // be closed and the check would fail for another reason.
  sm->PlayVoiceOverSound(6);
  EXPECT_FALSE(sm->isVoiceOverPlaying);
}

TEST_F(SoundManagerTest, RandomPicksUseTheSharedGeneratorAndTheirBounds) {
  world.frame(kDt);
  world.random().setSeed(1234);
  // A second generator with the same seed predicts the draws. Seeding happens after the first
  // frame, so draws made while starting up do not matter.
  kb::Random copy(1234);
  for (int i = 0; i < 8; ++i) {
    sm->PlaySound(12);
    // Each request must take exactly one draw from 0 to 10000 and reduce it by the list size: a
    // draw of 7343 gives 7343 % 2 = 1, the second clip. An extra draw anywhere in the world would
    // put the two generators out of step and fail later rounds.
    const kb::AudioClip* expect = sm->gotHitSounds[static_cast<std::size_t>(copy.range(0, 10000)) % 2];
    EXPECT_EQ(sm->SoundAudioSource->clip(), expect);
    // The pause must be long enough for the gate to reopen. A refused request would leave the old
    // clip on the source while the copy moved on by one draw.
    run(1.0f);
    sm->PlayVoiceOverSound(3);
    expect = sm->deathSound[static_cast<std::size_t>(copy.range(0, 10000)) % 2];
    EXPECT_EQ(sm->VoiceOverAudioSource->clip(), expect);
    run(1.5f);
  }
}

TEST_F(SoundManagerTest, DeactivationReopensTheGates) {
  world.frame(kDt);
  sm->PlaySound(8);
  sm->PlayVoiceOverSound(4);
  // No frame runs between the requests and this switch, so the delayed arrow sound is still
  // waiting and both gates are closed when the object goes inactive.
  sm->object().setActive(false);
  sm->object().setActive(true);
  EXPECT_FALSE(sm->isSoundPlayed);
  EXPECT_FALSE(sm->isVoiceOverPlaying);
  sm->PlaySound(10);
  EXPECT_EQ(sm->SoundAudioSource->clip(), clip("jump"));
}

TEST_F(SoundManagerTest, SequencePlayerAndItsGate) {
  world.frame(kDt);
  sm->PlayMultipleVoiceOverSound(1);
  EXPECT_FALSE(sm->isMultipleVoiceOverPlaying);
  sm->PlayMultipleVoiceOverSound(0);
  EXPECT_TRUE(sm->isMultipleVoiceOverPlaying);
  // Opens the gate by hand, so the sequence below starts from a known state.
  sm->isMultipleVoiceOverPlaying = false;

  kb::AudioSource* seq = sm->MultipleVoiceOverAudioSource;
  seq->setLoop(true);
  // Plays the two clips twice with 0.25 s before each. Counting full clip lengths a and b, the
  // starts fall at 0.25, a + 0.5, a + b + 0.75 and 2a + b + 1.0 s. The checks follow at 0.3, a +
  // 0.55, a + b + 0.85 and 2a + 2b + 1.2 s, the last one after the fourth clip has ended.
  sm->startRoutine(sm->PlayVoiceOverSoundsWithDelay(sm->helpMeVO, 0.25f, 2, 1.1f, 0.8f));
  EXPECT_TRUE(sm->isMultipleVoiceOverPlaying);
  EXPECT_FALSE(seq->isPlaying());
  run(0.3f);
  EXPECT_EQ(seq->clip(), clip("help_me_1"));
  EXPECT_FLOAT_EQ(seq->pitch(), 1.1f);
  EXPECT_FLOAT_EQ(seq->volume(), 0.8f);
  EXPECT_TRUE(seq->loop());  // the loop flag is left alone
  const float a = clip("help_me_1")->length(), b = clip("help_me_2")->length();
  run(a + 0.25f);
  EXPECT_EQ(seq->clip(), clip("help_me_2"));
  run(b + 0.25f + 0.05f);
  EXPECT_EQ(seq->clip(), clip("help_me_1"));  // second pass
  EXPECT_EQ(seq->playCount(), 3u);
  run(a + 0.25f + b + 0.1f);
  EXPECT_FALSE(sm->isMultipleVoiceOverPlaying);
  EXPECT_EQ(seq->playCount(), 4u);
}

TEST_F(SoundManagerTest, GivenSourcePlayer) {
  world.frame(kDt);
  kb::SceneObject* o = world.spawn("Walker");
  auto& own = o->addComponent<kb::AudioSource>();
  sm->PlaySoundWithAudioSource(&own, 0);
  EXPECT_EQ(own.clip(), clip("foot_steps"));
  EXPECT_FLOAT_EQ(own.pitch(), 0.75f);
  EXPECT_TRUE(own.loop());
  sm->PlaySoundWithAudioSource(&own, 1);
  EXPECT_FLOAT_EQ(own.pitch(), 1.0f);
  // Slot 7 leaves the given source running, while slot 100 stops it.
  sm->PlaySoundWithAudioSource(&own, 7);
  EXPECT_TRUE(own.isPlaying());
  sm->PlaySoundWithAudioSource(&own, 100);
  EXPECT_FALSE(own.isPlaying());
  // Sounds on a caller's own source do not touch the manager's effect gate.
  EXPECT_FALSE(sm->isSoundPlayed);
}

}  // namespace
