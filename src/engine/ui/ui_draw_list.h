#pragma once
// The UI's output to the renderer: every visible widget of every canvas as textured quads in
// window pixels, back to front, plus the atlases those quads sample. engine/ui fills it;
// engine/render draws it (one pass, alpha blended, no depth test).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace kb {

class World;
class UiFont;
class IconAtlas;

// Which atlas a quad samples. White is a 1×1 white texel: plain colour.
enum class UiTexture : std::uint8_t { White, Font, Icons, Pictures };
constexpr int kUiTextureCount = 4;

struct UiVertex {
  glm::vec2 pos;  // window pixels, origin top-left, y down
  glm::vec2 uv;   // 0..1 in the quad's atlas
};

// Corners in order TL, TR, BR, BL (a rotated widget keeps that order). The sampled texel is
// multiplied by `color` (straight alpha).
struct UiQuad {
  UiVertex v[4];
  glm::vec4 color{1.0f};
  UiTexture texture = UiTexture::White;
};

// An RGBA8 image, rows top to bottom. `version` changes whenever the pixels change, so the
// renderer re-uploads only then.
struct UiImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 0;
};

struct UiDrawList {
  glm::vec2 screenSize{0.0f};
  std::vector<UiQuad> quads;  // back to front
};

// The atlases of the process. The font atlas holds white glyphs with coverage in alpha and grows
// when new glyphs or sizes are asked for (its version changes then); the icons atlas is drawn in
// code once (weapon, move, map, pause, heart, arrow and shuriken icons, joystick ring and knob,
// rounded button); the pictures atlas holds the picture files the data names, packed as they are
// first asked for (its version changes then).
class UiAtlases {
 public:
  static UiAtlases& instance();
  const UiImage& font() const;
  const UiImage& icons() const;
  const UiImage& white() const;
  const UiImage& pictures() const { return pictures_; }
  const UiImage& image(UiTexture t) const;

  UiFont& fonts() { return *font_; }
  const IconAtlas& iconAtlas() const { return *icons_; }
  // Packs an RGBA8 picture (rows top to bottom) into the pictures atlas and returns where it went.
  glm::vec2 addPicture(int width, int height, const std::vector<std::uint8_t>& rgba);

 private:
  UiAtlases();
  ~UiAtlases();
  std::unique_ptr<UiFont> font_;
  std::unique_ptr<IconAtlas> icons_;
  UiImage white_;
  UiImage pictures_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  // where the next picture goes
};

// All canvases of a world, in draw order, laid out for a window of `screenSize` pixels.
// Only active objects with enabled widgets contribute.
UiDrawList buildUiDrawList(World& world, glm::vec2 screenSize);

}  // namespace kb
