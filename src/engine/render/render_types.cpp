/*
 * Registers the module's enums and component types with the given registry, under the names
 * spelled out here.
 */
#include "engine/core/type_registry.h"
#include "engine/render/render.h"

namespace kb {

void registerRenderTypes(TypeRegistry& r) {
  // For MeshKind, SurfaceKind and ParticleKind the names stand in the order the enumerators are
  // declared; no values are passed along, so keep both lists in step when adding one.
  r.addEnum<MeshKind>("MeshKind", {"Box", "Capsule", "Sphere", "Cylinder", "Cone", "Plane"});
  r.addEnum<SurfaceKind>("SurfaceKind", {"Plain", "Stone", "Wood", "Grass", "Water", "Cloth", "Metal", "Glow"});
  r.addEnum<ParticleKind>("ParticleKind", {"Blood", "ShieldGlow", "Dust", "Sparkle", "Flame", "Spark"});
  r.addEnum<Camera::Clear>("CameraClear", {"Sky", "Color", "DepthOnly"});
  r.add<Camera>("Camera");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<DirectionalLight>("DirectionalLight");
  r.add<PointLight>("PointLight");
  r.add<RenderSettings>("RenderSettings");
  r.add<WaterSurface>("WaterSurface");
  r.add<TrailRenderer>("TrailRenderer");
  r.add<ParticleBurst>("ParticleBurst");
  r.add<WorldBar>("WorldBar");
  r.add<Rotator>("Rotator");
  r.add<UiViewport>("UiViewport");
}

}  // namespace kb
