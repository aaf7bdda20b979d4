/*
 * Checks the table that ties keys, mouse buttons and gamepad controls to named actions. The
 * shipped file is loaded and tested for clashes and for the controls the game expects, while short
 * JSON texts exercise conflict reports and error messages. load reads a file and parse takes the
 * text with a name to use in messages; both give an InputBindings that the tests then query.
 * Faulty input arrives as a DataError.
 */
#include "engine/input/input_bindings.h"

#include <gtest/gtest.h>

#include "engine/core/data_error.h"

namespace kb {
namespace {

// The shipped bindings: every name the game's controls use, with the keys and pad controls that
// reach it.
// No key, gamepad button or mouse button serves two actions in the shipped table (movement keys
// and the back key count as actions), and every action a player sees has a name for him.
TEST(InputBindings, ShippedTableHasNoControlOnTwoActions) {
  const InputBindings b = InputBindings::load(KB_SOURCE_DIR "/data/input/bindings.json");
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the clashing controls.
  EXPECT_EQ(b.conflicts(), std::vector<std::string>{});
  for (const ButtonBinding& button : b.buttons) EXPECT_FALSE(button.label.empty()) << button.name << " has no label";
}

TEST(InputBindings, ConflictsNameTheControlAndEveryActionOnIt) {
  // The table holds a clash on each device and one between an axis and the back control. Fire has
  // no label, so its name stands in for one. S is the negative side of Vertical and appears under
  // negativeLabel, as "Move back".
  const InputBindings b = InputBindings::parse(R"({
    "buttons": {"Punch": {"label": "Punch", "keys": ["1"], "mouse": ["left"]},
                "CamFirstPerson": {"label": "First-person camera", "keys": ["1"]},
                "Fire": {"mouse": ["left"], "gamepad": ["a"]}},
    "axes": {"Vertical": {"positive": ["W"], "negative": ["S"], "negativeLabel": "Move back"}},
    "back": {"keys": ["S"], "gamepad": ["a"]}})",
                                               "b.json");
  // The order of the list is part of the check, and so is the order of the owners within an entry:
  // Punch comes before First-person camera as it does in the text.
  EXPECT_EQ(b.conflicts(), (std::vector<std::string>{"key 1: Punch, First-person camera", "mouse left: Punch, Fire",
                                                     "gamepad a: Fire, Back", "key S: Move back, Back"}));
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(b.ownersOf({ControlDevice::Keyboard, "W"}).size(), 1u);
  EXPECT_EQ(b.ownersOf({ControlDevice::Keyboard, "W"})[0].label, "Vertical");  // no label: the axis name
  EXPECT_TRUE(b.ownersOf({ControlDevice::Gamepad, "W"}).empty());              // devices are apart
}

