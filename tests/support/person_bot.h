#pragma once
// PersonBot: plays a level as a newcomer would, knowing only what the screen shows (PlayerEyes):
// guards in view and not behind walls, the minimap's dots, checkpoints and pick-ups it has seen,
// the HUD's health bar, counters, objective text and messages. It learns what a level wants from
// the objective text (which weapon its hint names, whether guards on the walls come first), from a
// progress counter when the HUD shows one and from the checkpoint's answer when it walks in too
// early. Where it knows of nothing to do it explores: it walks to the edge of the ground it has
// seen and looks round there.
//
// Its hands are a player's (BotHands: stick, pad, named buttons, taps). It reacts late: each plan
// is made from one look and carried out 0.25 to 0.4 s later, when the next look is taken. Its
// arrows and shurikens go a few degrees off the aim. The level bot (LevelBot) reads the game's
// state and is the upper bound of what a player can do; this one is the measure of a person.
//
// Every decision is written to the log file given (one line each, with what it saw and did), so a
// lost run can be read afterwards.
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/bot_hands.h"
#include "support/player_eyes.h"

namespace kbtest {

class PersonBot : public BotHands {
 public:
  // `seed` draws its reaction times and aiming errors; `logPath` empty: no log.
  PersonBot(std::uint64_t seed, std::string logPath);
  ~PersonBot() override;

  int strikes() const { return strikes_; }
  int shots() const { return shots_; }
  int throws() const { return throws_; }
  const PlayerEyes& eyes() const { return eyes_; }
  std::string report() const;

  static constexpr double kReactionMin = 0.25, kReactionMax = 0.4;
  static constexpr float kAimError = 2.5f;  // degrees, the spread of an aimed shot (clipped at twice)
  struct Missile;

 private:
  // What the objective text and the HUD say the level wants.
  struct Intent {
    bool bow = false;        // the hint names arrows
    bool shurikens = false;  // the hint names shurikens
    bool walls = false;      // guards on the walls come first
    bool killAll = false;    // every guard
    bool kills = false;      // kills are wanted before the checkpoint
  };
  struct Plan {
    glm::vec3 waypoint{0.0f};
    bool moving = false;
    Aim aim = Aim::Walk;
    float forward = 0.0f, side = 0.0f;
    std::vector<std::pair<std::string, double>> presses;
    std::string what;  // for the log
  };

  double decide(kb::World& world, kb::Input& in) override;
  void think(kb::World& world, kb::Input& in);
  Intent readIntent() const;
  bool wantsKills(const Intent& intent) const;

  // The plans; each sets the waypoint, the stick and the buttons and says what it does.
  void fight(kb::World& world, HeroCtrl& hero, const SeenGuard& guard);
  bool shoot(kb::World& world, HeroCtrl& hero, const SeenGuard& guard);
  bool throwAt(kb::World& world, HeroCtrl& hero, const SeenGuard& guard);
  bool release(HeroCtrl& hero, const SeenGuard& guard, float distance, const Missile& m, double& next, int& count);
  void explore(kb::World& world, const glm::vec3& at);
  void lookRound(const glm::vec3& at);
  bool tryGate(kb::World& world, const glm::vec3& at);
  void goTo(kb::World& world, const glm::vec3& at, const glm::vec3& goal, const std::string& what);

  const SeenGuard* threat(const glm::vec3& at, float range) const;
  const SeenGuard* nearestAlive(const glm::vec3& at, bool missileTarget, bool highFirst, bool onScreenOnly) const;
  const SeenThing* nearestCheckpoint(const glm::vec3& at) const;
  const SeenThing* nearestPickUp(const glm::vec3& at, const char* part) const;
  glm::vec3 aimed(const glm::vec3& from, const glm::vec3& to);
  void newAim(const SeenGuard& guard);
  void drawAimError();
  bool lost(const SeenGuard& g) const;

  void logLine(kb::World& world, const std::string& what);

  PlayerEyes eyes_;
  std::mt19937_64 rng_;
  std::FILE* log_ = nullptr;
  std::string logPath_;
  std::string lastLogged_;
  double lastLogAt_ = -10.0;
  Plan pending_;
  std::string doing_;
  std::string target_;
  double nextStrike_ = 0.0, nextShot_ = 0.0, nextThrow_ = 0.0, lookRoundUntil_ = 0.0;
  float lookRoundYaw_ = 0.0f, aimError_ = 0.0f;
  const kb::SceneObject* aimedAt_ = nullptr;
  int strikes_ = 0, shots_ = 0, throws_ = 0;
  // Guards sought at their last seen place and not found there.
  std::vector<const kb::SceneObject*> lost_;
  // Frontier spots already walked to: not chosen again.
  std::vector<glm::vec3> explored_;
  // Frontier cells with no known way to them, and until when they are passed over.
  std::unordered_map<std::int64_t, double> noWayUntil_;
  static constexpr double kNoWayPause = 20.0;
  glm::vec3 exploreGoal_{0.0f};
  std::size_t exploreFrom_ = 0;  // the trail's length when the walk to exploreGoal_ began
  bool exploring_ = false;
  glm::vec3 start_{0.0f}, startForward_{0.0f, 0.0f, 1.0f};
  bool started_ = false;
  // The checkpoint answered "not yet": kills are wanted though no counter shows it.
  bool toldNotYet_ = false;
  int notYetMissing_ = 0;  // what its message said is missing; 0: not said
  int killsAtNotYet_ = 0;  // guards seen fallen when it said so
  double notYetAt_ = 0.0;
  double skipSeenAt_ = -1.0;
  double overAt_ = -1.0;  // when the level ended
  int mapTaps_ = 0;
  int lookStage_ = 0;  // looking at the shuriken counter: 1 hands emptied, waiting; 2 going round to empty
  double nextCounterLook_ = 0.0;
  std::vector<glm::vec3> gatesTried_;  // since when the opening's skip button shows
  bool wasObjective_ = false;
  bool objectiveSeenOnce_ = false;
};

}  // namespace kbtest
