/*
 * Shakes the object by setting it, once per frame, to a random offset from a saved pose, with the
 * offset shrinking as the intensity falls. Offsets do not add up, because each starts from
 * OriginalPos and OriginalRot. DoShake must save these before it starts the routine, which uses
 * them at once.
 */
#include "hero/shake_camera.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

void ShakeCamera::DoShake() {
  OriginalPos = transform().position();
  OriginalRot = transform().rotation();
  startRoutine(ProcessShake());
}

kb::Routine ShakeCamera::ProcessShake() {
  if (isShakeRunning) co_return;
  isShakeRunning = true;
  float intensity = shakeIntensity;
  kb::Random& random = world().random();
  while (intensity > 0.0f) {
    if (shakePosition) {
      glm::vec3 p;
      // Draws points in a cube until one falls inside the unit sphere, so the offset is never
      // longer than the intensity.
      do {
        p = glm::vec3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
      } while (glm::dot(p, p) > 1.0f);
      transform().setPosition(OriginalPos + p * intensity);
    }
    if (shakeRotation) {
      // At intensity 0.5 each component shifts by at most 0.1.
      auto jitter = [&] { return random.range(-intensity, intensity) * 0.2f; };
      glm::quat q(OriginalRot.w + jitter(), OriginalRot.x + jitter(), OriginalRot.y + jitter(),
                  OriginalRot.z + jitter());
      // x, y, z and w are each raised; the transform keeps unit rotations, so the sum is normalised.
      if (glm::dot(q, q) > 1e-12f) transform().setRotation(glm::normalize(q));
    }
    // shakeDecay must be above zero for the loop to end.
    intensity -= shakeDecay;
    co_await kb::nextFrame();
  }
  isShakeRunning = false;
}

void ShakeCamera::describe(kb::TypeBuilder<ShakeCamera>& t) {
  t.field("shakePosition", &ShakeCamera::shakePosition)
      .field("shakeRotation", &ShakeCamera::shakeRotation)
      .field("shakeIntensity", &ShakeCamera::shakeIntensity)
      .field("shakeDecay", &ShakeCamera::shakeDecay);
}
