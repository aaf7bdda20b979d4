/*
 * Defines the player's settings in one table and keeps the chosen values as text tokens, backed by
 * a key-value store. Loading and setting both check a token against its definition, so values_
 * holds only accepted tokens. A key absent from values_ reads as its default or, for a part of the
 * graphics quality, as what the current preset gives. A change is written to memory, then to the
 * store, and only then announced to the listeners.
 */
#include "state/settings_store.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/translation.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/render_quality.h"

namespace {

// The default becomes text like every other value: 80 is held as "80". The range and step are
// enforced later by problem().
SettingDef number(std::string key, std::string label, int def, int lo, int hi, int step, std::string suffix = "%") {
  SettingDef d;
  d.key = std::move(key);
  d.label = std::move(label);
  d.defaultValue = std::to_string(def);
  d.min = lo;
  d.max = hi;
  d.step = step;
  d.suffix = std::move(suffix);
  return d;
}

// Options and labels are parallel, so entry i of one must belong to entry i of the other. `text`
// decides whether the token is stored as a string or as an integer; load() drops a stored value of
// the other kind.
SettingDef list(std::string key, std::string label, std::string def, std::vector<std::string> options,
                std::vector<std::string> labels, bool text) {
  SettingDef d;
  d.key = std::move(key);
  d.label = std::move(label);
  d.defaultValue = std::move(def);
  d.options = std::move(options);
  d.labels = std::move(labels);
  d.textValue = text;
  return d;
}

// A two-entry list whose tokens "0" and "1" are stored as integers.
SettingDef toggle(std::string key, std::string label, bool def) {
  return list(std::move(key), std::move(label), def ? "1" : "0", {"0", "1"}, {kb::trLater("Off"), kb::trLater("On")},
              false);
}

// The language: the system's unless the player chose one; each shown by its own name.
SettingDef language() {
  // Both lists start with the system entry and grow together, which keeps each code at the index
  // of its name.
  std::vector<std::string> codes{"auto"}, names{kb::trLater("System")};
  for (const kb::LanguageInfo& l : kb::Translation::languages()) {
    codes.push_back(l.code);
    names.push_back(l.nativeName);
  }
  return list("language", kb::trLater("Language"), "auto", std::move(codes), std::move(names), true);
}

SettingDef with(SettingDef d, std::string help) {
  d.help = std::move(help);
  return d;
}

// Marks a setting that follows the quality preset while the player has not chosen it, and whose
// own choice is cleared when another preset is picked.
SettingDef part(SettingDef d) {
  d.qualityPart = true;
  return d;
}

// Labels and help lines are the English source strings, here and nowhere else, so that a
// translation layer takes them from one table.
std::vector<SettingDef> makeDefinitions() {
  // The order here is also the order in which load() reads the keys and resetAll() announces them.
  // For the parts of the graphics quality, the default given here is not what an unset key reads
  // as: get() asks the preset instead.
  return {
      with(toggle("hearing_support", kb::trLater("Deaf or hard of hearing"), false),
           kb::trLater("Turns on captions for voices and shouts (with Captions on Auto)")),
      with(
          list("captions", kb::trLater("Captions"), "auto", {"auto", "on", "off"},
               {kb::trLater("Auto"), kb::trLater("On"), kb::trLater("Off")}, true),
          kb::trLater("Shows who speaks and what while a voice or shout plays; Auto: on with Deaf or hard of hearing")),
      with(list("palette", kb::trLater("Colour palette"), "standard", {"standard", "colour_safe"},
                {kb::trLater("Standard"), kb::trLater("Colour-blind safe")}, true),
           kb::trLater("Map marks, arrow zones and health bars in colours colour-blind players tell apart")),
      with(list("sprint_mode", kb::trLater("Sprint"), "toggle", {"toggle", "hold"},
                {kb::trLater("Toggle"), kb::trLater("Hold")}, true),
           kb::trLater("Toggle: a press starts sprinting, the next stops it; Hold: sprint while the button is held")),
      with(list("pitch_hold_mode", kb::trLater("Camera pitch hold"), "hold", {"hold", "toggle"},
                {kb::trLater("Hold"), kb::trLater("Toggle")}, true),
           kb::trLater(
               "Keeps the view's height while turning; Hold: while the key is held; Toggle: a press, then another")),
      number("music_volume", kb::trLater("Music"), 80, 0, 100, 10),
      number("effects_volume", kb::trLater("Effects"), 100, 0, 100, 10),
      number("voice_volume", kb::trLater("Voice"), 100, 0, 100, 10),
      number("look_mouse_sensitivity", kb::trLater("Mouse sensitivity"), 100, 25, 300, 25),
      toggle("look_mouse_invert", kb::trLater("Mouse invert Y"), false),
      number("look_stick_sensitivity", kb::trLater("Stick sensitivity"), 100, 25, 300, 25),
      toggle("look_stick_invert", kb::trLater("Stick invert Y"), false),
      number("look_touch_sensitivity", kb::trLater("Touch pad sensitivity"), 100, 25, 300, 25),
      toggle("look_touch_invert", kb::trLater("Touch pad invert Y"), false),
      list("touch_controls", kb::trLater("Touch controls"), "auto", {"always", "never", "auto"},
           {kb::trLater("Always"), kb::trLater("Never"), kb::trLater("Auto")}, true),
      number("touch_controls_size", kb::trLater("Controls size"), 100, 75, 125, 5),
      number("touch_controls_opacity", kb::trLater("Controls opacity"), 100, 20, 100, 10),
      language(),
      number("text_scale", kb::trLater("Text size"), 100, 80, 140, 10),
      number("camera_shake", kb::trLater("Camera shake"), 100, 0, 100, 25),
      toggle("fullscreen", kb::trLater("Fullscreen"), false),
      list("graphics_quality", kb::trLater("Quality"), "auto", {"auto", "low", "medium", "high"},
           {kb::trLater("Auto"), kb::trLater("Low"), kb::trLater("Medium"), kb::trLater("High")}, true),
      part(list("render_scale", kb::trLater("Resolution"), "100", {"50", "60", "75", "90", "100"},
                {"50%", "60%", "75%", "90%", "100%"}, false)),
      part(list("shadow_size", kb::trLater("Shadows"), "2048", {"0", "512", "1024", "2048"},
                {kb::trLater("Off"), "512", "1024", "2048"}, false)),
      part(list("msaa", kb::trLater("Anti-aliasing"), "4", {"0", "2", "4"}, {kb::trLater("Off"), "2x", "4x"}, false)),
      part(list("max_fps", kb::trLater("Frame cap"), "0", {"30", "60", "120", "0"},
                {"30", "60", "120", kb::trLater("Off")}, false)),
      part(
          list("vsync", kb::trLater("Vertical sync"), "1", {"0", "1"}, {kb::trLater("Off"), kb::trLater("On")}, false)),
  };
}

// Takes an optional minus sign and digits only, so "-5" passes while "+5", " 5", "-" and an empty
// text fail. `out` is written only on success. The length limit keeps the sum well within long
// long.
bool parseWhole(const std::string& text, int& out) {
  if (text.empty() || text.size() > 10) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = static_cast<int>(text[0] == '-' ? -v : v);
  return true;
}

// Puts " or " before the last word and commas before the others: auto, on, off becomes "auto, on
// or off".
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i)
    out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return out;
}

