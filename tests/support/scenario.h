#pragma once
// Scenario runs: the real game, headless, in this process, with an input script given as text and a
// fresh store; the trace comes back as parsed events.
//
//   auto run = kbtest::runScenario({.scene = "MainMenu", .seconds = 5, .input = "1.0 tap PlayButton\n"});
//   EXPECT_TRUE(run.has("scene", {{"name", "Loading"}}));
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kb {
class World;
}

namespace kbtest {

struct TraceEvent {
  double t = 0;
  long f = 0;
  std::string ev;
  nlohmann::json data;  // the whole line
};

struct ScenarioOptions {
  std::string scene;  // empty: the first scene of the build order
  float seconds = 5.0f;
  std::string input;  // the input script's text
  std::optional<int> level;
  std::uint64_t seed = 1;
  std::map<std::string, int> store;                 // ints written to the store before the run
  std::map<std::string, std::string> storeStrings;  // and texts
  bool noAds = false;
  std::map<std::string, std::string> settings;  // deployment settings for this run
  std::string runName;                          // the run's folder; empty: the current test's name
  // Called once the engine is installed, before the first scene: a driver (a bot) joins the frame.
  std::function<void(kb::World&)> beforeFirstFrame;
  // Called after each scene has been built and activated (a fixture's set-up, such as where the
  // hero stands); the scene's name is given.
  std::function<void(kb::World&, const std::string&)> afterSceneLoad;
};

struct ScenarioRun {
  int status = 0;
  std::string error;  // the one-line error of a failed run
  std::vector<TraceEvent> events;
  std::string saveDir;

  // Events of a kind whose keys match every given key/value.
  std::vector<const TraceEvent*> all(const std::string& ev,
                                     const nlohmann::json& match = nlohmann::json::object()) const;
  const TraceEvent* first(const std::string& ev, const nlohmann::json& match = nlohmann::json::object()) const;
  bool has(const std::string& ev, const nlohmann::json& match = nlohmann::json::object()) const {
    return first(ev, match) != nullptr;
  }
  // The values a watched variable took, in order.
  std::vector<nlohmann::json> values(const std::string& var) const;
};

ScenarioRun runScenario(const ScenarioOptions& options);

// The folder a run keeps its save, trace and logs in (made afresh by runScenario): the test's
// name (or `runName`), and the seed unless it is 1.
std::string runFolder(const ScenarioOptions& options);

// The folder scenario runs keep their saves and traces in, one per test program: programs built
// from the same tests (the sanitized copies) run side by side under ctest and must not share one.
std::string scenarioRoot();

}  // namespace kbtest
