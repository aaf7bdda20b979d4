// The street of the arena played through the player's controls: townsfolk panic at the hero's
// touch, an arrow kills one, the lock-up's gate frees its prisoners, the priest blesses the hero
// and the crowd cheers. Sounds and log lines are read as the program's trace writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "hero/hero_ctrl.h"
#include "hero/player_weapon.h"
#include "npc/civillion_ai.h"
#include "state/door.h"
#include "state/game_constants.h"
#include "support/arena_play.h"

namespace {

// Scene path of the street; the tests append an object's name, or a nested path such as
// Cell/PrisonerA.
constexpr const char* kStreet = "LevelArena/Street/";
// The civilians that alone() switches off around the one under test. Prisoners and spectators are
// not listed and stay active.
const char* const kWanderers[] = {"TownsmanA", "TownswomanA", "TownsmanB", "TownswomanB", "Priest"};

// One trace event or log line flattened for comparison, stamped with the world time at which it
// arrived.
struct Traced {
  double t = 0;
  std::string ev;
  std::string text;  // a sound's kind or a log line
  int value = 0;     // a sound's slot
};

// Plays the arena while recording every trace event and log line, so a test can ask how often a
// sound or message came and when. The helpers set up encounters through the same stick and buttons
// a player uses.
class CivilianStreet : public kbtest::ArenaPlay {
 protected:
  // Both sinks are installed before the base set-up, so that whatever the arena reports while it
  // loads is recorded too.
  void SetUp() override {
    kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& fields) {
      Traced e{w.time(), ev, "", 0};
      for (const kb::TraceField& f : fields) {
        // Fields are told apart by type, not by name: if an event carries several strings or
        // several integers, the last of each is kept.
        if (auto s = f.value.as<std::string>()) e.text = *s;
        if (auto i = f.value.as<int>()) e.value = *i;
      }
      trace.push_back(e);
    });
    // The debug log as the program's trace writes it: a "log" event with the line.
    logSink = kb::Log::instance().addSink([this](const std::string& line) {
      trace.push_back({w.time(), "log", line, 0});
    });
    ArenaPlay::SetUp();
  }
  // The sinks capture this fixture, so they must be gone before it is destroyed. They are removed
  // after the base tear-down, whose own events still find a live recorder.
  void TearDown() override {
    ArenaPlay::TearDown();
    kb::Log::instance().removeSink(logSink);
    kb::Trace::setSink(nullptr);
  }
  CivillionAI& civ(const std::string& name) {
    kb::SceneObject& o = object(std::string(kStreet) + name);
    auto* ai = o.getComponent<CivillionAI>();
    EXPECT_NE(ai, nullptr) << name;
    return *ai;
  }
  // Matches all three parts exactly. The default value of 0 fits log lines, which are stored with
  // 0; sounds need their slot passed.
  std::vector<Traced> traced(const std::string& ev, const std::string& text, int value = 0) const {
    std::vector<Traced> out;
    for (const Traced& e : trace)
      if (e.ev == ev && e.text == text && e.value == value) out.push_back(e);
    return out;
  }
  // Yaw is measured from +z towards +x: a target straight along +z gives 0 degrees, one along +x
  // gives 90.
  static float yawTowards(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
  }
  // The one civilian left in the lane, so that no one else walks into the hero or his shot.
  CivillionAI& alone(const std::string& name) {
    // Those switched off stay so for the rest of the test.
    for (const char* other : kWanderers)
      if (name != other) civ(other).object().setActive(false);
    return civ(name);
  }
  // The hero steps into the civilian's way, three metres ahead of it, and walks at it until it
  // reacts; then he stands still. False when it never reacted.
  bool meet(CivillionAI& c) {
    const glm::vec3 at = c.transform().position();
    glm::vec3 ahead = c.transform().forward();
    // The height is dropped before normalising, so the hero is placed level with the civilian and
    // a full three metres away.
    ahead.y = 0.0f;
    const glm::vec3 from = at + 3.0f * glm::normalize(ahead);
    place(from, yawTowards(from, at));
    stick(0, 1);
    const bool touched = runUntil([&] { return c.isTerrified; }, 4.0f);
    // The stick is released whether or not the touch came, so the hero does not walk on into the
    // next step of the test.
    stick(0, 0);
    return touched;
  }
  // Two presses of the selection lead to the bow, with time between them and after the last. The
  // state is asserted, so a changed selection order shows up here and not as an arrow that never
  // flies.
  void drawBow() {
    press("SelectWeapon");
    run(0.4f);
    press("SelectWeapon");
    run(1.0f);
    ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::Bow);
  }

  std::vector<Traced> trace;
  int logSink = 0;
};

