// Off-screen renders of tiny scenes, checked by pixels.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/anim/bone.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/render/render.h"
#include "gl_test_context.h"

namespace kb {
namespace {

// The size sets the 4:3 aspect that project() uses and the 160 * 120 * 4 = 76800 bytes that draw()
// expects back.
constexpr int kW = 160, kH = 120;

struct Rgb {
  int r, g, b;
  // The weights add up to 10, so white stays 255, while pure green gives 153, pure red 76 and pure
  // blue only 25. A dim blue pixel can therefore pass a "lum below 10" check that green of the
  // same strength would fail.
  int lum() const { return (r * 3 + g * 6 + b) / 10; }
};

// A test builds its scene with the add helpers, calls draw() to fill `pixels`, then reads colours
// with at(), usually where project() says a world point lands. GoogleTest makes a new fixture for
// each test, so world and renderer start fresh, but Settings is a singleton and keeps what SetUp()
// writes.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KB_REQUIRE_GL();
    // These scenes check the full picture: shadows, surfaces, multisampling off by setSamples(0).
    Settings::instance().set("graphics_quality", "high");
    std::string error;
    ASSERT_TRUE(renderer.init(&error)) << error;
    renderer.setSamples(0);
  }

  // The clear colour is black, so a pixel nothing covers has a luminance of 0. Tests adjust the
  // returned camera before they draw.
  Camera& addCamera(glm::vec3 pos, glm::vec3 target) {
    SceneObject* o = world.spawn("Camera");
    o->transform().setPosition(pos);
    o->transform().lookAt(target);
    Camera& c = o->addComponent<Camera>();
    c.isMain = true;
    c.clearFlags = Camera::Clear::Color;
    c.clearColor = {0, 0, 0, 1};
    return c;
  }
  MeshRenderer& addMesh(MeshKind kind, glm::vec3 pos, glm::vec3 size, glm::vec4 color, bool isStatic = false) {
    SceneObject* o = world.spawn("Mesh");
    o->transform().setPosition(pos);
    MeshRenderer& r = o->addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.material.color = color;
    r.isStatic = isStatic;
    return r;
  }
  DirectionalLight& addSun(glm::vec3 eulerDegrees) {
    SceneObject* o = world.spawn("Sun");
    o->transform().setEulerAngles(eulerDegrees);
    return o->addComponent<DirectionalLight>();
  }
  // Call it again after a scene change: at() reads the last picture taken. The size check keeps
  // at() inside the buffer, but a failed ASSERT here only leaves draw(), and the test itself
  // carries on.
  void draw() {
    renderer.render(world, kW, kH, false);
    pixels = renderer.readPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kW * kH * 4));
  }
  // Row 0 is the top of the picture, with four bytes per pixel and alpha left out. at(80, 3)
  // starts at byte (3 * 160 + 80) * 4 = 2240. x must be within 0..159 and y within 0..119.
  Rgb at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixel of a world point as seen by `cam` (top-left origin).
  glm::ivec2 project(const Camera& cam, glm::vec3 p) const {
    glm::vec4 c = cam.projectionMatrix(static_cast<float>(kW) / kH) * cam.viewMatrix() * glm::vec4(p, 1);
    // The perspective divide needs a point in front of the camera, where w is positive.
    glm::vec2 ndc = glm::vec2(c) / c.w;
    // Clip space has y up and the picture has y down, hence the minus: the view's centre (0, 0)
    // becomes pixel (80, 60) and y = 1 becomes row 0. Nothing is clamped, so a point out of view
    // gives a pixel outside the picture.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kW), static_cast<int>((0.5f - ndc.y * 0.5f) * kH)};
  }

  World world;
  Renderer renderer;
  std::vector<std::uint8_t> pixels;
};

