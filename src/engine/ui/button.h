#pragma once
// Button: a pressable widget. A finger that goes down on it and lifts over it clicks it; a button
// that is not interactable ignores fingers and taps. A click calls, in order: the world's click
// hook (UiSystem::setClickHook: the game plays its button sound there, or in its operations),
// the listeners added in code, and the operation named by `onClick` (Actions), on
// `onClickTarget` (default: the button's own object) with `onClickArgument`.
//
// Looks: the target graphic (default: the Graphic on the button's object) is tinted with
// normalColor, pressedColor while a finger holds it, or disabledColor when not interactable.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_target.h"

namespace kb {

class Graphic;
class SceneObject;

class Button : public Behaviour, public PointerTarget {
 public:
  bool interactable = true;
  std::string onClick;
  SceneObject* onClickTarget = nullptr;
  std::string onClickArgument;
  Graphic* targetGraphic = nullptr;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
  glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 0.55f};

  bool isPressed() const { return pressers_ > 0; }
  // Clicks as a finger would; false (and nothing happens) when inactive or not interactable.
  bool click();
  int addListener(std::function<void()> fn);
  void removeListener(int id);
  // Applies the look for the current state (UiSystem calls it each frame).
  void refreshLook();

  bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
  void pointerDown(const PointerEvent&) override;
  void pointerUp(const PointerEvent& e) override;

  // Checks that onClick names a registered operation whose argument fits; throws DataError.
  void onCreate() override;
  void onDisable() override;

  static void describe(TypeBuilder<Button>& t);

 private:
  Graphic* graphic() const;
  int pressers_ = 0;
  int nextListener_ = 1;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

}  // namespace kb