TEST_F(CivilianStreet, ATouchedCivilianPanicsWithTheVoiceOfItsSexAndRunsOnTwoSecondsLater) {
  struct Case {
    const char* name;
    // Sound slots: the voice that must be heard once, and the one that must stay silent.
    int voice, otherVoice;
  } cases[] = {{"TownsmanA", 7, 6}, {"TownswomanA", 6, 7}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case starts from a freshly loaded level, and the trace is cleared after loading so that
    // earlier cries are not counted. The civilian is looked up after the load, since a reference
    // from the previous round would belong to the old scene.
    load(0);
    trace.clear();
    CivillionAI& c = civ(k.name);
    run(0.5f);
    ASSERT_EQ(c.nav->speed, 1.0f) << "walking to its first waypoint";
    // Read before the touch, because the end of the panic moves the index on.
    const int before = c.wayPointIndex;

    ASSERT_TRUE(meet(c));
    const double touchedAt = w.time();
    EXPECT_TRUE(c.ani->isPlaying("terrified"));
    EXPECT_EQ(c.nav->speed, 0.0f);
    auto voices = traced("sound", "voice", k.voice);
    // Exactly one cry is expected, although the hero may stay in contact for many frames.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].t, touchedAt, 0.02);
    EXPECT_TRUE(traced("sound", "voice", k.otherVoice).empty());

    run(1.0f);
    EXPECT_TRUE(c.ani->isPlaying("terrified")) << "still in panic after a second";
    // One second has already passed, so this allows up to 2.5 s in all; the next check narrows it
    // to 2 s.
    EXPECT_TRUE(runUntil([&] { return !c.isTerrified; }, 1.5f));
    EXPECT_NEAR(w.time() - touchedAt, 2.0, 0.04);
    EXPECT_TRUE(c.ani->isPlaying("run"));
    EXPECT_EQ(c.nav->speed, 2.0f);
    // The index wraps: with four waypoints, 3 is followed by 0.
    EXPECT_EQ(c.wayPointIndex, (before + 1) % c.wayPointCount()) << "on to the next waypoint";
    const glm::vec3 p = c.transform().position();
    run(1.0f);
    // At speed 2 a second covers up to two units, so asking for one leaves room for turning and
    // setting off.
    EXPECT_GT(glm::distance(p, c.transform().position()), 1.0f) << "it runs off";
    EXPECT_EQ(traced("sound", "voice", k.voice).size(), 1u) << "standing by does not touch again";
  }
}

TEST_F(CivilianStreet, OutsideGamePlayNoDecisionIsTakenButAReactionUnderWayCompletes) {
  CivillionAI& touched = civ("TownsmanA");
  CivillionAI& other = civ("TownsmanB");
  run(0.5f);
  ASSERT_TRUE(meet(touched));
  input->backKey();
  run(0.1f);
  ASSERT_EQ(GameConstants::currentGameState, GameState::LevelPaused);
  // Both values are taken after the pause has begun, so anything the civilian did before it cannot
  // disturb the comparison.
  const float timer = other.waitAtTargetTimer;
  const int index = other.wayPointIndex;
  // Together with the 0.1 s above this exceeds the two seconds of a panic, while frames go on
  // running in the paused state.
  run(2.0f);
  EXPECT_FALSE(touched.isTerrified) << "the reaction ran to its end";
  EXPECT_TRUE(touched.ani->isPlaying("run"));
  EXPECT_EQ(other.waitAtTargetTimer, timer);
  EXPECT_EQ(other.wayPointIndex, index);
}

TEST_F(CivilianStreet, EveryTwentySecondsAWandererSetsOutForItsNextWaypointWhateverItWasDoing) {
  CivillionAI& c = civ("TownsmanA");
  c.atTargetWaitTime = 1000.0f;                   // once arrived it would idle for good: only the re-route moves it
  const double setUpAt = w.time() - 2.0 * kStep;  // it set itself up in the level's first frame
  const int first = c.wayPointIndex;
  ASSERT_TRUE(runUntil([&] { return c.nav->speed == 0.0f; }, 15.0f)) << "arrived and idle";
  // The civilian is idle by now and its own wait would last 1000 s, so a changed index can come
  // only from the timed re-route. The 25 s limit is counted from here and the exact moment is
  // checked next.
  ASSERT_TRUE(runUntil([&] { return c.wayPointIndex != first; }, 25.0f));
  EXPECT_NEAR(w.time() - setUpAt, 20.0, 0.05);
  EXPECT_EQ(c.wayPointIndex, (first + 1) % c.wayPointCount());
  EXPECT_EQ(c.nav->speed, 1.0f);
  EXPECT_TRUE(c.ani->isPlaying("walking"));
}

