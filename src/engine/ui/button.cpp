#include "engine/ui/button.h"

#include "engine/core/actions.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace kb {

namespace {
std::string pathOf(const SceneObject& o) {
  std::string p = o.name();
  for (SceneObject* a = o.parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}
}  // namespace

Graphic* Button::graphic() const { return targetGraphic ? targetGraphic : object().getComponent<Graphic>(); }

void Button::onCreate() {
  if (onClick.empty()) return;
  if (auto err = Actions::instance().checkArgument(onClick, onClickArgument))
    throw DataError(pathOf(object()), "Button.onClick", *err);
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  World& w = world();
  if (UiSystem* ui = w.service<UiSystem>()) ui->notifyClick(*this);
  // Listeners may remove themselves or the button: iterate over a copy.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn();
  if (!onClick.empty()) {
    SceneObject* target = onClickTarget ? onClickTarget : &object();
    if (!Actions::instance().invoke(onClick, target, w, onClickArgument))
      Log::write("Button " + object().name() + ": no component for " + onClick + " on " + target->name());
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
  if (pressers_ > 0) --pressers_;
  refreshLook();
  if (e.inside) click();
}

void Button::onDisable() {
  if (UiSystem* ui = world().service<UiSystem>()) ui->forget(this);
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
      .field("disabledColor", &Button::disabledColor);
}

}  // namespace kb