TEST_F(RendererTest, ObjectsAppearInTheirColourOnTheCorrectSide) {
  Camera& cam = addCamera({0, 1, -6}, {0, 0, 0});
  addSun({50, 30, 0});
  addMesh(MeshKind::Box, {1.5f, 0, 0}, glm::vec3(1.2f), {0.9f, 0.1f, 0.1f, 1});      // +x: the right
  addMesh(MeshKind::Sphere, {-1.5f, 0, 0}, glm::vec3(1.2f), {0.1f, 0.2f, 0.9f, 1});  // -x: the left
  draw();
  glm::ivec2 red = project(cam, {1.5f, 0, 0}), blue = project(cam, {-1.5f, 0, 0});
  // These two checks concern the camera's matrices alone; the colours read below then show that
  // the renderer places the meshes where the matrices say.
  EXPECT_GT(red.x, kW / 2);
  EXPECT_LT(blue.x, kW / 2);
  Rgb r = at(red.x, red.y), b = at(blue.x, blue.y);
  EXPECT_GT(r.r, r.g + 40) << r.r << "," << r.g << "," << r.b;
  EXPECT_GT(r.r, r.b + 40);
  EXPECT_GT(b.b, b.r + 40) << b.r << "," << b.g << "," << b.b;
  Rgb bg = at(kW / 2, 3);
  EXPECT_LT(bg.lum(), 10) << "the clear colour fills the rest";
}

TEST_F(RendererTest, ShadowIsDarkerThanLitGround) {
  Camera& cam = addCamera({0, 6, -7}, {0, 0, 0});
  DirectionalLight& sun = addSun({70, 20, 0});
  addMesh(MeshKind::Plane, {0, 0, 0}, {20, 1, 20}, {0.8f, 0.8f, 0.8f, 1}, true);
  addMesh(MeshKind::Box, {0, 1.5f, 0}, glm::vec3(1.0f), {0.8f, 0.8f, 0.8f, 1});
  draw();
  glm::vec3 dir = glm::normalize(sun.transform().forward());
  // The light has to fall steeply downwards: the next step divides by -dir.y, and a flat ray would
  // carry the shadow far away.
  ASSERT_LT(dir.y, -0.5f);
  // Follows the light from the box's centre to the ground at y = 0. At a pitch of 70 degrees dir.y
  // is about -0.94, so the ray is about 1.6 long and lands about 0.55 to the side of the box.
  glm::vec3 shadowPoint = glm::vec3(0, 1.5f, 0) + dir * (1.5f / -dir.y);
  // The box reaches only 0.5 from its centre, so 2.5 along x is clear of its shadow on the same
  // flat ground.
  glm::vec3 litPoint = shadowPoint + glm::vec3(2.5f, 0, 0);
  glm::ivec2 s = project(cam, shadowPoint), l = project(cam, litPoint);
  ASSERT_TRUE(s.x > 0 && s.x < kW && s.y > 0 && s.y < kH);
  Rgb shadow = at(s.x, s.y), lit = at(l.x, l.y);
  EXPECT_LT(shadow.lum() + 30, lit.lum()) << "shadow " << shadow.lum() << " lit " << lit.lum();

  // The second draw compares the same two pixels, which shows that the dark spot came from the
  // shadow and not from the plane's shading.
  sun.shadows = false;
  draw();
  EXPECT_GT(at(s.x, s.y).lum() + 10, at(l.x, l.y).lum()) << "without shadows the same ground is lit alike";
}

TEST_F(RendererTest, DisabledRendererIsHiddenAndColourChangesShow) {
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  MeshRenderer& box = addMesh(MeshKind::Box, {0, 0, 0}, glm::vec3(1.5f), {0.1f, 0.9f, 0.1f, 1});
  glm::ivec2 c = project(cam, {0, 0, 0});
  draw();
  EXPECT_GT(at(c.x, c.y).g, 60);
  box.setColor({0.9f, 0.1f, 0.1f, 1});
  draw();
  EXPECT_GT(at(c.x, c.y).r, at(c.x, c.y).g + 30);
  box.setEnabled(false);
  draw();
  EXPECT_LT(at(c.x, c.y).lum(), 10);
  box.setEnabled(true);
  // The component is enabled again first, so only the inactive object can hide the box in this
  // draw.
  box.object().setActive(false);
  draw();
  EXPECT_LT(at(c.x, c.y).lum(), 10);
}

