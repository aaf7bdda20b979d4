/*
 * Supplies the GLSL text for the scene, shadow, sky, water, effect and UI passes, each as a vertex
 * and fragment pair. The bodies carry no #version line, so a complete shader is versionHeader()
 * first, then any variantDefines() for a fragment shader, then the body. Scene and water fragments
 * are joined from shared chunks plus their own main, and the sky borrows just the noise chunk. The
 * returned pointers refer to literals or function-local statics, so callers may keep them without
 * copying or freeing.
 */
#include "engine/render/shader_library.h"

namespace kb {

// The defines switch features off, so full detail with shadows gives an empty string, while (true,
// false) gives just the NO_SHADOWS line. PLAIN_SURFACES is tested in the scene, sky and water
// fragments; NO_SHADOWS is tested in shadowAt, so it affects scene and water. Each define needs
// its own newline, because a preprocessor directive runs to the end of the line.
std::string ShaderLibrary::variantDefines(bool surfaceDetail, bool shadows) {
  std::string d;
  if (!surfaceDetail) d += "#define PLAIN_SURFACES\n";
  if (!shadows) d += "#define NO_SHADOWS\n";
  return d;
}

std::string ShaderLibrary::versionHeader(Target target) {
  // GLSL ES gives fragment shaders no default precision for float, and none for sampler2DShadow in
  // either stage; without these statements the lit shaders would not compile.
  if (target == Target::Gles30)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

// Shared by the scene and water fragment shaders: uniforms, then noise (shared with the sky too),
// then shadows, lights and fog.
namespace {
// The array size 4 is repeated as the loop bound in pointLights, so change both together; lights
// counted beyond it are ignored. With NO_SHADOWS the shadow uniforms go unused, and the driver may
// then report no location for them.
const char* const kLightingUniforms = R"(
uniform vec3 uCameraPos;
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec4 uFog;           // start, end, enabled, unused
uniform vec3 uFogColor;
uniform float uTime;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;  // 0: no shadows
uniform vec4 uPointPos[4];     // xyz position, w range
uniform vec4 uPointColor[4];   // rgb colour times intensity
uniform int uPointCount;

)";
// hash12 turns a point into a repeatable value in [0, 1). noise2 hashes the four corners of the
// unit cell around p and blends them with a smooth weight: a fraction of 0.25 becomes 0.15625 and
// 0.5 stays 0.5. Neighbouring cells share corners, so no seams show. The chunk reads no uniforms,
// which lets the sky include it alone.
const char* const kValueNoise = R"(
float hash12(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float noise2(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash12(i), hash12(i + vec2(1.0, 0.0)), u.x),
             mix(hash12(i + vec2(0.0, 1.0)), hash12(i + vec2(1.0, 1.0)), u.x), u.y);
}
)";
// fbm sums three octaves weighted 0.5, 0.25 and 0.125, so it stays below 0.875, which matters when
// choosing thresholds. shadowAt moves the point along its normal and lowers the compared depth so
// that a lit surface does not shadow itself; points outside the map count as lit. Point lights
// fall off with the square of the remaining range: halfway out leaves a quarter. Fog is smoothed
// between start and end: with 10 and 30, a distance of 15 gives 0.25, eased to about 0.16.
const char* const kLightingFunctions = R"(float fbm(vec2 p) {
  float v = 0.0;
  float a = 0.5;
  for (int i = 0; i < 3; ++i) {
    v += a * noise2(p);
    p = p * 2.03 + vec2(1.7, 9.2);
    a *= 0.5;
  }
  return v;
}
float shadowAt(vec3 worldPos, vec3 n) {
#ifdef NO_SHADOWS
  return 1.0;
#else
  if (uShadowStrength <= 0.0) return 1.0;
  if (dot(n, -uLightDir) <= 0.0) return 1.0 - uShadowStrength;  // facing away: in its own shade
  vec3 biased = worldPos + n * 0.04;
  vec4 lp = uLightViewProj * vec4(biased, 1.0);
  vec3 c = lp.xyz / lp.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  // Four bilinear-filtered comparisons: a 3x3 texel footprint for the price of four taps.
  float z = c.z - 0.0015;
  float t = uShadowTexel;
  float s = texture(uShadowMap, vec3(c.xy + vec2(-0.5, -0.5) * t, z)) +
            texture(uShadowMap, vec3(c.xy + vec2(0.5, -0.5) * t, z)) +
            texture(uShadowMap, vec3(c.xy + vec2(-0.5, 0.5) * t, z)) +
            texture(uShadowMap, vec3(c.xy + vec2(0.5, 0.5) * t, z));
  s *= 0.25;
  return mix(1.0 - uShadowStrength, 1.0, s);
#endif
}
vec3 hemisphereAmbient(vec3 n) {
  float up = n.y * 0.5 + 0.5;
  return uAmbient * mix(0.55, 1.15, up) + mix(uSkyGround, uSkyTop, up) * 0.08;
}
vec3 pointLights(vec3 p, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i].xyz - p;
    float dist = length(d);
    float a = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    sum += uPointColor[i].rgb * a * a * max(dot(n, d / max(dist, 1e-3)), 0.0);
  }
  return sum;
}
vec3 applyFog(vec3 c, vec3 p) {
  if (uFog.z < 0.5) return c;
  float d = length(p - uCameraPos);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  return mix(c, uFogColor, f * f * (3.0 - 2.0 * f));
}
)";
}  // namespace

