#pragma once
// SettingsLevel: a level as CutSceneLevel builds it, with the player's settings installed (a fresh
// store under the build tree), so that a script can change them by taps on the settings screen;
// and a script's times counted from the level's load.
#include <memory>
#include <string>

#include "engine/platform/key_value_store.h"
#include "state/settings_store.h"
#include "ui/cutscene/cut_scene_level.h"

namespace kbtest {

class SettingsLevel : public CutSceneLevel {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Into play, then the pause panel's settings on their Access page; `taps` from 5.0 s; play again
  // from 6.0 s.
  static std::string throughAccessPage(const std::string& taps);

  std::unique_ptr<kb::KeyValueStore> store;
  std::unique_ptr<SettingsStore> settings;
};

}  // namespace kbtest
