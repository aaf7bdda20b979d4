/*
 * Turns a case into scenario options, hands a bot to the scenario before its first frame, and
 * works out the outcome afterwards from the recorded variables rather than from the live world.
 * The bot is held here past the end of the run, because its own account is read from it last.
 */
#include "support/level_run.h"

#include <algorithm>
#include <memory>

#include "state/game_constants.h"
#include "support/level_bot.h"
#include "support/person_bot.h"
#include "support/scenario.h"

namespace kbtest {

namespace {

// The last value recorded for a counter; one never written reads as 0.
int lastInt(const ScenarioRun& run, const std::string& var) {
  const auto v = run.values(var);
  return v.empty() ? 0 : v.back().get<int>();
}

}  // namespace

std::string botName(BotKind bot) { return bot == BotKind::Person ? "person" : "level"; }

LevelRunResult runLevel(const LevelRunCase& c) {
  ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = c.challenge >= 0 ? 0 : c.level;
  o.seconds = c.seconds;
  o.seed = c.seed;
  o.runName = c.runName;
  LevelRunResult result;
  std::shared_ptr<BotHands> bot;
  const int challenge = c.challenge;
  if (c.bot == BotKind::Person) {
    result.logPath = runFolder(o) + "/bot.log";
    bot = std::make_shared<PersonBot>(c.seed, result.logPath);
  } else {
    bot = std::make_shared<LevelBot>(LevelBot::goalFor(c.level, challenge >= 0));
  }
  o.beforeFirstFrame = [bot, challenge](kb::World& w) {
    bot->install(w);
    // As accepting the challenge on a completed panel leaves the game.
    if (challenge >= 0) {
      GameConstants::isDungeonModeActivated = true;
      GameConstants::currentDungeonLevel = challenge;
    }
  };
  const ScenarioRun run = runScenario(o);
  result.status = run.status;
  result.error = run.error;
  const auto states = run.values("currentGameState");
  const auto completed = std::find(states.begin(), states.end(), "LevelCompleted");
  // Only a failure before the first completion spoils the win: completed then failed sets both won
  // and failed, failed then completed sets failed alone.
  result.won = completed != states.end() && std::find(states.begin(), completed, "LevelFailed") == completed;
  result.failed = std::find(states.begin(), states.end(), "LevelFailed") != states.end();
  // With neither outcome recorded `end` is null: the whole time given is reported, and the health
  // loop runs on to the last value written.
  const TraceEvent* end =
      run.first("var", {{"name", "currentGameState"}, {"value", result.won ? "LevelCompleted" : "LevelFailed"}});
  result.seconds = end ? end->t : c.seconds;
  // The health at the outcome: the last value written before it.
  for (const TraceEvent* e : run.all("var", {{"name", "hero.currentHealth"}}))
    if (!end || e->t <= end->t) result.health = e->data["value"].get<int>();
  result.kills = lastInt(run, "EnemyDiedCounter");
  result.arrowKills = lastInt(run, "EnemyDiedByArrowCounter");
  result.shurikenStrikes = lastInt(run, "EnemyDiedBySurrikenCounter");
  if (auto* p = dynamic_cast<PersonBot*>(bot.get())) result.report = p->report();
  if (auto* l = dynamic_cast<LevelBot*>(bot.get())) result.report = l->report();
  return result;
}

}  // namespace kbtest
