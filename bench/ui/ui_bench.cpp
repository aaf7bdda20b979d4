// The canvas's cost per frame for a HUD-sized interface: the input pass (layout, hit tests,
// controls) that runs in every frame, and building the draw list the renderer draws.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

using namespace kb;
using Clock = std::chrono::steady_clock;

namespace {

// Both anchors are put on one point of the parent, so sizeDelta is the widget's full size. A
// caller that wants a stretched widget moves an anchor afterwards, as the health bar's fill does.
SceneObject* widget(World& w, const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) {
  SceneObject* o = w.createObject(name, parent);
  auto& rt = o->addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  rt.setAnchoredPosition(pos);
  return o;
}

// 24 buttons with an icon and a label, a joystick, a touch pad, a health bar, counters and four
// hidden panels with texts: about what the gameplay HUD holds.
SceneObject* buildHud(World& w) {
  // The first use of the atlas falls inside main's cold timing, so the cost of making it counts
  // towards the first frame.
  const IconAtlas& icons = UiAtlases::instance().iconAtlas();
  SceneObject* root = w.createObject("HUD");
  root->addComponent<Canvas>();
  SceneObject* controls = widget(w, "Controls", root, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  const char* names[] = {"sword", "bow",    "fist", "kick",  "jump", "climb",
                         "walk",  "sprint", "map",  "pause", "heal", "camera"};
  for (int i = 0; i < 24; ++i) {
    // Four rows of six, running left and up from the lower right corner. Button 7 is in column 1,
    // row 1, at (-190, 190); steps of 110 leave gaps of 10 between buttons 100 wide.
    SceneObject* b = widget(w, "Button" + std::to_string(i), controls, {1, 0},
                            {-80.0f - (i % 6) * 110.0f, 80.0f + (i / 6) * 110.0f}, {100, 100});
    Image& img = b->addComponent<Image>();
    img.sprite = icons.find("button_round");
    img.imageType = Image::Type::Sliced;
    b->addComponent<Button>();
    // A different name for each button, B0 to B23, although the twelve icons and labels are each
    // used twice.
    b->addComponent<VirtualButton>().buttonName = "B" + std::to_string(i);
    SceneObject* icon = widget(w, "Icon", b, {0.5f, 0.5f}, {0, 8}, {60, 60});
    icon->addComponent<Image>().sprite = icons.find(names[i % 12]);
    SceneObject* label = widget(w, "Label", b, {0.5f, 0.0f}, {0, 14}, {100, 24});
    Text& t = label->addComponent<Text>();
    t.text = names[i % 12];
    t.fontSize = 16;
    t.alignment = TextAnchor::MiddleCenter;
  }
  SceneObject* stick = widget(w, "LeftStick", controls, {0, 0}, {170, 170}, {240, 240});
  stick->addComponent<Image>().sprite = icons.find("joystick_ring");
  auto& js = stick->addComponent<TouchJoystick>();
  SceneObject* knob = widget(w, "Knob", stick, {0.5f, 0.5f}, {0, 0}, {100, 100});
  knob->addComponent<Image>().sprite = icons.find("joystick_knob");
  // The joystick is handed its knob, a child of the ring, by pointer.
  js.knob = knob->getComponent<RectTransform>();
  widget(w, "TouchPad", controls, {0.5f, 0.5f}, {0, 100}, {500, 400})->addComponent<TouchPad>();
  SceneObject* bar = widget(w, "Health", controls, {0, 1}, {170, -30}, {300, 24});
  bar->addComponent<Image>().color = {0, 0, 0, 0.5f};
  SceneObject* fill = widget(w, "Fill", bar, {0, 0}, {0, 0}, {0, 0});
  // With anchors at opposite corners and a size of zero, the fill covers the whole bar.
  fill->getComponent<RectTransform>()->anchorMax = {1, 1};
  fill->addComponent<Image>().color = {0.8f, 0.1f, 0.1f, 1};
  auto& slider = bar->addComponent<Slider>();
  slider.fillRect = fill->getComponent<RectTransform>();
  for (int i = 0; i < 2; ++i) {
    SceneObject* c = widget(w, "Counter" + std::to_string(i), controls, {0, 1}, {60.0f + i * 90.0f, -80}, {80, 40});
    c->addComponent<Text>().text = "x 12";
  }
  SceneObject* panels = widget(w, "Panels", root, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  for (int i = 0; i < 4; ++i) {
    SceneObject* p = widget(w, "Panel" + std::to_string(i), panels, {0.5f, 0.5f}, {0, 0}, {600, 340});
    p->addComponent<Image>().sprite = icons.find("panel");
    widget(w, "Title", p, {0.5f, 1}, {0, -40}, {500, 50})->addComponent<Text>().text = "LEVEL COMPLETED";
    // Panel 0 stays active and is laid out and drawn; panels 1 to 3 are present but inactive.
    p->setActive(i == 0);
  }
  // Activated once, after the tree is complete, so that components start with their fields and
  // links to other widgets already set.
  w.activate(*root);
  return root;
}

// The mean over n calls, loop included, so n must be above zero. The callable is a template
// parameter, which avoids an indirect call in each round; it receives the round's number.
template <class Fn>
double microsPerCall(int n, Fn fn) {
  const auto t0 = Clock::now();
  for (int i = 0; i < n; ++i) fn(i);
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
}

}  // namespace

int main() {
  registerUiTypes(TypeRegistry::instance());
  World world;
  Input input;
  input.install(world);
  UiSystem ui;
  ui.install(world);
  input.setScreenSize({1920, 1080});

  // The cold time covers building the HUD, its first frame and its first draw list, so it has to
  // be taken before anything else touches the atlases.
  const auto c0 = Clock::now();
  buildHud(world);
  world.frame(1.0f / 60);
  UiDrawList first = buildUiDrawList(world, {1920, 1080});
  const double coldMs = std::chrono::duration<double, std::milli>(Clock::now() - c0).count();

  // Two fingers held: one on the stick, one dragging on the pad; the frame has nothing else.
  input.touchBegin(0, {250, 830});
  input.touchBegin(1, {960, 400});
  // Both touches move in every frame, so the controls have a drag to handle each time. The first
  // sweeps x from 250 to 289 and the second from 960 to 966, then each jumps back.
  const double frameUs = microsPerCall(2000, [&](int i) {
    input.touchMove(0, {250.0f + (i % 40), 830});
    input.touchMove(1, {960.0f + (i % 7), 400});
    world.frame(1.0f / 60);
  });
  std::size_t quads = 0;
  // No world frame runs in between, so each call builds the list from the same state. The quad
  // count is kept for the printout.
  const double drawUs = microsPerCall(2000, [&](int) { quads = buildUiDrawList(world, {1920, 1080}).quads.size(); });

  std::printf("ui: %zu nodes laid out, %zu quads at 1920x1080\n", ui.layout().nodes().size(), quads);
  std::printf("ui: first frame with atlases drawn and glyphs rasterised: %.1f ms\n", coldMs);
  std::printf("ui: frame with the input pass (layout, two touches, controls): %.1f us\n", frameUs);
  std::printf("ui: draw list build: %.1f us\n", drawUs);
  // An empty first draw list means nothing was measured, and fails the run.
  return first.quads.empty() ? 1 : 0;
}
