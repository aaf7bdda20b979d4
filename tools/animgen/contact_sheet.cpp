// animsheet: a contact sheet of every clip. Each clip is drawn on its character's rig at four
// moments (start, a third, two thirds, end) in a three-quarter front view, each bone as its shape
// in its kind's colours, with the clip's name below, all into one PNG.
//
//   animsheet DATA_DIR OUT.png [FILTER]    FILTER keeps the clips whose name contains it
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <map>

#include "engine/anim/anim.h"
#include "engine/core/data_error.h"
#include "engine/core/world.h"

namespace {

// Six clips of four cells each make the sheet 24 cells, or 2016 pixels, wide.
constexpr int kCellW = 84, kCellH = 120, kFramesPerClip = 4, kClipsPerRow = 6;
constexpr float kScale = 52.0f;  // pixels per metre

// A colour buffer with a depth per pixel. Depth starts at -1e9, so the first thing drawn on a
// pixel always shows.
struct Image {
  int w, h;
  std::vector<unsigned char> rgb;
  std::vector<float> depth;
  Image(int w_, int h_)
      : w(w_),
        h(h_),
        rgb(static_cast<std::size_t>(w_ * h_ * 3), 250),
        depth(static_cast<std::size_t>(w_ * h_), -1e9f) {}
  // Larger depth is nearer the viewer, and equal depth overwrites. Pixels off the image are
  // dropped here, so callers need not clip.
  void put(int x, int y, float d, const glm::vec3& c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const std::size_t i = static_cast<std::size_t>(y * w + x);
    if (d < depth[i]) return;
    depth[i] = d;
    for (int k = 0; k < 3; ++k)
      rgb[i * 3 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
  }
};

// World point to cell pixel: a view from the front, turned 35 degrees to the character's left.
struct View {
  // The pixel where the world's origin lands: the middle of the cell, on its ground line.
  int ox, oy;
  glm::vec3 project(const glm::vec3& p) const {
    const float a = glm::radians(35.0f);
    const float x = p.x * std::cos(a) + p.z * std::sin(a);
    const float z = -p.x * std::sin(a) + p.z * std::cos(a);
    // Subtracting x mirrors the picture, as for a character facing the viewer, and subtracting y
    // is needed because image rows count downwards. The third value stays in metres and serves as
    // depth.
    return {static_cast<float>(ox) - x * kScale, static_cast<float>(oy) - p.y * kScale, z};
  }
};

// Nearer parts are brighter: depths from -0.5 to 0.5 map to factors from 0.72 to 1, and depths
// beyond are clamped.
glm::vec3 shade(const glm::vec4& c, float depth) {
  return glm::vec3(c) * (0.72f + 0.28f * std::clamp(depth + 0.5f, 0.0f, 1.0f));
}

void drawShape(Image& img, const View& v, const kb::Bone& b, const glm::vec3& pos, const glm::quat& rot) {
  const glm::quat q = rot * b.shapeRotation;
  const glm::vec3 centre = pos + rot * b.offset;
  if (b.shape == kb::BoneShape::Sphere || b.shape == kb::BoneShape::Capsule) {
    const float r = b.size.x;
    // A sphere is drawn as a capsule whose axis has no length, so one loop serves both.
    const float half = b.shape == kb::BoneShape::Capsule ? std::max(0.0f, b.size.y * 0.5f - r) : 0.0f;
    const glm::vec3 a = v.project(centre + q * glm::vec3(0, half, 0)),
                    e = v.project(centre - q * glm::vec3(0, half, 0));
    const float rp = r * kScale;
    // The extra pixel on each side makes up for truncation to int.
    const int x0 = static_cast<int>(std::min(a.x, e.x) - rp - 1), x1 = static_cast<int>(std::max(a.x, e.x) + rp + 1);
    const int y0 = static_cast<int>(std::min(a.y, e.y) - rp - 1), y1 = static_cast<int>(std::max(a.y, e.y) + rp + 1);
    const glm::vec2 ab(e.x - a.x, e.y - a.y);
    // The axis shrinks to a point for a sphere, or for a capsule seen end on; the minimum prevents
    // a division by zero.
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(static_cast<float>(x) - a.x, static_cast<float>(y) - a.y);
        // Finds the nearest point of the projected axis, clamped to its ends, which is what rounds
        // off the caps.
        const float t = std::clamp(glm::dot(p, ab) / len2, 0.0f, 1.0f);
        const glm::vec2 d = p - ab * t;
        const float dist2 = glm::dot(d, d);
        if (dist2 > rp * rp) continue;
        // Height of the round surface over the pixel: 1 on the axis, about 0.87 half a radius out,
        // 0 at the rim. It feeds both depth and shading, so limbs that cross overlap along their
        // surfaces.
        const float bulge = std::sqrt(1.0f - dist2 / (rp * rp));
        const float depth = a.z + (e.z - a.z) * t + r * bulge;
        img.put(x, y, depth, shade(b.colour, depth) * (0.8f + 0.2f * bulge));
      }
    return;
  }
  if (b.shape != kb::BoneShape::Box) return;
  // A box: fill the projected hull of its corners, at the depth of its centre.
  std::vector<glm::vec2> pts;
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 c((k & 1 ? 0.5f : -0.5f) * b.size.x, (k & 2 ? 0.5f : -0.5f) * b.size.y,
                      (k & 4 ? 0.5f : -0.5f) * b.size.z);
    const glm::vec3 p = v.project(centre + q * c);
    pts.push_back({p.x, p.y});
  }
  // The hull passes below need the points ordered by x, then by y.
  std::sort(pts.begin(), pts.end(),
            [](const glm::vec2& l, const glm::vec2& r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
  std::vector<glm::vec2> hull;
  auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // The first pass builds one side of the hull from left to right, the second returns along the
  // other. start keeps the second pass from removing points of the first.
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t start = hull.size();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const glm::vec2& p = pass ? pts[pts.size() - 1 - i] : pts[i];
      while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
      hull.push_back(p);
    }
    // The last point of a pass is also the first of the other one, so it is dropped to avoid a
    // duplicate.
    hull.pop_back();
  }
  // The whole box gets one depth: its centre's, moved forward by half its thinnest side.
  const float depth = v.project(centre).z + 0.5f * std::min({b.size.x, b.size.y, b.size.z});
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const glm::vec2& p : hull)
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY) + 1; ++y)
    for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX) + 1; ++x) {
      bool inside = hull.size() >= 3;
      // A pixel is inside when it lies on the same side of every edge; the hull's winding makes
      // that side the non-negative one.
      for (std::size_t i = 0; i < hull.size() && inside; ++i)
        inside = cross(hull[i], hull[(i + 1) % hull.size()], {static_cast<float>(x), static_cast<float>(y)}) >= 0;
      if (inside) img.put(x, y, depth, shade(b.colour, depth));
    }
}

