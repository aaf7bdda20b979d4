#pragma once
// Runs the real game headless in this process from the splash (or a given scene) with an input
// script, through the shared scenario runner, and returns the trace as JSON lines.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kbtest {

struct ChainRun {
  int status = 0;
  std::string error;
  std::vector<nlohmann::json> events;
  std::string saveDir;

  std::vector<nlohmann::json> all(const std::string& ev) const;
  // "Splash MainMenu Loading GamePlay"
  std::string scenes() const;
  bool logged(const std::string& text) const;
};

struct ChainOptions {
  std::string scene;  // empty: the first scene of the build order
  float seconds = 10.0f;
  std::string input;
  std::map<std::string, int> store;
  std::map<std::string, std::string> settings;  // deployment settings for this run
  bool noAds = true;
};

ChainRun runChain(const std::string& name, const ChainOptions& options);

}  // namespace kbtest
