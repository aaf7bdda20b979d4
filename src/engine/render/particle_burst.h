#pragma once
// ParticleBurst: a burst of small sprites for effect templates (blood, shield glow, dust, pick-up
// sparkle, flame, the sparks of a strike that lands, drawn as hot streaks along their flight). A burst emits `count`
// particles when its object is enabled (with `playOnEnable`) or when play() is called; a looping one emits `count`
// particles per `lifetime` seconds for as long as it is enabled. Particles live in world space and move under their own
// velocity and `gravity`; the kind chooses how they are drawn and how they fade.
//
// Randomness comes from a generator of the burst's own, seeded from `seed` and the number of
// emissions, so effects never disturb the game's random sequence.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

enum class ParticleKind : std::uint8_t { Blood, ShieldGlow, Dust, Sparkle, Flame, Spark };

class ParticleBurst : public Behaviour {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
  };

  ParticleKind kind = ParticleKind::Dust;
  int count = 24;
  float lifetime = 0.8f;  // seconds of game time
  float speed = 2.0f;     // metres per second at emission
  float spread = 1.0f;    // 0: straight up, 1: a whole sphere
  float size = 0.12f;     // metres
  float gravity = 1.0f;   // multiple of 9.81 m/s² downwards (negative rises)
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec3 offset{0.0f};  // emission point in the object's own axes
  float radius = 0.0f;     // emission sphere radius
  bool loop = false;
  bool playOnEnable = true;
  bool destroyWhenDone = false;  // destroy the object when a one-off burst has died out
  int seed = 1;

  static void describe(TypeBuilder<ParticleBurst>& t);

  void play();
  bool isPlaying() const { return loop || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void emit(int n);
  float rand01();
  std::vector<Particle> particles_;
  std::uint32_t rng_ = 0;
  std::uint32_t emissions_ = 0;
  float loopCarry_ = 0.0f;
  bool started_ = false;
};

}  // namespace kb
