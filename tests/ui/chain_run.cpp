#include "ui/chain_run.h"

#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "engine/core/data_error.h"
#include "engine/core/settings.h"
#include "engine/core/type_registry.h"
#include "engine/platform/key_value_store.h"
#include "state/game_constants.h"
#include "ui/scene_chain.h"

namespace kbtest {

namespace fs = std::filesystem;

namespace {
// The project's data folder, with the stand-in gameplay scene added when there is none.
std::string dataFolder(const fs::path& root) {
  const fs::path src = fs::path(KB_SOURCE_DIR) / "data";
  const fs::path dst = root / "data";
  fs::create_directories(dst / "scenes");
  for (const auto& e : fs::directory_iterator(src))
    if (e.path().filename() != "scenes") fs::create_symlink(e.path(), dst / e.path().filename());
  for (const auto& e : fs::directory_iterator(src / "scenes"))
    fs::create_symlink(e.path(), dst / "scenes" / e.path().filename());
  if (!fs::exists(dst / "scenes" / "GamePlay.json"))
    fs::create_symlink(fs::path(KB_SOURCE_DIR) / "tests/ui/data/GamePlay.json", dst / "scenes" / "GamePlay.json");
  return dst.string();
}
}  // namespace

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
  ChainRun run;
  const fs::path root = fs::path(KB_BINARY_DIR) / "test-chain" / name;
  fs::remove_all(root);
  fs::create_directories(root);
  run.saveDir = (root / "save").string();
  if (!o.store.empty()) {
    kb::KeyValueStore store(run.saveDir);
    for (auto& [k, v] : o.store) store.setInt(k, v);
    store.save();
  }
  registerSceneChainTypes(kb::TypeRegistry::instance());
  GameConstants::resetToInitialValues();
  kb::Settings::instance().clear();
  for (auto& [k, v] : o.settings) kb::Settings::instance().set(k, v);
  app::Options opt;
  opt.mode = app::Options::Mode::Headless;
  if (!o.scene.empty()) opt.scene = o.scene;
  opt.seconds = o.seconds;
  opt.saveDir = run.saveDir;
  opt.dataDir = dataFolder(root);
  opt.noAds = o.noAds;
  opt.trace = (root / "trace.jsonl").string();
  if (!o.input.empty()) {
    std::ofstream(root / "input.txt") << o.input;
    opt.inputScript = (root / "input.txt").string();
  }
  try {
    app::GameApp game(opt);
    run.status = game.run();
  } catch (const app::UsageError& e) {
    run.status = 2;
    run.error = e.what();
  } catch (const kb::DataError& e) {
    run.status = 3;
    run.error = e.what();
  }
  std::ifstream in(root / "trace.jsonl");
  std::string line;
  while (std::getline(in, line)) run.events.push_back(nlohmann::json::parse(line));
  return run;
}

}  // namespace kbtest