// The model matrix arrives as four column attributes. For a scale of (2, 1, 1), the normal (1, 1,
// 0) is divided to (0.25, 1, 0), and the matrix then makes it (0.5, 1, 0), perpendicular to the
// stretched surface. The 1e-12 floor avoids dividing by zero when an axis has no length. This
// shortcut fails for sheared models.
const char* ShaderLibrary::sceneVertex() {
  return R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;  // x: surface kind
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vSurface;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 w = model * vec4(aPos, 1.0);
  // Models are rotation times scale (no shear): the inverse transpose is the model matrix with
  // each axis divided by its squared length, which spares an inverse per vertex.
  vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  vWorld = w.xyz;
  vNormal = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-12))));
  vColor = aColor;
  vSurface = aParams.x;
  gl_Position = uViewProj * w;
}
)";
}

// Patterns use world coordinates on the plane the normal faces most, so they need no texture
// coordinates and keep their scale when a mesh is stretched, but they slide over a moving object.
// Odd stone rows shift by half a brick. On a wall, uv (0.9, 0.4) lies in row 1, 0.04 from the
// brick's lower edge, beyond the 0.03 where mortar ends. The surface kind is rounded because
// interpolation may land just below the whole number. Glow returns before any lighting; metal
// mixes in 25% sky colour head-on and 75% at grazing angles.
const char* ShaderLibrary::sceneFragment() {
  // The order is fixed: GLSL needs declarations before use, and the lighting functions read the
  // uniforms and call noise2. The string is static so that it is built once and the pointer from
  // c_str() outlives the call.
  static const std::string source = std::string(kLightingUniforms) + kValueNoise + kLightingFunctions + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vSurface;
out vec4 fragColor;

// Surface kinds: 0 plain, 1 stone, 2 wood, 3 grass, 4 water, 5 cloth, 6 metal, 7 glow.
vec2 planarUv(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  if (a.x >= a.z) return vec2(p.z, p.y);
  return p.xy;
}
vec3 stone(vec3 base, vec2 uv, bool top) {
  vec2 brick = top ? vec2(0.9, 0.6) : vec2(0.75, 0.36);
  vec2 b = uv / brick;
  float row = floor(b.y);
  b.x += mod(row, 2.0) * 0.5;
  vec2 id = floor(b);
  vec2 f = fract(b);
  float d = min(min(f.x, 1.0 - f.x) * brick.x, min(f.y, 1.0 - f.y) * brick.y);
  float mortar = smoothstep(0.012, 0.03, d);
  float tone = 0.78 + 0.34 * hash12(id + row * 7.0);
  float grain = 0.8 + 0.4 * fbm(uv * 5.0);
  float edge = 0.85 + 0.15 * smoothstep(0.03, 0.12, d);
  vec3 c = base * tone * grain * edge;
  return mix(base * 0.42, c, mortar);
}
vec3 wood(vec3 base, vec2 uv) {
  float board = floor(uv.y / 0.22);
  float along = uv.x + hash12(vec2(board, 3.0)) * 5.0;
  float f = fract(uv.y / 0.22);
  float seam = smoothstep(0.0, 0.06, min(f, 1.0 - f));
  float joint = smoothstep(0.0, 0.01, abs(fract(along / 2.4) - 0.5) * 2.4 - 0.0) ;
  float grain = sin((uv.y * 50.0 + fbm(vec2(along * 0.6, uv.y * 9.0)) * 6.0) * 3.0) * 0.5 + 0.5;
  vec3 c = base * (0.82 + 0.3 * hash12(vec2(board, 1.0))) * (0.86 + 0.16 * grain);
  c *= 0.9 + 0.12 * fbm(vec2(along * 3.0, uv.y * 30.0));
  return c * mix(0.45, 1.0, seam) * mix(0.55, 1.0, joint);
}
vec3 grass(vec3 base, vec2 uv) {
  float patchy = fbm(uv * 0.18);
  vec3 dry = base * vec3(1.18, 1.08, 0.62);
  vec3 c = mix(base, dry, smoothstep(0.55, 0.85, patchy) * 0.7);
  c *= 0.84 + 0.3 * fbm(uv * 1.3);
  c *= 0.9 + 0.18 * hash12(floor(uv * 45.0));
  return c;
}
vec3 cloth(vec3 base, vec2 uv) {
  float weave = sin(uv.x * 420.0) * sin(uv.y * 420.0);
  return base * (0.9 + 0.06 * weave) * (0.85 + 0.25 * fbm(uv * 4.0));
}
vec3 metal(vec3 base, vec2 uv) {
  return base * (0.85 + 0.15 * fbm(vec2(uv.x * 2.0, uv.y * 60.0)));
}

void main() {
  vec3 n = normalize(vNormal);
  int kind = int(vSurface + 0.5);
  vec3 base = vColor.rgb;
  if (kind == 7) {  // glow: unlit, fog only
    fragColor = vec4(applyFog(base * 1.2, vWorld), vColor.a);
    return;
  }
  vec2 uv = planarUv(vWorld, n);
  float specStrength = 0.18;
  float shininess = 24.0;
  vec3 albedo = base;
#ifdef PLAIN_SURFACES
  if (kind == 4) { specStrength = 0.9; shininess = 90.0; }
  else if (kind == 6) { specStrength = 1.1; shininess = 70.0; }
  else if (kind >= 1) { specStrength = 0.05; }
#else
  if (kind == 1) { albedo = stone(base, uv, abs(n.y) > 0.7); specStrength = 0.08; }
  else if (kind == 2) { albedo = wood(base, uv); specStrength = 0.12; }
  else if (kind == 3) { albedo = grass(base, uv); specStrength = 0.03; }
  else if (kind == 4) {
    float r = fbm(uv * 1.5 + vec2(uTime * 0.25, uTime * 0.18));
    albedo = base * (0.8 + 0.4 * r);
    specStrength = 0.9; shininess = 90.0;
  }
  else if (kind == 5) { albedo = cloth(base, uv); specStrength = 0.03; shininess = 8.0; }
  else if (kind == 6) { albedo = metal(base, uv); specStrength = 1.1; shininess = 70.0; }
#endif

  vec3 v = normalize(uCameraPos - vWorld);
  vec3 l = -normalize(uLightDir);
  float ndl = max(dot(n, l), 0.0);
  float sh = shadowAt(vWorld, n);
  vec3 light = hemisphereAmbient(n) + uLightColor * ndl * sh + pointLights(vWorld, n);
  vec3 c = albedo * light;
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), shininess) * specStrength * step(0.0, ndl);
  c += uLightColor * highlight * sh;
  if (kind == 6) {
    float fres = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 r = reflect(-v, n);
    vec3 env = mix(uSkyGround, mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0)), step(0.0, r.y));
    c = mix(c, env * 0.9 + c * 0.3, 0.25 + 0.5 * fres);
  }
  fragColor = vec4(applyFog(c, vWorld), vColor.a);
}
)";
  return source.c_str();
}