TEST_F(CivilianStreet, ACivilianWithoutWaypointsStaysWhereItIsThroughTheReRouteAndATouch) {
  // An object with no children serves as the route, which leaves the civilian with an empty list
  // of waypoints.
  kb::SceneObject* none = w.spawn("NoPoints");
  const auto* tmpl = w.assets().get<kb::Template>("CivilianMan");
  ASSERT_NE(tmpl, nullptr);
  const glm::vec3 at{-14.0f, 0.0f, 20.0f};
  CivillionAI& c = *w.instantiate(*tmpl, at, glm::quat(1, 0, 0, 0))->getComponent<CivillionAI>();
  // The route is replaced before the next frame runs, so that the civilian finds the empty one
  // when it sets itself up.
  c.patrolWayPoints = &none->transform();
  // Long enough to pass the re-route at 20 s, which must cope with an index of -1.
  run(21.0f);
  EXPECT_EQ(c.wayPointIndex, -1);
  EXPECT_TRUE(c.ani->isPlaying("idle"));
  EXPECT_LT(glm::distance(c.transform().position(), at), 0.05f);
  ASSERT_TRUE(meet(c));
  EXPECT_TRUE(runUntil([&] { return !c.isTerrified; }, 2.5f));
  run(1.0f);
  EXPECT_EQ(c.wayPointIndex, -1) << "nowhere to run to";
  // The panic ends as usual, but with no waypoint to go to the speed stays 0 instead of rising to
  // the running 2.
  EXPECT_EQ(c.nav->speed, 0.0f);
}

TEST_F(CivilianStreet, AnArrowKillsACivilianCountingAsAnArrowKillButNotAKillAndTheBodyTakesNoSecondHit) {
  // The lane is emptied before the bow is drawn, so no other civilian can bump into the hero or
  // stop the arrow.
  CivillionAI& c = alone("TownsmanA");
  drawBow();
  // Shoot while it stands at a waypoint with time to spare: the arrow leaves a second after the
  // press and flies for a fraction of one.
  ASSERT_TRUE(runUntil([&] { return c.nav->speed == 0.0f && c.atTargetWaitTime - c.waitAtTargetTimer > 1.6f; }, 60.0f));
  const glm::vec3 at = c.transform().position();
  // The hero shoots along x from seven units away, on the side that depends on where the target
  // stands: at x = -23 he is placed at -16, at x = -19 he is placed at -26.
  const glm::vec3 from = at + glm::vec3(at.x < -21.0f ? 7.0f : -7.0f, 0.05f, 0.0f);
  place(from, yawTowards(from, at));
  // Taken before the first shot, so the later check against arrows - 2 covers both arrows.
  const int arrows = hero->maxArrowContains;
  press("Punch");
  ASSERT_TRUE(runUntil([&] { return c.isDied; }, 2.5f));
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 1);
  // The arrow counter rises but the general one does not, which sets civilians apart from guards,
  // whose death by arrow raises both.
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 0);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  EXPECT_EQ(traced("log", "Died:TownsmanA").size(), 1u);
  EXPECT_EQ(traced("sound", "effect", 13).size(), 1u);
  run(0.5f);
  bool deathClip = false;
  // The clip is drawn at random, so any of the five is accepted.
  for (const char* clip : {"death01", "death02", "death03", "death04", "death05"}) deathClip |= c.ani->isPlaying(clip);
  EXPECT_TRUE(deathClip);
  // With both colliders off and the body kinematic, nothing is left for a second arrow to strike
  // or for a push to move.
  EXPECT_FALSE(c.getComponent<kb::BoxCollider>()->enabled());
  EXPECT_FALSE(c.getComponent<kb::SphereCollider>()->enabled());
  EXPECT_TRUE(c.reg->isKinematic());
  const glm::vec3 body = c.transform().position();

  // Neither the hero nor the body has moved, so this arrow flies along the same line as the first.
  press("Punch");
  run(2.5f);
  EXPECT_EQ(hero->maxArrowContains, arrows - 2) << "the second arrow was shot";
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 1);
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 0);
  EXPECT_EQ(traced("log", "Died:TownsmanA").size(), 1u);
  EXPECT_EQ(traced("sound", "effect", 13).size(), 1u);
  EXPECT_NE(w.find(std::string(kStreet) + "TownsmanA"), nullptr) << "the body stays";
  EXPECT_LT(glm::distance(body, c.transform().position()), 0.01f);
  // Passes the 20 s at which a living wanderer would be sent to its next waypoint.
  run(21.0f);
  EXPECT_LT(glm::distance(body, c.transform().position()), 0.01f) << "the re-route leaves the dead alone";
  // The hero is placed before the body and walks at it for the full four seconds without a
  // reaction.
  EXPECT_FALSE(meet(c)) << "the dead do not panic";
  EXPECT_TRUE(traced("sound", "voice", 7).empty());
}

