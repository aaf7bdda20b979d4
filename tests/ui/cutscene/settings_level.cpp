/*
 * Gives each test its own empty settings store, in a directory named after its suite and test, and
 * builds the scripts that reach the settings screen.
 */
#include "ui/cutscene/settings_level.h"

#include <filesystem>
#include <sstream>

#include "engine/platform/key_value_store.h"
#include "state/settings_store.h"

namespace kbtest {

void SettingsLevel::SetUp() {
  const std::filesystem::path dir = std::filesystem::path(KB_BINARY_DIR) / "test-settings-level" /
                                    ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(dir);
  store = std::make_unique<kb::KeyValueStore>(dir.string());
  settings = std::make_unique<SettingsStore>(*store);
  SettingsStore::setCurrent(settings.get());
  // Runs last, so the settings are already current while the base sets up; TearDown undoes this in
  // reverse.
  CutSceneLevel::SetUp();
}

void SettingsLevel::TearDown() {
  CutSceneLevel::TearDown();
  SettingsStore::setCurrent(nullptr);
}

// `taps` must fall between 4.5 and 5.5 s, while the Access page is open.
std::string SettingsLevel::throughAccessPage(const std::string& taps) {
  return "2.3 tap SkipButton\n2.8 tap ObjectiveButton\n3.5 tap PauseButton\n4.0 tap SettingsButton\n"
         "4.5 tap AccessTab\n" +
         taps + "5.5 tap SettingsBackButton\n6.0 tap ResumeButton\n";
}

}  // namespace kbtest