// Returns a reference to the one static pointer, so the same function serves reading and replacing
// it.
SettingsStore*& currentSettings() {
  static SettingsStore* s = nullptr;
  return s;
}

}  // namespace

// An empty result means the token is accepted; otherwise the text completes a sentence such as the
// warning in load().
std::string SettingDef::problem(const std::string& token) const {
  if (isList()) {
    if (std::find(options.begin(), options.end(), token) != options.end()) return {};
    return "not " + joined(options);
  }
  int v = 0;
  if (!parseWhole(token, v)) return "not a whole number";
  if (v < min || v > max) return "outside " + std::to_string(min) + " to " + std::to_string(max);
  // Steps count from the minimum, not from 0. With 25 to 300 in steps of 25, 125 passes (100 % 25
  // is 0) and 110 fails (85 % 25 is 10).
  if ((v - min) % step != 0) return "not in steps of " + std::to_string(step) + " from " + std::to_string(min);
  return {};
}

// Built at the first call and constant afterwards, so pointers handed out by definition() stay
// valid.
const std::vector<SettingDef>& SettingsStore::definitions() {
  static const std::vector<SettingDef> defs = makeDefinitions();
  return defs;
}

const SettingDef* SettingsStore::definition(std::string_view key) {
  for (const SettingDef& d : definitions())
    if (d.key == key) return &d;
  return nullptr;
}

// Keeps a reference to the store, which must therefore outlive this object.
SettingsStore::SettingsStore(kb::KeyValueStore& store) : store_(store) { load(); }

// Reads every defined key that is present; a missing one stays out of values_ and so keeps
// following its default or preset.
void SettingsStore::load() {
  bool dropped = false;
  for (const SettingDef& d : definitions()) {
    if (!store_.hasKey(d.key)) continue;
    const bool isText = store_.strings().count(d.key) != 0;
    std::string token = isText ? store_.getString(d.key) : std::to_string(store_.getInt(d.key));
    std::string why;
    // The stored kind is compared before the value, so a number stored for "palette" is refused
    // without looking at the options.
    if (isText != d.textValue)
      why = d.textValue ? "a number, not a word" : "text, not a number";
    else
      why = d.problem(token);
    if (why.empty()) {
      values_[d.key] = token;
      continue;
    }
    kb::Log::write("warning: settings: stored " + d.key + " \"" + token + "\" is " + why + "; using " +
                   (d.qualityPart ? "the quality preset's" : "the default " + d.defaultValue));
    // Deleting the refused entry keeps the same warning from coming back at the next load. The
    // store is saved once after the loop, however many entries went.
    store_.deleteKey(d.key);
    dropped = true;
  }
  if (dropped) store_.save();
}