TEST_F(CivilianStreet, ThePrisonersLeaveOnTheFrameTheGateOpensAndGoAtTheExitPoint) {
  Door& gate = *object(std::string(kStreet) + "Cell/LockupGate").getComponent<Door>();
  CivillionAI* prisoners[] = {&civ("Cell/PrisonerA"), &civ("Cell/PrisonerB")};
  const glm::vec3 exit = object(std::string(kStreet) + "ExitPoint").transform().position();
  glm::vec3 start[2];
  // Starting places are kept to show that the prisoners do not drift while the gate is shut.
  for (int i = 0; i < 2; ++i) start[i] = prisoners[i]->transform().position();
  run(3.0f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(prisoners[i]->ani->isPlaying("idle"));
    EXPECT_LT(glm::distance(start[i], prisoners[i]->transform().position()), 0.05f) << "held behind the gate";
  }

  // The hero walks north up to the gate from the lane.
  const glm::vec3 leaf = gate.transform().position() + glm::vec3(1.5f, 0, 0);
  // He starts 2.5 units short of the opening with yaw 0, which faces +z, so pushing the stick
  // forward takes him straight to the gate.
  place(leaf + glm::vec3(0, 0.05f, -2.5f), 0.0f);
  stick(0, 1);
  ASSERT_TRUE(runUntil([&] { return gate.isGateOpen; }, 3.0f));
  // No frame runs between the gate opening and these checks, so a prisoner that reacted one frame
  // late would fail.
  for (CivillionAI* p : prisoners) {
    EXPECT_TRUE(p->isTrackOnExitPoint) << "on the very frame";
    EXPECT_TRUE(p->ani->isPlaying("run"));
    EXPECT_EQ(p->nav->speed, 2.0f);
  }
  stick(1, -1);  // out of the doorway
  run(0.6f);
  stick(0, 0);

  const std::string names[] = {std::string(kStreet) + "Cell/PrisonerA", std::string(kStreet) + "Cell/PrisonerB"};
  // Seeded with the starting places: a prisoner that vanished without being seen on the way would
  // fail the distance check at the end.
  glm::vec3 last[2] = {start[0], start[1]};
  const bool gone = runUntil(
      [&] {
        bool all = true;
        for (int i = 0; i < 2; ++i) {
          // Each prisoner is looked up by path on every frame, because it is removed at the exit
          // and the pointers taken earlier must not be used after that. The last place seen is
          // what gets compared with the exit.
          if (kb::SceneObject* o = w.find(names[i])) {
            last[i] = o->transform().position();
            all = false;
          }
        }
        return all;
      },
      20.0f);
  EXPECT_TRUE(gone);
  // Multiplying by (1, 0, 1) removes the height, so the distance is measured on the ground.
  for (int i = 0; i < 2; ++i)
    EXPECT_LT(glm::distance(last[i] * glm::vec3(1, 0, 1), exit * glm::vec3(1, 0, 1)), 0.6f) << i;
}

TEST_F(CivilianStreet, ThePriestsTouchRaisesTheShieldTwoSecondsLaterAndRemovesHimTwoSecondsAfterThat) {
  CivillionAI& priest = alone("Priest");
  ASSERT_FALSE(GameConstants::isShieldVisible);
  ASSERT_TRUE(meet(priest));
  const double touchedAt = w.time();
  EXPECT_TRUE(priest.ani->isPlaying("dua"));
  EXPECT_EQ(priest.nav->speed, 0.0f);
  kb::SceneObject* blessing = w.find("PriestBlessing");
  ASSERT_NE(blessing, nullptr) << "the blessing's light";

  EXPECT_NEAR(blessing->transform().position().y - priest.transform().position().y, 0.656f, 0.02f);
  const glm::vec3 toHero = heroPosition() - priest.transform().position();
  // Both vectors have unit length, so the product is the cosine of the angle between them; 0.98
  // allows about 11 degrees.
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3(toHero.x, 0, toHero.z)), priest.transform().forward()), 0.98f)
      << "he faces the hero";
  EXPECT_TRUE(traced("sound", "voice", 7).empty()) << "no panic";

  ASSERT_TRUE(runUntil([] { return GameConstants::isShieldVisible; }, 3.0f));
  const double shieldAt = w.time();
  EXPECT_NEAR(shieldAt - touchedAt, 2.0, 0.04);
  EXPECT_NE(w.find(std::string(kStreet) + "Priest"), nullptr);
  EXPECT_TRUE(runUntil([&] { return w.find(std::string(kStreet) + "Priest") == nullptr; }, 3.0f));
  // Measured from the shield and not from the touch, so the priest goes about four seconds after
  // he was touched.
  EXPECT_NEAR(w.time() - shieldAt, 2.0, 0.04);
}