// Positions and model columns use the same attribute locations as sceneVertex, leaving out the
// normal. For depths to match what shadowAt compares, uViewProj here must hold the matrix that the
// lit shaders receive as uLightViewProj. A change to how sceneVertex places vertices must be
// repeated here, or shadows will part from their objects.
const char* ShaderLibrary::shadowVertex() {
  return R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
}
)";
}

// Depth comes from the rasterised position, so the constant colour carries no information.
const char* ShaderLibrary::shadowFragment() {
  return R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";
}

// Draws one oversized triangle without vertex attributes: vertex ids 0, 1 and 2 give (-1, -1), (3,
// -1) and (-1, 3), which covers the whole screen with no diagonal seam. Draw exactly three
// vertices. A depth of 0.9999 puts the sky just inside the far plane, where it is not clipped and
// stays behind nearer geometry.
const char* ShaderLibrary::skyVertex() {
  return R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";
}

// Each pixel is unprojected at the near and far planes, and the difference gives the view
// direction. Its y component picks the gradient: the horizon blends to the top colour above, and
// reaches the full ground colour at -1/3 below. Cloud coordinates divide by that height, so the
// 0.04 floor keeps them from running off at the horizon, where the clouds also fade out. The cloud
// weights sum to 1, and values under 0.55 leave clear sky. The sun is a tight disc plus a wide,
// faint halo.
const char* ShaderLibrary::skyFragment() {
  // This source declares the uniforms it needs itself; adding kLightingUniforms as well would
  // declare several twice and fail to compile.
  static const std::string source = std::string(R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform float uSun;
uniform float uTime;

)") + kValueNoise + R"(
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float t = dir.y;
  vec3 c;
  if (t >= 0.0) {
    c = mix(uSkyHorizon, uSkyTop, pow(t, 0.55));
    // Soft clouds on a plane far above.
#ifndef PLAIN_SURFACES
    vec2 q = dir.xz / max(t, 0.04) * 1.2 + vec2(uTime * 0.01, 0.0);
    float cl = noise2(q) * 0.55 + noise2(q * 2.1 + 3.1) * 0.3 + noise2(q * 4.3 + 7.7) * 0.15;
    cl = smoothstep(0.55, 0.85, cl) * smoothstep(0.0, 0.25, t);
    c = mix(c, mix(uSkyHorizon, vec3(1.0), 0.7), cl * 0.65);
#endif
  } else {
    c = mix(uSkyHorizon, uSkyGround, pow(min(-t * 3.0, 1.0), 0.6));
  }
  if (uSun > 0.5) {
    float s = max(dot(dir, -normalize(uLightDir)), 0.0);
    c += uLightColor * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.18);
  }
  fragColor = vec4(c, 1.0);
}
)";
  return source.c_str();
}

