#include "support/campaign_player.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen_locator.h"
#include "engine/platform/services/ad_services.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"

namespace kbtest {

namespace {

constexpr int kLastLevel = GameConstants::Total_Levels_In_Game - 1;

}  // namespace

std::string CampaignAttempt::label() const {
  return challenge >= 0 ? "challenge " + std::to_string(challenge) + " (after " + std::to_string(level) + ")"
                        : "level " + std::to_string(level);
}

CampaignPlayer::~CampaignPlayer() {
  bot_.reset();
  if (world_ && kb::World::currentOrNull() == world_) world_->removeSystem(this);
}

void CampaignPlayer::install(kb::World& world) {
  world_ = &world;
  world.addSystem(this);
}

int CampaignPlayer::triesOf(const CampaignAttempt& a) const {
  return static_cast<int>(std::count_if(attempts_.begin(), attempts_.end(), [&](const CampaignAttempt& b) {
    return b.level == a.level && b.challenge == a.challenge;
  }));
}

void CampaignPlayer::stop(kb::World& world, const std::string& reason) {
  stopReason_ = reason;
  world.quit();
}

bool CampaignPlayer::onScreen(kb::World& world, const std::string& name) {
  kb::ScreenLocator* locator = world.service<kb::ScreenLocator>();
  return locator && locator->locate(name).centre.has_value();
}

bool CampaignPlayer::adOnScreen(kb::World& world) {
  const kb::AdServices* ads = world.service<kb::AdServices>();
  if (!ads) return false;
  for (const kb::AdCard& card : ads->openCards())
    if (card.kind == kb::AdCard::Kind::Interstitial && card.open) return true;
  return false;
}

bool CampaignPlayer::tapWhenStill(kb::World& world, kb::Input& in, const std::string& name) {
  kb::ScreenLocator* locator = world.service<kb::ScreenLocator>();
  const std::optional<glm::vec2> at = locator ? locator->locate(name).centre : std::nullopt;
  if (!at) {
    lastSpot_.erase(name);
    return false;
  }
  const auto last = lastSpot_.find(name);
  const bool still = last != lastSpot_.end() && glm::distance(last->second, *at) < 1.0f;
  lastSpot_[name] = *at;
  if (!still || world.unscaledTime() < nextTap_) return false;
  const int finger = nextFinger_++;
  in.touchBegin(finger, *at);
  fingers_.emplace_back(finger, *at);
  nextTap_ = world.unscaledTime() + 0.5;
  return true;
}

void CampaignPlayer::startAttempt(kb::World& world) {
  sceneOfAttempt_ = scenesBuilt_;
  answered_ = false;
  CampaignAttempt a;
  a.challenge = GameConstants::isDungeonModeActivated ? GameConstants::currentDungeonLevel : -1;
  // A challenge is played as level 0; the table names the level that offered it.
  static constexpr int kOfferedBy[] = {1, 4, 7};
  a.level = a.challenge >= 0 && a.challenge < 3 ? kOfferedBy[a.challenge] : GameConstants::currentLevel;
  current_ = a;
  attemptStart_ = stillSince_ = world.time();
  kills_ = arrows_ = shurikens_ = 0;  // the HUD resets the counters as the scene starts
  bot_ = std::make_unique<LevelBot>(LevelBot::goalFor(GameConstants::currentLevel, a.challenge >= 0));
}

void CampaignPlayer::endAttempt(kb::World& world, const std::string& result) {
  CampaignAttempt a = *current_;
  current_.reset();
  a.result = result;
  a.seconds = world.time() - attemptStart_;
  if (HeroCtrl* hero = world.findObjectOfType<HeroCtrl>()) {
    a.health = std::max(hero->currentHealth, 0);
    a.totalHealth = hero->getTotalHealth();
  }
  if (result != "completed" && bot_) a.botReport = bot_->report();
  if (result != "completed" && result != "failed") letGo(world);
  attempts_.push_back(a);
  std::printf("campaign: %s %s after %.0f s\n", a.label().c_str(), a.result.c_str(), a.seconds);
  std::fflush(stdout);
}

// The bot's hands off the controls: stick and buttons released, and the bot gone, so that the
// pause panel it would close stays open.
void CampaignPlayer::letGo(kb::World& world) {
  if (kb::Input* in = world.service<kb::Input>()) {
    in->setVirtualAxis("Vertical", 0.0f, kb::InputSource::Script);
    in->setVirtualAxis("Horizontal", 0.0f, kb::InputSource::Script);
    for (const char* button : {"Punch", "Kick", "Throw", "Jump", "SelectWeapon", "Climb"})
      in->setVirtualButton(button, false, kb::InputSource::Script);
  }
  bot_.reset();
}

// Sampled once a frame after the late step: a kill in a frame where a missile counter rose went to
// that missile.
void CampaignPlayer::afterLateUpdate(kb::World&) {
  if (!current_) return;
  const int kills = GameConstants::EnemyDiedCounter, arrows = GameConstants::EnemyDiedByArrowCounter,
            shurikens = GameConstants::EnemyDiedBySurrikenCounter;
  if (kills < kills_ || arrows < arrows_ || shurikens < shurikens_) kills_ = arrows_ = shurikens_ = 0;
  int fresh = kills - kills_;
  const int byArrow = std::min(fresh, arrows - arrows_);
  fresh -= byArrow;
  const int byShuriken = std::min(fresh, shurikens - shurikens_);
  current_->arrowKills += byArrow;
  current_->shurikenKills += byShuriken;
  current_->meleeKills += fresh - byShuriken;
  kills_ = kills, arrows_ = arrows, shurikens_ = shurikens;
}

// Stuck: for `stuckSeconds` of play the hero has neither got 3 m away from where he stood nor
// brought a guard down.
bool CampaignPlayer::stuck(kb::World& world) {
  HeroCtrl* hero = world.findObjectOfType<HeroCtrl>();
  if (!hero || GameConstants::currentGameState != GameState::GamePlay) {
    stillSince_ = world.time();
    return false;
  }
  const glm::vec3 at = hero->object().transform().position();
  if (glm::distance(at, stillAt_) > 3.0f || GameConstants::EnemyDiedCounter != stillKills_) {
    stillAt_ = at;
    stillKills_ = GameConstants::EnemyDiedCounter;
    stillSince_ = world.time();
  }
  return world.time() - stillSince_ > limits_.stuckSeconds;
}

void CampaignPlayer::answerMenu(kb::World& world, kb::Input& in) {
  if (answered_) return;
  // The furthest tile the locks leave open, once the level selection shows.
  const std::string tile = "Level" + std::to_string(GameConstants::unlockedLevel);
  if (onScreen(world, tile)) {
    answered_ = tapWhenStill(world, in, tile);
    return;
  }
  tapWhenStill(world, in, "PlayButton");
}

// A challenge is a bonus: a player who loses it three times leaves it for the menu, where the next
// level's tile waits; a level lost three times ends the run.
void CampaignPlayer::answerEndPanel(kb::World& world, kb::Input& in) {
  if (answered_ || attempts_.empty()) return;
  const CampaignAttempt& last = attempts_.back();
  if (last.result == "completed") {
    if (last.challenge < 0 && last.level == kLastLevel) {
      if (onScreen(world, "NextLevelButton")) {
        finished_ = true;
        stop(world, "the campaign is won");
      }
      return;
    }
    if (onScreen(world, "AcceptChallengeButton")) {
      answered_ = tapWhenStill(world, in, "AcceptChallengeButton");
      return;
    }
    if (onScreen(world, "HideRateUsButton")) {
      tapWhenStill(world, in, "HideRateUsButton");
      return;
    }
    answered_ = tapWhenStill(world, in, "NextLevelButton");
    return;
  }
  // A level won before and lost again is the replay before a challenge's next try: the challenge
  // is given up, as below, for the next level's tile (which the first win unlocked).
  const bool replay =
      last.challenge < 0 && std::any_of(attempts_.begin(), attempts_.end(), [&](const CampaignAttempt& b) {
        return b.level == last.level && b.challenge < 0 && b.result == "completed";
      });
  if (replay || (last.challenge >= 0 && triesOf(last) >= limits_.attemptsPerLevel)) {
    const std::string challenge =
        replay && attempts_.size() >= 2 ? attempts_[attempts_.size() - 2].label() : last.label();
    if (givenUp_.empty() || givenUp_.back() != challenge) givenUp_.push_back(challenge);
    // The failed panel's level selection, or Home on the pause panel.
    if (last.result == "failed")
      answered_ = tapWhenStill(world, in, "LevelSelectionButton");
    else if (GameConstants::currentGameState != GameState::LevelPaused)
      tapWhenStill(world, in, "PauseButton");
    else
      answered_ = tapWhenStill(world, in, "HomeButton");
    return;
  }
  if (triesOf(last) < limits_.attemptsPerLevel) {
    // After a failure its panel's Restart; a level given up on is restarted from the pause panel.
    if (last.result != "failed" && GameConstants::currentGameState != GameState::LevelPaused)
      tapWhenStill(world, in, "PauseButton");
    else
      answered_ = tapWhenStill(world, in, "RestartButton");
    return;
  }
  stop(world, last.label() + " " + last.result + " " + std::to_string(triesOf(last)) + " time(s)");
}

void CampaignPlayer::beginFrame(kb::World& world) {
  world_ = &world;
  kb::Input* in = world.service<kb::Input>();
  if (!in) return;
  for (const auto& [finger, at] : fingers_) in->touchEnd(finger, at);
  fingers_.clear();
  if (world.quitRequested()) return;
  // An interstitial over the game is closed first, once its close button shows; the menus and
  // panels under it wait.
  const bool adShown = adOnScreen(world);
  if (adShown) tapWhenStill(world, *in, "AdCloseButton");

  if (world.scenes().activeSceneName() != "GamePlay") {
    bot_.reset();
    if (sceneOfAttempt_ != scenesBuilt_) answered_ = false;  // a new scene asks afresh
    sceneOfAttempt_ = scenesBuilt_;
    if (world.scenes().activeSceneName() == "MainMenu" && !adShown) answerMenu(world, *in);
    return;
  }
  if (sceneOfAttempt_ != scenesBuilt_) startAttempt(world);
  if (current_) {
    if (GameConstants::currentGameState == GameState::LevelCompleted)
      endAttempt(world, "completed");
    else if (GameConstants::currentGameState == GameState::LevelFailed)
      endAttempt(world, "failed");
    else if (world.time() - attemptStart_ > limits_.attemptSeconds)
      endAttempt(world, "timed out");
    else if (stuck(world))
      endAttempt(world, "stuck");
  }
  // The bot keeps its hands on the controls to the end of the scene (it lets go at the outcome).
  if (bot_) bot_->beginFrame(world);
  if (!current_ && !adShown) answerEndPanel(world, *in);
}

std::string CampaignPlayer::table() const {
  std::string s = "level                  result     game time  melee arrow shuriken  health\n";
  for (const CampaignAttempt& a : attempts_) {
    char line[160];
    const int t = static_cast<int>(a.seconds + 0.5);
    std::snprintf(line, sizeof line, "%-22s %-10s %4d:%02d    %5d %5d %8d  %3d/%d\n", a.label().c_str(),
                  a.result.c_str(), t / 60, t % 60, a.meleeKills, a.arrowKills, a.shurikenKills, a.health,
                  a.totalHealth);
    s += line;
  }
  for (const std::string& label : givenUp_) s += label + ": given up, on to the next level through the menu\n";
  s += "end: " + (stopReason_.empty() ? std::string("still playing") : stopReason_) + "\n";
  for (const CampaignAttempt& a : attempts_)
    if (!a.botReport.empty()) s += a.label() + ", " + a.result + ": " + a.botReport + "\n";
  return s;
}

}  // namespace kbtest
