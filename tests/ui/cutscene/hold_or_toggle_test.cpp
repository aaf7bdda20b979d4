// Sprint and the camera's pitch hold, held or toggled as the player chooses on the settings
// screen (taps on its Access page from the pause panel), then worked by the keys' named buttons
// and the touch pad's drag as a player works them in level 0.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "state/settings_store.h"
#include "ui/cutscene/settings_level.h"
#include "ui/hud/hud.h"

namespace {

class HoldOrToggleControls : public kbtest::SettingsLevel {
 protected:
  bool sprinting() const { return hud->mPlayerConroller->a->getBool("Sprinting"); }
  float pitch() const { return w.findObjectOfType<HeroCamera>()->yAngl; }
};

// `taps` is spliced into the input script as whole lines, so a non-empty value must end in a
// newline.
struct SprintCase {
  const char* name;
  std::string taps;
  const char* mode;
  bool stillSprintingAfterRelease;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw contents.
void PrintTo(const SprintCase& c, std::ostream* os) { *os << c.name; }

class SprintModes : public HoldOrToggleControls, public ::testing::WithParamInterface<SprintCase> {};

// Play resumes at 6.0 s, the hero walks from 6.5 s and the button is down from 7.0 to 8.0 s. The
// checks fall before the press (6.9), during it (7.6) and 0.8 s after the release (8.8); only the
// last tells the two modes apart.
TEST_P(SprintModes, TheSprintButtonHeldForASecondSprintsAsTheSettingSays) {
  playFromLoad(throughAccessPage(GetParam().taps) + "6.5 axis Vertical 1\n7.0 hold Sprint 1.0\n");
  runTo(6.9);
  EXPECT_EQ(settings->get("sprint_mode"), GetParam().mode);
  EXPECT_FALSE(sprinting());
  runTo(7.6);
  EXPECT_TRUE(sprinting()) << "the press starts it either way";
  runTo(8.8);
  EXPECT_EQ(sprinting(), GetParam().stillSprintingAfterRelease);
}

// The Toggle case taps nothing, so it also pins toggle as the setting's default in a fresh store.
INSTANTIATE_TEST_SUITE_P(Settings, SprintModes,
                         ::testing::Values(SprintCase{"Toggle", "", "toggle", true},
                                           SprintCase{"Hold", "5.0 tap SprintModeUp\n", "hold", false}),
                         [](const ::testing::TestParamInfo<SprintCase>& i) { return std::string(i.param.name); });

TEST_F(HoldOrToggleControls, ToggledAPressHoldsThePitchThroughADragAndTheNextPressLetsGo) {
  playFromLoad(throughAccessPage("5.0 tap PitchHoldModeUp\n") +
               "7.0 press CamHoldPitch\n7.3 pad 0 0.8\n8.0 pad 0 0\n8.5 press CamHoldPitch\n8.8 pad 0 0.8\n"
               "9.4 pad 0 0\n");
  runTo(7.2);
  EXPECT_EQ(settings->get("pitch_hold_mode"), "toggle");
  // Read between the press at 7.0 s and the drag at 7.3 s, so any change by 8.2 s would come from
  // the drag.
  const float before = pitch();
  runTo(8.2);
  EXPECT_FLOAT_EQ(pitch(), before) << "held by the first press, through the drag";
  runTo(9.6);
  EXPECT_NE(pitch(), before) << "the second press let go: the drag tilts the view";
}

// No taps here, so hold is the default being tested. The second hold lasts from 8.5 to 10.0 s,
// outlasting both the drag (8.8 to 9.4) and the last check at 9.6.
TEST_F(HoldOrToggleControls, HeldAPressHoldsNothingOnceTheKeyIsUp) {
  playFromLoad(throughAccessPage("") +
               "7.0 press CamHoldPitch\n7.3 pad 0 0.8\n8.0 pad 0 0\n"
               "8.5 hold CamHoldPitch 1.5\n8.8 pad 0 0.8\n9.4 pad 0 0\n");
  runTo(7.2);
  EXPECT_EQ(settings->get("pitch_hold_mode"), "hold");
  const float before = pitch();
  runTo(8.2);
  EXPECT_NE(pitch(), before) << "the key is up again: the drag tilts the view";
  // The new baseline is taken after the first drag ends at 8.0 s and before the key goes down at
  // 8.5 s.
  const float tilted = pitch();
  runTo(9.6);
  EXPECT_FLOAT_EQ(pitch(), tilted) << "held down through the drag";
}

}  // namespace
