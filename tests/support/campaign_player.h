#pragma once
// CampaignPlayer: plays the whole story as a player does, from the splash scene of a fresh
// install: PLAY and the level tile in the main menu, then every level with a LevelBot, the
// completed panel's Next level, every challenge offered (accepted and played), a retry while
// attempts are left, and every interstitial closed by its button. A level lost on its last attempt
// ends the run; a challenge lost so is left as a player leaves a bonus: through the menu to the
// next level's tile. Everything goes through the
// player's controls (taps on the pointer path, the bot's stick and buttons); it never calls a game
// operation and writes no game state. It ends the run (as closing the window would) once level 8
// is completed or when it gives up on a level.
//
//   auto player = std::make_shared<kbtest::CampaignPlayer>();
//   options.beforeFirstFrame = [player](kb::World& w) { player->install(w); };
//   ... runScenario(options); std::puts(player->table().c_str());
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"
#include "support/level_bot.h"

namespace kb {
class Input;
class World;
}  // namespace kb

namespace kbtest {

// One attempt at a level or a challenge, as the table reports it.
struct CampaignAttempt {
  int level = 0;       // the story level, or the one that offered the challenge
  int challenge = -1;  // 0 to 2 in a challenge
  // "completed", "failed", "stuck" (the hero went nowhere for a while), "timed out" (still
  // playing at the time limit)
  std::string result;
  double seconds = 0;  // game time from the scene's start to the outcome
  int meleeKills = 0;  // kills in frames where no missile counter rose (sword, fists, kicks)
  int arrowKills = 0;  // kills in frames where the arrow counter rose
  int shurikenKills = 0;
  int health = 0, totalHealth = 0;  // the hero's at the outcome
  std::string botReport;            // where the bot was, for an attempt that was not completed
  std::string label() const;
};

class CampaignPlayer : public kb::FrameSystem {
 public:
  struct Limits {
    double attemptSeconds = 600.0;  // game time before the player gives up on an attempt
    double stuckSeconds = 90.0;     // game time in play without getting anywhere or a kill
    int attemptsPerLevel = 3;       // a level (or challenge) is tried at most this often
  };
  explicit CampaignPlayer(Limits limits) : FrameSystem(LevelBot::kOrder), limits_(limits) {}
  CampaignPlayer() : CampaignPlayer(Limits{}) {}
  ~CampaignPlayer() override;
  void install(kb::World& world);

  void beginFrame(kb::World& world) override;
  void afterLateUpdate(kb::World& world) override;
  void sceneUnloaded(kb::World&) override { ++scenesBuilt_; }

  const std::vector<CampaignAttempt>& attempts() const { return attempts_; }
  bool finished() const { return finished_; }  // level 8 completed
  const std::string& stopReason() const { return stopReason_; }
  // The challenges given up on (their labels), in the order they were left.
  const std::vector<std::string>& givenUp() const { return givenUp_; }
  // The run as a table: level, result, game time, kills by weapon, health.
  std::string table() const;

 private:
  void startAttempt(kb::World& world);
  void endAttempt(kb::World& world, const std::string& result);
  void answerMenu(kb::World& world, kb::Input& in);
  void answerEndPanel(kb::World& world, kb::Input& in);
  void stop(kb::World& world, const std::string& reason);
  void letGo(kb::World& world);
  bool stuck(kb::World& world);
  // A tap at the object's centre once it holds still on screen (a panel's entrance has ended);
  // false while it is not there yet.
  bool tapWhenStill(kb::World& world, kb::Input& in, const std::string& name);
  bool onScreen(kb::World& world, const std::string& name);
  static bool adOnScreen(kb::World& world);
  int triesOf(const CampaignAttempt& a) const;

  Limits limits_;
  kb::World* world_ = nullptr;
  std::unique_ptr<LevelBot> bot_;
  std::vector<CampaignAttempt> attempts_;
  std::optional<CampaignAttempt> current_;  // the attempt being played
  double attemptStart_ = 0;
  glm::vec3 stillAt_{0.0f};
  double stillSince_ = 0;
  int stillKills_ = 0;
  int scenesBuilt_ = 0, sceneOfAttempt_ = -1;
  bool answered_ = false;  // the end panel of the last attempt was answered
  bool finished_ = false;
  std::string stopReason_;
  std::vector<std::string> givenUp_;
  // Counters at the last sample, for the kills by weapon.
  int kills_ = 0, arrows_ = 0, shurikens_ = 0;
  std::map<std::string, glm::vec2> lastSpot_;
  std::vector<std::pair<int, glm::vec2>> fingers_;
  int nextFinger_ = 3000;
  double nextTap_ = 0;
};

}  // namespace kbtest
