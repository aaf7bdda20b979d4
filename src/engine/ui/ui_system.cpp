#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/touch_pad.h"

namespace kb {

UiSystem::UiSystem() : FrameSystem(kOrder) {}

UiSystem::~UiSystem() {
  if (world_ && World::currentOrNull() == world_) {
    world_->removeSystem(this);
    if (world_->service<UiSystem>() == this) world_->setService<UiSystem>(nullptr);
    if (world_->service<ScreenLocator>() == this) world_->setService<ScreenLocator>(nullptr);
  }
}

void UiSystem::install(World& world) {
  world_ = &world;
  world.setService<UiSystem>(this);
  world.setService<ScreenLocator>(this);
  world.addSystem(this);
}

namespace {

bool blocksPointer(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->enabled()) return true;
    if (auto* b = dynamic_cast<const Behaviour*>(c.get());
        b && b->enabled() && dynamic_cast<const PointerTarget*>(c.get()))
      return true;
  }
  return false;
}

std::vector<PointerTarget*> targetsOn(const SceneObject& o) {
  std::vector<PointerTarget*> out;
  for (const auto& c : o.components())
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<PointerTarget*>(c.get())) out.push_back(t);
  return out;
}

}  // namespace

SceneObject* UiSystem::hitTest(glm::vec2 px) const {
  const auto& nodes = layout_.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    // A handler earlier in this frame may have hidden what the frame's layout still lists.
    if (it->rectTransform && it->blocksRaycasts && it->object->activeInHierarchy() && blocksPointer(*it->object) &&
        layout_.contains(*it, px))
      return it->object;
  return nullptr;
}

UiSystem::Capture UiSystem::targetsFor(SceneObject* hit) const {
  for (SceneObject* o = hit; o; o = o->parent()) {
    std::vector<PointerTarget*> t = targetsOn(*o);
    if (!t.empty()) return {o, std::move(t)};
  }
  return {};
}

bool UiSystem::stillLaidOut(const Capture& c) const { return layout_.nodeOf(c.object) != nullptr; }

void UiSystem::forget(PointerTarget* target) {
  // Called before the widget can be freed, so no capture outlives its widget even when a new
  // object later takes the same address.
  for (auto it = captures_.begin(); it != captures_.end();) {
    std::erase(it->second.targets, target);
    it = it->second.targets.empty() ? captures_.erase(it) : std::next(it);
  }
}

bool UiSystem::stillCaptured(int touchId, const PointerTarget* target) const {
  auto it = captures_.find(touchId);
  return it != captures_.end() &&
         std::find(it->second.targets.begin(), it->second.targets.end(), target) != it->second.targets.end();
}

glm::vec2 UiSystem::screenSize(World& world) const {
  Input* input = world.service<Input>();
  return input ? input->screenSize() : glm::vec2(1280.0f, 720.0f);
}

ScreenSpot UiSystem::locate(std::string_view name) {
  const std::string n(name);
  if (!world_) return {std::nullopt, "no interface on screen to tap " + n};
  UiLayout layout;
  layout.build(*world_, screenSize(*world_));
  const bool isPath = name.find('/') != std::string_view::npos;
  const SceneObject* byPath = isPath ? world_->find(name) : nullptr;
  const UiNode* found = nullptr;
  for (const UiNode& node : layout.nodes())  // draw order: the last match is the topmost
    if (isPath ? node.object == byPath : node.object->name() == name) found = &node;
  if (!found) {
    bool exists = byPath != nullptr;
    for (const auto& o : world_->objects())
      if (!isPath && !o->isDestroyed() && o->name() == name) exists = true;
    if (!exists) return {std::nullopt, (isPath ? "no active object at " : "no object named ") + n};
    return {std::nullopt, n + " is not on screen (inactive, or on no canvas)"};
  }
  const glm::vec2 px = layout.toPixels(*found, (found->rect.min + found->rect.max) * 0.5f);
  const glm::vec2 screen = layout.screen();
  if (px.x < 0.0f || px.y < 0.0f || px.x >= screen.x || px.y >= screen.y)
    return {std::nullopt, n + " lies outside the window"};
  return {px, {}};
}

void UiSystem::deliver(const Touch& t) {
  if (t.phase == TouchPhase::Began) {
    captures_.erase(t.id);
    SceneObject* hit = hitTest(t.position);
    if (!hit) return;
    Capture cap = targetsFor(hit);
    // A click on the interface is not also a press of what the mouse button plays (a punch); the
    // touch pad is the playfield's, so a drag there still plays.
    if (t.id == Input::kMouseTouchId && !(cap.object && cap.object->getComponent<TouchPad>()))
      if (Input* input = world_->service<Input>()) input->claimMouseButton(MouseButton::Left);
    std::erase_if(cap.targets, [](PointerTarget* target) { return !target->acceptsPointer(); });
    if (cap.targets.empty()) return;  // a widget that ignores input swallows the touch
    captures_[t.id] = std::move(cap);
  }
  auto it = captures_.find(t.id);
  if (it == captures_.end()) return;
  // A copy: a handler may forget targets of this capture (or all of it) while we go through it.
  const Capture cap = it->second;
  const UiNode* node = layout_.nodeOf(cap.object);
  if (!node) return;
  PointerEvent e;
  e.touchId = t.id;
  e.screen = t.position;
  e.local = layout_.toLocal(*node, t.position).value_or(glm::vec2(0.0f));
  e.delta = glm::vec2(t.delta.x, -t.delta.y) / node->scale;
  e.inside = layout_.contains(*node, t.position);
  for (PointerTarget* target : cap.targets) {
    if (!stillCaptured(t.id, target)) continue;  // forgotten by an earlier handler: maybe gone
    if (t.phase == TouchPhase::Began)
      target->pointerDown(e);
    else if (t.phase == TouchPhase::Ended)
      target->pointerUp(e);
    else
      target->pointerMove(e);
  }
  if (t.phase == TouchPhase::Ended) captures_.erase(t.id);
}

void UiSystem::beginFrame(World& world) {
  world_ = &world;
  Input* input = world.service<Input>();
  layout_.build(world, screenSize(world));
  std::vector<TouchPad*> pads;
  for (const UiNode& n : layout_.nodes())
    for (TouchPad* p : n.object->getComponents<TouchPad>()) {
      p->beginInputFrame();
      pads.push_back(p);
    }

  // Touches whose object left the layout are dropped (its widgets' onDisable already released
  // them and what they held).
  std::erase_if(captures_, [this](const auto& entry) { return !stillLaidOut(entry.second); });

  if (input) {
    const std::vector<Touch> touches = input->touches();
    for (const Touch& t : touches) deliver(t);
  }

  // Destruction waits for the end of the frame, so the widgets listed at its start still exist.
  for (TouchPad* p : pads) p->publish();
  for (const UiNode& n : layout_.nodes())
    for (Button* b : n.object->getComponents<Button>()) b->refreshLook();
}

}  // namespace kb
