#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/virtual_button.h"

namespace kb {

namespace {

struct Spot {
  Button* button = nullptr;
  glm::vec2 center{0.0f};  // window pixels
};

// The node's rectangle in window pixels (its bounding box when rotated).
std::pair<glm::vec2, glm::vec2> pixelBox(const UiLayout& layout, const UiNode& n) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (glm::vec2 c :
       {n.rect.min, n.rect.max, glm::vec2(n.rect.min.x, n.rect.max.y), glm::vec2(n.rect.max.x, n.rect.min.y)}) {
    const glm::vec2 p = layout.toPixels(n, c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi};
}

bool coversWindow(const UiLayout& layout, const UiNode& n) {
  bool raycast = false;
  for (const Graphic* g : n.object->getComponents<Graphic>()) raycast = raycast || (g->enabled() && g->raycastTarget);
  if (!raycast) return false;
  const auto [lo, hi] = pixelBox(layout, n);
  const glm::vec2 screen = layout.screen();
  const glm::vec2 covered = glm::max(glm::min(hi, screen) - glm::max(lo, glm::vec2(0.0f)), glm::vec2(0.0f));
  return covered.x * covered.y >= 0.9f * screen.x * screen.y;
}

// The active panel's buttons, in draw order.
std::vector<Spot> panelButtons(const UiLayout& layout) {
  const auto& nodes = layout.nodes();
  std::size_t from = 0;
  for (std::size_t i = nodes.size(); i-- > 0;)
    if (nodes[i].object->activeInHierarchy() && coversWindow(layout, nodes[i])) {
      from = i;
      break;
    }
  std::vector<Spot> out;
  const glm::vec2 screen = layout.screen();
  for (std::size_t i = from; i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    if (!n.object->activeInHierarchy() || n.object->getComponent<VirtualButton>()) continue;
    for (Button* b : n.object->getComponents<Button>()) {
      if (!b->acceptsPointer()) continue;
      const auto [lo, hi] = pixelBox(layout, n);
      const glm::vec2 c = (lo + hi) * 0.5f;
      if (c.x < 0.0f || c.y < 0.0f || c.x >= screen.x || c.y >= screen.y) continue;
      out.push_back({b, c});
      break;
    }
  }
  return out;
}

// The nearest spot from `from` in direction `dir` (window pixels, y down): distance along the
// way counts once, the sideways offset twice, so a button straight ahead wins over a near one
// off to the side.
Button* nextInDirection(const std::vector<Spot>& spots, glm::vec2 from, glm::vec2 dir, const Button* current) {
  Button* best = nullptr;
  float bestScore = 0.0f;
  for (const Spot& s : spots) {
    if (s.button == current) continue;
    const glm::vec2 v = s.center - from;
    const float along = glm::dot(v, dir);
    if (along < 1.0f) continue;
    const float score = along + 2.0f * std::fabs(v.x * dir.y - v.y * dir.x);
    if (!best || score < bestScore) {
      best = s.button;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

UiFocus::UiFocus() : FrameSystem(kOrder) {}

UiFocus::~UiFocus() {
  if (world_ && World::currentOrNull() == world_) {
    world_->removeSystem(this);
    if (world_->service<UiFocus>() == this) world_->setService<UiFocus>(nullptr);
  }
}

void UiFocus::install(World& world) {
  world_ = &world;
  world.setService<UiFocus>(this);
  world.addSystem(this);
}

std::optional<glm::vec2> UiFocus::direction(const Input& in, float dt) {
  struct Way {
    const char* key;
    const char* pad;
    glm::vec2 dir;
  };
  static const Way kWays[] = {
      {"Up", "dpup", {0, -1}}, {"Down", "dpdown", {0, 1}}, {"Left", "dpleft", {-1, 0}}, {"Right", "dpright", {1, 0}}};
  for (const Way& w : kWays)
    if (in.getKeyDown(w.key) || in.getGamepadButtonDown(w.pad)) return w.dir;
  // The left stick moves once as it is pushed a new way and again every kStickRepeat while held.
  const glm::vec2 stick(in.gamepadAxisValue("leftx"), in.gamepadAxisValue("lefty"));
  if (glm::length(stick) < kStickThreshold) {
    lastStick_ = glm::vec2(0.0f);
    return std::nullopt;
  }
  const glm::vec2 way =
      std::fabs(stick.x) > std::fabs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0) : glm::vec2(0, stick.y > 0 ? 1 : -1);
  stickWait_ -= dt;
  if (way == lastStick_ && stickWait_ > 0.0f) return std::nullopt;
  lastStick_ = way;
  stickWait_ = kStickRepeat;
  return way;
}

void UiFocus::beginFrame(World& world) {
  world_ = &world;
  Input* in = world.service<Input>();
  UiSystem* ui = world.service<UiSystem>();
  if (!in || !ui || (gate_ && !gate_())) {
    focused_ = nullptr;
    ringShown_ = false;
    lastStick_ = glm::vec2(0.0f);
    return;
  }
  for (const Touch& t : in->touches())
    if (t.phase == TouchPhase::Began) ringShown_ = false;  // a finger or the mouse took over

  const std::vector<Spot> spots = panelButtons(ui->layout());
  auto spotOf = [&spots](const Button* b) {
    return std::find_if(spots.begin(), spots.end(), [b](const Spot& s) { return s.button == b; });
  };
  if (spotOf(focused_) == spots.end()) {
    auto first = std::find_if(spots.begin(), spots.end(), [](const Spot& s) { return s.button->firstFocus; });
    focused_ = spots.empty() ? nullptr : first != spots.end() ? first->button : spots.front().button;
  }

  const std::optional<glm::vec2> dir = direction(*in, world.unscaledDeltaTime());
  const bool press = in->getKeyDown("Return") || in->getGamepadButtonDown("a");
  const bool padBack = in->getGamepadButtonDown("b");
  if (padBack || in->backKeyDown()) {
    // The panel's own back or close button answers the back key; without one, the game's back
    // handling does (gamepad B counts as the back key).
    auto cancel = std::find_if(spots.begin(), spots.end(), [](const Spot& s) { return s.button->cancel; });
    if (cancel != spots.end()) {
      in->consumeBackKey();
      cancel->button->click();
      return;
    }
    if (padBack) in->pressBackVirtually();
  }
  if (!focused_ || (!dir && !press)) return;
  if (!ringShown_) {
    // The first menu key shows where the ring is; only Return also presses at once.
    ringShown_ = true;
    if (!press) return;
  }
  if (dir) {
    if (Button* next = nextInDirection(spots, spotOf(focused_)->center, *dir, focused_)) focused_ = next;
  } else {
    focused_->click();
  }
}

std::optional<std::pair<glm::vec2, glm::vec2>> UiFocus::ringRect(const UiLayout& layout) const {
  if (!focused()) return std::nullopt;
  // Found through the layout: the ringed button may have gone with its scene since the frame began.
  for (const UiNode& n : layout.nodes())
    for (Button* b : n.object->getComponents<Button>())
      if (b == focused_ && b->acceptsPointer()) {
        const auto [lo, hi] = pixelBox(layout, n);
        return std::make_pair(lo, hi - lo);
      }
  return std::nullopt;
}

}  // namespace kb
