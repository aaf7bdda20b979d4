#pragma once
// DialogAnimation: a dialog slides in over 2 s from a random screen edge each time it is enabled,
// and, on exitAnimation, slides off to a random side over 1.25 s and deactivates itself. The
// dialog is laid out centred in a full-screen parent; screen coordinates are canvas units with
// the origin at the bottom-left corner, as the tween's "x" and "y" name them.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class DialogAnimation : public kb::Behaviour {
 public:
  void playAnimation();
  void exitAnimation();
  void hideObject();

  void onEnable() override { playAnimation(); }
  static void describe(kb::TypeBuilder<DialogAnimation>&) {}

  // The screen size in canvas units: the parent rectangle's, or the reference layout's.
  glm::vec2 screenSize() const;
};