// The two sines must match WaterSurface::heightAt term by term, or heights computed on the CPU
// will leave the drawn surface. uWave.y is the wave number, 2 pi over the wavelength: 2.5 metres
// gives about 2.513. The weights 0.6 and 0.4 sum to 1, so the displacement stays within the wave
// height. The normal comes from the exact slopes dx and dz, not from neighbouring vertices. Phases
// use world x and z, so adjoining planes with equal settings line up.
const char* ShaderLibrary::waterVertex() {
  return R"(
layout(location = 0) in vec3 aPos;  // grid in [-0.5, 0.5] on x and z
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec2 uSize;
uniform vec3 uWave;  // height, wave number, phase speed
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 w = uModel * vec4(aPos.x * uSize.x, 0.0, aPos.z * uSize.y, 1.0);
  float k = uWave.y;
  float ph = uTime * uWave.z * k;
  float a1 = k * w.x + ph;
  float a2 = k * 0.7 * w.z - ph * 0.8 + 1.3;
  w.y += uWave.x * (0.6 * sin(a1) + 0.4 * sin(a2));
  float dx = uWave.x * 0.6 * k * cos(a1);
  float dz = uWave.x * 0.4 * k * 0.7 * cos(a2);
  vWorld = w.xyz;
  vNormal = normalize(vec3(-dx, 1.0, -dz));
  gl_Position = uViewProj * w;
}
)";
}