void text(Image& img, int x, int y, const std::string& s) {
  // Static to keep 60000 bytes off the stack. A quad takes 64 bytes, so there is room for 937 of
  // them.
  static char buffer[60000];
  const int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buffer, sizeof buffer);
  const float* v = reinterpret_cast<const float*>(buffer);
  for (int q = 0; q < quads; ++q) {
    // Each quad is an upright rectangle, so its first corner, the second's x (p[4]) and the
    // third's y (p[9]) are enough to fill it.
    const float* p = v + q * 16;  // four vertices of x, y, z, colour
    for (int yy = static_cast<int>(p[1]); yy < static_cast<int>(p[9]); ++yy)
      for (int xx = static_cast<int>(p[0]); xx < static_cast<int>(p[4]); ++xx)
        img.put(x + xx, y + yy, 1e9f, glm::vec3(0.1f));
  }
}

// The clip's leading folder picks the character, with hero for the rest. The result is both the
// key for sharing figures and the name of the rig asset.
const char* rigFor(const std::string& clip) {
  if (clip.rfind("guard/", 0) == 0) return "guard_armed";
  if (clip.rfind("civilian/", 0) == 0) return "civilian_woman";
  if (clip.rfind("spectator/", 0) == 0) return "spectator";
  return "hero";
}

}  // namespace