TEST(InputBindings, ShippedTableBindsTheGameControls) {
  const InputBindings b = InputBindings::load(KB_SOURCE_DIR "/data/input/bindings.json");
  struct Row {
    const char* button;
    std::vector<std::string> keys;
  };
  const Row rows[] = {
      {"Jump", {"Space"}},       {"Punch", {"Q"}},      {"Kick", {"R"}},           {"SelectWeapon", {"C"}},
      {"Climb", {"E"}},          {"PlayerWalk", {"X"}}, {"Sprint", {"Z"}},         {"Throw", {"G"}},
      {"CamFirstPerson", {"1"}}, {"CamOrbit", {"2"}},   {"CamThirdPerson", {"3"}}, {"CamHoldPitch", {"LeftShift"}},
  };
  for (const Row& r : rows) {
    const ButtonBinding* bb = b.button(r.button);
    // A name absent from the table gives null, so stop here before the pointer is used.
    ASSERT_NE(bb, nullptr) << r.button;
    // The lists must match in full, so an extra key on an action fails as well as a lost one.
    EXPECT_EQ(bb->keys, r.keys) << r.button;
  }
  // For the gamepad it is enough that each action has some button; which one is left open.
  for (const char* name :
       {"Jump", "Punch", "Kick", "SelectWeapon", "Climb", "PlayerWalk", "Sprint", "Throw", "CamControl"})
    EXPECT_FALSE(b.button(name)->gamepadButtons.empty()) << name << " has no gamepad button";

  EXPECT_EQ(b.button("Punch")->mouseButtons, (std::vector<std::string>{"left"}));
  EXPECT_EQ(b.button("Kick")->mouseButtons, (std::vector<std::string>{"middle"}));
  EXPECT_EQ(b.button("MouseLook")->mouseButtons, (std::vector<std::string>{"right"}));

  const AxisBinding* h = b.axis("Horizontal");
  ASSERT_NE(h, nullptr);
  // Several keys can drive one side of an axis, and their order in the file is kept.
  EXPECT_EQ(h->positiveKeys, (std::vector<std::string>{"D", "Right"}));
  EXPECT_EQ(h->negativeKeys, (std::vector<std::string>{"A", "Left"}));
  EXPECT_EQ(h->gamepadAxis, "leftx");
  const AxisBinding* v = b.axis("Vertical");
  EXPECT_EQ(v->positiveKeys, (std::vector<std::string>{"W", "Up"}));
  EXPECT_EQ(v->gamepadAxis, "lefty");
  EXPECT_TRUE(v->invert);
  EXPECT_EQ(b.axis("Mouse X")->gamepadAxis, "rightx");
  EXPECT_EQ(b.axis("Mouse Y")->gamepadAxis, "righty");
  // The back control is a member of its own, not an entry among the buttons, so it is read
  // directly.
  EXPECT_EQ(b.back.keys, (std::vector<std::string>{"Escape", "Backspace"}));
  EXPECT_EQ(b.back.gamepadButtons, std::vector<std::string>{"back"});
}

TEST(InputBindings, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each text has a single fault, and the message is the name given to parse, the path to the
  // field and what is wrong there. Array entries are counted from zero. A dead zone may be 0 but
  // must stay below 1, so 1.5 is refused.
  const Case cases[] = {
      {R"({"buttons": {"Jump": {"keys": ["Spcae"]}}})", "b.json: buttons.Jump.keys[0]: unknown key \"Spcae\""},
      {R"({"buttons": {"Jump": {"gamepad": ["z"]}}})", "b.json: buttons.Jump.gamepad[0]: unknown gamepad button \"z\""},
      {R"({"buttons": {"Jump": {"keys": "Space"}}})", "b.json: buttons.Jump.keys: expected an array of key names"},
      {R"({"buttons": {"Jump": {"key": ["Space"]}}})", "b.json: buttons.Jump.key: unknown field"},
      {R"({"axes": {"Horizontal": {"gamepad": "sideways"}}})",
       "b.json: axes.Horizontal.gamepad: unknown gamepad axis \"sideways\""},
      {R"({"axes": {"Horizontal": {"deadZone": 1.5}}})",
       "b.json: axes.Horizontal.deadZone: expected a value from 0 to below 1"},
      {R"({"axes": {"Horizontal": {"invert": 1}}})", "b.json: axes.Horizontal.invert: expected true or false, got 1"},
      {R"({"back": {"keys": [3]}})", "b.json: back.keys[0]: expected a key name, got 3"},
      {R"({"buttonz": {}})", "b.json: buttonz: unknown field"},
  };
  for (const Case& c : cases) {
    try {
      InputBindings::parse(c.json, "b.json");
      // Reached when parse accepts the text; the failure is recorded and the loop goes on to the
      // next case.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Text that breaks off and a file that does not exist must give the same exception type; their
  // wording is not fixed here.
  EXPECT_THROW(InputBindings::parse("{\"buttons\": ", "b.json"), DataError);
  EXPECT_THROW(InputBindings::load("/nonexistent/bindings.json"), DataError);
}

}  // namespace
}  // namespace kb
