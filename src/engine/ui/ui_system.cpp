#include "engine/ui/ui_system.h"

#include "engine/core/log.h"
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
  }
}

void UiSystem::install(World& world) {
  world_ = &world;
  world.setService<UiSystem>(this);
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
    if (it->rectTransform && blocksPointer(*it->object) && layout_.contains(*it, px)) return it->object;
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

bool UiSystem::tap(World& world, const std::string& objectName) {
  SceneObject* o = world.find(objectName);
  if (!o || !o->activeInHierarchy()) return false;
  bool acted = false;
  for (PointerTarget* t : targetsOn(*o))
    if (t->acceptsPointer()) acted = t->tap() || acted;
  return acted;
}

void UiSystem::beginFrame(World& world) {
  world_ = &world;
  Input* input = world.service<Input>();
  for (const std::string& name : tapReleases_)
    if (input) input->setVirtualButton(name, false);
  tapReleases_.clear();

  layout_.build(world, input ? input->screenSize() : glm::vec2(1280.0f, 720.0f));
  std::vector<TouchPad*> pads;
  for (const UiNode& n : layout_.nodes())
    for (TouchPad* p : n.object->getComponents<TouchPad>()) {
      p->beginInputFrame();
      pads.push_back(p);
    }

  // Touches whose object left the layout are dropped (its widgets' onDisable already released
  // them and what they held).
  for (auto it = captures_.begin(); it != captures_.end();)
    it = stillLaidOut(it->second) ? std::next(it) : captures_.erase(it);

  if (input) {
    for (const Touch& t : input->touches()) {
      if (t.phase == TouchPhase::Began) {
        captures_.erase(t.id);
        SceneObject* hit = hitTest(t.position);
        if (!hit) continue;
        Capture cap = targetsFor(hit);
        std::erase_if(cap.targets, [](PointerTarget* target) { return !target->acceptsPointer(); });
        if (cap.targets.empty()) continue;  // a widget that ignores input swallows the touch
        captures_[t.id] = std::move(cap);
      }
      auto it = captures_.find(t.id);
      if (it == captures_.end()) continue;
      const UiNode* node = layout_.nodeOf(it->second.object);
      if (!node) continue;
      PointerEvent e;
      e.touchId = t.id;
      e.screen = t.position;
      e.local = layout_.toLocal(*node, t.position).value_or(glm::vec2(0.0f));
      e.delta = glm::vec2(t.delta.x, -t.delta.y) / node->scale;
      e.inside = layout_.contains(*node, t.position);
      for (PointerTarget* target : it->second.targets) {
        if (t.phase == TouchPhase::Began)
          target->pointerDown(e);
        else if (t.phase == TouchPhase::Ended)
          target->pointerUp(e);
        else
          target->pointerMove(e);
      }
      if (t.phase == TouchPhase::Ended) captures_.erase(it);
    }
    for (const std::string& name : input->takeTaps())
      if (!tap(world, name)) Log::write("tap: no active, interactable button named " + name);
  }

  for (TouchPad* p : pads) p->publish();
  for (const UiNode& n : layout_.nodes())
    for (Button* b : n.object->getComponents<Button>()) b->refreshLook();
}

}  // namespace kb
