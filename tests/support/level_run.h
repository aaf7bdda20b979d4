#pragma once
// One level (or challenge) played from the gameplay scene's start by a bot, headless, and what
// came of it: the measure behind the level tests and the difficulty table (bench_curve).
#include <cstdint>
#include <string>

namespace kbtest {

enum class BotKind { Level, Person };

struct LevelRunCase {
  BotKind bot = BotKind::Person;
  int level = 0;       // the story level (a challenge is played on level 0)
  int challenge = -1;  // 0 to 2: the challenge offered after levels 1, 4 and 7
  std::uint64_t seed = 1;
  float seconds = 600;  // game time given
  std::string runName;  // the run's folder; the person bot keeps its log there ("bot.log")
};

struct LevelRunResult {
  int status = 0;  // the run's exit status (3: a data error)
  std::string error;
  bool won = false;  // completed, never failed before
  bool failed = false;
  double seconds = 0;  // game time of the outcome (the time given when neither came)
  int health = 0;      // the hero's at the outcome
  int kills = 0, arrowKills = 0, shurikenStrikes = 0;
  std::string report;   // the bot's account
  std::string logPath;  // the person bot's decisions, one a line
};

LevelRunResult runLevel(const LevelRunCase& c);
std::string botName(BotKind bot);

}  // namespace kbtest
