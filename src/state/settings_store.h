#pragma once
// SettingsStore: the player's settings (volumes, view turning, on-screen controls, text size,
// graphics, full screen), kept in the key-value store beside the progress, one key each, and the
// table that says what each one may hold.
//
// Values are tokens: a whole number within a range ("80"), or one of a list ("auto", "1024").
// Stored values are checked when the store is opened: a value out of range, off the list or of
// the wrong kind falls back to its default, is dropped from the store, and costs one warning
// line naming the key, the value and what it should be. set() checks too and refuses a bad token.
// A change is written and saved at once, then every listener hears its key: the app applies it
// to the engine (settings_effects.h), screens show it.
//
// The graphics parts (render_scale, shadow_size, msaa, max_fps, vsync) follow the chosen preset
// until the player sets one; choosing a preset again drops the parts set on top of it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kb {
class KeyValueStore;
}

struct SettingDef {
  std::string key;
  std::string label;                 // the name the settings screen shows
  std::string help;                  // what it does, in a line the settings screen shows
  std::string defaultValue;          // a token
  int min = 0, max = 0, step = 1;    // a number setting (options empty)
  std::string suffix;                // shown after a number ("%")
  std::vector<std::string> options;  // the tokens of a list setting
  std::vector<std::string> labels;   // what the screen shows for each option
  bool textValue = false;            // stored as text (word options), else as a number
  bool qualityPart = false;          // follows graphics_quality until set

  bool isList() const { return !options.empty(); }
  // Why `token` does not fit, or empty when it does.
  std::string problem(const std::string& token) const;
};

class SettingsStore {
 public:
  static const std::vector<SettingDef>& definitions();
  static const SettingDef* definition(std::string_view key);

  // Reads and checks the settings held in `store` (which must outlive this object).
  explicit SettingsStore(kb::KeyValueStore& store);

  // The current token: the stored one, else the default (for graphics parts, the preset's).
  std::string get(std::string_view key) const;
  int getInt(std::string_view key) const;
  bool getBool(std::string_view key) const { return getInt(key) != 0; }
  // Whether the player chose this value (it is in the store).
  bool isSet(std::string_view key) const;
  // Checks, stores and saves `token`, then tells the listeners; false (nothing changes) when the
  // key is unknown or the token does not fit.
  bool set(std::string_view key, const std::string& token);
  // Every setting back to its default: removed from the store, listeners told for each key.
  void resetAll();

  int onChange(std::function<void(const std::string& key)> listener);
  void removeListener(int id);

  // Whether voices and shouts are captioned: "captions" on, or auto (its default) with the deaf
  // and hard of hearing setting on.
  bool captionsShown() const;

  // The settings of the running game (set by the app); nullptr before.
  static SettingsStore* current();
  static void setCurrent(SettingsStore* settings);

 private:
  void load();
  void notify(const std::string& key);
  std::string presetValue(const SettingDef& def) const;

  kb::KeyValueStore& store_;
  std::map<std::string, std::string, std::less<>> values_;  // the valid stored tokens
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
  int nextListener_ = 1;
};
