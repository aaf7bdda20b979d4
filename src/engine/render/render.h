#pragma once
// engine/render: what the player sees.
//
// Components describe the picture — Camera, MeshRenderer (primitive meshes with a colour and a
// procedural surface), DirectionalLight (the sun, with a shadow map), PointLight (torches),
// RenderSettings (ambient light, fog, sky), WaterSurface, TrailRenderer, ParticleBurst, Rotator and
// WorldBar — and hold no GL state, so game code and headless runs use them freely. Renderer, the
// OpenGL 3.3 / GLES 3.0 back end, turns a World into a frame; static meshes are merged into one
// batch and moving ones are drawn instanced per primitive. PngFile writes captured frames.
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "engine/render/render_settings.h"
#include "engine/render/rotator.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/ui_viewport.h"
#include "engine/render/water_surface.h"
#include "engine/render/world_bar.h"

namespace kb {

class TypeRegistry;

// Registers every component type of this module and its enums (MeshKind, SurfaceKind,
// ParticleKind, Camera.Clear).
void registerRenderTypes(TypeRegistry& registry);

}  // namespace kb
