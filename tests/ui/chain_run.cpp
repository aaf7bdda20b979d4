/*
 * Forwards a chain run to the shared scenario runner and reduces each returned event to its whole
 * JSON line. The lookups then filter those lines by their "ev" key and copy out the matches.
 */
#include "ui/chain_run.h"

#include "support/scenario.h"

namespace kbtest {

std::vector<nlohmann::json> ChainRun::all(const std::string& ev) const {
  std::vector<nlohmann::json> out;
  for (auto& e : events)
    if (e["ev"] == ev) out.push_back(e);
  return out;
}

std::string ChainRun::scenes() const {
  std::string out;
  for (auto& e : all("scene")) out += (out.empty() ? "" : " ") + e["name"].get<std::string>();
  return out;
}

bool ChainRun::logged(const std::string& text) const {
  for (auto& e : all("log"))
    if (e["text"] == text) return true;
  return false;
}

ChainRun runChain(const std::string& name, const ChainOptions& o) {
  ScenarioOptions so;
  so.scene = o.scene;
  so.seconds = o.seconds;
  so.input = o.input;
  so.store = o.store;
  so.settings = o.settings;
  so.noAds = o.noAds;
  so.runName = "chain-" + name;
  ScenarioRun r = runScenario(so);
  ChainRun run;
  run.status = r.status;
  run.error = r.error;
  run.saveDir = r.saveDir;
  // The result is local, so its JSON is moved out; the trace order is kept, which scenes() needs.
  for (auto& e : r.events) run.events.push_back(std::move(e.data));
  return run;
}

}  // namespace kbtest
