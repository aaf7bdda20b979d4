#include "support/scenario.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/settings_split.h"
#include "engine/core/data_error.h"
#include "engine/core/settings.h"
#include "engine/platform/key_value_store.h"

namespace kbtest {

std::string scenarioRoot() {
  // The program's name is part of the path, so different test programs do not delete each other's
  // runs.
  return std::string(KB_BINARY_DIR) + "/test-scenarios/" + program_invocation_short_name + "/";
}

namespace {

std::string runDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "scenario";
  for (char& c : name)
    if (c == '/') c = '_';
  return scenarioRoot() + name;
}

}  // namespace

// The pointers lead into this run's events, so they hold only while the run lives and that list is
// unchanged. An empty match accepts each event of the name.
std::vector<const TraceEvent*> ScenarioRun::all(const std::string& ev, const nlohmann::json& match) const {
  std::vector<const TraceEvent*> out;
  for (const TraceEvent& e : events) {
    if (e.ev != ev) continue;
    bool ok = true;
    for (auto& [k, v] : match.items())
      if (!e.data.contains(k) || e.data[k] != v) ok = false;
    if (ok) out.push_back(&e);
  }
  return out;
}

const TraceEvent* ScenarioRun::first(const std::string& ev, const nlohmann::json& match) const {
  auto a = all(ev, match);
  return a.empty() ? nullptr : a.front();
}

std::vector<nlohmann::json> ScenarioRun::values(const std::string& var) const {
  std::vector<nlohmann::json> out;
  for (const TraceEvent* e : all("var", {{"name", var}})) out.push_back(e->data["value"]);
  return out;
}

std::string runFolder(const ScenarioOptions& o) {
  // Seeds of one test run side by side (a balance sweep): each keeps its own folder.
  const std::string seed = o.seed == 1 ? "" : "-seed" + std::to_string(o.seed);
  return (o.runName.empty() ? runDir() : scenarioRoot() + o.runName) + seed;
}

ScenarioRun runScenario(const ScenarioOptions& o) {
  ScenarioRun run;
  const std::string dir = runFolder(o);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  run.saveDir = dir + "/save";
  setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);  // the run's log file, not the user's
  // The starting values as this build keeps them: the settings in their own file.
  if (!o.store.empty() || !o.storeStrings.empty())
    app::SettingsSplit::seed(run.saveDir, {o.store.begin(), o.store.end()},
                             {o.storeStrings.begin(), o.storeStrings.end()});
  // Settings start empty each run (the data folder's file is read again), then take the run's own.
  kb::Settings::instance().clear();
  for (auto& [k, v] : o.settings) kb::Settings::instance().set(k, v);
  // English whatever the machine's locale, unless the run asks for a language: tests read the
  // English texts.
  if (!o.settings.count("language") && !o.storeStrings.count("language"))
    kb::Settings::instance().set("language", "en");
  app::Options opt;
  opt.mode = app::Options::Mode::Headless;
  if (!o.scene.empty()) opt.scene = o.scene;
  opt.seconds = o.seconds;
  opt.level = o.level;
  opt.seed = o.seed;
  opt.saveDir = run.saveDir;
  opt.noAds = o.noAds;
  opt.trace = dir + "/trace.jsonl";
  if (!o.input.empty()) {
    std::ofstream(dir + "/input.txt") << o.input;
    opt.inputScript = dir + "/input.txt";
  }
  try {
    app::GameApp game(opt);
    if (o.beforeFirstFrame) game.setBeforeFirstFrame(o.beforeFirstFrame);
    if (o.afterSceneLoad)
      game.world().scenes().onSceneLoaded([&](const std::string& name) { o.afterSceneLoad(game.world(), name); });
    run.status = game.run();
  } catch (const app::UsageError& e) {
    run.status = 2;
    run.error = e.what();
  } catch (const kb::DataError& e) {
    run.status = 3;
    run.error = e.what();
  }
  std::ifstream in(dir + "/trace.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    TraceEvent e;
    e.data = nlohmann::json::parse(line);
    e.t = e.data["t"].get<double>();
    e.f = e.data["f"].get<long>();
    e.ev = e.data["ev"].get<std::string>();
    run.events.push_back(std::move(e));
  }
  return run;
}

}  // namespace kbtest
