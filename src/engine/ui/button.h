#pragma once
// Button: a pressable widget. A finger that goes down on it and lifts over it clicks it; a button
// that is not interactable ignores fingers. A click calls, in order: the world's click hook
// (UiSystem::setClickHook: the game plays its button sound there, or in its operations), the
// listeners added in code, and the operation named by `onClick` (Actions) with
// `onClickArgument`: on `onClickTarget` when set; without one, on the button's own object, and
// for "Type.Operation" that the object lacks, on the first active component of that type.
//
// A button from data has its binding checked once its scene or template copy is complete
// (registerUiTypes registers the check): a binding that resolves to nothing is a data error.
//
// Looks: the target graphic (default: the Graphic on the button's object) is tinted with
// normalColor, pressedColor while a finger holds it, or disabledColor when not interactable.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/actions.h"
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
  // The back or close button of its panel: the back key and gamepad B click it (UiFocus).
  bool cancel = false;
  // The focus ring starts here when its panel opens (a question's safe answer); without one it
  // starts on the panel's first button.
  bool firstFocus = false;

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

  // What a click calls now (empty when onClick is empty or nothing offers it).
  Actions::Binding binding() const;
  // Why onClick cannot be called as the world stands (unknown name, an argument that does not
  // fit, nothing that offers it), or nullopt.
  std::optional<std::string> bindingProblem() const;

  void onDisable() override;

  static void describe(TypeBuilder<Button>& t);

 private:
  Graphic* graphic() const;
  int pressers_ = 0;
  int nextListener_ = 1;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

}  // namespace kb
