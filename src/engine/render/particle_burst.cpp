/*
 * Simulates short-lived particles on the CPU. play and the looping branch of update both create
 * them through emit, which reseeds the generator each time; update then moves, ages and removes
 * them.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace kb {

void ParticleBurst::describe(TypeBuilder<ParticleBurst>& t) {
  t.field("kind", &ParticleBurst::kind)
      .field("count", &ParticleBurst::count)
      .field("lifetime", &ParticleBurst::lifetime)
      .field("speed", &ParticleBurst::speed)
      .field("spread", &ParticleBurst::spread)
      .field("size", &ParticleBurst::size)
      .field("gravity", &ParticleBurst::gravity)
      .field("color", &ParticleBurst::color)
      .field("offset", &ParticleBurst::offset)
      .field("radius", &ParticleBurst::radius)
      .field("loop", &ParticleBurst::loop)
      .field("playOnEnable", &ParticleBurst::playOnEnable)
      .field("destroyWhenDone", &ParticleBurst::destroyWhenDone)
      .field("seed", &ParticleBurst::seed);
}

float ParticleBurst::rand01() {
  // xorshift32; plenty for sprites.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleBurst::emit(int n) {
  // The counter goes up before use, so repeated bursts differ while the same seed and emission
  // number replay the same one. Reordering the rand01 calls below changes every effect's look.
  rng_ = static_cast<std::uint32_t>(seed) * 2654435761u + (++emissions_) * 40503u + 1u;
  // Zero is a fixed point of xorshift and would return 0 forever.
  if (rng_ == 0) rng_ = 1;
  glm::vec3 origin = transform().transformPoint(offset);
  float life = std::max(lifetime, 0.01f);
  for (int i = 0; i < n; ++i) {
    // Direction within a cone around +y whose half-angle grows with `spread` (1: any direction).
    float cosMax = 1.0f - 2.0f * std::clamp(spread, 0.0f, 1.0f);
    // A uniform cz spreads directions evenly over the sphere's surface. Spread 0.5 gives cosMax 0,
    // the upper hemisphere.
    float cz = 1.0f - rand01() * (1.0f - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    float phi = rand01() * 6.2831853f;
    glm::vec3 dir(sz * std::cos(phi), cz, sz * std::sin(phi));
    Particle p;
    p.position = origin + dir * (radius * rand01());
    p.velocity = dir * (speed * (0.5f + 0.5f * rand01()));
    p.age = 0.0f;
    p.lifetime = life * (0.6f + 0.4f * rand01());
    p.size = size * (0.7f + 0.6f * rand01());
    particles_.push_back(p);
  }
}

void ParticleBurst::play() {
  emit(std::max(count, 0));
  // Set even for a count of zero, so destroyWhenDone still takes effect at the next update.
  started_ = true;
}

void ParticleBurst::onEnable() {
  loopCarry_ = 0.0f;
  if (playOnEnable && !loop) play();
  started_ = started_ || loop;
}

void ParticleBurst::onDisable() { particles_.clear(); }

void ParticleBurst::update() {
  float dt = world().deltaTime();
  float g = 9.81f * gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= g * dt;
    // Light drag keeps puffs and flames from flying off.
    float drag = kind == ParticleKind::Dust || kind == ParticleKind::Flame ? 1.5f : 0.2f;
    // The clamp makes a very long frame stop the particle instead of reversing it.
    p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (loop) {
    // The fraction carries over between frames: 24 per 0.8 s is 30 a second, or half a particle
    // per frame at 60 fps, so one appears every second frame.
    loopCarry_ += dt * static_cast<float>(std::max(count, 0)) / std::max(lifetime, 0.01f);
    int n = static_cast<int>(loopCarry_);
    if (n > 0) {
      loopCarry_ -= static_cast<float>(n);
      emit(n);
    }
  } else if (started_ && particles_.empty() && destroyWhenDone) {
    world().destroy(&object());
  }
}

}  // namespace kb
