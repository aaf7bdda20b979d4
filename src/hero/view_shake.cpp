#include "hero/view_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace {
// Wobble frequencies (Hz) of pitch, yaw and roll: uneven, so the pattern does not repeat within a
// shake, and low enough for sixty frames a second to show them.
constexpr float kPitchHz = 13.0f;
constexpr float kYawHz = 17.0f;
constexpr float kRollHz = 9.0f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ViewShake::kick(float degrees, float seconds) {
  if (degrees <= 0.0f || seconds <= 0.0f) return;
  const float now = strength();
  peak_ = std::max(degrees, now);
  length_ = seconds;
  left_ = seconds;
  phase_ = 0.37f * static_cast<float>(++kicks_ % 7);
}

float ViewShake::strength() const {
  if (left_ <= 0.0f || length_ <= 0.0f) return 0.0f;
  const float f = left_ / length_;
  return peak_ * f * f;  // a sharp jolt that settles quickly
}

glm::quat ViewShake::step(float dt) {
  left_ = std::max(0.0f, left_ - std::max(0.0f, dt));
  phase_ += std::max(0.0f, dt);
  const float a = strength();
  if (a <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 degrees(a * std::sin(kTwoPi * kPitchHz * phase_), a * std::sin(kTwoPi * kYawHz * phase_ + 1.3f),
                          0.5f * a * std::sin(kTwoPi * kRollHz * phase_ + 2.1f));
  return kb::eulerToQuat(degrees);
}
