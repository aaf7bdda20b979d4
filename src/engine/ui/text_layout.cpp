/*
 * Turns UTF-8 text into positioned glyphs, line by line. make splits the text at newlines, shapes
 * each paragraph as a whole, and breakParagraph then cuts it into ranges of code points and hands
 * each glyph to a line by its cluster. fit repeats make at shrinking sizes, guided by the count of
 * broken words and the measured width and height.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

// Hangul syllables (from 0xAC00) lie outside these ranges, so a break between two of them needs a
// space.
bool isCjk(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters a line may not start with (closing marks, small kana, the long-vowel mark, ...).
bool noLineStart(std::uint32_t c) {
  static const std::u32string kSet =
      U"、。，．・：；？！ー〜～…‥」』）］｝〕〉》】〙〗ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々"
      U"!),.:;?]}";
  return kSet.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

// Characters a line may not end with (opening brackets).
bool noLineEnd(std::uint32_t c) {
  static const std::u32string kSet = U"「『（［｛〔〈《【〘〖([{";
  return kSet.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

struct Paragraph {
  std::vector<std::uint32_t> cps;
  std::vector<ShapedGlyph> glyphs;
  std::vector<float> advance;  // per code point: the advances of the glyphs its cluster starts
};

// Greedy: each line takes as many code points as fit, then falls back to the last good break.
void breakParagraph(const Paragraph& p, float maxWidth, bool wrap, TextLayout& out) {
  const std::size_t n = p.cps.size();
  // Code point ranges [begin, end) of each line.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::size_t begin = 0;
  // The second condition gives an empty paragraph one empty line, so blank lines keep their
  // height.
  while (begin < n || ranges.empty()) {
    if (!wrap || begin >= n) {
      ranges.emplace_back(begin, n);
      break;
    }
    float w = 0;
    std::size_t lastBreak = 0;  // a break before this index ends the line well (0: none yet)
    std::size_t i = begin;
    for (; i < n; ++i) {
      if (i > begin && p.cps[i] != ' ' && (p.cps[i - 1] == ' ' || mayBreakBetween(p.cps[i - 1], p.cps[i])))
        lastBreak = i;
      w += p.advance[i];
      // A space never overflows a line, as trailing spaces are not drawn. Requiring i > begin
      // leaves at least one code point on each line, so the loop advances even when a single glyph
      // is too wide.
      if (w > maxWidth && p.cps[i] != ' ' && i > begin) break;
    }
    if (i >= n) {
      ranges.emplace_back(begin, n);
      break;
    }
    // For "ab cd" at 10 per character and width 35, the overflow comes at "c", where a break was
    // just noted, so the lines are [0,3) and [3,5).
    std::size_t end = lastBreak > begin ? lastBreak : i;
    if (lastBreak <= begin) ++out.brokenWords;
    ranges.emplace_back(begin, end);
    begin = end;
    while (begin < n && p.cps[begin] == ' ') ++begin;  // the spaces at a break are not drawn
  }
  for (auto [b, e] : ranges) {
    LaidLine line;
    std::size_t last = e;
    while (last > b && p.cps[last - 1] == ' ') --last;
    float x = 0;
    for (const ShapedGlyph& g : p.glyphs) {
      if (g.cluster < b || g.cluster >= last) continue;  // the spaces at its end are not drawn
      line.glyphs.push_back({g, x});
      x += g.advance;
      line.width = x;
    }
    out.lines.push_back(std::move(line));
  }
}

}  // namespace

bool mayBreakBetween(std::uint32_t a, std::uint32_t b) {
  // One CJK neighbour is enough, so a line may also break between a Latin letter and a kanji.
  if (!isCjk(a) && !isCjk(b)) return false;
  if (a == ' ' || b == ' ') return false;
  return !noLineStart(b) && !noLineEnd(a);
}

float TextLayout::width() const {
  float w = 0;
  for (const LaidLine& l : lines) w = std::max(w, l.width);
  return w;
}

float TextLayout::height(const FontMetrics& m, float lineSpacing) const {
  if (lines.empty()) return 0;
  // Spacing counts only between lines: two lines with line height 20, spacing 1.5, ascent 16 and
  // descent -4 give 30 + 20 = 50.
  return m.lineHeight * lineSpacing * static_cast<float>(lines.size() - 1) + (m.ascent - m.descent);
}

TextLayout TextLayout::make(UiFont& font, const std::string& text, int px, FontStyle style, float maxWidth, bool wrap) {
  TextLayout out;
  Paragraph p;
  auto flush = [&] {
    p.glyphs = font.shape(p.cps, px, style);
    p.advance.assign(p.cps.size(), 0.0f);
    for (const ShapedGlyph& g : p.glyphs) {
      // When several code points share a glyph, its whole advance goes to the one its cluster
      // names and the others add nothing.
      if (g.cluster < p.advance.size()) p.advance[g.cluster] += g.advance;
      if (g.index == 0) ++out.missingGlyphs;
    }
    breakParagraph(p, maxWidth, wrap, out);
    p.cps.clear();
  };
  for (std::uint32_t c : decodeUtf8(text)) {
    if (c == '\r') continue;
    if (c == '\n') {
      flush();
      continue;
    }
    p.cps.push_back(c == '\t' ? ' ' : c);
  }
  // The last paragraph has no newline to end it; this also gives an empty text its single line.
  flush();
  return out;
}

TextLayout TextLayout::fit(UiFont& font, const std::string& text, int px, FontStyle style, float maxWidth,
                           float maxHeight, bool wrap, float lineSpacing, int& usedSize) {
  // For px 24 the limit is 16 and the sizes tried are 24, 22, 20, 18 and 16. Flooring lowers the
  // size by at least one each round, so the loop ends.
  const int smallest = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * 0.7f)));
  for (int size = px;; size = std::max(smallest, static_cast<int>(std::floor(static_cast<float>(size) * 0.93f)))) {
    TextLayout l = make(font, text, size, style, maxWidth, wrap);
    usedSize = size;
    const bool fits = l.brokenWords == 0 && l.width() <= maxWidth + 0.5f &&
                      l.height(font.metrics(size, style), lineSpacing) <= maxHeight + 0.5f;
    // At the smallest size the layout is returned even if it still overflows.
    if (fits || size <= smallest) return l;
  }
}

}  // namespace kb
