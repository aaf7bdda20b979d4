/*
 * Builds the icon atlas in memory from shape formulas. The constructor clears the image, takes the
 * list from recipes() and gives each entry a Canvas bound to one cell; the entry's draw function
 * samples signed distances at the pixel centres, turns them into alpha with coverage() and
 * composites the result through put(). A Sprite holding the cell's rectangle and border is then
 * stored under the icon's name for find(). An icon's place in the list decides its cell, and later
 * layers of a drawing cover earlier ones.
 */
#include "engine/ui/icon_atlas.h"
#include "engine/core/portable_math.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kb {

namespace {

using glm::vec2;
using Sdf = std::function<float(vec2)>;  // signed distance in cell pixels, negative inside

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// half is the full half-size including the rounded corners: the core is shrunk by radius, then
// grown back. For half 60 and radius 40, a point 60 to the right of c gives q = (40, -20), length
// 40, minus 40 = 0, which is exactly on the edge.
float box(vec2 p, vec2 c, vec2 half, float radius) {
  vec2 q = glm::abs(p - c) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A line of half-thickness r with round ends, because h is clamped to the stretch from a to b. The
// two ends must differ, or the division is by zero.
float segment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

// d.x collects the smallest squared distance to the three edges, and d.y the smallest of the three
// side tests, which is positive only when p is on the inner side of every edge.
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  // s cancels the winding direction, so the corners may be given in either order.
  float s = cross2(e0, e2) < 0.0f ? -1.0f : 1.0f;
  vec2 d =
      glm::min(glm::min(vec2(glm::dot(pq0, pq0), s * cross2(v0, e0)), vec2(glm::dot(pq1, pq1), s * cross2(v1, e1))),
               vec2(glm::dot(pq2, pq2), s * cross2(v2, e2)));
  return -std::sqrt(d.x) * (d.y < 0.0f ? -1.0f : 1.0f);
}

// On distances, min joins two shapes, max keeps their overlap, and max with a negated distance
// removes the second shape. After cut or meet the edge is still at 0, but farther out the value
// can be smaller than the true distance.
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }
float meet(float a, float b) { return std::max(a, b); }

// Callers rotate the sample point, not the shape. With y pointing down, a positive angle turns the
// point clockwise, so the drawn shape appears turned counter-clockwise.
vec2 rotate(vec2 p, vec2 c, float degrees) {
  float r = glm::radians(degrees), cs = kb::pmath::cos(r), sn = kb::pmath::sin(r);
  vec2 d = p - c;
  return c + vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
}

