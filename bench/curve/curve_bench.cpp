// bench_curve: the difficulty curve. Each story level and challenge is played from its start by
// the person-like bot (which sees only what the screen shows) and the level bot (which reads the
// game's state: the upper bound), over a number of seeds, each run in a process of its own; the
// table gives the wins, and the median game time and health left of the won runs.
// Usage: bench_curve [--seeds N | --seed-list 3,7] [--jobs J] [--bots person,level]
//                    [--levels 0,1,...,8,c0,c1,c2] [--verbose]
// The person bot's log of every run is kept in build/test-scenarios/bench_curve/<bot>-<level>-seed<n>/.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "support/level_run.h"

namespace {

struct Job {
  kbtest::BotKind bot;
  std::string level;  // "0".."8", "c0".."c2"
  std::uint64_t seed;
};

// The defaults stand for a lost run, so a child that leaves no readable figures counts as a loss.
struct Outcome {
  bool won = false;
  double seconds = 0;
  int health = 0;
  // The account after the bar, kept only for the stderr report; the table doesn't use it.
  std::string line;
};

// Cuts at commas and drops empty parts, so "3,,7" gives 3 and 7 and an empty text gives an empty
// list.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) out.push_back(part);
  return out;
}

kbtest::LevelRunCase caseOf(const Job& j) {
  kbtest::LevelRunCase c;
  c.bot = j.bot;
  c.seed = j.seed;
  // A leading c picks a challenge: "c2" gives challenge 2 with level 0 and 900 seconds, while "3"
  // gives story level 3 with 600.
  if (j.level[0] == 'c') {
    c.challenge = std::atoi(j.level.c_str() + 1);
    c.level = 0;
    c.seconds = 900;
  } else {
    c.level = std::atoi(j.level.c_str());
    c.seconds = 600;
  }
  c.runName = kbtest::botName(j.bot) + "-" + j.level;
  return c;
}

// Runs in the child: one line on the pipe, "won seconds health | account".
void runChild(const Job& j, int fd) {
  const kbtest::LevelRunResult r = kbtest::runLevel(caseOf(j));
  char head[160];
  // parse() reads these first three numbers back, so their order and the bar after them must match
  // it.
  std::snprintf(head, sizeof head, "%d %.1f %d | status %d, %d kills, %d by arrow, %d shuriken strikes%s; ",
                r.won ? 1 : 0, r.seconds, r.health, r.status, r.kills, r.arrowKills, r.shurikenStrikes,
                r.failed ? ", failed" : "");
  const std::string line = head + r.error + r.report + "\n";
  const ssize_t written = write(fd, line.data(), line.size());
  (void)written;
}

// Turns a child's line back into figures: "1 312.4 75 | status 0, ..." gives won, 312.4 s, health
// 75 and a line starting at "status".
Outcome parse(const std::string& text) {
  Outcome o;
  int won = 0;
  // A win needs all three numbers to be read; a cut or empty text stays a loss.
  if (std::sscanf(text.c_str(), "%d %lf %d", &won, &o.seconds, &o.health) == 3) o.won = won != 0;
  const std::size_t bar = text.find('|');
  o.line = bar == std::string::npos ? text : text.substr(bar + 2);
  return o;
}

const char* const kUsage =
    "usage: bench_curve [--seeds N | --seed-list 3,7] [--jobs J] [--bots person,level]\n"
    "                   [--levels 0,1,...,8,c0,c1,c2] [--verbose]\n"
    "Plays each level (cN: the challenge N) from its start with each bot over the seeds (1..N, 20 by\n"
    "default), J runs at once (4), and prints the table: wins, median game time and health left of the\n"
    "won runs. Lost runs (all with --verbose) are named on stderr with the person bot's log.\n";

