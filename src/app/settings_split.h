#pragma once
// The player's settings live in a store of their own, settings.txt in the config folder, apart
// from the progress (store.txt in the data folder). Earlier builds kept both in store.txt; the
// first start of this one moves the settings out, never losing one:
//   1. the settings are copied to settings.txt, which is read back and compared key by key;
//   2. only then is store.txt copied aside whole as store.txt.before-split, and the settings are
//      removed from store.txt.
// Any step that fails leaves store.txt as it was and costs one warning; the settings then stay in
// the progress store for this run, and the next start tries again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kb {
class KeyValueStore;
}

namespace app {

class SettingsSplit {
 public:
  static constexpr const char* kFileName = "settings.txt";
  static constexpr const char* kBeforeSplitSuffix = ".before-split";

  // A key of the settings screen or of the controls (bindings, mouse look), not of the progress.
  static bool isSettingKey(const std::string& key);
  // The settings store in `configFolder`, after the move above when it is due; nullptr when the
  // move failed and `progress` keeps the settings for this run.
  static std::unique_ptr<kb::KeyValueStore> open(kb::KeyValueStore& progress, const std::string& configFolder);
  // Writes the values into `folder` as this build keeps them, the settings in settings.txt and the
  // rest in store.txt (a replay's or a test's starting store); false when a file cannot be written.
  static bool seed(const std::string& folder, const std::vector<std::pair<std::string, int>>& ints,
                   const std::vector<std::pair<std::string, std::string>>& strings);
};

}  // namespace app