TEST_F(CivilianStreet, APriestStruckDownWhilePrayingNeitherBlessesNorVanishes) {
  CivillionAI& priest = alone("Priest");
  run(0.5f);
  ASSERT_TRUE(meet(priest));
  // Halfway through the two seconds of prayer, so the strike falls before the blessing is due.
  run(1.0f);
  // An arrow's strike, through the weapon-hit rule as the arrow's contact delivers it.
  auto& arrow = w.spawn("ArrowStrike")->addComponent<PlayerWeapon>();
  arrow.currentWeapon = PlayerWeapon::Weapon::Arrow;
  arrow.WeaponAttack(&priest.transform());
  ASSERT_TRUE(priest.isDied);
  // This reaches five seconds after the touch, past both the shield at two and the removal at
  // four.
  run(4.0f);
  EXPECT_FALSE(GameConstants::isShieldVisible);
  EXPECT_NE(w.find(std::string(kStreet) + "Priest"), nullptr) << "the body stays";
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 1);
}

TEST_F(CivilianStreet, APriestTouchedWhileTheShieldIsUpOnlyPausesAndRunsOn) {
  CivillionAI& priest = alone("Priest");
  // Raised before the meeting, because the priest's reaction depends on the shield being up when
  // he is touched.
  hero->showShieldOnPlayer();  // an earlier blessing
  run(0.5f);
  ASSERT_TRUE(GameConstants::isShieldVisible);
  ASSERT_TRUE(meet(priest));
  EXPECT_FALSE(priest.ani->isPlaying("dua"));
  EXPECT_EQ(w.find("PriestBlessing"), nullptr);
  EXPECT_TRUE(runUntil([&] { return !priest.isTerrified; }, 2.5f));
  EXPECT_TRUE(priest.ani->isPlaying("run"));
  // With the two seconds of the pause this passes the four seconds after which a blessing priest
  // would be gone.
  run(3.0f);
  EXPECT_NE(w.find(std::string(kStreet) + "Priest"), nullptr) << "he stays";
}

TEST_F(CivilianStreet, SpectatorsFaceTheHeroAndCheerForGoodOnceTheLevelIsCompleted) {
  std::vector<kb::SceneObject*> crowd;
  for (int i = 1; i <= 5; ++i) crowd.push_back(&object(std::string(kStreet) + "Spectator" + std::to_string(i)));
  place({-15, 0.05f, 20}, 0.0f);
  int victory = 0, clapping = 0;
  // Four looks at five spectators give 20 samples. They are three seconds apart, the interval at
  // which the spectators draw again, so each look meets a new draw.
  for (int step = 0; step < 4; ++step) {
    run(3.0f);
    for (kb::SceneObject* s : crowd) {
      auto* ani = s->getComponent<kb::ClipPlayer>();
      victory += ani->isPlaying("Victory");
      clapping += ani->isPlaying("Clapping");
      glm::vec3 toHero = heroPosition() - s->transform().position();
      toHero.y = 0.0f;
      EXPECT_GT(glm::dot(glm::normalize(toHero), s->transform().forward()), 0.99f) << s->name();
    }
  }
  // The sum is 20 only if every spectator was playing one of the two clips at each look.
  EXPECT_EQ(victory + clapping, 20);
  EXPECT_GT(victory, 0);
  EXPECT_GT(clapping, 0);

  // The checkpoint completes level 0; from the next 3 s step on, every one cheers.
  place(object("FinalRing").transform().position() + glm::vec3(0, 0.05f, 0), 0.0f);
  ASSERT_TRUE(runUntil([] { return GameConstants::currentGameState == GameState::LevelCompleted; }, 1.0f));
  run(4.2f);  // 3 s of game time and more: the first of it runs at half speed
  // Three looks in a row show that no later draw brings the clapping back.
  for (int step = 0; step < 3; ++step) {
    for (kb::SceneObject* s : crowd) EXPECT_TRUE(s->getComponent<kb::ClipPlayer>()->isPlaying("Victory")) << s->name();
    run(3.0f);
  }
}

}  // namespace
