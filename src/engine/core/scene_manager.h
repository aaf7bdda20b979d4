#pragma once
// SceneManager: scenes by name and build index. A load asked for during a frame happens at the
// end of that frame; a background load does a slice of work each frame (one or more steps of its
// SceneBuild), reporting its progress, and then swaps the scenes at the end of a frame. Building scenes from files is
// the job of a SceneSource (engine/data implements it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kb {

class World;

// A scene being prepared. advance() does one step of work and returns the progress in [0, 1];
// instantiate() creates the scene's objects in the world once progress has reached 1.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  virtual float advance() = 0;
  virtual void instantiate(World& world) = 0;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Scene names in build order: the index of a name is its build index.
  virtual std::vector<std::string> sceneNames() const = 0;
  // Throws DataError when the scene is unknown or broken.
  virtual std::unique_ptr<SceneBuild> open(const std::string& name) = 0;
};

// Progress of a background load, shared between the manager and the caller.
struct AsyncLoad {
  std::string scene;
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  void setSource(SceneSource* source) { source_ = source; }
  SceneSource* source() const { return source_; }

  // Replaces the current scene at the end of this frame.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  // Prepares the scene over the next frames (a slice a frame, progress up to 0.9), then, once
  // allowSceneActivation holds, replaces the current one at the end of a frame (progress 1, done).
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);

  const std::string& activeSceneName() const { return active_; }
  int activeSceneIndex() const;
  int buildIndexOf(const std::string& name) const;
  std::string nameOf(int buildIndex) const;

  // Called after a scene has been built and activated.
  void onSceneLoaded(std::function<void(const std::string&)> callback) { loaded_.push_back(std::move(callback)); }

  // Loads a scene now, outside the frame (program start, tests).
  void loadNow(const std::string& name);
  // Step 9 of the frame: advances background loads and carries out pending loads.
  void processPending();
  bool hasPendingLoad() const { return !pending_.empty() || async_ != nullptr; }
  // A background load is still building its scene (not yet waiting for its activation).
  bool isPreparing() const { return async_ != nullptr && !asyncPrepared_; }

  // How many steps a frame's slice of a background load takes. By default one, the same on every
  // machine (headless runs, tests). With a budget, steps until that much real time has gone (at
  // least one), so a window loads as fast as the machine allows and still draws the loading
  // screen between slices. A replay gives each frame the count its recording holds.
  void setSliceBudget(double seconds) { sliceBudget_ = seconds; }
  void setStepsOfNextSlice(int steps) { plannedSteps_ = steps; }
  // Steps of a background load done in this frame's processPending (0 when none was preparing).
  int stepsLastFrame() const { return stepsLastFrame_; }

 private:
  void swapTo(const std::string& name, SceneBuild& build);

  World& world_;
  SceneSource* source_ = nullptr;
  std::string active_;
  std::string pending_;
  std::shared_ptr<AsyncLoad> async_;
  std::unique_ptr<SceneBuild> asyncBuild_;
  bool asyncPrepared_ = false;
  double sliceBudget_ = 0.0;
  int plannedSteps_ = 0;
  int stepsLastFrame_ = 0;
  std::vector<std::function<void(const std::string&)>> loaded_;
};

}  // namespace kb
