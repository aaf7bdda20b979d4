/*
 * Turns the textual graphics settings into the numbers a frame is rendered with.
 * QualitySetting::current is the per-frame entry: it compares the settings' texts with those of
 * its last build and, when they differ, picks a preset, fills a RenderQuality from it and lets the
 * individual settings overwrite single fields. The renderer string decides the preset when none is
 * named, and the last non-empty one is shared through a static so autoPreset can answer without a
 * QualitySetting.
 */
#include "engine/render/render_quality.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace kb {

// Fields a case leaves out keep the struct's defaults; coarseMeshes, for instance, is set by Low
// alone and stays false for the others.
RenderQuality RenderQuality::of(QualityPreset preset) {
  RenderQuality q;
  q.preset = preset;
  switch (preset) {
    case QualityPreset::Low:
      q.resolutionScale = 0.5f;
      q.shadowMapSize = 0;
      q.msaaSamples = 0;
      q.surfaceDetail = false;
      q.coarseMeshes = true;
      q.maxFps = 60;
      q.vsync = true;
      break;
    case QualityPreset::Medium:
      q.resolutionScale = 0.75f;
      q.shadowMapSize = 1024;
      q.msaaSamples = 0;
      q.surfaceDetail = true;
      q.maxFps = 60;
      q.vsync = true;
      break;
    case QualityPreset::High:
      q.resolutionScale = 1.0f;
      q.shadowMapSize = 2048;
      q.msaaSamples = 4;
      q.surfaceDetail = true;
      q.maxFps = 0;
      q.vsync = true;
      break;
  }
  return q;
}

const char* RenderQuality::name(QualityPreset preset) {
  switch (preset) {
    case QualityPreset::Low:
      return "low";
    case QualityPreset::Medium:
      return "medium";
    case QualityPreset::High:
      return "high";
  }
  return "high";
}

// Compares against name(), so the accepted spellings and the printed ones cannot drift apart.
std::optional<QualityPreset> RenderQuality::parse(const std::string& text) {
  for (QualityPreset p : {QualityPreset::Low, QualityPreset::Medium, QualityPreset::High})
    if (text == name(p)) return p;
  return std::nullopt;
}

// Matches on a lower-cased copy. Software rasterisers are tested first, so a string that also
// mentions WebGL still gives Low; an empty string gives High.
QualityPreset RenderQuality::defaultFor(const std::string& glRenderer) {
  std::string r = glRenderer;
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (r.find(soft) != std::string::npos) return QualityPreset::Low;
  // A browser names no GPU ("WebKit WebGL"): most likely a phone's.
  if (r.find("webgl") != std::string::npos) return QualityPreset::Medium;
  return QualityPreset::High;
}

namespace {
std::string& detectedRenderer() {
  static std::string name;
  return name;
}

// Accepts digits only, so signs and spaces are refused. The limit of nine digits keeps v at
// 999999999 or less, which fits an int before the range is checked.
std::optional<int> wholeNumber(const std::string& text, int lo, int hi) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}
}  // namespace

QualityPreset RenderQuality::autoPreset() { return defaultFor(detectedRenderer()); }

QualitySetting::QualitySetting(std::string glRenderer) : glRenderer_(std::move(glRenderer)) {
  // An empty name leaves the one detected earlier in place. The member is tested because the
  // parameter has already been moved from.
  if (!glRenderer_.empty()) detectedRenderer() = glRenderer_;
}

void QualitySetting::warn(const std::string& key, const std::string& text, const char* expected) {
  const std::string what = key + "=" + text;
  if (what == warned_) return;
  warned_ = what;
  Log::write("render: " + key + " \"" + text + "\" is not " + expected + "; using the preset's");
}

// Runs after the preset is in quality_, as an absent or invalid part simply leaves its field
// untouched.
void QualitySetting::applyParts() {
  const Settings& s = Settings::instance();
  auto part = [&](const char* key, int lo, int hi, const char* expected) -> std::optional<int> {
    const std::string text = s.get(key, "");
    if (text.empty()) return std::nullopt;
    std::optional<int> v = wholeNumber(text, lo, hi);
    if (!v) warn(key, text, expected);
    return v;
  };
  if (auto v = part("render_scale", 10, 100, "a percentage from 10 to 100")) quality_.resolutionScale = *v / 100.0f;
  if (auto v = part("shadow_size", 0, 4096, "a shadow map size from 0 to 4096")) quality_.shadowMapSize = *v;
  if (auto v = part("msaa", 0, 8, "a sample count from 0 to 8")) quality_.msaaSamples = *v;
  if (auto v = part("max_fps", 0, 1000, "a frame rate from 0 (no cap) to 1000")) quality_.maxFps = *v;
  if (const std::string v = s.get("vsync", ""); !v.empty()) {
    if (v == "true" || v == "1")
      quality_.vsync = true;
    else if (v == "false" || v == "0")
      quality_.vsync = false;
    else
      warn("vsync", v, "true or false");
  }
}

const RenderQuality& QualitySetting::current() {
  const Settings& s = Settings::instance();
  std::string text = s.get(kKey, "");
  if (text.empty()) text = "auto";
  std::string all = text;
  // Joins the texts into one key, such as "high|50||||" when only render_scale is set; the
  // separators keep equal values of different parts distinct.
  for (const char* key : kPartKeys) all += "|" + s.get(key, "");
  if (seen_ && *seen_ == all) return quality_;
  seen_ = all;
  std::optional<QualityPreset> p = RenderQuality::parse(text);
  if (!p) {
    p = RenderQuality::defaultFor(glRenderer_);
    if (text != "auto" && text != warned_) {
      warned_ = text;
      Log::write(std::string("render: ") + kKey + " \"" + text + "\" is not low, medium, high or auto; using " +
                 RenderQuality::name(*p));
    }
  }
  // Starting from a fresh preset makes a part that was cleared return to the preset's value.
  quality_ = RenderQuality::of(*p);
  applyParts();
  return quality_;
}

}  // namespace kb
