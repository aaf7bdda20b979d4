#pragma once
// ArrowEnemyDetector: a visible trigger zone that shows whether a guard is in it. While a collider
// tagged "Enemy" enters or stays in the object's trigger it paints the object's own mesh renderer
// `green`; when one leaves it paints it `red`. Colliders of any other tag change nothing, and until
// the first guard comes the renderer keeps its own colour.
//
// With two guards inside, one leaving turns the zone red until the next physics step, when the one
// still inside turns it green again. In the colour-blind-safe palette (state/palette_colour.h)
// the two are blue and orange.
#include <glm/glm.hpp>

#include "engine/core/core.h"

namespace kb {
class MeshRenderer;
}

class ArrowEnemyDetector : public kb::Behaviour {
 public:
  glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};  // while a guard is inside
  glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};    // after a guard leaves

  static void describe(kb::TypeBuilder<ArrowEnemyDetector>& t);

  // Finds the object's mesh renderer; without one the scene is faulty (a data error).
  void onCreate() override;
  void onTriggerEnter(kb::Collider& other) override;
  void onTriggerStay(kb::Collider& other) override;
  void onTriggerExit(kb::Collider& other) override;

 private:
  void paintIfGuard(const kb::Collider& other, const glm::vec4& colour);
  // `own`, or in the colour-blind-safe palette the role's colour with `own`'s alpha.
  static glm::vec4 shown(const glm::vec4& own, const char* role);

  kb::MeshRenderer* renderer_ = nullptr;
};
