// Text shaped by HarfBuzz and broken into lines: spaces, Japanese between characters with its
// rules, German words too long for a line, and glyphs no font has.
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_draw_list.h"

namespace kb {
namespace {

// Rebuilds the characters of each line from its glyphs. A glyph's cluster is used as the index of
// its character in the decoded text, so characters that got no glyph, such as spaces dropped at a
// break, are missing from the result.
std::vector<std::string> lineTexts(const TextLayout& l, const std::string& text) {
  const std::vector<std::uint32_t> cps = decodeUtf8(text);
  std::vector<std::string> out;
  for (const LaidLine& line : l.lines) {
    std::u32string s;
    // No real index has this value, so the first glyph always counts. After it, neighbouring
    // glyphs of the same cluster add their character only once.
    std::uint32_t last = ~0u;
    for (const LaidGlyph& g : line.glyphs)
      if (g.glyph.cluster != last) s.push_back(static_cast<char32_t>(cps[last = g.glyph.cluster]));
    std::string utf8;
    for (char32_t c : s) {  // back to UTF-8 for readable failures
      // Handles code points up to U+FFFF, in one to three bytes, which covers the texts passed in
      // here. U+306E becomes E3 81 AE.
      if (c < 0x80)
        utf8 += static_cast<char>(c);
      else if (c < 0x800)
        utf8 += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      else
        utf8 += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    }
    out.push_back(utf8);
  }
  return out;
}

// The font comes from the singleton, so the tests here share one instance.
UiFont& font() { return UiAtlases::instance().fonts(); }

TEST(TextLayout, LinesBreakAtSpacesAndDropThem) {
  const std::string text = "Take back your city";
  // The limit is measured from the font rather than written as a number: "Take back" fits with one
  // unit to spare, while " your" no longer does.
  const float w = TextLayout::make(font(), "Take back", 20, FontStyle::Normal, 1e9f, true).width();
  const TextLayout l = TextLayout::make(font(), text, 20, FontStyle::Normal, w + 1.0f, true);
  EXPECT_EQ(lineTexts(l, text), (std::vector<std::string>{"Take back", "your city"}));
  EXPECT_EQ(l.brokenWords, 0);
  EXPECT_LE(l.width(), w + 1.0f);
}

TEST(TextLayout, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarks) {
  const std::string text = "城の衛兵をすべて倒せ。「手裏剣」を使え！";
  // Different widths move the breaks to different characters, so the closing and opening marks
  // come up at line ends in varying places.
  for (float width : {60.0f, 80.0f, 100.0f, 130.0f, 170.0f}) {
    const TextLayout l = TextLayout::make(font(), text, 20, FontStyle::Normal, width, true);
    EXPECT_EQ(l.missingGlyphs, 0) << "the CJK fallback draws Japanese";
    EXPECT_EQ(l.brokenWords, 0) << width;
    EXPECT_GT(l.lines.size(), 1u) << width;
    for (const std::string& line : lineTexts(l, text)) {
      // Each line is laid out again on its own without a practical limit, and the half unit allows
      // for small differences in the measured width.
      EXPECT_LE(TextLayout::make(font(), line, 20, FontStyle::Normal, 1e9f, false).width(), width + 0.5f) << line;
      for (const char* head : {"。", "」", "！"}) {
        EXPECT_NE(line.rfind(head, 0), 0u) << "a line starts with " << head;
      }
      // The opening bracket takes three bytes in UTF-8, and the size check comes first so that the
      // subtraction cannot wrap around.
      EXPECT_FALSE(line.size() >= 3 && line.compare(line.size() - 3, 3, "「") == 0) << "a line ends with 「";
    }
  }
  // Holds as soon as one of the two pairs forbids a break; the full stop may not start a line.
  EXPECT_FALSE(mayBreakBetween(U'倒', U'せ') && mayBreakBetween(U'せ', U'。'));
  EXPECT_TRUE(mayBreakBetween(U'城', U'の'));
  EXPECT_FALSE(mayBreakBetween(U'A', U'B'));
}

TEST(TextLayout, AWordLongerThanTheLineIsCutAndCounted) {
  const std::string word = "Bildratenlimit";
  const float w = TextLayout::make(font(), word, 26, FontStyle::Bold, 1e9f, false).width();
  EXPECT_EQ(TextLayout::make(font(), word, 26, FontStyle::Bold, w + 1.0f, true).brokenWords, 0);
  // At 0.6 of its width the word needs two lines. The count is of words, not of pieces, so one
  // word cut in two gives 1.
  const TextLayout cut = TextLayout::make(font(), word, 26, FontStyle::Bold, w * 0.6f, true);
  EXPECT_EQ(cut.brokenWords, 1);
  EXPECT_EQ(cut.lines.size(), 2u);
  EXPECT_LE(cut.width(), w * 0.6f);
}

TEST(TextLayout, GlyphsNoFontHasAreCounted) {
  EXPECT_EQ(TextLayout::make(font(), "Größe Прыжок 設定", 20, FontStyle::Normal, 1e9f, true).missingGlyphs, 0);
  // \U takes exactly eight hex digits, so the b after them is a letter of its own. Only the
  // character between the two letters counts as missing.
  EXPECT_EQ(TextLayout::make(font(), "a\U00012000b", 20, FontStyle::Normal, 1e9f, true).missingGlyphs, 1);
}

TEST(TextLayout, ShapingKernsPairs) {
  // HarfBuzz applies the font's kerning: "AV" is narrower than its letters apart.
  const float pair = TextLayout::make(font(), "AV", 40, FontStyle::Normal, 1e9f, false).width();
  const float apart = TextLayout::make(font(), "A", 40, FontStyle::Normal, 1e9f, false).width() +
                      TextLayout::make(font(), "V", 40, FontStyle::Normal, 1e9f, false).width();
  // Without kerning the pair would be as wide as the two letters added up; the margin of one unit
  // keeps rounding from passing as kerning.
  EXPECT_LT(pair, apart - 1.0f);
}

}  // namespace
}  // namespace kb
