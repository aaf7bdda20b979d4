/*
 * Turns pointer presses into clicks, and clicks into calls. The pointer handlers keep a count of
 * the pointers holding the button, and a release inside it leads to click(), which code can also
 * call directly. The operation named by onClick is looked up again at each click and no resolved
 * target is kept. When the lookup fails, bindingProblem() repeats it to word the reason.
 */
#include "engine/ui/button.h"

#include "engine/core/actions.h"
#include "engine/core/build_checks.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace kb {

Graphic* Button::graphic() const { return targetGraphic ? targetGraphic : object().getComponent<Graphic>(); }

Actions::Binding Button::binding() const {
  if (onClick.empty()) return {};
  const Actions& actions = Actions::instance();
  return onClickTarget ? actions.resolve(onClick, onClickTarget, world())
                       : actions.resolveFrom(onClick, object(), world());
}

std::optional<std::string> Button::bindingProblem() const {
  if (onClick.empty()) return std::nullopt;
  // Tested before the binding, so an argument that does not fit is reported even when the
  // operation resolves.
  if (auto err = Actions::instance().checkArgument(onClick, onClickArgument)) return err;
  if (binding()) return std::nullopt;
  const std::string_view name = onClick;
  // For "Door.open" the dot is at 4 and the messages below name "Door"; without a dot there is no
  // type to name.
  const std::size_t dot = name.find('.');
  if (onClickTarget)
    return "\"" + onClick + "\": " + BuildChecks::pathOf(*onClickTarget) +
           (dot == std::string_view::npos ? " has no component that offers it" : " has no " + onClick.substr(0, dot));
  if (dot == std::string_view::npos)
    return "\"" + onClick + "\": no component of the button's object offers it (give an onClickTarget)";
  return "\"" + onClick + "\": neither the button's object nor any active object has a " + onClick.substr(0, dot);
}

bool Button::click() {
  // pointerUp() does not check the state itself, so a button switched off between press and
  // release stops here.
  if (!interactable || !isActiveAndEnabled()) return false;
  World& w = world();
  if (UiSystem* ui = w.service<UiSystem>()) ui->notifyClick(*this);
  // Listeners may remove themselves or the button: iterate over a copy.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn();
  if (!onClick.empty()) {
    // Checked when the scene was built; what it named may have gone since.
    if (Actions::Binding b = binding())
      (*b.call)(*b.target, onClickArgument);
    else
      Log::write("Button " + object().name() + ": " + bindingProblem().value_or("nothing offers " + onClick));
  }
  return true;
}

int Button::addListener(std::function<void()> fn) {
  listeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void Button::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::refreshLook() {
  if (Graphic* g = graphic()) g->setTint(!interactable ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Button::pointerDown(const PointerEvent&) {
  ++pressers_;
  refreshLook();
}

void Button::pointerUp(const PointerEvent& e) {
  // onDisable() may have zeroed the count already; a late release taking it to -1 would leave the
  // next press looking unpressed.
  if (pressers_ > 0) --pressers_;
  refreshLook();
  if (e.inside) click();
}

void Button::onDisable() {
  if (UiSystem* ui = world().service<UiSystem>()) ui->forget(this);
  // Zeroed before the tint is refreshed, so the button does not keep its pressed colour.
  pressers_ = 0;
  refreshLook();
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("onClickTarget", &Button::onClickTarget)
      .field("onClickArgument", &Button::onClickArgument)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("cancel", &Button::cancel)
      .field("firstFocus", &Button::firstFocus);
}

}  // namespace kb