// Ripples come from noise differences 0.15 apart along x and z, subtracted from the wave normal as
// slopes. The view angle drives the rest: fres is 0.04 looking straight down and 1 at grazing
// angles, moving from the shallow colour towards the deep one, with up to 75% sky. With alphas of
// 0.6 shallow and 0.85 deep, opacity runs from about 0.62 to 1 after clamping. The shadow lookup
// takes a flat upward normal so that ripples do not disturb shadow edges.
const char* ShaderLibrary::waterFragment() {
  static const std::string source = std::string(kLightingUniforms) + kValueNoise + kLightingFunctions + R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uDeep;
uniform vec4 uShallow;
out vec4 fragColor;
void main() {
  vec2 uv = vWorld.xz;
  vec2 e = vec2(0.15, 0.0);
  vec2 q = uv * 1.3 + vec2(uTime * 0.35, uTime * 0.22);
  vec3 ripple = vec3(0.0);
#ifndef PLAIN_SURFACES
  float h0 = fbm(q);
  ripple = vec3(fbm(q + e.xy) - h0, 0.0, fbm(q + e.yx) - h0) * 2.2;
#endif
  vec3 n = normalize(vNormal - ripple);
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 l = -normalize(uLightDir);
  float fres = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
  vec3 r = reflect(-v, n);
  vec3 sky = mix(uSkyHorizon, uSkyTop, pow(clamp(r.y, 0.0, 1.0), 0.55));
  float sh = shadowAt(vWorld, vec3(0.0, 1.0, 0.0));
  vec3 body = mix(uShallow.rgb, uDeep.rgb, clamp(fres * 1.5, 0.0, 1.0));
  vec3 lit = body * (hemisphereAmbient(n) + uLightColor * max(dot(n, l), 0.0) * sh * 0.6 + pointLights(vWorld, n));
  vec3 c = mix(lit, sky, fres * 0.75);
  vec3 h = normalize(l + v);
  c += uLightColor * pow(max(dot(n, h), 0.0), 160.0) * 1.4 * sh;
  float a = mix(uShallow.a, uDeep.a, fres);
  fragColor = vec4(applyFog(c, vWorld), clamp(a + fres * 0.3, 0.0, 1.0));
}
)";
  return source.c_str();
}

// Positions are already in world space, so ribbons and quads must be turned to the camera before
// upload. Fog is computed per vertex and is linear, unlike applyFog: a quarter of the way in gives
// 0.25 here and about 0.16 there.
const char* ShaderLibrary::effectVertex() {
  return R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec2 vUv;
out vec4 vColor;
out float vShape;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  float d = length(aPos - uCameraPos);
  vFog = uFog.z > 0.5 ? clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 0.0;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
}

// The uv is remapped to -1..1, so shapes are centred on the quad. The star joins two thin crossed
// diamonds and a small core: at (0.5, 0) alpha is 0.55, while at (0.35, 0.35) it is 0. Nearly
// invisible fragments are discarded before fog is applied. Fading additive effects through alpha
// relies on a blend mode that multiplies the source by its alpha.
const char* ShaderLibrary::effectFragment() {
  return R"(
in vec2 vUv;
in vec4 vColor;
in float vShape;
in float vFog;
uniform vec3 uFogColor;
uniform float uAdditive;
out vec4 fragColor;
// Shapes: 0 flat (ribbons, bars), 1 soft disc, 2 four-pointed star, 3 ring.
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float a = 1.0;
  int shape = int(vShape + 0.5);
  if (shape == 1) {
    a = 1.0 - smoothstep(0.35, 1.0, length(p));
  } else if (shape == 2) {
    float r = length(p);
    float star = max(1.0 - abs(p.x) * 6.0 - abs(p.y) * 0.9, 1.0 - abs(p.y) * 6.0 - abs(p.x) * 0.9);
    a = clamp(max(star, 1.0 - r * 2.2), 0.0, 1.0);
  } else if (shape == 3) {
    float r = length(p);
    a = smoothstep(0.55, 0.8, r) * (1.0 - smoothstep(0.85, 1.0, r));
  }
  vec4 c = vec4(vColor.rgb, vColor.a * a);
  if (c.a < 0.003) discard;
  // Additive effects fade towards nothing in fog; blended ones towards the fog colour.
  if (uAdditive > 0.5) c.a *= 1.0 - vFog;
  else c.rgb = mix(c.rgb, uFogColor, vFog);
  fragColor = c;
}
)";
}

// Pixels become clip coordinates with y flipped: on an 800 by 600 screen, (200, 150) maps to
// (-0.5, 0.5). Depth is the same for all vertices, so overlapping widgets depend on draw order.
const char* ShaderLibrary::uiVertex() {
  return R"(
layout(location = 0) in vec2 aPos;  // window pixels, origin top-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
}

// The texture is sampled for solid rectangles too, so those need a white texel to keep their
// vertex colour.
const char* ShaderLibrary::uiFragment() {
  return R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";
}

}  // namespace kb
