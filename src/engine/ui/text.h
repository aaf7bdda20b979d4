#pragma once
// Text: a string inside the rectangle, wrapped at the rectangle's width (TextLayout: at spaces, and
// between Japanese characters; words longer than a line are broken), aligned by `alignment`, in
// `fontSize` canvas units. Lines end at "\n". Text is drawn at the window's pixel size, so it is
// crisp at every scale. `text` holds the English source: painting shows its translation (kb::tr).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_font.h"

namespace kb {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 28;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = true;

  void paint(UiPainter& painter, const UiRect& rect) override;
  static void describe(TypeBuilder<Text>& t);

  // The player's text size, a factor on every text's fontSize (0.5 to 2; 1 as designed). It is
  // read at each paint, so a change shows on the next frame.
  static float scale();
  static void setScale(float factor);

  // The size glyphs are drawn at under a canvas scale, the player's text size included.
  int pixelSize(float canvasScale) const;
  // The text laid out for its box (TextLayout::fit), kept until the text, the size or the box changes.
  struct Fitted {
    const TextLayout* layout = nullptr;
    int px = 0;
  };
  Fitted fit(UiFont& font, const std::string& shown, int px, float maxWidth, float maxHeight);

 private:
  struct LayoutCache {
    std::string shown;
    int px = 0;
    FontStyle style = FontStyle::Normal;
    float maxWidth = 0, maxHeight = 0;
    bool wrap = true;
    float lineSpacing = 1.0f;
    int fittedPx = 0;
    TextLayout layout;
  };
  std::shared_ptr<LayoutCache> cache_;  // shared, so copies of the component stay cheap
};

}  // namespace kb