TEST_F(RendererTest, StaticGeometryIsOneBatchRebuiltOnlyWhenItChanges) {
  addCamera({0, 20, -30}, {0, 0, 0});
  std::vector<MeshRenderer*> boxes;
  // A 20 by 20 grid with a spacing of 1: box 47 stands at x = 7 - 10 = -3 and z = 2 - 10 = -8. The
  // size of 0.8 leaves gaps between neighbours.
  for (int i = 0; i < 400; ++i)
    boxes.push_back(
        &addMesh(MeshKind::Box, {(i % 20) - 10.0f, 0, (i / 20) - 10.0f}, glm::vec3(0.8f), {0.6f, 0.5f, 0.4f, 1}, true));
  draw();
  // The counter runs on across draws, so later checks compare against this first value: an
  // unchanged scene adds nothing, and a move or a disabling adds one.
  int rebuilds = renderer.stats().staticRebuilds;
  EXPECT_EQ(rebuilds, 1);
  EXPECT_LE(renderer.stats().drawCalls, 3);
  EXPECT_EQ(renderer.stats().staticTriangles, 400 * 12);
  draw();
  EXPECT_EQ(renderer.stats().staticRebuilds, rebuilds);
  boxes[7]->transform().setPosition({0, 3, 0});
  draw();
  EXPECT_EQ(renderer.stats().staticRebuilds, rebuilds + 1);
  boxes[8]->setEnabled(false);
  draw();
  EXPECT_EQ(renderer.stats().staticRebuilds, rebuilds + 2);
  // The disabled box takes its 12 triangles out of the batch: 4800 become 4788.
  EXPECT_EQ(renderer.stats().staticTriangles, 399 * 12);
}

TEST_F(RendererTest, MovingMeshesAreDrawnInstancedPerPrimitive) {
  addCamera({0, 10, -20}, {0, 0, 0});
  for (int i = 0; i < 100; ++i)
    addMesh(MeshKind::Capsule, {i % 10 - 5.0f, 1, i / 10 - 5.0f}, {0.5f, 1.8f, 0.5f}, {1, 1, 1, 1});
  for (int i = 0; i < 50; ++i)
    addMesh(MeshKind::Sphere, {i % 10 - 5.0f, 2.5f, i / 10 - 5.0f}, glm::vec3(0.3f), {1, 1, 1, 1});
  draw();
  // 100 capsules and 50 spheres, none of them static, make 150 instances, and one draw call per
  // mesh kind makes 2.
  EXPECT_EQ(renderer.stats().instances, 150);
  EXPECT_EQ(renderer.stats().drawCalls, 2);
}

TEST_F(RendererTest, MinimapCameraDrawsIntoItsCorner) {
  addCamera({0, 0, -5}, {0, 0, 0});
  SceneObject* o = world.spawn("MapCamera");
  o->transform().setPosition({0, 30, 0});
  o->transform().setEulerAngles({90, 0, 0});
  Camera& map = o->addComponent<Camera>();
  map.orthographic = true;
  map.orthographicSize = 8;
  // The viewport counts from the bottom left, in fractions of the picture: this one covers columns
  // 120..159 and, from the top, rows 0..29.
  map.viewport = {0.75f, 0.75f, 0.25f, 0.25f};  // top-right corner
  map.depth = 1;
  map.clearFlags = Camera::Clear::Color;
  map.clearColor = {0, 1, 0, 1};
  draw();
  // With no meshes in the scene, the corner shows the map's green clear colour. The opposite
  // corner must stay black, so the map's clear may not reach beyond its viewport.
  Rgb corner = at(kW - 5, 5), other = at(5, kH - 5);
  EXPECT_GT(corner.g, 200);
  EXPECT_LT(other.g, 20);
}

