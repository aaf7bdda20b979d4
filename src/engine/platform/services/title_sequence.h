#pragma once
// TitleSequence: a "video" of this game: timed captions over a plain background, drawn by the
// engine's own canvas. Files live in <data>/video/<name>.json (format: docs/scene-chain.md):
//   {"duration": 4.5, "background": "#000000",
//    "cards": [{"text": "KEEPBLADE", "from": 0.4, "to": 4.0, "fade": 0.8, "size": 110,
//               "color": "#e9dcb0", "position": [0, 40], "drift": [0, 12]}]}
// Times are seconds from the start; a card fades in over `fade` seconds after `from` and out over
// `fade` seconds before `to`, moving by `drift` canvas units over its life.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kb {

struct TitleCard {
  std::string text;
  float from = 0.0f, to = 1.0f, fade = 0.5f;
  int size = 48;
  glm::vec4 color{1.0f};
  glm::vec2 position{0.0f}, drift{0.0f};
  bool bold = false;

  // Opacity 0..1 at `t` seconds.
  float alphaAt(float t) const;
};

struct TitleSequence {
  float duration = 1.0f;
  glm::vec4 background{0, 0, 0, 1};
  std::vector<TitleCard> cards;

  // Reads a file; throws DataError naming the file and the field at any fault.
  static TitleSequence load(const std::string& path);
  static TitleSequence parse(const std::string& jsonText, const std::string& fileName);
};

}  // namespace kb