// Takes a copy, so sorting leaves the caller's list alone. An even count averages the middle two:
// 10, 20, 30, 40 gives 25.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 20, jobs = 4;
  std::vector<std::uint64_t> seedList;
  std::vector<std::string> bots{"person", "level"};
  std::vector<std::string> levels{"0", "1", "2", "3", "4", "5", "6", "7", "8", "c0", "c1", "c2"};
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last has no value and reads as an empty text, which atoi turns into 0.
    const char* v = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--seeds")
      seeds = std::atoi(v), ++i;
    else if (a == "--seed-list") {
      for (const std::string& s : split(v)) seedList.push_back(std::strtoull(s.c_str(), nullptr, 10));
      ++i;
    } else if (a == "--jobs")
      jobs = std::max(1, std::atoi(v)), ++i;
    else if (a == "--bots")
      bots = split(v), ++i;
    else if (a == "--levels")
      levels = split(v), ++i;
    else if (a == "--verbose")
      verbose = true;
    else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else {
      std::fprintf(stderr, "bench_curve: unknown option %s (bench_curve --help lists them)\n", a.c_str());
      return 2;
    }
  }
  // A seed list wins over --seeds wherever the two stand on the command line; without one the
  // seeds are 1 to N.
  if (seedList.empty())
    for (int s = 1; s <= seeds; ++s) seedList.push_back(static_cast<std::uint64_t>(s));
  // Done once before any fork, so that each child inherits the registered types.
  app::registerAllTypes();

  // Level by level, then bot, then seed: the defaults make 12 x 2 x 20 = 480 runs. A job's index
  // here is its key in both maps below.
  std::vector<Job> all;
  for (const std::string& l : levels)
    for (const std::string& b : bots)
      for (std::uint64_t s : seedList)
        all.push_back({b == "level" ? kbtest::BotKind::Level : kbtest::BotKind::Person, l, s});

  // Each run in a forked process (the game state is global): up to `jobs` at once.
  std::map<std::size_t, Outcome> done;
  // From the child's process id to its job's index and the read end of its pipe.
  std::map<pid_t, std::pair<std::size_t, int>> running;
  std::size_t next = 0;
  // A fork copies unwritten stdio buffers, and the child flushes its own before leaving, so
  // pending text would come out twice.
  std::fflush(stdout);
  while (next < all.size() || !running.empty()) {
    while (next < all.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) return 1;
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        runChild(all[next], fds[1]);
        close(fds[1]);
        std::fflush(nullptr);
        // Leaves without the exit handlers and static destructors inherited from the parent; that
        // also skips the stdio flush, hence the explicit one above.
        _exit(0);
      }
      // The parent must drop its write end, or the read loop below would never see the end of the
      // pipe.
      close(fds[1]);
      running[pid] = {next++, fds[0]};
    }
    int status = 0;
    // Takes whichever child ends first. What it wrote stays in the pipe after its exit and is read
    // next.
    const pid_t pid = wait(&status);
    auto it = running.find(pid);
    if (it == running.end()) continue;
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = read(it->second.second, chunk, sizeof chunk)) > 0;)
      text.append(chunk, static_cast<std::size_t>(n));
    close(it->second.second);
    Outcome o = parse(text);
    // This is the raw wait status, not the exit code: an exit with 1 shows as 256.
    if (text.empty()) o.line = "the run crashed (status " + std::to_string(status) + ")";
    const Job& j = all[it->second.first];
    if (verbose || !o.won)
      std::fprintf(stderr, "%s %s seed %llu: %s %.0f s, health %d: %s", kbtest::botName(j.bot).c_str(), j.level.c_str(),
                   static_cast<unsigned long long>(j.seed), o.won ? "won" : "lost", o.seconds, o.health,
                   o.line.c_str());
    // Runs finish in any order; storing them by job index keeps the table independent of it.
    done[it->second.first] = o;
    running.erase(it);
  }

  std::printf("| level | %s |\n|---|",
              [&] {
                std::string h;
                for (const std::string& b : bots)
                  h += (h.empty() ? "" : " | ") + b + " bot: wins of " + std::to_string(seedList.size()) +
                       " | median time (s) | median health";
                return h;
              }()
                  .c_str());
  // Three columns a bot, after the level's own, whose rule is already printed with the heading.
  for (std::size_t i = 0; i < bots.size() * 3; ++i) std::printf("---|");
  std::printf("\n");
  for (const std::string& l : levels) {
    std::printf("| %s |", l[0] == 'c' ? ("challenge " + l.substr(1)).c_str() : l.c_str());
    for (const std::string& b : bots) {
      int wins = 0;
      std::vector<double> times, health;
      // The run loop ends only when every job has been collected, so each index has its outcome by
      // now.
      for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].level == l && kbtest::botName(all[i].bot) == b && done[i].won) {
          ++wins;
          times.push_back(done[i].seconds);
          health.push_back(done[i].health);
        }
      // Medians are taken over won runs alone, so a cell without wins shows dashes instead of a
      // misleading 0.
      if (wins)
        std::printf(" %d | %.0f | %.0f |", wins, median(times), median(health));
      else
        std::printf(" 0 | - | - |");
    }
    std::printf("\n");
  }
  return 0;
}
