/*
 * Checks that key bindings and the mouse-look choice pass from one run to the next through the
 * key-value store, and that bad stored values fall back to the defaults. Each test begins with an
 * emptied folder and the shipped bindings, writes a store file, then builds a store and the
 * control settings over it. Building the settings applies the stored values to the input. Opening
 * the same folder again plays the part of a new run.
 */
#include "engine/platform/control_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/key_value_store.h"

namespace kb {
namespace {

// A store folder per test, the shipped bindings, and the log lines written meanwhile.
struct ControlStore : ::testing::Test {
  std::string dir;
  std::vector<std::string> logged;
  int sink = 0;
  World world;
  Input input;

  void SetUp() override {
    dir = std::string(KB_BINARY_DIR) + "/test-controls/" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    // The sink captures this fixture, so it must be removed before the fixture goes; its number is
    // kept for that.
    sink = Log::instance().addSink([this](const std::string& l) { logged.push_back(l); });
    input.install(world);
    input.setBindings(InputBindings::load(KB_SOURCE_DIR "/data/input/bindings.json"));
  }
  void TearDown() override { Log::instance().removeSink(sink); }
  void writeStore(const std::string& text) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/store.txt") << text;
  }
};

TEST_F(ControlStore, ARebindingAndTheMouseLookOutliveTheRunBesideTheProgress) {
  writeStore("i unlockedLevel_ep 4\ni RateUS 1\n");
  {
    KeyValueStore store(dir);
    ControlSettings controls(input, store);
    EXPECT_EQ(ControlSettings::current(), &controls);
    EXPECT_EQ(controls.mouseLook(), MouseLook::Hold) << "hold unless the player chose otherwise";
    // No value means the key was taken; otherwise the reason is returned, as for the clash below.
    EXPECT_EQ(controls.rebind("Punch", {ControlDevice::Keyboard, "T"}), std::nullopt);
    EXPECT_EQ(controls.rebind("Kick", {ControlDevice::Keyboard, "T"}), "key T is already bound to Punch");
    controls.setMouseLook(MouseLook::Captured);
  }
  EXPECT_EQ(ControlSettings::current(), nullptr);
  // The input outlives the block and still carries the changed settings. Putting the defaults back
  // ensures that what is read later came from the store.
  input.setBindings(InputBindings::load(KB_SOURCE_DIR "/data/input/bindings.json"));
  input.setMouseLook(MouseLook::Hold);
  KeyValueStore store(dir);  // a new run
  EXPECT_EQ(store.getInt("unlockedLevel_ep"), 4);
  EXPECT_EQ(store.getInt("RateUS"), 1);
  EXPECT_EQ(store.getString("binding_key_Punch"), "T");
  ControlSettings controls(input, store);
  EXPECT_EQ(controls.remap().current("Punch", ControlDevice::Keyboard), "T");
  EXPECT_EQ(input.mouseLook(), MouseLook::Captured);

  controls.resetToDefaults();
  // Read through a second store, so the removal must already be on disk while the first is open.
  EXPECT_FALSE(KeyValueStore(dir).hasKey("binding_key_Punch")) << "reset removes the stored binding";
  EXPECT_EQ(controls.remap().current("Punch", ControlDevice::Keyboard), "Q");
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(ControlStore, ACorruptStoredBindingFallsBackToTheDefaultWithOneLine) {
  // A sound binding sits among the bad lines: one bad entry must not cost the others.
  writeStore("i unlockedLevel_ep 2\ns binding_key_Jump Spcae\ns binding_key_Kick T\ns mouse_look sideways\n");
  KeyValueStore store(dir);
  ControlSettings controls(input, store);
  EXPECT_EQ(controls.remap().current("Jump", ControlDevice::Keyboard), "Space");
  EXPECT_EQ(controls.remap().current("Kick", ControlDevice::Keyboard), "T");
  EXPECT_EQ(input.mouseLook(), MouseLook::Hold);
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "warning: store: binding_key_Jump: unknown key Spcae; the default is kept",
                        "warning: store: mouse_look: \"sideways\" is neither hold nor captured; hold is used",
                    }));
  EXPECT_EQ(store.getInt("unlockedLevel_ep"), 2) << "the progress is untouched";
}

}  // namespace
}  // namespace kb
