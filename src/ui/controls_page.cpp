#include "ui/controls_page.h"

#include <cctype>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "ui/ui_sounds.h"

namespace {

// The player's words for the controller's own names.
std::string padName(const std::string& n) {
  static const std::pair<const char*, const char*> kNames[] = {{"a", "A"},
                                                               {"b", "B"},
                                                               {"x", "X"},
                                                               {"y", "Y"},
                                                               {"back", "Back"},
                                                               {"guide", "Guide"},
                                                               {"start", "Start"},
                                                               {"leftstick", "Left stick press"},
                                                               {"rightstick", "Right stick press"},
                                                               {"leftshoulder", "Left shoulder"},
                                                               {"rightshoulder", "Right shoulder"},
                                                               {"dpup", "D-pad up"},
                                                               {"dpdown", "D-pad down"},
                                                               {"dpleft", "D-pad left"},
                                                               {"dpright", "D-pad right"}};
  for (auto [id, word] : kNames)
    if (n == id) return word;
  return n;
}

std::string keyName(const std::string& k) {
  if (k == "LeftShift") return "Left Shift";
  if (k == "RightShift") return "Right Shift";
  if (k == "LeftCtrl") return "Left Ctrl";
  if (k == "Return") return "Enter";
  return k;
}

std::string joined(const std::vector<std::string>& names, std::string (*word)(const std::string&),
                   const std::string& prefix = "") {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " / ") + prefix + word(n);
  return out;
}

std::string mouseName(const std::string& b) { return b + " mouse button"; }

// The move keys a set at a time, as players read them: "W A S D / Up Left Down Right".
std::string moveKeys(const kb::InputBindings& b) {
  const kb::AxisBinding* v = b.axis("Vertical");
  const kb::AxisBinding* h = b.axis("Horizontal");
  const std::vector<std::string> none;
  const std::vector<std::string>* order[] = {v ? &v->positiveKeys : &none, h ? &h->negativeKeys : &none,
                                             v ? &v->negativeKeys : &none, h ? &h->positiveKeys : &none};
  std::string out;
  for (std::size_t i = 0;; ++i) {
    std::string set;
    for (const std::vector<std::string>* keys : order)
      if (i < keys->size()) set += (set.empty() ? "" : " ") + keyName((*keys)[i]);
    if (set.empty()) break;
    out += (out.empty() ? "" : " / ") + set;
  }
  return out.empty() ? "-" : out;
}

}  // namespace

void ControlsPage::describe(kb::TypeBuilder<ControlsPage>& t) {
  t.field("deviceText", &ControlsPage::deviceText)
      .field("actionsText", &ControlsPage::actionsText)
      .field("controlsText", &ControlsPage::controlsText)
      .field("actionsText2", &ControlsPage::actionsText2)
      .field("controlsText2", &ControlsPage::controlsText2);
}

void ControlsPage::Open() {
  uiPlaySound(0);
  object().setActive(true);
}

void ControlsPage::Close() {
  uiPlaySound(0);
  object().setActive(false);
}

const char* ControlsPage::deviceName(kb::InputDevice device) {
  switch (device) {
    case kb::InputDevice::Gamepad:
      return "Gamepad";
    case kb::InputDevice::Touch:
      return "Touch screen";
    case kb::InputDevice::None:
    case kb::InputDevice::Mouse:
    case kb::InputDevice::Keyboard:
      break;
  }
  return "Keyboard and mouse";
}

std::vector<ControlsPage::Line> ControlsPage::lines(kb::InputDevice device) const {
  const kb::Input* in = world().service<kb::Input>();
  if (!in) return {};
  const kb::InputBindings& b = in->bindings();
  std::vector<Line> out;
  if (device == kb::InputDevice::Touch) {
    out = {{"Move", "Joystick, lower left"},
           {"Turn camera", "Drag on the right half"},
           {"Jump, punch, kick", "Round buttons, lower right"},
           {"Change weapon, throw", "Buttons above them"},
           {"Walk, sprint", "Buttons beside the joystick"},
           {"Change camera", "Camera button"},
           {"Pause", "Pause button, top"},
           {"Back", "Back key of the device"}};
    return out;
  }
  const bool pad = device == kb::InputDevice::Gamepad;
  if (pad) {
    out.push_back({"Move", "Left stick"});
    out.push_back({"Turn camera", "Right stick"});
  } else {
    out.push_back({"Move", moveKeys(b)});
    out.push_back({"Turn camera", in->mouseLook() == kb::MouseLook::Captured ? "Move the mouse" : "Drag the mouse"});
  }
  for (const kb::ButtonBinding& button : b.buttons) {
    if (button.label.empty()) continue;
    std::string control = pad ? joined(button.gamepadButtons, &padName) : joined(button.keys, &keyName);
    if (!pad && !button.mouseButtons.empty()) {
      const std::string mouse = joined(button.mouseButtons, &mouseName);
      control = control.empty() ? mouse : control + " / " + mouse;
    }
    if (pad && button.name == "MouseLook") continue;  // a mouse-only action
    if (!pad && button.name == "MouseLook" && in->mouseLook() == kb::MouseLook::Captured) continue;
    out.push_back({button.label, control.empty() ? "-" : control});
  }
  out.push_back({b.back.label.empty() ? "Back" : b.back.label,
                 pad ? joined(b.back.gamepadButtons, &padName) : joined(b.back.keys, &keyName)});
  out.push_back({"Menus", pad ? "D-pad, A to choose" : "Arrow keys, Enter"});
  return out;
}

void ControlsPage::refresh() {
  const kb::Input* in = world().service<kb::Input>();
  const kb::InputDevice device = in ? in->lastDevice() : kb::InputDevice::None;
  const std::vector<Line> all = lines(device);
  const std::size_t half = (all.size() + 1) / 2;
  auto fill = [&all](kb::Text* actions, kb::Text* controls, std::size_t from, std::size_t to) {
    std::string a, c;
    for (std::size_t i = from; i < to && i < all.size(); ++i) {
      a += (i > from ? "\n" : "") + all[i].action;
      c += (i > from ? "\n" : "") + all[i].control;
    }
    if (actions) actions->text = a;
    if (controls) controls->text = c;
  };
  if (actionsText2 || controlsText2) {
    fill(actionsText, controlsText, 0, half);
    fill(actionsText2, controlsText2, half, all.size());
  } else {
    fill(actionsText, controlsText, 0, all.size());
  }
  if (deviceText) deviceText->text = deviceName(device);
}
