// The whole story from a fresh install, played as a player plays it: the splash, PLAY and the first
// level's tile in the main menu, every level with the level bot, each completed panel's Next level,
// every challenge offered accepted and played, two retries of a step lost; a challenge lost three
// times is left through the menu for the next level's tile, as a player leaves a bonus. It ends on
// level 8's completed panel, or on a level the bot gives up on. The table of the run and every
// step's result are printed whatever the outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "support/campaign_player.h"
#include "support/scenario.h"

namespace {

// The campaign in the order a player meets it: every story level, each challenge after the level
// that offers it.
struct Step {
  int level;
  int challenge;
};
const std::vector<Step> kCampaign = {{0, -1}, {1, -1}, {1, 0},  {2, -1}, {3, -1}, {4, -1},
                                     {4, 1},  {5, -1}, {6, -1}, {7, -1}, {7, 2},  {8, -1}};
// How many of those steps the level bot wins on every seed tried (1 to 30): the run must win at
// least this many. Raise it as the bot learns; at the full twelve the run asserts the whole campaign.
constexpr std::size_t kStepsTheBotWins = 4;

TEST(Campaign, FromAnEmptySaveEveryLevelAndChallengeIsPlayedThroughThePlayersControls) {
  auto player = std::make_shared<kbtest::CampaignPlayer>();
  kbtest::ScenarioOptions o;
  o.seconds = 4 * 3600.0f;  // the player ends the run sooner
  // Another seed draws other strike paces and parries: KB_LEVEL_SEED=n tries the campaign's balance.
  if (const char* seed = std::getenv("KB_LEVEL_SEED")) o.seed = std::strtoull(seed, nullptr, 10);
  // The ads show as they do for a player, who closes each interstitial.
  o.beforeFirstFrame = [player](kb::World& w) { player->install(w); };
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  std::printf("%s", player->table().c_str());
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_FALSE(player->stopReason().empty()) << "the player ended the run";

  // The menu was passed by taps and every attempt was a gameplay scene of its own.
  const auto scenes = run.all("scene");
  ASSERT_GE(scenes.size(), 4u);
  EXPECT_EQ(scenes[0]->data["name"], "Splash");
  EXPECT_EQ(scenes[1]->data["name"], "MainMenu");
  EXPECT_EQ(scenes[2]->data["name"], "Loading");
  EXPECT_EQ(scenes[3]->data["name"], "GamePlay");
  const auto& attempts = player->attempts();
  ASSERT_FALSE(attempts.empty());
  EXPECT_EQ(run.all("scene", {{"name", "GamePlay"}}).size(), attempts.size());

  // The attempts follow the campaign: a step lost is tried again, up to three tries; a challenge
  // lost three times is left for the next level, a level so lost ends the run.
  const auto labelOf = [](const Step& c) {
    return c.challenge >= 0 ? "challenge " + std::to_string(c.challenge) : "level " + std::to_string(c.level);
  };
  std::vector<std::string> results(kCampaign.size(), "not reached");
  std::vector<int> tries(kCampaign.size(), 0);
  std::size_t step = 0, won = 0;
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    const kbtest::CampaignAttempt& a = attempts[i];
    SCOPED_TRACE(a.label());
    ASSERT_LT(step, kCampaign.size());
    EXPECT_EQ(a.level, kCampaign[step].level);
    EXPECT_EQ(a.challenge, kCampaign[step].challenge);
    ++tries[step];
    const bool last = i + 1 == attempts.size();
    if (a.result == "completed") {
      if (a.challenge < 0 && a.level < 8) {
        EXPECT_TRUE(run.has("store", {{"key", "unlockedLevel_ep"}, {"value", a.level + 1}})) << "unlocked and saved";
      }
      // A level replayed before a challenge's next try was won before: it is no step of its own.
      if (results[step].rfind("won", 0) != 0) {
        ++won;
        results[step] = tries[step] == 1 ? "won" : "won on try " + std::to_string(tries[step]);
      }
      ++step;
    } else if (a.challenge < 0 && results[step].rfind("won", 0) == 0) {
      // The replay before a challenge's next try lost: the challenge is given up for the next level.
      ASSERT_LT(step + 1, kCampaign.size());
      ASSERT_GT(i, 0u);
      results[step + 1] =
          "given up after " + std::to_string(tries[step + 1]) + " tries (the replay before the next lost)";
      EXPECT_NE(std::find(player->givenUp().begin(), player->givenUp().end(), attempts[i - 1].label()),
                player->givenUp().end());
      step += 2;
      if (!last) {
        EXPECT_EQ(attempts[i + 1].level, a.level + 1) << "the next level's tile";
      }
    } else if (tries[step] < 3) {
      results[step] = "lost " + std::to_string(tries[step]) + "x";
      if (last) continue;
      // A retry: the restart after a challenge replays the level that offered it.
      EXPECT_EQ(attempts[i + 1].level, a.level);
      EXPECT_EQ(attempts[i + 1].challenge, -1);
      if (a.challenge >= 0) --step;
    } else {
      results[step] = "given up after 3 tries";
      if (a.challenge < 0) {
        EXPECT_TRUE(last) << "a level lost three times ends the run";
        break;
      }
      // Left for the menu: the next attempt is the next level, from its tile.
      ++step;
      EXPECT_NE(std::find(player->givenUp().begin(), player->givenUp().end(), a.label()), player->givenUp().end());
      if (!last) {
        EXPECT_EQ(attempts[i + 1].level, a.level + 1) << "the next level's tile";
      }
    }
  }
  EXPECT_GE(won, kStepsTheBotWins) << "the bot won fewer steps than it does today";
  kb::KeyValueStore store(run.saveDir);
  const int unlocked = store.getInt("unlockedLevel_ep", 0);
  std::string steps;
  for (std::size_t i = 0; i < kCampaign.size(); ++i)
    steps += "  " + labelOf(kCampaign[i]) +
             (kCampaign[i].challenge >= 0 ? " (after " + std::to_string(kCampaign[i].level) + ")" : "") + ": " +
             results[i] + "\n";
  std::printf("campaign: %zu of %zu steps won, unlockedLevel_ep %d; each step:\n%s", won, kCampaign.size(), unlocked,
              steps.c_str());
  if (won == kCampaign.size() || kStepsTheBotWins == kCampaign.size()) {
    EXPECT_TRUE(player->finished()) << player->stopReason();
  }
  // Level 8's completed panel is reached only through every story level won: challenges may be
  // given up on the way, levels not.
  if (player->finished()) {
    EXPECT_EQ(unlocked, 8);
    for (std::size_t i = 0; i < kCampaign.size(); ++i) {
      if (kCampaign[i].challenge < 0) {
        EXPECT_EQ(results[i].rfind("won", 0), 0u) << labelOf(kCampaign[i]);
      }
    }
  }
}

}  // namespace