std::string SettingsStore::presetValue(const SettingDef& def) const {
  // This get() cannot lead back here, because "graphics_quality" is not itself a quality part.
  // When parse() gives no preset, autoPreset() picks one.
  std::optional<kb::QualityPreset> p = kb::RenderQuality::parse(get("graphics_quality"));
  const kb::RenderQuality q = kb::RenderQuality::of(p ? *p : kb::RenderQuality::autoPreset());
  if (def.key == "render_scale") {
    // The nearest offered step, so the screen always shows one of its choices.
    const int pct = static_cast<int>(q.resolutionScale * 100.0f + 0.5f);
    std::string best = def.defaultValue;
    // Larger than the gap of any scale from 0 to 1, so the first option always replaces it. A
    // scale of 0.7 gives 70, which is 10 from "60" and 5 from "75", so "75" wins. On a tie the
    // earlier, lower option stays: 55 gives "50".
    int bestGap = 1000;
    for (const std::string& o : def.options)
      if (int gap = std::abs(std::stoi(o) - pct); gap < bestGap) bestGap = gap, best = o;
    return best;
  }
  if (def.key == "shadow_size") return std::to_string(q.shadowMapSize);
  if (def.key == "msaa") return std::to_string(q.msaaSamples);
  if (def.key == "max_fps") return std::to_string(q.maxFps);
  if (def.key == "vsync") return q.vsync ? "1" : "0";
  return def.defaultValue;
}

// The player's choice comes first, then the preset for a quality part, then the default. An
// unknown key gives an empty string.
std::string SettingsStore::get(std::string_view key) const {
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  const SettingDef* d = definition(key);
  if (!d) return {};
  return d->qualityPart ? presetValue(*d) : d->defaultValue;
}

// A word such as "auto", or an unknown key, reads as 0.
int SettingsStore::getInt(std::string_view key) const {
  int v = 0;
  return parseWhole(get(key), v) ? v : 0;
}

bool SettingsStore::isSet(std::string_view key) const { return values_.find(key) != values_.end(); }

// Returns false, with nothing changed, for an unknown key or a refused token.
bool SettingsStore::set(std::string_view key, const std::string& token) {
  const SettingDef* d = definition(key);
  if (!d || !d->problem(token).empty()) return false;
  // Choosing the same value again skips the save and the listeners; picking the current preset
  // again therefore leaves the player's chosen parts alone. An unset key goes on even if the token
  // equals its default, which turns the default into a choice.
  if (isSet(key) && get(key) == token) return true;
  values_[d->key] = token;
  if (d->textValue)
    store_.setString(d->key, token);
  else
    store_.setInt(d->key, std::stoi(token));
  // Picking a preset discards the parts chosen one by one. With shadow_size at "512", setting the
  // quality to "high" erases that choice, and both keys are announced so that the shadows follow
  // the preset again.
  std::vector<std::string> changed{d->key};
  if (d->key == "graphics_quality")
    for (const SettingDef& p : definitions())
      if (p.qualityPart && isSet(p.key)) {
        values_.erase(p.key);
        store_.deleteKey(p.key);
        changed.push_back(p.key);
      }
  // Saved before anyone is told, so a listener that reads any of the changed keys finds the final
  // values.
  store_.save();
  for (const std::string& k : changed) notify(k);
  return true;
}

// Announces every defined key, including those that were never set, once all values are gone.
void SettingsStore::resetAll() {
  std::vector<std::string> keys;
  for (const auto& [k, v] : values_) keys.push_back(k);
  for (const std::string& k : keys) store_.deleteKey(k);
  values_.clear();
  store_.save();
  for (const SettingDef& d : definitions()) notify(d.key);
}

void SettingsStore::notify(const std::string& key) {
  // Works on a copy, so a listener may add or remove listeners while being called. One removed
  // during the round can still get this call.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(key);
}

// The returned id is the one stored with the listener, as the counter moves on only afterwards.
// Pass it to removeListener(); an id that is not registered does nothing there.
int SettingsStore::onChange(std::function<void(const std::string&)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void SettingsStore::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

SettingsStore* SettingsStore::current() { return currentSettings(); }
// Only the pointer is kept: whoever sets it must clear it with null before the store is destroyed.
// Until it is set, current() gives null, which callers have to check.
void SettingsStore::setCurrent(SettingsStore* settings) { currentSettings() = settings; }

// "on" and "off" decide alone; the hearing support setting counts only under "auto".
bool SettingsStore::captionsShown() const {
  const std::string c = get("captions");
  return c == "on" || (c == "auto" && getBool("hearing_support"));
}
