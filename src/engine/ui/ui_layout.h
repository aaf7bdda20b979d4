#pragma once
// UiLayout: one layout pass over every root canvas of a world for a window size. It places each
// active object below a canvas (RectTransform::place, then the object's z rotation and x/y scale
// about its pivot), stores the result in its RectTransform, and lists the objects in draw order:
// canvases by sortOrder (then creation order), each canvas depth first, parents before children,
// children in order. Objects without a RectTransform take their parent's rectangle.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace kb {

class Canvas;
class SceneObject;
class World;

struct UiNode {
  SceneObject* object = nullptr;
  RectTransform* rectTransform = nullptr;  // null: the parent's rectangle
  Canvas* canvas = nullptr;
  UiRect rect;
  float scale = 1.0f;          // window pixels per canvas unit
  float alpha = 1.0f;          // the product of the CanvasGroup alphas above and on the object
  bool blocksRaycasts = true;  // false below a CanvasGroup that lets touches through
};

// An axis-aligned rectangle in window pixels, origin top-left.
struct PixelRect {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 size() const { return max - min; }
  bool overlaps(const PixelRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool inside(const PixelRect& o) const {
    return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
  }
};

class UiLayout {
 public:
  void build(World& world, glm::vec2 screen);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  glm::vec2 screen() const { return screen_; }

  glm::vec2 toPixels(const UiNode& n, glm::vec2 local) const;
  // The node's local point under a window pixel (none for a degenerate mapping).
  std::optional<glm::vec2> toLocal(const UiNode& n, glm::vec2 px) const;
  bool contains(const UiNode& n, glm::vec2 px) const;
  // The window-pixel box around the node's four corners.
  PixelRect pixelBounds(const UiNode& n) const;
  const UiNode* nodeOf(const SceneObject* object) const;

  // The root canvases of a world, in draw order.
  static std::vector<Canvas*> rootCanvases(World& world);

 private:
  struct Inherited {
    Canvas* canvas = nullptr;
    float scale = 1.0f, alpha = 1.0f;
    bool blocksRaycasts = true;
  };
  void visit(SceneObject& o, const UiRect& parent, Inherited in);
  std::vector<UiNode> nodes_;
  glm::vec2 screen_{0.0f};
};

}  // namespace kb
