/*
 * Lets the player rebind one action by clicking a button and pressing the new control. onStart
 * hooks the two buttons to listen, which puts the row into a waiting state; update then polls the
 * input until a control of the awaited device arrives and hands it to ControlSettings. The started
 * rows share one list, which is how a new wait ends an older one and how the back key finds the
 * row to cancel. The wait lives in listening_: empty means idle, otherwise it holds the awaited
 * device.
 */
#include "ui/settings/binding_control.h"

#include <algorithm>
#include <vector>

#include "audio/sound_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/translation.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/control_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/settings/settings_screen.h"

namespace {

// Rows of different worlds share this list, from onStart until onDestroy. As a function-local
// static it is built on first use, so no other static object has to exist before it.
std::vector<BindingControl*>& rows() {
  static std::vector<BindingControl*> all;
  return all;
}

bool isBackControl(const kb::Input& in, const kb::Control& c) {
  const std::vector<std::string>& back = in.bindings().back.on(c.device);
  return std::find(back.begin(), back.end(), c.name) != back.end();
}

}  // namespace

void BindingControl::describe(kb::TypeBuilder<BindingControl>& t) {
  t.field("action", &BindingControl::action)
      .field("label", &BindingControl::label)
      .field("keyButton", &BindingControl::keyButton)
      .field("padButton", &BindingControl::padButton)
      .field("keyText", &BindingControl::keyText)
      .field("padText", &BindingControl::padText);
}

void BindingControl::onStart() {
  rows().push_back(this);
  if (keyButton) {
    // The hooked button is remembered apart from the public field, so that unhook removes the
    // listener from the button that got it even if keyButton is changed later.
    hookedKey_ = keyButton;
    keyListener_ = keyButton->addListener([this] { listen(kb::ControlDevice::Keyboard); });
  }
  if (padButton) {
    hookedPad_ = padButton;
    padListener_ = padButton->addListener([this] { listen(kb::ControlDevice::Gamepad); });
  }
  // The label comes from the remap table. An action name that matches no entry leaves the label's
  // text as it was.
  if (const kb::ControlSettings* c = kb::ControlSettings::current())
    for (const kb::ButtonBinding* b : c->remap().actions())
      if (b->name == action && label) label->text = b->label;
  showCurrent();
}

void BindingControl::listen(kb::ControlDevice device) {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(0);
  // At most one started row waits at a time; otherwise a single key press could be bound to two
  // actions.
  for (BindingControl* other : rows())
    if (other != this) other->cancel();
  listening_ = device;
  listenFrame_ = world().frameCount();
  // Wipes the message of an earlier attempt, such as a refusal, before the new one.
  say("");
  showCurrent();
}

void BindingControl::cancel() {
  if (!listening_) return;
  listening_.reset();
  showCurrent();
}

// Stopping at the first match is enough because listen ends the other waits. The world check keeps
// a back press in one world from ending a wait in another.
bool BindingControl::cancelListening(kb::World& world) {
  for (BindingControl* r : rows())
    if (r->isListening() && r->object().world() == &world) {
      r->cancel();
      return true;
    }
  return false;
}

void BindingControl::update() {
  if (!listening_) {
    showCurrent();  // a reset or another row's change shows at once
    return;
  }
  // A wait begun in frame 120 first reads input in frame 121.
  if (world().frameCount() == listenFrame_) return;
  const kb::Input* in = world().service<kb::Input>();
  if (!in) return;
  const std::optional<kb::Control> pressed = in->pressedControl();
  if (!pressed) return;
  if (isBackControl(*in, *pressed)) {
    // The screens' back handling asks cancelListening first; this covers a row updated before them.
    return;
  }
  if (pressed->device != *listening_) return;  // a click elsewhere, a key while a pad button is awaited
  kb::ControlSettings* controls = kb::ControlSettings::current();
  // The wait ends before the result is known, so after a refusal the player has to click the
  // button again to retry.
  listening_.reset();
  if (!controls) {
    showCurrent();
    return;
  }
  // rebind returns the reason when it refuses and nothing when it succeeds, so the first branch is
  // the refusal.
  if (std::optional<std::string> why = controls->rebind(action, *pressed))
    say(*why);
  else
    say(label ? kb::tr(label->text) + ": " + kb::describeControl(*pressed) : kb::describeControl(*pressed));
  showCurrent();
}

// Texts are derived anew from listening_ and the remap table: a prompt for the awaited device, the
// control's name when bound, and "-" when nothing is bound or no ControlSettings exists.
void BindingControl::showCurrent() {
  const kb::ControlSettings* c = kb::ControlSettings::current();
  auto shown = [&](kb::ControlDevice d) -> std::string {
    if (listening_ == d)
      return d == kb::ControlDevice::Keyboard ? kb::trLater("Press a key") : kb::trLater("Press a button");
    const std::string now = c ? c->remap().current(action, d) : "";
    return now.empty() ? "-" : now;
  };
  if (keyText) keyText->text = shown(kb::ControlDevice::Keyboard);
  if (padText) padText->text = shown(kb::ControlDevice::Gamepad);
}

// Goes up from the parent to the nearest SettingsScreen; a row outside one drops the message.
void BindingControl::say(const std::string& line) {
  for (kb::SceneObject* o = object().parent(); o; o = o->parent())
    if (SettingsScreen* s = o->getComponent<SettingsScreen>()) {
      s->say(line);
      return;
    }
}

void BindingControl::onDisable() { cancel(); }

void BindingControl::unhook() {
  if (hookedKey_) hookedKey_->removeListener(keyListener_);
  if (hookedPad_) hookedPad_->removeListener(padListener_);
  hookedKey_ = hookedPad_ = nullptr;
}

// The button listeners capture this, so they must be gone before the row is, and so must its entry
// in the shared list.
void BindingControl::onDestroy() {
  unhook();
  std::erase(rows(), this);
}