// A ramp one pixel wide centred on the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives
// 0.
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A view of one cell of the image at column cx and row cy. It holds a reference, so the image must
// be sized before drawing and must outlive the canvas.
struct Canvas {
  UiImage& img;
  int cx, cy;
  // x and y are relative to the cell and are not range-checked; values outside 0 to kCell - 1
  // would land in another cell or outside the buffer.
  void put(int x, int y, glm::vec4 c) {
    std::uint8_t* px =
        &img.rgba[(static_cast<std::size_t>(cy * IconAtlas::kCell + y) * img.width + cx * IconAtlas::kCell + x) * 4];
    // "over" compositing of straight-alpha colours
    float a = c.a + px[3] / 255.0f * (1.0f - c.a);
    for (int i = 0; i < 3; ++i) {
      // The old colour is weighted by its own alpha and by what the new layer lets through;
      // dividing by a makes the sum straight-alpha again. White at 0.5 over black at 0.5 gives a =
      // 0.75 and v = 0.5 / 0.75, about 0.67.
      float dst = px[i] / 255.0f * px[3] / 255.0f * (1.0f - c.a);
      float v = a > 0.0f ? (c[i] * c.a + dst) / a : 0.0f;
      px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    // Alpha is written last because the loop above needs the old value for all three colour
    // channels.
    px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  // Visits the whole cell, passing integer coordinates for put() and the pixel's centre for the
  // distance functions, so p runs from 0.5 to 127.5.
  template <class Fn>
  void each(Fn fn) {
    for (int y = 0; y < IconAtlas::kCell; ++y)
      for (int x = 0; x < IconAtlas::kCell; ++x) fn(x, y, vec2(x + 0.5f, y + 0.5f));
  }
  // A white glyph with a soft dark rim.
  void glyph(const Sdf& sdf) {
    each([&](int x, int y, vec2 p) {
      float d = sdf(p);
      // Subtracting 3 grows the shape by three pixels. The rim is laid under the whole shape and
      // the fill then covers its inner part, so the order of the two put() calls matters. A shape
      // needs about 3.5 pixels of room to the cell's edge for its rim.
      float rim = coverage(d - 3.0f) * 0.55f;
      if (rim > 0.0f) put(x, y, {0.05f, 0.06f, 0.08f, rim});
      float fill = coverage(d);
      // A gentle top-to-bottom shade gives the flat shape some body.
      float shade = 1.0f - 0.18f * (p.y / IconAtlas::kCell);
      if (fill > 0.0f) put(x, y, {shade, shade, shade, fill});
    });
  }
};

// border and pixelsPerUnit are copied to the Sprite; a zero border suits icons that are not
// sliced.
struct Icon {
  const char* name;
  std::function<void(Canvas&)> draw;
  glm::vec4 border{0.0f};
  float pixelsPerUnit = 2.0f;  // of a sliced icon's border
};

// The centre of the 128-pixel cell. Recipe coordinates are cell pixels with the origin at the top
// left and y down.
const vec2 C{64.0f, 64.0f};

// The list holds 29 icons for 32 cells. Its order fixes the cells, so inserting an entry in the
// middle moves the later ones, while lookups by name still work.
std::vector<Icon> recipes() {
  std::vector<Icon> icons;
  auto glyph = [&icons](const char* name, Sdf sdf) { icons.push_back({name, [sdf](Canvas& c) { c.glyph(sdf); }}); };

  // The discs overlap by 8 pixels around x = 64, and the triangle fills the notch below them.
  glyph("heart", [](vec2 p) {
    return unite(unite(circle(p, {45, 50}, 23), circle(p, {83, 50}, 23)), triangle(p, {24, 60}, {104, 60}, {64, 106}));
  });
  glyph("pause", [](vec2 p) { return unite(box(p, {46, 64}, {11, 38}, 5), box(p, {82, 64}, {11, 38}, 5)); });
  glyph("sword", [](vec2 p) {
    float blade = unite(segment(p, {44, 84}, {100, 28}, 6.5f), triangle(p, {95, 24}, {106, 22}, {104, 33}));
    float guard = segment(p, {32, 72}, {56, 96}, 5.0f);
    float grip = segment(p, {44, 84}, {28, 100}, 4.5f);
    return unite(unite(blade, guard), unite(grip, circle(p, {25, 103}, 7)));
  });
  glyph("bow", [](vec2 p) {
    // The absolute value turns the disc into a ring 10 pixels thick, and meeting it with 50 - p.x
    // keeps only x above 50. The ring's centre line crosses x = 50 at about y = 13 and y = 115,
    // where the string ends.
    float arc = meet(std::fabs(circle(p, {22, 64}, 58)) - 5.0f, 50.0f - p.x);
    float string = segment(p, {50, 12}, {50, 116}, 1.8f);
    float arrow = unite(segment(p, {40, 64}, {104, 64}, 3.0f), triangle(p, {116, 64}, {100, 54}, {100, 74}));
    return unite(unite(arc, string), arrow);
  });
  glyph("arrow", [](vec2 p) {
    float shaft = segment(p, {26, 102}, {92, 36}, 3.5f);
    float head = triangle(p, {108, 20}, {80, 32}, {96, 48});
    float f1 = segment(p, {26, 102}, {14, 98}, 3.0f), f2 = segment(p, {26, 102}, {30, 114}, 3.0f);
    float f3 = segment(p, {36, 92}, {24, 88}, 3.0f), f4 = segment(p, {36, 92}, {40, 104}, 3.0f);
    return unite(unite(shaft, head), unite(unite(f1, f2), unite(f3, f4)));
  });
  glyph("shuriken", [](vec2 p) {
    // A distance larger than any in the cell, so the first unite() simply takes the blade.
    float d = 1e9f;
    for (int i = 0; i < 4; ++i) {
      // Four copies of one blade a quarter turn apart; the extra 20 degrees tilts the whole star.
      vec2 q = rotate(p, C, 90.0f * i + 20.0f);
      d = unite(d, triangle(q, {64, 10}, {50, 60}, {78, 60}));
    }
    d = unite(d, circle(p, C, 20));
    // The hole is cut last, since the disc added just before would fill it again.
    return cut(d, circle(p, C, 7));
  });
  glyph("fist", [](vec2 p) {
    float palm = box(p, {66, 70}, {30, 26}, 12);
    float thumb = segment(p, {38, 80}, {58, 96}, 9.0f);
    float knuckles = 1e9f;
    for (int i = 0; i < 4; ++i) knuckles = unite(knuckles, circle(p, {44.0f + i * 15.0f, 44}, 9));
    float d = unite(unite(palm, knuckles), thumb);
    // The grooves lie midway between neighbouring knuckles: the centres are at x = 44, 59, 74 and
    // 89, the grooves at 51.5, 66.5 and 81.5.
    for (int i = 1; i < 4; ++i) d = cut(d, segment(p, {36.5f + i * 15.0f, 36}, {36.5f + i * 15.0f, 60}, 1.2f));
    return d;
  });
  glyph("kick", [](vec2 p) {
    float thigh = segment(p, {40, 16}, {52, 62}, 12.0f);
    float shin = segment(p, {52, 62}, {60, 86}, 11.0f);
    float boot = box(p, {74, 94}, {26, 12}, 8);
    float motion = unite(segment(p, {104, 50}, {118, 46}, 2.5f), segment(p, {104, 66}, {120, 66}, 2.5f));
    return unite(unite(thigh, shin), unite(boot, motion));
  });
  glyph("map", [](vec2 p) {
    float sheet = box(p, C, {44, 38}, 6);
    float folds = unite(segment(p, {50, 28}, {50, 100}, 1.6f), segment(p, {78, 28}, {78, 100}, 1.6f));
    float pin = unite(circle(p, {92, 50}, 9), triangle(p, {84, 54}, {100, 54}, {92, 70}));
    return unite(cut(sheet, folds), cut(pin, circle(p, {92, 50}, 3.5f)));
  });
  glyph("jump", [](vec2 p) {
    return unite(triangle(p, {64, 14}, {28, 56}, {100, 56}), box(p, {64, 78}, {13, 26}, 4));
  });
  glyph("climb", [](vec2 p) {
    float d = unite(segment(p, {40, 14}, {40, 114}, 5.0f), segment(p, {88, 14}, {88, 114}, 5.0f));
    // Rungs at y = 28, 52, 76 and 100.
    for (int i = 0; i < 4; ++i) d = unite(d, segment(p, {40, 28.0f + i * 24}, {88, 28.0f + i * 24}, 4.0f));
    return d;
  });
  glyph("walk", [](vec2 p) {
    float head = circle(p, {64, 22}, 11);
    float body = segment(p, {64, 38}, {60, 72}, 7.0f);
    float legs = unite(segment(p, {60, 72}, {46, 108}, 6.0f), segment(p, {60, 72}, {76, 108}, 6.0f));
    float arms = unite(segment(p, {63, 44}, {48, 66}, 5.0f), segment(p, {63, 44}, {80, 62}, 5.0f));
    return unite(unite(head, body), unite(legs, arms));
  });
  glyph("sprint", [](vec2 p) {
    float head = circle(p, {76, 20}, 11);
    float body = segment(p, {70, 36}, {56, 70}, 7.0f);
    float legs = unite(segment(p, {56, 70}, {30, 90}, 6.0f), segment(p, {56, 70}, {78, 108}, 6.0f));
    float arms = unite(segment(p, {68, 42}, {92, 56}, 5.0f), segment(p, {68, 42}, {46, 40}, 5.0f));
    float lines = unite(segment(p, {10, 50}, {30, 50}, 2.5f), segment(p, {14, 66}, {32, 66}, 2.5f));
    return unite(unite(unite(head, body), unite(legs, arms)), lines);
  });
  glyph("camera", [](vec2 p) {
    // Two discs centred 36 pixels above and below the middle overlap in a lens from x = 16 to x =
    // 112. Cutting a smaller lens out of it leaves an outline, 6 pixels thick at the middle, and
    // the pupil is added afterwards so that the cut spares it.
    float eye = meet(circle(p, {64, 100}, 60), circle(p, {64, 28}, 60));
    return unite(cut(eye, meet(circle(p, {64, 96}, 50), circle(p, {64, 32}, 50))), circle(p, C, 15));
  });
  glyph("play", [](vec2 p) { return triangle(p, {40, 22}, {40, 106}, {106, 64}); });
  glyph("next", [](vec2 p) {
    return unite(triangle(p, {22, 26}, {22, 102}, {66, 64}), triangle(p, {62, 26}, {62, 102}, {106, 64}));
  });
  glyph("home", [](vec2 p) {
    float roof = triangle(p, {64, 14}, {14, 60}, {114, 60});
    float house = box(p, {64, 82}, {34, 30}, 3);
    return cut(unite(roof, house), box(p, {64, 96}, {10, 18}, 2));
  });
  glyph("restart", [](vec2 p) {
    // The box covers x from 64 and y from 4 to 56, which opens the ring at its upper right; the
    // arrowhead starts at the gap's upper end.
    float ring = cut(std::fabs(circle(p, C, 38)) - 8.0f, box(p, {98, 30}, {34, 26}, 0));
    return unite(ring, triangle(p, {64, 6}, {64, 46}, {90, 26}));
  });
  glyph("close", [](vec2 p) {
    return unite(segment(p, {30, 30}, {98, 98}, 9.0f), segment(p, {98, 30}, {30, 98}, 9.0f));
  });
  glyph("star", [](vec2 p) {
    float d = 1e9f;
    for (int i = 0; i < 5; ++i) {
      // The points turn about (64, 68), not C, with their tips 58 pixels away. The disc of radius
      // 22 covers the inner corners of the triangles, which are about 19 from that centre.
      vec2 q = rotate(p, {64, 68}, 72.0f * i);
      d = unite(d, triangle(q, {64, 10}, {46, 62}, {82, 62}));
    }
    return unite(d, circle(p, {64, 68}, 22));
  });
  glyph("lock", [](vec2 p) {
    // p.y - 52 keeps the upper part of the ring. The legs go on from its two sides at x = 40 and
    // 88 with the same half-thickness of 6, and run into the body, whose top is at y = 58.
    float shackle = meet(std::fabs(circle(p, {64, 50}, 24)) - 6.0f, p.y - 52.0f);
    shackle = unite(shackle, unite(segment(p, {40, 50}, {40, 62}, 6.0f), segment(p, {88, 50}, {88, 62}, 6.0f)));
    float body = box(p, {64, 86}, {36, 28}, 6);
    return unite(shackle, cut(body, unite(circle(p, {64, 80}, 7), box(p, {64, 92}, {3, 10}, 1))));
  });
  glyph("shield", [](vec2 p) {
    float top = box(p, {64, 40}, {40, 24}, 8);
    float point = triangle(p, {24, 52}, {104, 52}, {64, 118});
    return cut(unite(top, point), segment(p, {64, 28}, {64, 96}, 3.0f));
  });
  glyph("heal", [](vec2 p) {
    float plus = unite(box(p, C, {14, 42}, 4), box(p, C, {42, 14}, 4));
    return plus;
  });
  glyph("circle", [](vec2 p) { return circle(p, C, 60); });

  // Controls: translucent joystick ring, a knob with a rounded highlight, the button shape and the
  // panel shape (both 9-sliced).
  icons.push_back({"joystick_ring", [](Canvas& c) {
                     c.each([&](int x, int y, vec2 p) {
                       float disc = coverage(circle(p, C, 60));
                       if (disc > 0.0f) c.put(x, y, {0.9f, 0.92f, 1.0f, 0.16f * disc});
                       // A band 3.5 pixels to each side of radius 57, over the faint disc.
                       float ring = coverage(std::fabs(circle(p, C, 57)) - 3.5f);
                       if (ring > 0.0f) c.put(x, y, {1, 1, 1, 0.85f * ring});
                     });
                   }});
  icons.push_back({"joystick_knob", [](Canvas& c) {
                     c.each([&](int x, int y, vec2 p) {
                       // The shadow sits 4 pixels lower than the knob and is 4 pixels larger, so
                       // it shows mostly below.
                       float shadow = coverage(circle(p, {64, 68}, 46) - 4.0f) * 0.35f;
                       if (shadow > 0.0f) c.put(x, y, {0, 0, 0, shadow});
                       float d = circle(p, C, 46);
                       // Brightness falls with distance from a point up and left of the centre,
                       // from 1 at that point to about 0.68 at the far edge of the knob.
                       float k = std::clamp(glm::length(p - vec2(54, 50)) / 70.0f, 0.0f, 1.0f);
                       float v = 1.0f - 0.35f * k;
                       if (coverage(d) > 0.0f) c.put(x, y, {v, v, v, 0.92f * coverage(d)});
                     });
                   }});
  // The rounded corners end 44 pixels into the cell. The 46-pixel border starts one pixel in and
  // reaches 47, so the curves stay inside the corner slices and are not stretched; a larger radius
  // needs a larger border.
  icons.push_back({"button_round",
                   [](Canvas& c) {
                     c.each([&](int x, int y, vec2 p) {
                       float d = box(p, C, {60, 60}, 40);
                       float shade = 1.0f - 0.22f * (p.y / IconAtlas::kCell);
                       if (coverage(d) > 0.0f) c.put(x, y, {shade, shade, shade, coverage(d)});
                       // A dark band lying just inside the edge, from 0.5 to 4.5 pixels deep.
                       float rim = coverage(std::fabs(d + 2.5f) - 2.0f);
                       if (rim > 0.0f) c.put(x, y, {0.15f, 0.15f, 0.18f, 0.5f * rim});
                       float gloss = coverage(box(p, {64, 28}, {40, 12}, 12)) * 0.25f;
                       if (gloss > 0.0f) c.put(x, y, {1, 1, 1, gloss});
                     });
                   },
                   glm::vec4(46.0f)});
  // As with the button, the border (to pixel 27) must contain the corner curve, which ends at
  // pixel 22.
  icons.push_back({"panel",
                   [](Canvas& c) {
                     c.each([&](int x, int y, vec2 p) {
                       float d = box(p, C, {60, 60}, 18);
                       if (coverage(d) > 0.0f) c.put(x, y, {1, 1, 1, coverage(d)});
                       float rim = coverage(std::fabs(d + 3.0f) - 2.0f);
                       if (rim > 0.0f) c.put(x, y, {0.55f, 0.45f, 0.3f, rim});
                     });
                   },
                   glm::vec4(26.0f)});
  // A soft glow along all four edges with a clear middle, 9-sliced over a whole screen (the hurt
  // flash): its wide border keeps the glow about a tenth of the screen deep at any size.
  icons.push_back({"edge_glow",
                   [](Canvas& c) {
                     c.each([&](int x, int y, vec2 p) {
                       const float k = static_cast<float>(IconAtlas::kCell);
                       const float d = std::min(std::min(p.x, p.y), std::min(k - p.x, k - p.y));
                       // The glow falls to 0 at 62 pixels from the nearest edge, the same depth as
                       // the border, so the stretched middle slice stays clear. Squaring softens
                       // the fall: 31 pixels in, g is 0.5 and the alpha 0.25.
                       const float g = std::clamp(1.0f - d / 62.0f, 0.0f, 1.0f);
                       if (g > 0.0f) c.put(x, y, {1, 1, 1, g * g});
                     });
                   },
                   glm::vec4(62.0f), 0.55f});
  return icons;
}

}  // namespace

IconAtlas::IconAtlas() {
  image_.width = kCell * kColumns;
  image_.height = kCell * kRows;
  // All pixels start transparent, because put() blends with what is already there.
  image_.rgba.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
  image_.version = 1;
  std::vector<Icon> icons = recipes();
  // Entries beyond the last cell are left out without an error, and find() returns nullptr for
  // them. Cells fill row by row: i = 9 goes to column 1, row 1.
  for (std::size_t i = 0; i < icons.size() && i < static_cast<std::size_t>(kColumns * kRows); ++i) {
    Canvas canvas{image_, static_cast<int>(i % kColumns), static_cast<int>(i / kColumns)};
    icons[i].draw(canvas);
    auto s = std::make_unique<Sprite>();
    s->setName(icons[i].name);
    // One pixel of the cell's empty margin stays outside the rectangle.
    s->pixelMin = glm::vec2(canvas.cx * kCell + 1, canvas.cy * kCell + 1);
    // One pixel is dropped on each side, so a sprite is 126 pixels square; its border counts from
    // this rectangle, not from the cell.
    s->pixelSize = glm::vec2(kCell - 2);
    s->border = icons[i].border;
    s->pixelsPerUnit = icons[i].pixelsPerUnit;
    // Names must be unique: a repeated one would replace the earlier sprite.
    sprites_[icons[i].name] = std::move(s);
  }
}

// The atlas keeps ownership, so the pointer is good only while the atlas lives.
const Sprite* IconAtlas::find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

// The names come in alphabetical order, as the map keeps them, not in recipe order.
std::vector<std::string> IconAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [n, s] : sprites_) out.push_back(n);
  return out;
}

}  // namespace kb
