#pragma once
// RenderQuality: the graphics quality presets (low, medium, high) and what each one sets. The
// parts are chosen for what costs most when the GL driver rasterises on the CPU: the number of
// pixels shaded in the 3D view, the shadow map, multisampling and the procedural surface patterns.
// The UI is always drawn at the window's full resolution.
#include <optional>
#include <string>

namespace kb {

enum class QualityPreset { Low, Medium, High };

struct RenderQuality {
  QualityPreset preset = QualityPreset::High;
  float resolutionScale = 1.0f;  // 3D view pixels per window pixel, (0, 1]
  int shadowMapSize = 2048;      // texels per side; 0: no shadows
  int msaaSamples = 4;           // 0: no multisampling
  bool surfaceDetail = true;     // procedural stone, wood, grass, cloth, metal patterns; clouds
  bool coarseMeshes = false;     // spheres, capsules, cylinders and cones with fewer segments
  int maxFps = 0;                // frame cap of the window loop; 0: none
  bool vsync = true;             // wait for the display's refresh when the driver allows it

  static RenderQuality of(QualityPreset preset);
  static const char* name(QualityPreset preset);
  // "low", "medium" or "high" (exact, lower case); anything else is nullopt.
  static std::optional<QualityPreset> parse(const std::string& text);
  // The preset used when the setting is absent, "auto" or unknown: low on a software rasteriser
  // (judged from the GL_RENDERER string), high otherwise.
  static QualityPreset defaultFor(const std::string& glRenderer);
  // The preset "auto" stands for on this machine: the last renderer a QualitySetting was made for.
  static QualityPreset autoPreset();
};

// Follows the run's `graphics_quality` setting and the parts set on top of the preset:
// `render_scale` (percent of the window's pixels, 10 to 100), `shadow_size` (texels, 0 to 4096),
// `msaa` (0 to 8 samples), `max_fps` (0: none) and `vsync` (true/false); an empty or absent part
// keeps the preset's. The renderer asks each frame, so a change (from the command line or a
// settings screen) acts on the next frame. An unknown value falls back to the default with one
// log line per distinct value.
class QualitySetting {
 public:
  static constexpr const char* kKey = "graphics_quality";
  static constexpr const char* kPartKeys[] = {"render_scale", "shadow_size", "msaa", "max_fps", "vsync"};

  explicit QualitySetting(std::string glRenderer = "");
  const RenderQuality& current();

 private:
  std::string glRenderer_;
  void applyParts();
  void warn(const std::string& key, const std::string& text, const char* expected);

  std::optional<std::string> seen_;  // the settings' text the current quality was made from
  std::string warned_;               // the last faulty text reported
  RenderQuality quality_;
};

}  // namespace kb
