/*
 * Load requests are stored and acted on in processPending, while loadNow swaps on the spot. A
 * plain request waits as a name in pending_; a background one is a shared AsyncLoad plus a
 * SceneBuild that is stepped until it reports 1. Both end in swapTo, which empties the world,
 * builds the new scene and then tells the listeners.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/data_error.h"
#include "engine/core/world.h"

namespace kb {

// A later call in the same frame replaces the earlier name, and an empty name counts as no
// request.
void SceneManager::loadScene(const std::string& name) { pending_ = name; }

void SceneManager::loadScene(int buildIndex) {
  std::string name = nameOf(buildIndex);
  if (name.empty()) throw DataError("scene build index " + std::to_string(buildIndex) + " does not exist");
  loadScene(name);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
  if (!source_) throw DataError("no scene source to load \"" + name + "\" from");
  async_ = std::make_shared<AsyncLoad>();
  async_->scene = name;
  asyncBuild_ = source_->open(name);
  asyncPrepared_ = false;
  return async_;
}

int SceneManager::activeSceneIndex() const { return buildIndexOf(active_); }

int SceneManager::buildIndexOf(const std::string& name) const {
  if (!source_) return -1;
  auto names = source_->sceneNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::nameOf(int buildIndex) const {
  if (!source_ || buildIndex < 0) return {};
  auto names = source_->sceneNames();
  return buildIndex < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(buildIndex)] : std::string();
}

void SceneManager::swapTo(const std::string& name, SceneBuild& build) {
  world_.unloadScene();
  // Set before instantiate, so code that runs while the objects are built already sees the new
  // scene's name.
  active_ = name;
  build.instantiate(world_);
  for (auto& cb : loaded_) cb(name);
}

void SceneManager::loadNow(const std::string& name) {
  if (!source_) throw DataError("no scene source to load \"" + name + "\" from");
  auto build = source_->open(name);
  while (build->advance() < 1.0f) {
  }
  swapTo(name, *build);
}

void SceneManager::processPending() {
  stepsLastFrame_ = 0;
  // A planned count serves one call only and is used up even if no slice runs.
  const int planned = std::exchange(plannedSteps_, 0);
  if (!pending_.empty()) {
    // An immediate load wins over a background one that is still preparing.
    std::string name = std::move(pending_);
    // Emptied before the load, so a loadScene call made by a listener stays queued for the next
    // call.
    pending_.clear();
    async_.reset();
    asyncBuild_.reset();
    loadNow(name);
    return;
  }
  if (!async_) return;
  // One slice a frame; progress stops at 0.9 until the scene is prepared and may activate.
  if (!asyncPrepared_) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto another = [&] {
      if (planned > 0) return stepsLastFrame_ < planned;
      return sliceBudget_ > 0.0 && std::chrono::duration<double>(Clock::now() - start).count() < sliceBudget_;
    };
    float p = 0.0f;
    // The first step needs no permission: with neither count nor budget it is the only one, while
    // a count of 3 allows up to three.
    do {
      p = asyncBuild_->advance();
      ++stepsLastFrame_;
    } while (p < 1.0f && another());
    asyncPrepared_ = p >= 1.0f;
    async_->progress = 0.9f * std::min(p, 1.0f);
    return;
  }
  if (!async_->allowSceneActivation) return;
  // Taken out of the members first, so a background load started during the swap is kept.
  auto op = std::move(async_);
  auto build = std::move(asyncBuild_);
  asyncPrepared_ = false;
  swapTo(op->scene, *build);
  op->progress = 1.0f;
  op->isDone = true;
}

}  // namespace kb
