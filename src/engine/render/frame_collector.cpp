/*
 * Walks the world's live objects once a frame and sorts their enabled behaviours into the lists of
 * a FrameData. Opaque moving meshes are batched into groups by mesh key, transparent ones are
 * listed singly with their keys alongside, and static opaque ones are passed on as renderers. Once
 * the walk is done, the cameras are sorted, the main one is chosen, instances on hidden layers are
 * split off and the point lights are cut to four. The groups and the index that finds them by key
 * carry over from frame to frame.
 */
#include "engine/render/frame_collector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#ifdef KB_RENDER_HAS_ANIM
#include "engine/anim/bone.h"
#endif
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/ui_viewport.h"
#include "engine/render/water_surface.h"
#include "engine/render/world_bar.h"

namespace kb {
namespace {
// With steps of 0.125, the 64 buckets cover capsule aspects from 1 to 8.875; longer capsules are
// held at the last one.
constexpr int kAspectBuckets = 64;
constexpr float kAspectStep = 0.125f;
}  // namespace

// Packs the mesh kind and, for capsules, a rounded height-to-diameter ratio into one number, so
// capsules of nearly equal proportions share a batch. A capsule of size 0.5 x 1.3 x 0.5 has aspect
// 2.6, and 1.6 / 0.125 = 12.8 rounds to bucket 13. Other kinds use bucket 0 whatever their size.
int FrameCollector::meshKey(MeshKind kind, const glm::vec3& size) {
  int bucket = 0;
  if (kind == MeshKind::Capsule) {
    float d = std::max(std::max(size.x, size.z), 1e-4f);
    float aspect = std::max(size.y / d, 1.0f);
    bucket = std::clamp(static_cast<int>(std::lround((aspect - 1.0f) / kAspectStep)), 0, kAspectBuckets - 1);
  }
  return static_cast<int>(kind) * kAspectBuckets + bucket;
}

// Undoes the bucket part of meshKey(): bucket 13 gives 2.625. Keys of other kinds give 1.
float FrameCollector::aspectOfKey(int key) { return 1.0f + static_cast<float>(key % kAspectBuckets) * kAspectStep; }

glm::mat4 FrameCollector::modelMatrix(const MeshRenderer& r) {
  glm::vec3 s = r.size;
  if (r.mesh == MeshKind::Capsule) {
    // The capsule mesh of the key's bucket is drawn at the diameter of the larger side.
    float d = std::max(r.size.x, r.size.z);
    float aspect = aspectOfKey(meshKey(r.mesh, r.size));
    // The height follows the bucket and not the exact size: the 0.5 x 1.3 capsule is scaled to 0.5
    // * 2.625 = 1.3125.
    s = glm::vec3(d, d * aspect, d);
    if (r.size.y < d) s.y = r.size.y;  // squashed capsule: a flattened sphere
  }
  return glm::scale(r.transform().localToWorld(), s);
}

MeshInstance FrameCollector::instanceOf(const MeshRenderer& r) {
  MeshInstance m;
  m.model = modelMatrix(r);
  m.color = r.material.color;
  m.params = glm::vec4(static_cast<float>(r.material.surface), 0, 0, 0);
  m.layer = r.object().layer();
  m.castShadows = r.castShadows;
  return m;
}

// Relies on collect() having prepared groupIndex_, which holds the position of each key's shared
// group in out.groups, or -1 before the first instance of that key.
void FrameCollector::addInstance(int key, const MeshInstance& m, FrameData& out) {
  if (m.color.a < 0.999f) {
    out.transparent.push_back(m);
    // Both lists grow together: the key at a position belongs to the instance at the same
    // position.
    out.transparentKeys.push_back(key);
    return;
  }
  int gi = groupIndex_[key];
  if (gi < 0) {
    gi = static_cast<int>(out.groups.size());
    groupIndex_[key] = gi;
    out.groups.push_back(InstanceGroup{key, {}});
  }
  out.groups[gi].instances.push_back(m);
}

// Moves the opaque instances on a layer that some camera hides into groups of that layer alone, so
// that each camera can leave them out; the others stay batched as they were.
void FrameCollector::separateHiddenLayers(FrameData& out) {
  // The union over all cameras: a layer hidden by just one of them is enough to split it off.
  std::uint32_t hidden = 0;
  for (const Camera* c : out.cameras) hidden |= c->hiddenLayerBits();
  if (hidden == 0) return;
  // Fixed before the loop, because groups appended below belong to a single layer and need no
  // splitting.
  const std::size_t shared = out.groups.size();
  for (std::size_t gi = 0; gi < shared; ++gi) {
    if (out.groups[gi].layer >= 0) continue;
    // Taken out first: adding a layer's group below may move the groups, this one's list with them.
    std::vector<MeshInstance> moved;
    {
      std::vector<MeshInstance>& list = out.groups[gi].instances;
      // Instances to keep move to the front in their old order. The range test comes before the
      // shift, which is undefined for negative counts or counts of 32 and more.
      auto keep = std::stable_partition(list.begin(), list.end(), [&](const MeshInstance& m) {
        return m.layer < 0 || m.layer >= 32 || ((hidden >> m.layer) & 1u) == 0;
      });
      moved.assign(keep, list.end());
      list.erase(keep, list.end());
    }
    const int key = out.groups[gi].meshKey;
    for (const MeshInstance& m : moved) {
      // A layer's group from an earlier frame is found again here, since collect() empties groups
      // without removing them.
      auto own = std::find_if(out.groups.begin(), out.groups.end(),
                              [&](const InstanceGroup& g) { return g.meshKey == key && g.layer == m.layer; });
      if (own == out.groups.end()) {
        out.groups.push_back(InstanceGroup{key, {}, m.layer});
        own = out.groups.end() - 1;
      }
      own->instances.push_back(m);
    }
  }
}

#ifdef KB_RENDER_HAS_ANIM
// A bone's body part: its shape in bone space, in the character kind's colour. Accessories
// (helmets, blades, bows) read as metal, body parts as cloth.
void FrameCollector::addBone(const Bone& bone, FrameData& out) {
  if (bone.shape == BoneShape::None) return;
  MeshKind kind = MeshKind::Box;
  glm::vec3 s = bone.size;
  if (bone.shape == BoneShape::Capsule) {
    kind = MeshKind::Capsule;
    // For round shapes size.x is a radius, so it is doubled; a capsule's size.y is already its
    // full height.
    s = glm::vec3(bone.size.x * 2.0f, bone.size.y, bone.size.x * 2.0f);
  } else if (bone.shape == BoneShape::Sphere) {
    kind = MeshKind::Sphere;
    s = glm::vec3(bone.size.x * 2.0f);
  }
  int key = meshKey(kind, s);
  if (kind == MeshKind::Capsule) {
    float d = std::max(s.x, 1e-4f);
    float aspect = aspectOfKey(key);
    // Uses the same rounding as modelMatrix(), so that the scale agrees with the mesh the key
    // selects; a capsule lower than its diameter is flattened.
    s = glm::vec3(d, s.y < d ? s.y : d * aspect, d);
  }
  glm::mat4 m = bone.transform().localToWorld();
  // The offset is applied in bone space before the shape's own rotation, so turning the shape does
  // not swing it round the bone.
  m = glm::translate(m, bone.offset) * glm::mat4_cast(bone.shapeRotation);
  MeshInstance inst;
  inst.model = glm::scale(m, s);
  inst.color = bone.colour;
  // Only accessories close to grey count as metal: (0.6, 0.6, 0.65) does, while (0.5, 0.3, 0.1)
  // stays plain because green and blue differ by 0.2.
  bool metal = bone.isAccessory && std::abs(bone.colour.r - bone.colour.g) < 0.12f &&
               std::abs(bone.colour.g - bone.colour.b) < 0.12f;
  SurfaceKind surface = metal ? SurfaceKind::Metal : bone.isAccessory ? SurfaceKind::Plain : SurfaceKind::Cloth;
  inst.params = glm::vec4(static_cast<float>(surface), 0, 0, 0);
  inst.layer = bone.object().layer();
  inst.castShadows = true;
  addInstance(key, inst, out);
}
#endif

void FrameCollector::collect(World& world, FrameData& out) {
  out.cameras.clear();
  out.mainCamera = nullptr;
  out.lights = FrameLights{};
  out.settings = nullptr;
  out.staticRenderers.clear();
  // Only the instances go; the groups stay in place, so their positions in the index remain valid.
  for (auto& g : out.groups) g.instances.clear();
  out.transparent.clear();
  out.transparentKeys.clear();
  out.water.clear();
  out.trails.clear();
  out.particles.clear();
  out.bars.clear();
  out.time = world.time();
  // One slot for each of 6 mesh kinds times 64 buckets; a MeshKind with a value of 6 or more would
  // index past the end.
  if (groupIndex_.empty()) groupIndex_.assign(6 * kAspectBuckets, -1);
  // Groups of a single layer are left out, so that addInstance() fills the shared groups and the
  // split is made afresh from this frame's cameras.
  for (std::size_t i = 0; i < out.groups.size(); ++i)
    if (out.groups[i].layer < 0) groupIndex_[out.groups[i].meshKey] = static_cast<int>(i);

  bool sunFound = false;
  for (const auto& op : world.objects()) {
    SceneObject& o = *op;
    if (!o.isLive() || !o.activeInHierarchy() || o.isDestroyed()) continue;
    for (const auto& cp : o.components()) {
      Component* c = cp.get();
      if (c->isDestroyed()) continue;
      auto* b = dynamic_cast<Behaviour*>(c);
      if (!b) {
#ifdef KB_RENDER_HAS_ANIM
        // Bones are tested here because they are components without being behaviours, and so have
        // no enabled() check.
        if (auto* bone = dynamic_cast<Bone*>(c)) addBone(*bone, out);
#endif
        continue;
      }
      // An inset camera takes its place and its visibility from the interface as it is now, after
      // every step of the frame (a panel opened in the late step hides it in this very frame).
      if (dynamic_cast<Camera*>(b))
        if (auto* vp = o.getComponent<UiViewport>(); vp && vp->enabled()) vp->apply();
      // Tested after apply(), so a camera the interface has just switched off is skipped in this
      // frame.
      if (!b->enabled()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(b)) {
        // A static renderer with a see-through colour goes on to the transparent list like a
        // moving one.
        if (r->isStatic && r->material.color.a >= 0.999f) {
          out.staticRenderers.push_back(r);
          continue;
        }
        addInstance(meshKey(r->mesh, r->size), instanceOf(*r), out);
      } else if (auto* cam = dynamic_cast<Camera*>(b)) {
        out.cameras.push_back(cam);
      } else if (auto* l = dynamic_cast<DirectionalLight*>(b)) {
        // The first enabled sun settles the light, its shadow settings included, even when a later
        // one is brighter.
        if (sunFound) continue;
        sunFound = true;
        out.lights.hasSun = true;
        out.lights.sunDirection = glm::normalize(l->transform().forward());
        out.lights.sunColor = l->color * l->intensity;
        out.lights.shadows = l->shadows;
        out.lights.shadowDistance = l->shadowDistance;
        out.lights.shadowStrength = l->shadowStrength;
      } else if (auto* p = dynamic_cast<PointLight*>(b)) {
        out.lights.points.push_back(p);
      } else if (auto* s = dynamic_cast<RenderSettings*>(b)) {
        if (!out.settings) out.settings = s;
      } else if (auto* w = dynamic_cast<WaterSurface*>(b)) {
        out.water.push_back(w);
      } else if (auto* t = dynamic_cast<TrailRenderer*>(b)) {
        out.trails.push_back(t);
      } else if (auto* pb = dynamic_cast<ParticleBurst*>(b)) {
        out.particles.push_back(pb);
      } else if (auto* bar = dynamic_cast<WorldBar*>(b)) {
        out.bars.push_back(bar);
      }
    }
  }
  // Cameras of equal depth keep the order in which the walk met them.
  std::stable_sort(out.cameras.begin(), out.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // The search follows the drawing order: among several marked cameras the one with the lowest
  // depth wins, and with none marked the first to draw is taken.
  for (Camera* c : out.cameras)
    if (c->isMain) {
      out.mainCamera = c;
      break;
    }
  if (!out.mainCamera && !out.cameras.empty()) out.mainCamera = out.cameras.front();
  // Needs the complete camera list and all instances, so it cannot run during the walk.
  separateHiddenLayers(out);

  // The four point lights nearest to the main camera light the frame.
  if (out.mainCamera && out.lights.points.size() > 4) {
    glm::vec3 eye = out.mainCamera->transform().position();
    // Only the first four places are put in order, which is enough as the rest are dropped. With
    // four lights or fewer, or no camera, the list stays in walk order.
    std::partial_sort(out.lights.points.begin(), out.lights.points.begin() + 4, out.lights.points.end(),
                      [&](const PointLight* a, const PointLight* b) {
                        return glm::distance(a->transform().position(), eye) <
                               glm::distance(b->transform().position(), eye);
                      });
    out.lights.points.resize(4);
  }
}

}  // namespace kb
