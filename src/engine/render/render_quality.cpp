/*
 * Turns a quality name into a set of rendering options. QualitySetting reads the setting's text,
 * parses it or falls back to a default judged from the GL renderer string, and caches the result
 * until the text changes.
 */
#include "engine/render/render_quality.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace kb {

RenderQuality RenderQuality::of(QualityPreset preset) {
  // Starts from the member defaults, so a case may leave out a field: only Low sets coarseMeshes.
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

std::optional<QualityPreset> RenderQuality::parse(const std::string& text) {
  // Compares against name, which keeps the spellings in one place.
  for (QualityPreset p : {QualityPreset::Low, QualityPreset::Medium, QualityPreset::High})
    if (text == name(p)) return p;
  return std::nullopt;
}

QualityPreset RenderQuality::defaultFor(const std::string& glRenderer) {
  std::string r = glRenderer;
  // The unsigned char parameter matters because tolower is undefined for negative values other
  // than EOF.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (r.find(soft) != std::string::npos) return QualityPreset::Low;
  return QualityPreset::High;
}

QualitySetting::QualitySetting(std::string glRenderer) : glRenderer_(std::move(glRenderer)) {}

const RenderQuality& QualitySetting::current() {
  Settings& s = Settings::instance();
  std::string text = s.get(kKey, "");
  if (text.empty()) text = "auto";
  // The usual path: unchanged text skips parsing and logging. The returned reference is to a
  // member, so its contents change when a later call sees new text.
  if (seen_ && *seen_ == text) return quality_;
  seen_ = text;
  std::optional<QualityPreset> p = RenderQuality::parse(text);
  if (!p) {
    p = RenderQuality::defaultFor(glRenderer_);
    // An explicit auto takes the default silently. Switching from a bad value to low and back to
    // the same bad value logs once, because warned_ survives the valid one.
    if (text != "auto" && text != warned_) {
      warned_ = text;
      Log::write(std::string("render: ") + kKey + " \"" + text + "\" is not low, medium, high or auto; using " +
                 RenderQuality::name(*p));
    }
  }
  quality_ = RenderQuality::of(*p);
  return quality_;
}

}  // namespace kb
