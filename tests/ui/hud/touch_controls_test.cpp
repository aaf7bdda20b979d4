// The phone's on-screen controls in the shipped HUD, driven by input-script lines as a player's
// fingers, mouse, keys and gamepad would: shown always, never, or from the first touch until the
// next mouse, key or gamepad input; sized and faded from the store, which is read at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_layout.h"
#include "state/game_constants.h"
#include "ui/hud/touch_controls.h"

namespace {

// A fixed step, so that the times in a script and in a step table fall on the same frames in each
// run.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own world and store. SetUp installs the engine without a HUD; start() then
// builds the HUD and begins the script, so whatever should hold from the first frame is stored
// before start(), and whatever should change in play is stored after it.
class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // For a parameterised test the name holds a slash and the case, so each mode gets a folder of
    // its own. Emptying it first keeps values stored by an earlier run from deciding the mode.
    const std::string dir = std::string(KB_BINARY_DIR) + "/test-touch-controls/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    store = std::make_unique<kb::KeyValueStore>(dir);
    kb::KeyValueStore::setCurrent(store.get());
    GameConstants::resetToInitialValues();
    // The settings are shared by the whole process: a touch_controls value set by one test would
    // otherwise choose the mode in the next.
    kb::Settings::instance().clear();
    app::EngineSetup setup;
    setup.dataDir = KB_SOURCE_DIR "/data";
    input = &app::installEngine(world, setup);
  }
  void TearDown() override {
    // The members would go in reverse order, the store before the world. So the script player and
    // the scene are taken down here, while the store is still there, and the current store is
    // cleared before its owner frees it.
    player.reset();
    world.unloadScene();
    kb::KeyValueStore::setCurrent(nullptr);
    kb::Settings::instance().clear();
  }
  // The HUD, then the script from now on.
  void start(const std::string& script) {
    hud = world.instantiate(*world.assets().get<kb::Template>("HUD"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    controls = hud->transform().find("Controls/TouchControls")->object().getComponent<TouchControls>();
    player = std::make_unique<kb::InputScriptPlayer>(kb::InputScript::parse(script, "touch.txt"), *input);
    player->install(world);
  }
  // Stops at the first frame at or past t. The small tolerance keeps a sum of frame times that
  // ends a hair below t from costing one more frame.
  void runUntil(double t) {
    while (world.unscaledTime() + 1e-9 < t) world.frame(kFrame);
  }
  // Usable only after start(), which finds the controls.
  kb::CanvasGroup& group() { return *controls->getComponent<kb::CanvasGroup>(); }

  kb::World world;
  kb::Input* input = nullptr;
  std::unique_ptr<kb::KeyValueStore> store;
  std::unique_ptr<kb::InputScriptPlayer> player;
  kb::SceneObject* hud = nullptr;
  TouchControls* controls = nullptr;
};

// Each step: the time it is looked at, and whether the controls show then.
struct Step {
  // In seconds of unscaled time. The steps of a case must ascend, since runUntil never goes back.
  // Each lies 0.2 s after the start of the input it looks at, between two lines of the script.
  double at;
  bool shown;
  const char* after;  // what happened just before
};

struct ModeCase {
  const char* name;
  const char* stored;  // touch_controls; nullptr: not in the store
  std::vector<Step> steps;
};

// Found by GoogleTest through the argument's type, so that a failure names the case instead of
// dumping the struct's bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// A finger, the mouse, a key, the gamepad, one after the other.
constexpr const char* kDevices =
    "0.50 touch down 0 640 360\n0.55 touch up 0 640 360\n"
    "1.00 mouse move 300 300\n"
    "1.50 touch down 0 640 360\n1.55 touch up 0 640 360\n"
    "2.00 key A\n"
    "2.50 tap Profile\n"
    "3.00 gamepad button a down\n3.05 gamepad button a up\n"
    "3.50 touch down 0 640 360\n3.55 touch up 0 640 360\n"
    "4.00 gamepad axis leftx 0.2\n"  // a resting stick's drift is not a player's input
    "4.50 gamepad axis leftx -0.9\n";

class TouchControlModes : public TouchControlsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TouchControlModes, FollowTheLastDeviceAsTheModeSays) {
  const ModeCase& c = GetParam();
  // A null leaves the key out of the store, which is a different case from storing "auto".
  if (c.stored) store->setString("touch_controls", c.stored);
  start(kDevices);
  for (const Step& s : c.steps) {
    runUntil(s.at);
    EXPECT_EQ(controls->shown(), s.shown) << "at " << s.at << " after " << s.after;
    // Hidden controls neither show nor take a touch.
    EXPECT_EQ(group().alpha > 0.0f, s.shown) << s.at;
    EXPECT_EQ(group().blocksRaycasts, s.shown) << s.at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TouchControlModes,
    ::testing::Values(
        ModeCase{"AutoByDefault",
                 nullptr,
                 {{0.2, false, "nothing yet"},
                  {0.7, true, "a touch"},
                  {1.2, false, "the mouse"},
                  {1.7, true, "a touch"},
                  {2.2, false, "a key"},
                  {2.7, true, "a tap"},
                  {3.2, false, "a gamepad button"},
                  {3.7, true, "a touch"},
                  {4.2, true, "stick drift"},
                  {4.7, false, "the stick"}}},
        ModeCase{"Always",
                 "always",
                 {{0.2, true, "nothing yet"},
                  {1.2, true, "the mouse"},
                  {2.2, true, "a key"},
                  {3.2, true, "a gamepad button"}}},
        ModeCase{"Never", "never", {{0.2, false, "nothing yet"}, {0.7, false, "a touch"}, {2.7, false, "a tap"}}},
        ModeCase{"UnknownValueActsAsAuto",
                 "sometimes",
                 {{0.2, false, "nothing yet"}, {0.7, true, "a touch"}, {1.2, false, "the mouse"}}}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(TouchControlsTest, AnUnknownStoredValueIsLoggedOnce) {
  std::vector<std::string> lines;
  // The sink writes into a local vector by reference, so it has to be removed before the test
  // returns.
  const int sink = kb::Log::instance().addSink([&](const std::string& l) { lines.push_back(l); });
  store->setString("touch_controls", "sometimes");
  start("");
  runUntil(0.5);
  kb::Log::instance().removeSink(sink);
  // Half a second is many frames: a count of one shows that the value is reported, and not again
  // with each frame. The whole line is compared, so any change to the message needs one here.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "touch_controls: unknown value \"sometimes\" (always, never or auto); auto used"),
            1);
}

TEST_F(TouchControlsTest, TheFirstTouchOnlyRevealsTheControlsTheNextOnePresses) {
  // Where the jump button lies, before and after the controls show.
  start("0.5 tap JumpButton\n1.0 tap JumpButton\n");
  // Gathered after each frame, because a press seen in a single frame would be gone by the end of
  // the loop. The loops end at 0.9 and 1.3, so each holds one of the two taps.
  bool jumpedFirst = false, jumpedSecond = false;
  while (world.unscaledTime() < 0.9) {
    world.frame(kFrame);
    jumpedFirst = jumpedFirst || input->getButtonDown("Jump");
  }
  // Shows that the first tap did arrive, so the missing jump is not due to a tap that went
  // nowhere.
  EXPECT_TRUE(controls->shown());
  while (world.unscaledTime() < 1.3) {
    world.frame(kFrame);
    jumpedSecond = jumpedSecond || input->getButtonDown("Jump");
  }
  EXPECT_FALSE(jumpedFirst) << "a hidden button took the touch";
  EXPECT_TRUE(jumpedSecond);
}

TEST_F(TouchControlsTest, ModeSizeAndOpacityChangesInTheStoreShowAtOnce) {
  start("");
  runUntil(0.2);
  EXPECT_FALSE(controls->shown());
  kb::Transform& jump = *hud->transform().find("Controls/TouchControls/JumpButton");
  // The size with nothing stored. The stored numbers are percentages: 140 gives a scale of 1.4 and
  // an opacity of 60 an alpha of 0.6.
  EXPECT_FLOAT_EQ(jump.localScale().x, 1.0f);

  store->setString("touch_controls", "always");
  store->setInt("touch_controls_size", 140);
  store->setInt("touch_controls_opacity", 60);
  world.frame(kFrame);
  EXPECT_TRUE(controls->shown());
  EXPECT_FLOAT_EQ(jump.localScale().x, 1.4f);
  EXPECT_FLOAT_EQ(group().alpha, 0.6f);

  // Out of range: the nearest size and opacity the layout has room for.
  store->setInt("touch_controls_size", 400);
  // Opacity 0 comes out as 0.2, so controls that are shown cannot be faded away altogether; a size
  // of 400 stops at 1.5 and, below, 10 stops at 0.6.
  store->setInt("touch_controls_opacity", 0);
  world.frame(kFrame);
  EXPECT_FLOAT_EQ(jump.localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(group().alpha, 0.2f);
  store->setInt("touch_controls_size", 10);
  world.frame(kFrame);
  EXPECT_FLOAT_EQ(jump.localScale().x, 0.6f);

  // The mode wins over the opacity: with 0 still stored, the alpha is a true 0 and not the lower
  // limit of 0.2.
  store->setString("touch_controls", "never");
  world.frame(kFrame);
  EXPECT_FALSE(controls->shown());
  EXPECT_FLOAT_EQ(group().alpha, 0.0f);
}

TEST_F(TouchControlsTest, HiddenTouchControlsLeaveTheCountersPanelAndTopButtonsOnScreen) {
  start("");
  runUntil(0.2);
  ASSERT_FALSE(controls->shown());
  hud->transform().find("Controls/ArrowBadge")->object().setActive(true);  // as with the bow drawn
  hud->transform().find("Controls/SurrikenBadge")->object().setActive(true);
  kb::UiLayout layout;
  // Laid out directly after the badges are switched on, with no frame between in which the game
  // could hide them again.
  layout.build(world, input->screenSize());
  for (const char* path : {"Controls/ArrowBadge/ArrowCount", "Controls/SurrikenBadge/SurrikenCount", "Controls/Profile",
                           "Controls/PauseButton", "Controls/MapButton", "Controls/CamButton"}) {
    const kb::UiNode* n = layout.nodeOf(&hud->transform().find(path)->object());
    ASSERT_NE(n, nullptr) << path;
    // The node's alpha is what reaches the widget. These six lie beside TouchControls, not below
    // it, so its fading must not touch them.
    EXPECT_FLOAT_EQ(n->alpha, 1.0f) << path;
    EXPECT_TRUE(n->blocksRaycasts) << path;
  }
  // The counterpart: a button below TouchControls keeps its node in the layout but takes over the
  // group's zero alpha and lets touches through.
  const kb::UiNode* jump = layout.nodeOf(&hud->transform().find("Controls/TouchControls/JumpButton")->object());
  ASSERT_NE(jump, nullptr);
  EXPECT_FLOAT_EQ(jump->alpha, 0.0f);
  EXPECT_FALSE(jump->blocksRaycasts);
}

TEST_F(TouchControlsTest, TheRunSettingCountsUntilThePlayerChoosesInTheStore) {
  // Set after SetUp has cleared the settings, and with nothing in the store, so the run's value
  // decides until the store gets one.
  kb::Settings::instance().set("touch_controls", "always");
  start("");
  runUntil(0.2);
  EXPECT_TRUE(controls->shown());
  store->setString("touch_controls", "never");
  world.frame(kFrame);
  EXPECT_FALSE(controls->shown());
}

}  // namespace
