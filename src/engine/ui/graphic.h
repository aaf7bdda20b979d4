#pragma once
// Graphic: a widget that paints itself into the canvas (Image, Text). Its colour is multiplied by
// a tint that interactive widgets set (a button's pressed and not-interactable looks). A
// raycast target takes pointer input at its rectangle, which stops it from reaching widgets
// below; the input goes to the nearest interactive widget on the object or its parents.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class UiPainter;
struct UiRect;

class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  void setTint(glm::vec4 t) { tint_ = t; }
  glm::vec4 tint() const { return tint_; }
  glm::vec4 drawColor() const { return color * tint_; }

  // Paints into `painter`, whose local units are those of `rect`.
  virtual void paint(UiPainter& painter, const UiRect& rect) = 0;

  static void describe(TypeBuilder<Graphic>& t);

 private:
  glm::vec4 tint_{1.0f};
};

}  // namespace kb