// Exit codes: 2 for wrong arguments, 3 for clip data that is missing or cannot be loaded, 1 when
// the image cannot be written.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: animsheet DATA_DIR OUT.png [FILTER]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  kb::World w;
  w.assets().setDataDir(argv[1]);
  kb::installAnimation(w);
  std::vector<std::string> clips;
  const fs::path root = fs::path(argv[1]) / "anim/clips";
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root, ec))
    if (e.path().extension() == ".json")
      clips.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
  if (ec || clips.empty()) {
    std::fprintf(stderr, "animsheet: no clips below %s\n", root.string().c_str());
    return 3;
  }
  // Directory iteration has no fixed order; sorting gives the same sheet each time and keeps a
  // folder's clips together.
  std::sort(clips.begin(), clips.end());
  const std::string filter = argc == 4 ? argv[3] : "";
  clips.erase(std::remove_if(clips.begin(), clips.end(),
                             [&](const std::string& c) {
                               // Cutscene clips are left out even when the filter matches them.
                               return c.rfind("cutscene/", 0) == 0 || c.find(filter) == std::string::npos;
                             }),
              clips.end());
  // Rounds up, so 13 clips take three rows.
  const int rows = static_cast<int>((clips.size() + kClipsPerRow - 1) / kClipsPerRow);
  Image img(kCellW * kFramesPerClip * kClipsPerRow, kCellH * rows);
  try {
    // One character per rig kind, posed by a clip player frame by frame.
    std::map<std::string, std::pair<kb::SceneObject*, kb::ClipPlayer*>> figures;
    for (std::size_t ci = 0; ci < clips.size(); ++ci) {
      const kb::AnimationClip* clip = w.assets().get<kb::AnimationClip>(clips[ci]);
      auto& fig = figures[rigFor(clips[ci])];
      // A figure is built the first time its rig is needed and reused for later clips; the rig is
      // set before the object is activated.
      if (!fig.first) {
        fig.first = w.createObject(rigFor(clips[ci]));
        fig.first->addComponent<kb::Skeleton>().rig = w.assets().get<kb::Rig>(rigFor(clips[ci]));
        fig.second = &fig.first->addComponent<kb::ClipPlayer>();
        w.activate(*fig.first);
      }
      fig.second->addClip(clip, clips[ci]);
      for (int f = 0; f < kFramesPerClip; ++f) {
        // For a clip of 1.2 s the four moments are 0, 0.4, 0.8 and 1.2.
        const float t = clip->length() * static_cast<float>(f) / static_cast<float>(kFramesPerClip - 1);
        // Every cell plays the clip afresh and jumps to its moment in one step; the stop at the
        // end of the loop body keeps one cell's playback out of the next.
        fig.second->play(clips[ci]);
        fig.second->advance(0.0f);
        fig.second->advance(t);
        if (f == kFramesPerClip - 1 && clip->loop)
          fig.second->advance(-1e-3f);  // the last frame of a loop, not its first
        // Clip 7 at moment 2 lands in column (7 % 6) * 4 + 2 = 6 of the second row, at pixel (504,
        // 120).
        const int cx = static_cast<int>((ci % kClipsPerRow) * kFramesPerClip + static_cast<std::size_t>(f)) * kCellW;
        const int cy = static_cast<int>(ci / kClipsPerRow) * kCellH;
        const View view{cx + kCellW / 2, cy + kCellH - 22};
        // The ground line's depth of 1e8 puts it in front of every shape, yet behind the labels at
        // 1e9.
        for (int x = cx + 4; x < cx + kCellW - 4; ++x) img.put(x, view.oy, 1e8f, glm::vec3(0.55f));
        for (kb::Bone* b : fig.first->getComponentsInChildren<kb::Bone>())
          drawShape(img, view, *b, b->transform().position(), b->transform().rotation());
        if (f == 0) text(img, cx + 3, cy + kCellH - 16, clips[ci]);
        fig.second->stop();
      }
    }
  } catch (const kb::DataError& e) {
    std::fprintf(stderr, "animsheet: %s\n", e.what());
    return 3;
  }
  // Rows are packed without padding, so the stride is three bytes times the width.
  if (!stbi_write_png(argv[2], img.w, img.h, 3, img.rgb.data(), img.w * 3)) {
    std::fprintf(stderr, "animsheet: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("animsheet: %zu clips on %dx%d pixels in %s\n", clips.size(), img.w, img.h, argv[2]);
  return 0;
}
