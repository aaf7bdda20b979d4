/*
 * Turns bones into names and mirror partners, and blends poses and time fractions. The name table
 * and the mirror arithmetic both depend on the order of the Bone enum, so a bone added there has
 * to be added here too.
 */
#include "pose.h"

namespace animgen {

const char* boneName(int b) {
  static const char* const names[BoneCount] = {"hips",       "spine",      "chest",      "head",       "shoulder_L",
                                               "upperArm_L", "lowerArm_L", "hand_L",     "shoulder_R", "upperArm_R",
                                               "lowerArm_R", "hand_R",     "upperLeg_L", "lowerLeg_L", "foot_L",
                                               "toes_L",     "upperLeg_R", "lowerLeg_R", "foot_R",     "toes_R"};
  return names[b];
}

int mirrorOf(int b) {
  // Left and right blocks lie four apart in the enum: ShoulderL is 4, ShoulderR is 8.
  if (b >= ShoulderL && b <= HandL) return b + 4;
  if (b >= ShoulderR && b <= HandR) return b - 4;
  if (b >= UpperLegL && b <= ToesL) return b + 4;
  if (b >= UpperLegR && b <= ToesR) return b - 4;
  return b;
}

Pose Pose::mirrored() const {
  Pose m;
  for (int b = 0; b < BoneCount; ++b) {
    const glm::vec3 r = rot[static_cast<std::size_t>(b)];
    m.rot[static_cast<std::size_t>(mirrorOf(b))] = {r.x, -r.y, -r.z};
  }
  m.hips = {-hips.x, hips.y, hips.z};
  return m;
}

Pose Pose::lerp(const Pose& a, const Pose& b, float t) {
  // Angles blend number by number without taking the shorter way round: 170 to -170 passes through
  // 0.
  Pose p;
  for (std::size_t i = 0; i < p.rot.size(); ++i) p.rot[i] = glm::mix(a.rot[i], b.rot[i], t);
  p.hips = glm::mix(a.hips, b.hips, t);
  return p;
}

float ease(Ease e, float t) {
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InOut:
      return t * t * (3.0f - 2.0f * t);
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1.0f - (1.0f - t) * (1.0f - t);
  }
  return t;
}

}  // namespace animgen
