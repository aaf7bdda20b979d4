#include "state/settings_store.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/render_quality.h"

namespace {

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

SettingDef toggle(std::string key, std::string label, bool def) {
  return list(std::move(key), std::move(label), def ? "1" : "0", {"0", "1"}, {"Off", "On"}, false);
}

SettingDef with(SettingDef d, std::string help) {
  d.help = std::move(help);
  return d;
}

SettingDef part(SettingDef d) {
  d.qualityPart = true;
  return d;
}

// Labels and help lines are the English source strings, here and nowhere else, so that a
// translation layer takes them from one table.
std::vector<SettingDef> makeDefinitions() {
  return {
      with(toggle("hearing_support", "Deaf or hard of hearing", false),
           "Turns on captions for voices and shouts (with Captions on Auto)"),
      with(list("captions", "Captions", "auto", {"auto", "on", "off"}, {"Auto", "On", "Off"}, true),
           "Shows who speaks and what while a voice or shout plays; Auto: on with Deaf or hard of hearing"),
      with(list("palette", "Colour palette", "standard", {"standard", "colour_safe"}, {"Standard", "Colour-blind safe"},
                true),
           "Map marks, arrow zones and health bars in colours colour-blind players tell apart"),
      number("music_volume", "Music", 80, 0, 100, 10),
      number("effects_volume", "Effects", 100, 0, 100, 10),
      number("voice_volume", "Voice", 100, 0, 100, 10),
      number("look_mouse_sensitivity", "Mouse sensitivity", 100, 25, 300, 25),
      toggle("look_mouse_invert", "Mouse invert Y", false),
      number("look_stick_sensitivity", "Stick sensitivity", 100, 25, 300, 25),
      toggle("look_stick_invert", "Stick invert Y", false),
      number("look_touch_sensitivity", "Touch pad sensitivity", 100, 25, 300, 25),
      toggle("look_touch_invert", "Touch pad invert Y", false),
      list("touch_controls", "Touch controls", "auto", {"always", "never", "auto"}, {"Always", "Never", "Auto"}, true),
      number("touch_controls_size", "Controls size", 100, 75, 125, 5),
      number("touch_controls_opacity", "Controls opacity", 100, 20, 100, 10),
      number("text_scale", "Text size", 100, 80, 140, 10),
      number("camera_shake", "Camera shake", 100, 0, 100, 25),
      toggle("fullscreen", "Fullscreen", false),
      list("graphics_quality", "Quality", "auto", {"auto", "low", "medium", "high"}, {"Auto", "Low", "Medium", "High"},
           true),
      part(list("render_scale", "Resolution", "100", {"50", "60", "75", "90", "100"},
                {"50%", "60%", "75%", "90%", "100%"}, false)),
      part(list("shadow_size", "Shadows", "2048", {"0", "512", "1024", "2048"}, {"Off", "512", "1024", "2048"}, false)),
      part(list("msaa", "Anti-aliasing", "4", {"0", "2", "4"}, {"Off", "2x", "4x"}, false)),
      part(list("max_fps", "Frame cap", "0", {"30", "60", "120", "0"}, {"30", "60", "120", "Off"}, false)),
      part(list("vsync", "Vertical sync", "1", {"0", "1"}, {"Off", "On"}, false)),
  };
}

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

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i)
    out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return out;
}

SettingsStore*& currentSettings() {
  static SettingsStore* s = nullptr;
  return s;
}

}  // namespace

std::string SettingDef::problem(const std::string& token) const {
  if (isList()) {
    if (std::find(options.begin(), options.end(), token) != options.end()) return {};
    return "not " + joined(options);
  }
  int v = 0;
  if (!parseWhole(token, v)) return "not a whole number";
  if (v < min || v > max) return "outside " + std::to_string(min) + " to " + std::to_string(max);
  if ((v - min) % step != 0) return "not in steps of " + std::to_string(step) + " from " + std::to_string(min);
  return {};
}

const std::vector<SettingDef>& SettingsStore::definitions() {
  static const std::vector<SettingDef> defs = makeDefinitions();
  return defs;
}

const SettingDef* SettingsStore::definition(std::string_view key) {
  for (const SettingDef& d : definitions())
    if (d.key == key) return &d;
  return nullptr;
}

SettingsStore::SettingsStore(kb::KeyValueStore& store) : store_(store) { load(); }

void SettingsStore::load() {
  bool dropped = false;
  for (const SettingDef& d : definitions()) {
    if (!store_.hasKey(d.key)) continue;
    const bool isText = store_.strings().count(d.key) != 0;
    std::string token = isText ? store_.getString(d.key) : std::to_string(store_.getInt(d.key));
    std::string why;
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
    store_.deleteKey(d.key);
    dropped = true;
  }
  if (dropped) store_.save();
}

std::string SettingsStore::presetValue(const SettingDef& def) const {
  std::optional<kb::QualityPreset> p = kb::RenderQuality::parse(get("graphics_quality"));
  const kb::RenderQuality q = kb::RenderQuality::of(p ? *p : kb::RenderQuality::autoPreset());
  if (def.key == "render_scale") {
    // The nearest offered step, so the screen always shows one of its choices.
    const int pct = static_cast<int>(q.resolutionScale * 100.0f + 0.5f);
    std::string best = def.defaultValue;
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

std::string SettingsStore::get(std::string_view key) const {
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  const SettingDef* d = definition(key);
  if (!d) return {};
  return d->qualityPart ? presetValue(*d) : d->defaultValue;
}

int SettingsStore::getInt(std::string_view key) const {
  int v = 0;
  return parseWhole(get(key), v) ? v : 0;
}

bool SettingsStore::isSet(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SettingsStore::set(std::string_view key, const std::string& token) {
  const SettingDef* d = definition(key);
  if (!d || !d->problem(token).empty()) return false;
  if (isSet(key) && get(key) == token) return true;
  values_[d->key] = token;
  if (d->textValue)
    store_.setString(d->key, token);
  else
    store_.setInt(d->key, std::stoi(token));
  std::vector<std::string> changed{d->key};
  if (d->key == "graphics_quality")
    for (const SettingDef& p : definitions())
      if (p.qualityPart && isSet(p.key)) {
        values_.erase(p.key);
        store_.deleteKey(p.key);
        changed.push_back(p.key);
      }
  store_.save();
  for (const std::string& k : changed) notify(k);
  return true;
}

void SettingsStore::resetAll() {
  std::vector<std::string> keys;
  for (const auto& [k, v] : values_) keys.push_back(k);
  for (const std::string& k : keys) store_.deleteKey(k);
  values_.clear();
  store_.save();
  for (const SettingDef& d : definitions()) notify(d.key);
}

void SettingsStore::notify(const std::string& key) {
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(key);
}

int SettingsStore::onChange(std::function<void(const std::string&)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void SettingsStore::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

SettingsStore* SettingsStore::current() { return currentSettings(); }
void SettingsStore::setCurrent(SettingsStore* settings) { currentSettings() = settings; }

bool SettingsStore::captionsShown() const {
  const std::string c = get("captions");
  return c == "on" || (c == "auto" && getBool("hearing_support"));
}