// Markers on a layer the main camera hides show on the map only, an opaque one (batched) and a
// translucent one (drawn apart); a box on another layer shows in both.
TEST_F(RendererTest, ACameraLeavesOutItsHiddenLayers) {
  Camera& main = addCamera({0, 0, -5}, {0, 0, 0});
  main.hiddenLayers = {12};
  SceneObject* o = world.spawn("MapCamera");
  o->transform().setPosition({0, 30, 0});
  o->transform().setEulerAngles({90, 0, 0});
  Camera& map = o->addComponent<Camera>();
  map.orthographic = true;
  map.orthographicSize = 5;
  map.viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right quarter
  map.depth = 1;
  map.clearFlags = Camera::Clear::Color;
  map.clearColor = {0, 0, 0, 1};
  addSun({50, 30, 0});
  // Below the main view's centre, so that the green marker on the right projects under the map's
  // quarter and not behind it.
  const glm::vec3 red(-1.5f, -0.5f, 0), green(1.5f, -0.5f, 0);
  addMesh(MeshKind::Box, red, glm::vec3(1.2f), {0.95f, 0.1f, 0.1f, 1}).object().setLayer(12);
  // An alpha of 0.8 makes this the translucent marker, which takes the path apart from the batch.
  addMesh(MeshKind::Box, green, glm::vec3(1.2f), {0.1f, 0.95f, 0.1f, 0.8f}).object().setLayer(12);
  addMesh(MeshKind::Box, {0, -0.5f, 2}, glm::vec3(1.0f), {0.1f, 0.1f, 0.95f, 1});
  draw();
  for (const glm::vec3& p : {red, green}) {
    const glm::ivec2 px = project(main, p);
    const Rgb seen = at(px.x, px.y);
    EXPECT_LT(seen.lum(), 10) << "a hidden marker drawn in the main view at " << px.x << "," << px.y;
  }
  // The whole picture is scanned and matching pixels are counted, so the test needs no exact
  // positions on the map. The margins between channels keep grey and black pixels from counting as
  // a colour.
  int reds = 0, greens = 0, blues = 0, blueInView = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgb c = at(x, y);
      // Matches the map's viewport: columns from 80 and rows above 60.
      const bool onMap = x >= kW / 2 && y < kH / 2;
      const bool isRed = c.r > 100 && c.r > c.g + 50 && c.r > c.b + 50;
      const bool isGreen = c.g > 60 && c.g > c.r + 40 && c.g > c.b + 40;  // translucent: dimmer
      const bool isBlue = c.b > 100 && c.b > c.r + 50 && c.b > c.g + 50;
      if (onMap) {
        reds += isRed, greens += isGreen, blues += isBlue;
      } else {
        // Checked for every pixel outside the map, so it also catches a marker drawn somewhere
        // other than at its projected centre.
        EXPECT_FALSE(isRed || isGreen) << "a marker's colour in the main view at " << x << "," << y;
        blueInView += isBlue;
      }
    }
  EXPECT_GT(reds, 20) << "the map camera draws the hidden layer (batched)";
  EXPECT_GT(greens, 20) << "the map camera draws the hidden layer (translucent)";
  EXPECT_GT(blues, 20) << "the map camera draws the other layers";
  EXPECT_GT(blueInView, 20) << "the main camera draws the other layers";
}

TEST_F(RendererTest, SkyWaterEffectsAndBarsRender) {
  Camera& cam = addCamera({0, 3, -8}, {0, 0, 0});
  cam.clearFlags = Camera::Clear::Sky;
  addSun({40, 30, 0});
  world.spawn("Settings")->addComponent<RenderSettings>();
  SceneObject* water = world.spawn("Water");
  water->addComponent<WaterSurface>().size = {12, 12};
  SceneObject* fx = world.spawn("Sparks");
  fx->transform().setPosition({0, 1, 0});
  ParticleBurst& burst = fx->addComponent<ParticleBurst>();
  burst.kind = ParticleKind::Sparkle;
  burst.count = 40;
  SceneObject* guard = world.spawn("Guard");
  WorldBar& bar = guard->addComponent<WorldBar>();
  bar.value = 0.5f;
  // The world runs one frame before the picture is taken, so the components' per-frame work comes
  // before the draw.
  world.frame(1.0f / 60);
  draw();
  Rgb top = at(kW / 2, 2);
  EXPECT_GT(top.b, top.r) << "a blue sky above";
  Rgb water_ = at(kW / 2, kH - 4);
  EXPECT_GT(water_.b + water_.g, 2 * water_.r) << "blue-green water below";
  // The bar is half full, so its fill ends at the centre: 0.2 to the left lies in the filled part
  // and 0.3 to the right in the empty part.
  glm::ivec2 barFill = project(cam, bar.transform().position() + bar.offset - glm::vec3(0.2f, 0, 0));
  glm::ivec2 barEmpty = project(cam, bar.transform().position() + bar.offset + glm::vec3(0.3f, 0, 0));
  Rgb f = at(barFill.x, barFill.y), e = at(barEmpty.x, barEmpty.y);
  EXPECT_GT(f.r, f.g + 50) << "the filled half is red";
  EXPECT_LT(e.r, 60) << "the empty half shows the dark back";
  EXPECT_GT(renderer.stats().drawCalls, 3);
}

