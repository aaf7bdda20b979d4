/*
 * Keeps setting keys in a store file apart from progress keys, and moves them there from the
 * progress store when the settings file does not exist yet. The existence of that file is the mark
 * of a finished move, so a copy that fails its check is removed again. The order protects the
 * data: write the new file, read it back, set the old file aside, and only then delete the keys
 * from progress. A null result tells the caller to go on using the progress store for settings.
 */
#include "app/settings_split.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/control_settings.h"
#include "engine/platform/key_value_store.h"
#include "state/settings_store.h"

namespace app {

namespace {

// The type must match as well as the value: a key held as an integer in the first store does not
// equal a string of the same digits in the second.
bool sameValue(const kb::KeyValueStore& a, const kb::KeyValueStore& b, const std::string& key) {
  if (a.ints().count(key)) return b.ints().count(key) && a.getInt(key) == b.getInt(key);
  return b.strings().count(key) && a.getString(key) == b.getString(key);
}

}  // namespace

bool SettingsSplit::seed(const std::string& folder, const std::vector<std::pair<std::string, int>>& ints,
                         const std::vector<std::pair<std::string, std::string>>& strings) {
  kb::KeyValueStore progress(folder), settings(folder, kFileName);
  for (const auto& [key, value] : ints) (isSettingKey(key) ? settings : progress).setInt(key, value);
  for (const auto& [key, value] : strings) (isSettingKey(key) ? settings : progress).setString(key, value);
  // A failed progress save ends the expression, so the settings file is then not saved.
  return progress.save() && settings.save();
}

bool SettingsSplit::isSettingKey(const std::string& key) {
  // rfind with start position 0 tests for a prefix: "binding_jump" matches, "my_binding_jump" does
  // not.
  return SettingsStore::definition(key) != nullptr || key.rfind("binding_", 0) == 0 ||
         key == kb::ControlSettings::kMouseLookKey;
}

std::unique_ptr<kb::KeyValueStore> SettingsSplit::open(kb::KeyValueStore& progress, const std::string& configFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string file = configFolder + "/" + kFileName;
  auto settings = std::make_unique<kb::KeyValueStore>(configFolder, kFileName);
  // symlink_status looks at the link itself, so even a link whose target is gone counts as an
  // existing file and stops the move.
  if (fs::exists(fs::symlink_status(file, ec))) return settings;  // moved before, or written by this build

  std::vector<std::string> keys;
  for (const auto& [key, value] : progress.ints())
    if (isSettingKey(key)) keys.push_back(key);
  for (const auto& [key, value] : progress.strings())
    if (isSettingKey(key)) keys.push_back(key);
  // Nothing to move: no file is saved here, so a later start looks again.
  if (keys.empty()) return settings;

  const auto keep = [&](const std::string& why) -> std::unique_ptr<kb::KeyValueStore> {
    kb::Log::write("warning: settings: cannot move them from " + progress.path() + " to " + file + ": " + why +
                   "; they stay where they are for now");
    return nullptr;
  };
  for (const std::string& key : keys) {
    if (progress.ints().count(key))
      settings->setInt(key, progress.getInt(key));
    else
      settings->setString(key, progress.getString(key));
  }
  if (!settings->save()) return keep("settings.txt cannot be written");
  // A second store on the same file compares what reached the disk, not the values still held in
  // memory by the first.
  const kb::KeyValueStore check(configFolder, kFileName);
  for (const std::string& key : keys) {
    if (!sameValue(progress, check, key)) {
      fs::remove(file, ec);  // a wrong copy must not pass for a finished move next time
      return keep("settings.txt did not read back as written (" + key + ")");
    }
  }
  const std::string before = progress.path() + kBeforeSplitSuffix;
  // An aside copy that already exists is never overwritten.
  if (!fs::exists(fs::symlink_status(before, ec))) {
    fs::copy_file(progress.path(), before, ec);
    if (ec) {
      // The settings are in settings.txt now, which wins from here on; store.txt keeps its copy.
      kb::Log::write("warning: settings: moved to " + file + ", but " + progress.path() + " keeps them too (" + before +
                     " cannot be written: " + ec.message() + ")");
      return settings;
    }
  }
  for (const std::string& key : keys) progress.deleteKey(key);
  if (!progress.save()) return settings;  // it warned; settings.txt wins over the leftovers anyway
  kb::Log::write("settings: moved from " + progress.path() + " to " + file + "; the file as it was is kept as " +
                 before);
  return settings;
}

}  // namespace app
