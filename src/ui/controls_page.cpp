/*
 * Turns the live input bindings into rows of action and control, and writes them into the page's
 * text components. refresh() asks kb::Input for the last device used, lines() builds the rows for
 * it, and a local helper joins them with line breaks into one or two pairs of columns. The
 * functions in the unnamed namespace translate the bindings' key, button and mouse names into
 * words for the player. No row is kept between calls, so each refresh reads the bindings and the
 * language afresh.
 */
#include "ui/controls_page.h"

#include "engine/core/translation.h"

#include <cctype>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "ui/ui_sounds.h"

namespace {

// The player's words for the controller's own names.
std::string padName(const std::string& n) {
  // The table is static and built once, so the words stay untranslated here and go through kb::tr
  // at each lookup; translated in the table, they would keep the language of the first call.
  static const std::pair<const char*, const char*> kNames[] = {{"a", "A"},
                                                               {"b", "B"},
                                                               {"x", "X"},
                                                               {"y", "Y"},
                                                               {"back", kb::trLater("Back")},
                                                               {"guide", kb::trLater("Guide")},
                                                               {"start", kb::trLater("Start")},
                                                               {"leftstick", kb::trLater("Left stick press")},
                                                               {"rightstick", kb::trLater("Right stick press")},
                                                               {"leftshoulder", kb::trLater("Left shoulder")},
                                                               {"rightshoulder", kb::trLater("Right shoulder")},
                                                               {"dpup", kb::trLater("D-pad up")},
                                                               {"dpdown", kb::trLater("D-pad down")},
                                                               {"dpleft", kb::trLater("D-pad left")},
                                                               {"dpright", kb::trLater("D-pad right")}};
  // A name missing from the table falls through and is shown as the binding spells it.
  for (auto [id, word] : kNames)
    if (n == id) return kb::tr(word);
  return n;
}

// The first four names read differently on screen than in the bindings, so each has its own line.
// The names in the loop serve both as identifier and as text to translate.
std::string keyName(const std::string& k) {
  if (k == "LeftShift") return kb::tr("Left Shift");
  if (k == "RightShift") return kb::tr("Right Shift");
  if (k == "LeftCtrl") return kb::tr("Left Ctrl");
  if (k == "Return") return kb::tr("Enter");
  // Named keys in the player's language; letters and digits as printed on the key.
  for (const char* named : {kb::trLater("Space"), kb::trLater("Escape"), kb::trLater("Backspace"), kb::trLater("Tab"),
                            kb::trLater("Up"), kb::trLater("Down"), kb::trLater("Left"), kb::trLater("Right")})
    if (k == named) return kb::tr(named);
  return k;
}

// Joins the names after passing each through `word`: {"LeftShift", "E"} with keyName gives "Left
// Shift / E". An empty list gives an empty string, which lines() tests to fall back to the mouse
// buttons or to "-".
std::string joined(const std::vector<std::string>& names, std::string (*word)(const std::string&),
                   const std::string& prefix = "") {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " / ") + prefix + word(n);
  return out;
}

std::string mouseName(const std::string& b) {
  if (b == "left") return kb::tr("left mouse button");
  if (b == "right") return kb::tr("right mouse button");
  if (b == "middle") return kb::tr("middle mouse button");
  // Other buttons keep their binding name, placed by the translated pattern, so a language can put
  // it anywhere in the phrase: "x1" gives "x1 mouse button" in English.
  return kb::fill(kb::tr("{1} mouse button"), {b});
}

// The move keys a set at a time, as players read them: "W A S D / Up Left Down Right".
std::string moveKeys(const kb::InputBindings& b) {
  // Either axis may be missing from the bindings; its two directions then count as empty key
  // lists.
  const kb::AxisBinding* v = b.axis("Vertical");
  const kb::AxisBinding* h = b.axis("Horizontal");
  const std::vector<std::string> none;
  // Up, left, down, right: the order that makes the usual letters read W A S D. Up and right are
  // the positive sides of their axes, left and down the negative ones.
  const std::vector<std::string>* order[] = {v ? &v->positiveKeys : &none, h ? &h->negativeKeys : &none,
                                             v ? &v->negativeKeys : &none, h ? &h->positiveKeys : &none};
  std::string out;
  // Pass i takes the i-th key of each direction: with two keys each, pass 0 gives "W A S D", pass
  // 1 the arrows, and pass 2 finds nothing and ends the loop. A direction with fewer keys is left
  // out of the later sets.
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
  // None shares the keyboard and mouse name, in step with lines(), which treats every device other
  // than Touch and Gamepad as keyboard and mouse.
  switch (device) {
    case kb::InputDevice::Gamepad:
      return kb::tr("Gamepad");
    case kb::InputDevice::Touch:
      return kb::tr("Touch screen");
    case kb::InputDevice::None:
    case kb::InputDevice::Mouse:
    case kb::InputDevice::Keyboard:
      break;
  }
  return kb::tr("Keyboard and mouse");
}

