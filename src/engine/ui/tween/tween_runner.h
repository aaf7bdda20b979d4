#pragma once
// TweenRunner: the behaviour that carries an object's running tweens (see tween.h). It is added
// by the tween calls, not by scene data.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace kb {

class TweenRunner : public Behaviour {
 public:
  struct Active {
    enum class Kind { Move, Rotate } kind = Kind::Move;
    glm::vec3 from{0.0f}, to{0.0f};       // Move: positions; Rotate: `to` is the turn in degrees
    glm::quat startRotation{1, 0, 0, 0};  // Rotate: local rotation at the start
    bool local = false;
    bool realTime = false;
    float duration = 1.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    std::string ease = "easeOutExpo";
    std::string onCompleteName;
    std::function<void()> onComplete;
  };

  void add(Active tween);
  void clear() { tweens_.clear(); }
  int count() const { return static_cast<int>(tweens_.size()); }

  void update() override;
  void onDisable() override { clear(); }

 private:
  void apply(const Active& a, float eased);
  std::vector<Active> tweens_;
};

}  // namespace kb