TEST_F(RendererTest, BonesAreDrawnAsTheirShapesInTheirColours) {
  Camera& cam = addCamera({0, 1, -5}, {0, 1, 0});
  SceneObject* hips = world.spawn("hips");
  hips->transform().setPosition({-1.2f, 1, 0});
  Bone& body = hips->addComponent<Bone>();
  body.shape = BoneShape::Capsule;
  body.size = {0.3f, 1.2f, 0};  // radius, full length
  body.colour = {0.1f, 0.8f, 0.1f, 1};
  SceneObject* head = world.spawn("head", hips);
  // Local to the hips, so the head's origin is at -1.2 + 2.4 = 1.2 in world x.
  head->transform().setLocalPosition({2.4f, 0, 0});
  Bone& h = head->addComponent<Bone>();
  h.shape = BoneShape::Sphere;
  h.size = {0.35f, 0, 0};
  h.offset = {0, 0.2f, 0};  // in bone space: the sphere sits above the bone's origin
  h.colour = {0.9f, 0.1f, 0.1f, 1};
  SceneObject* none = world.spawn("root", hips);
  none->addComponent<Bone>().colour = {0, 0, 1, 1};  // shape None: nothing drawn
  draw();
  glm::ivec2 b = project(cam, {-1.2f, 1, 0}), s = project(cam, {1.2f, 1.2f, 0});
  EXPECT_GT(at(b.x, b.y).g, at(b.x, b.y).r + 30);
  EXPECT_GT(at(s.x, s.y).r, at(s.x, s.y).g + 30);
  // The sphere's centre is at 1 + 0.2 = 1.2 and its radius is 0.35, so its top is at 1.55 and this
  // point is just above it.
  glm::ivec2 above = project(cam, {1.2f, 1.62f, 0});  // beyond the offset sphere's top
  EXPECT_LT(at(above.x, above.y).lum(), 10);
  // Hips and head; the bone without a shape adds no instance.
  EXPECT_EQ(renderer.stats().instances, 2);
}

TEST_F(RendererTest, TranslucentMeshesBlendOverWhatIsBehind) {
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  addMesh(MeshKind::Box, {0, 0, 2}, {4, 4, 0.2f}, {1, 1, 1, 1});  // a white wall behind
  MeshRenderer& glass = addMesh(MeshKind::Box, {0, 0, 0}, glm::vec3(1.5f), {0, 1, 0, 0.3f});
  glass.castShadows = false;
  glm::ivec2 c = project(cam, {0, 0, 0});
  draw();
  Rgb mixed = at(c.x, c.y);
  glass.setEnabled(false);
  draw();
  Rgb wall = at(c.x, c.y);
  // The wall is white, so any lead of green over red comes from the glass. At an alpha of 0.3
  // about 0.7 of the wall's red remains, which is why red must be above 20 yet below the bare
  // wall's value.
  EXPECT_GT(mixed.g, mixed.r + 10) << "tinted green";
  EXPECT_GT(mixed.r, 20) << "the wall still shows through";
  EXPECT_LT(mixed.r, wall.r);
}

}  // namespace
}  // namespace kb
