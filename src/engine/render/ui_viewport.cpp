#include "engine/render/ui_viewport.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace kb {

void UiViewport::describe(TypeBuilder<UiViewport>& t) { t.field("frame", &UiViewport::frame); }

namespace {
// The object at `path` whether shown or not (World::find sees shown objects only, and a hidden
// frame must still hide its camera); nullptr when the world has no such object.
SceneObject* findShownOrHidden(const World& world, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (const auto& o : world.objects()) {
    if (!o->isLive() || o->isDestroyed() || o->parent() || o->name() != root) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}
}  // namespace

void UiViewport::showRim(SceneObject* f, bool on) {
  if (!f) return;
  for (Transform* child : f->transform().children())
    if (child->object().activeSelf() != on) child->object().setActive(on);
}

void UiViewport::onDisable() {
  if (World* world = World::currentOrNull(); world && !frame.empty()) showRim(findShownOrHidden(*world, frame), false);
}

void UiViewport::apply() {
  Camera* cam = getComponent<Camera>();
  World* world = World::currentOrNull();
  if (!cam || !world || frame.empty()) return;
  SceneObject* f = findShownOrHidden(*world, frame);
  if (!f) return;
  const UiSystem* ui = world->service<UiSystem>();
  if (!ui) return;  // no interface pass: nothing knows where the frame is
  const UiLayout* layout = &ui->layout();
  const UiNode* node = f->activeInHierarchy() ? layout->nodeOf(f) : nullptr;
  const glm::vec2 screen = layout->screen();
  if (!node || screen.x <= 0.0f || screen.y <= 0.0f) {
    cam->setEnabled(false);
    showRim(f, false);
    return;
  }
  const PixelRect r = layout->pixelBounds(*node);
  const glm::vec2 lo = glm::clamp(r.min, glm::vec2(0.0f), screen), hi = glm::clamp(r.max, glm::vec2(0.0f), screen);
  if (hi.x <= lo.x || hi.y <= lo.y) {
    cam->setEnabled(false);
    showRim(f, false);
    return;
  }
  // Viewports count from the bottom-left; the layout's pixels from the top-left.
  cam->viewport =
      glm::vec4(lo.x / screen.x, 1.0f - hi.y / screen.y, (hi.x - lo.x) / screen.x, (hi.y - lo.y) / screen.y);
  cam->setEnabled(true);
  showRim(f, true);
}

}  // namespace kb
