/*
 * Walks a world's canvases from the roots down, turning anchors, rotation and scale into one flat
 * node list, and answers geometric questions about those nodes. build clears the list and stores
 * the window size that visit, toPixels and toLocal read, so queries belong after it, with nodes of
 * the same pass. A parent is appended before its children, so a backward walk meets the topmost
 * object first. Canvas space has y up, window pixels have y down.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/portable_math.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/portrait_layout.h"
#include "engine/ui/stack_layout.h"

namespace kb {

namespace {

glm::mat3 translation(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

// Scales first, then turns: 90 degrees with s = (2, 1) sends (1, 0) to (0, 2).
glm::mat3 rotationScale(float degrees, glm::vec2 s) {
  const float r = glm::radians(degrees), c = kb::pmath::cos(r), n = kb::pmath::sin(r);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
  m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
  return m;
}

}  // namespace

std::vector<Canvas*> UiLayout::rootCanvases(World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.findObjectsOfType<Canvas>()) {
    bool nested = false;
    // A disabled canvas above counts too, so what hangs below it does not become a root.
    for (SceneObject* p = c->object().parent(); p && !nested; p = p->parent()) nested = p->getComponent<Canvas>();
    if (!nested && c->enabled()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return roots;
}

void UiLayout::build(World& world, glm::vec2 screen) {
  nodes_.clear();
  screen_ = screen;
  for (Canvas* c : rootCanvases(world)) {
    const float scale = c->scaleFor(screen);
    UiRect root;
    root.min = glm::vec2(0.0f);
    // A 1920 by 1080 window at scale 1.5 gives a root of 1280 by 720 units.
    root.max = screen / scale;
    if (RectTransform* rt = c->getComponent<RectTransform>()) rt->setLaidOut(root);
    Inherited in{c, scale, 1.0f, true};
    // visit starts at the children, so the root's own group has to be applied here.
    if (const CanvasGroup* g = c->getComponent<CanvasGroup>()) {
      in.alpha = std::clamp(g->alpha, 0.0f, 1.0f);
      in.blocksRaycasts = g->blocksRaycasts;
    }
    nodes_.push_back({&c->object(), c->getComponent<RectTransform>(), c, root, scale, in.alpha, in.blocksRaycasts});
    for (Transform* child : c->transform().children()) visit(child->object(), root, in);
  }
}

// `in` is a copy: changes reach this object's subtree but not its siblings. Returning early leaves
// out the whole subtree.
void UiLayout::visit(SceneObject& o, const UiRect& parent, Inherited in) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  if (const CanvasGroup* g = o.getComponent<CanvasGroup>()) {
    in.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    in.blocksRaycasts = in.blocksRaycasts && g->blocksRaycasts;
  }
  UiRect rect = parent;
  RectTransform* rt = o.getComponent<RectTransform>();
  if (Canvas* own = o.getComponent<Canvas>(); own && own->enabled()) {
    // A canvas inside another is one of its own: the whole window at its own scale (a settings
    // screen inside the HUD reads as large as in the menu), drawn in its place in the tree.
    in.canvas = own;
    in.scale = own->scaleFor(screen_);
    // A fresh rectangle drops the parent's toCanvas, while alpha and blocksRaycasts are still
    // inherited.
    rect = UiRect{};
    rect.max = screen_ / in.scale;
    if (rt) rt->setLaidOut(rect);
  } else if (rt) {
    const PortraitLayout* tall = PortraitLayout::isPortrait(screen_) ? o.getComponent<PortraitLayout>() : nullptr;
    const RectTransform::Placement p =
        tall ? RectTransform::place(parent.min, parent.max, tall->anchorMin, tall->anchorMax, tall->pivot,
                                    tall->anchoredPosition, tall->sizeDelta)
             : RectTransform::place(parent.min, parent.max, rt->anchorMin, rt->anchorMax, rt->pivot,
                                    rt->anchoredPosition(), rt->sizeDelta);
    const glm::vec3 s = o.transform().localScale();
    rect.min = p.min;
    rect.max = p.max;
    // Read from the right: a local point is scaled and turned about the origin, moved to the
    // pivot's place in the parent, then carried on by the parent's mapping.
    rect.toCanvas =
        parent.toCanvas * translation(p.pivotPosition) * rotationScale(o.transform().localEulerAngles().z, {s.x, s.y});
    rt->setLaidOut(rect);
  }
  nodes_.push_back({&o, rt, in.canvas, rect, in.scale, in.alpha, in.blocksRaycasts});
  // Runs once this rectangle is stored and before the children are visited, so what it changes on
  // them counts in this pass.
  if (const StackLayout* stack = o.getComponent<StackLayout>()) stack->arrange();
  for (Transform* child : o.transform().children()) visit(child->object(), rect, in);
}

PixelRect UiLayout::pixelBounds(const UiNode& n) const {
  const glm::vec2 corners[4] = {{n.rect.min.x, n.rect.max.y}, n.rect.max, {n.rect.max.x, n.rect.min.y}, n.rect.min};
  // Starts from a real corner, since a zero box would stretch to the window's origin.
  PixelRect r{toPixels(n, corners[0]), toPixels(n, corners[0])};
  for (const glm::vec2& c : corners) {
    const glm::vec2 p = toPixels(n, c);
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

glm::vec2 UiLayout::toPixels(const UiNode& n, glm::vec2 local) const {
  const glm::vec2 c(n.rect.toCanvas * glm::vec3(local, 1.0f));
  // In a 720 pixel high window at scale 2, canvas y 100 becomes 720 - 200 = 520.
  return {c.x * n.scale, screen_.y - c.y * n.scale};
}

std::optional<glm::vec2> UiLayout::toLocal(const UiNode& n, glm::vec2 px) const {
  const glm::mat3& m = n.rect.toCanvas;
  // The area factor of the mapping; a zero x or y scale makes it 0, and no inverse exists.
  const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  if (std::fabs(det) < 1e-9f || n.scale <= 0.0f) return std::nullopt;
  const glm::vec2 c(px.x / n.scale, (screen_.y - px.y) / n.scale);
  return glm::vec2(glm::inverse(m) * glm::vec3(c, 1.0f));
}

bool UiLayout::contains(const UiNode& n, glm::vec2 px) const {
  auto l = toLocal(n, px);
  return l && l->x >= n.rect.min.x && l->x <= n.rect.max.x && l->y >= n.rect.min.y && l->y <= n.rect.max.y;
}

// The pointer goes into nodes_, so the next build invalidates it.
const UiNode* UiLayout::nodeOf(const SceneObject* object) const {
  for (const UiNode& n : nodes_)
    if (n.object == object) return &n;
  return nullptr;
}

}  // namespace kb