std::vector<ControlsPage::Line> ControlsPage::lines(kb::InputDevice device) const {
  // Without an input service there are no rows, and refresh() then writes empty columns.
  const kb::Input* in = world().service<kb::Input>();
  if (!in) return {};
  const kb::InputBindings& b = in->bindings();
  std::vector<Line> out;
  // The touch rows are fixed text and read nothing from the bindings, so a change to the on-screen
  // buttons has to be made here too.
  if (device == kb::InputDevice::Touch) {
    out = {{kb::tr("Move"), kb::tr("Joystick, lower left")},
           {kb::tr("Turn camera"), kb::tr("Drag on the right half")},
           {kb::tr("Jump, punch, kick"), kb::tr("Round buttons, lower right")},
           {kb::tr("Change weapon, throw"), kb::tr("Buttons above them")},
           {kb::tr("Walk, sprint"), kb::tr("Buttons beside the joystick")},
           {kb::tr("Change camera"), kb::tr("Camera button")},
           {kb::tr("Pause"), kb::tr("Pause button, top")},
           {kb::tr("Back"), kb::tr("Back key of the device")}};
    return out;
  }
  const bool pad = device == kb::InputDevice::Gamepad;
  if (pad) {
    out.push_back({kb::tr("Move"), kb::tr("Left stick")});
    out.push_back({kb::tr("Turn camera"), kb::tr("Right stick")});
  } else {
    out.push_back({kb::tr("Move"), moveKeys(b)});
    out.push_back({kb::tr("Turn camera"),
                   in->mouseLook() == kb::MouseLook::Captured ? kb::tr("Move the mouse") : kb::tr("Drag the mouse")});
  }
  // A button binding gets a row by having a label; one without is left off the page. The label is
  // also the text handed to the translation.
  for (const kb::ButtonBinding& button : b.buttons) {
    if (button.label.empty()) continue;
    std::string control = pad ? joined(button.gamepadButtons, &padName) : joined(button.keys, &keyName);
    // Mouse buttons follow the keys: key "F" and button "left" give "F / left mouse button", and
    // without keys the mouse part stands alone.
    if (!pad && !button.mouseButtons.empty()) {
      const std::string mouse = joined(button.mouseButtons, &mouseName);
      control = control.empty() ? mouse : control + " / " + mouse;
    }
    if (pad && button.name == "MouseLook") continue;  // a mouse-only action
    // With the mouse captured, the camera row already says to move the mouse, so no button is
    // listed for it. When the view turns by dragging, the row stays and names the button to hold.
    if (!pad && button.name == "MouseLook" && in->mouseLook() == kb::MouseLook::Captured) continue;
    out.push_back({kb::tr(button.label), control.empty() ? "-" : control});
  }
  // The back action is held apart from `buttons`, so the loop above does not reach it.
  out.push_back({b.back.label.empty() ? kb::tr("Back") : kb::tr(b.back.label),
                 pad ? joined(b.back.gamepadButtons, &padName) : joined(b.back.keys, &keyName)});
  out.push_back({kb::tr("Menus"), pad ? kb::tr("D-pad, A to choose") : kb::tr("Arrow keys, Enter")});
  return out;
}

void ControlsPage::refresh() {
  const kb::Input* in = world().service<kb::Input>();
  const kb::InputDevice device = in ? in->lastDevice() : kb::InputDevice::None;
  const std::vector<Line> all = lines(device);
  // Rounded up, so an odd row goes to the first pair: 9 rows split into 5 and 4.
  const std::size_t half = (all.size() + 1) / 2;
  // Builds both columns in one loop, so line n of the actions belongs to line n of the controls.
  // The break goes before each row but the first, which leaves no blank line at the end. A missing
  // text component is skipped.
  auto fill = [&all](kb::Text* actions, kb::Text* controls, std::size_t from, std::size_t to) {
    std::string a, c;
    for (std::size_t i = from; i < to && i < all.size(); ++i) {
      a += (i > from ? "\n" : "") + all[i].action;
      c += (i > from ? "\n" : "") + all[i].control;
    }
    if (actions) actions->text = a;
    if (controls) controls->text = c;
  };
  // One text of the second pair is enough to split the list; with neither, the first pair takes
  // every row.
  if (actionsText2 || controlsText2) {
    fill(actionsText, controlsText, 0, half);
    fill(actionsText2, controlsText2, half, all.size());
  } else {
    fill(actionsText, controlsText, 0, all.size());
  }
  if (deviceText) deviceText->text = deviceName(device);
}
