/*
 * Rebinding is exercised against a live Input: a change is made through the remapper, then checked
 * by the text it returns and by what a pressed key does in a world frame. The fixture builds
 * World, Input and remapper afresh for each test and loads the bindings from the source tree's
 * JSON, so the expected keys and action names depend on that data file. A rebind returns no value
 * on success and a reason on refusal. Changes can be taken out as string pairs and put back, with
 * one line reported for each pair that cannot be used.
 */
#include "engine/input/input_remap.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace kb {
namespace {

// The shipped bindings in a live Input, so a rebinding is checked by pressing the control.
class RemapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The remapper is made last, over an Input that already holds the shipped bindings, since the
    // tests take those as its defaults.
    input.install(world);
    input.setBindings(InputBindings::load(KB_SOURCE_DIR "/data/input/bindings.json"));
    remap = std::make_unique<InputRemap>(input);
  }
  // Presses `key` for one frame; true when `button` went down in it.
  bool keyPresses(const char* key, const char* button) {
    // The press is sent before the frame that takes it in, and the button is read before the
    // release. The second frame lets the release through, so a later call starts with the key up.
    input.keyDown(key);
    world.frame(0.02f);
    const bool down = input.getButtonDown(button);
    input.keyUp(key);
    world.frame(0.02f);
    return down;
  }

  // Members are destroyed in reverse order, so the remapper goes before the Input it was given,
  // and Input before the world it was installed in.
  World world;
  Input input;
  std::unique_ptr<InputRemap> remap;
};

TEST_F(RemapFixture, ARefusedRebindNamesTheHolderAndChangesNothing) {
  struct Case {
    const char* action;
    Control control;
    const char* reason;
  };
  const Case cases[] = {
      {"Punch", {ControlDevice::Keyboard, "Space"}, "key Space is already bound to Jump"},
      {"Punch", {ControlDevice::Keyboard, "1"}, "key 1 is already bound to First-person camera"},
      {"Jump", {ControlDevice::Keyboard, "W"}, "key W is already bound to Move forward"},
      {"Jump", {ControlDevice::Keyboard, "Escape"}, "key Escape is already bound to Back"},
      {"Kick", {ControlDevice::Gamepad, "a"}, "gamepad a is already bound to Jump"},
      {"Kick", {ControlDevice::Mouse, "right"}, "mouse right is already bound to Turn camera (hold)"},
      {"Kick", {ControlDevice::Keyboard, "Qq"}, "unknown key Qq"},
      {"Horizontal", {ControlDevice::Keyboard, "T"}, "no action named \"Horizontal\" can be rebound"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> why = remap->rebind(c.action, c.control);
    ASSERT_TRUE(why.has_value()) << c.action;
    EXPECT_EQ(*why, c.reason);
    EXPECT_TRUE(remap->isDefault()) << c.action;
  }
  // The remapper calling itself unchanged is not enough; the old key must still work in Input
  // after the refusals.
  EXPECT_TRUE(keyPresses("Q", "Punch"));
}

TEST_F(RemapFixture, AReboundKeyDrivesTheActionAndTheOldOneNoLonger) {
  EXPECT_EQ(remap->rebind("Punch", {ControlDevice::Keyboard, "T"}), std::nullopt);
  EXPECT_EQ(remap->current("Punch", ControlDevice::Keyboard), "T");
  EXPECT_EQ(remap->current("Punch", ControlDevice::Mouse), "left") << "other devices keep theirs";
  EXPECT_TRUE(keyPresses("T", "Punch"));
  EXPECT_FALSE(keyPresses("Q", "Punch"));
  // The freed key may now go to another action; rebinding to what it has is no clash.
  EXPECT_EQ(remap->rebind("Kick", {ControlDevice::Keyboard, "Q"}), std::nullopt);
  // Q is now held by Kick itself, so the clash check has to leave out the action being rebound.
  EXPECT_EQ(remap->rebind("Kick", {ControlDevice::Keyboard, "Q"}), std::nullopt);
  EXPECT_TRUE(keyPresses("Q", "Kick"));
  EXPECT_EQ(remap->rebind("Jump", {ControlDevice::Gamepad, "rightstick"}),
            "gamepad rightstick is already bound to Change camera");

  remap->resetToDefaults();
  EXPECT_TRUE(remap->isDefault());
  EXPECT_TRUE(keyPresses("Q", "Punch"));
  EXPECT_FALSE(keyPresses("T", "Punch"));
  EXPECT_TRUE(keyPresses("R", "Kick"));
}

TEST_F(RemapFixture, ChangesGoToStoreEntriesAndComeBackEvenAsASwap) {
  // Punch and Kick swap keys through a free one.
  ASSERT_EQ(remap->rebind("Punch", {ControlDevice::Keyboard, "T"}), std::nullopt);
  // Q is free because Punch has moved to T, and this in turn frees R for Punch. Swapping directly
  // would be refused, as the other action still holds the key.
  ASSERT_EQ(remap->rebind("Kick", {ControlDevice::Keyboard, "Q"}), std::nullopt);
  ASSERT_EQ(remap->rebind("Punch", {ControlDevice::Keyboard, "R"}), std::nullopt);
  ASSERT_EQ(remap->rebind("Jump", {ControlDevice::Gamepad, "y"}), "gamepad y is already bound to Kick");
  const auto entries = remap->storeEntries();
  // Just the final keys are stored: the stop at T leaves no trace, and neither does the refused
  // gamepad change.
  EXPECT_EQ(entries, (std::map<std::string, std::string>{{"binding_key_Kick", "Q"}, {"binding_key_Punch", "R"}}));

  remap->resetToDefaults();
  // The entries must be judged together. Taken singly from the defaults, Kick to Q would clash
  // with Punch, which has not yet moved to R.
  EXPECT_EQ(remap->restore(entries), std::vector<std::string>{});
  EXPECT_EQ(remap->storeEntries(), entries);
  EXPECT_TRUE(keyPresses("R", "Punch"));
  EXPECT_TRUE(keyPresses("Q", "Kick"));
}

TEST_F(RemapFixture, AnUnusableStoredEntryKeepsTheDefaultWithOneLine) {
  const std::vector<std::string> problems = remap->restore({{"binding_key_Punch", "Qq"},
                                                            {"binding_pad_Kick", "a"},
                                                            {"binding_key_Nothing", "T"},
                                                            {"binding_mouse_Throw", "right,left"},
                                                            {"binding_key_Sprint", "T"}});
  // The order of the lines is checked too, and it is not the sorted order of the names: the pad
  // line comes before the mouse one. Throw clashes because right turns the camera and left is
  // Punch.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "binding_key_Nothing: no such binding; ignored",
                          "binding_key_Punch: unknown key Qq; the default is kept",
                          "binding_pad_Kick: clashes with another binding; the default is kept",
                          "binding_mouse_Throw: clashes with another binding; the default is kept",
                      }));
  EXPECT_EQ(remap->current("Punch", ControlDevice::Keyboard), "Q");
  EXPECT_EQ(remap->current("Kick", ControlDevice::Gamepad), "y");
  // Throw has no mouse control by default, so keeping the default means an empty name.
  EXPECT_EQ(remap->current("Throw", ControlDevice::Mouse), "");
  EXPECT_EQ(remap->current("Sprint", ControlDevice::Keyboard), "T") << "a good entry is kept";
  EXPECT_TRUE(input.bindings().conflicts().empty());
}

}  // namespace
}  // namespace kb
