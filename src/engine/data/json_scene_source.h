#pragma once
// JsonSceneSource: the scenes of the data folder. Build order comes from scenes/scenes.json
// ({"scenes": ["Splash", "MainMenu", ...]}); any scenes/<Name>.json can be loaded by name.
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"

namespace kb {

class World;

class JsonSceneSource : public SceneSource {
 public:
  JsonSceneSource(World& world, std::string dataDir);
  std::vector<std::string> sceneNames() const override { return names_; }
  std::unique_ptr<SceneBuild> open(const std::string& name) override;
  std::string fileOf(const std::string& name) const { return dataDir_ + "/scenes/" + name + ".json"; }

 private:
  World& world_;
  std::string dataDir_;
  std::vector<std::string> names_;
};

}  // namespace kb
