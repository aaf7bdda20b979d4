#pragma once
// Authoring poses: Euler degrees per bone of the shared humanoid skeleton (x pitch, y yaw, z roll,
// applied z, then x, then y) and an offset of the hips from their rest position.
//
// Sign guide, character facing +z, left side at -x: a negative x on a leg or arm swings it
// forward; a positive x on a knee (lowerLeg) bends it, a negative x on an elbow (lowerArm) bends
// it; a positive x on the spine or chest leans forward; a negative z on a left limb lifts it
// sideways (positive on the right). mirrored() swaps the sides.
#include <array>

#include <glm/glm.hpp>

namespace animgen {

enum Bone {
  Hips,
  Spine,
  Chest,
  Head,
  ShoulderL,
  UpperArmL,
  LowerArmL,
  HandL,
  ShoulderR,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  FootL,
  ToesL,
  UpperLegR,
  LowerLegR,
  FootR,
  ToesR,
  BoneCount
};

const char* boneName(int b);
// The same bone on the other side (itself for the middle bones).
int mirrorOf(int b);

struct Pose {
  std::array<glm::vec3, BoneCount> rot{};
  glm::vec3 hips{0.0f};

  Pose& set(int b, float x, float y = 0.0f, float z = 0.0f) {
    rot[static_cast<std::size_t>(b)] = {x, y, z};
    return *this;
  }
  Pose& add(int b, float x, float y = 0.0f, float z = 0.0f) {
    rot[static_cast<std::size_t>(b)] += glm::vec3(x, y, z);
    return *this;
  }
  // Sets a left bone and the mirror image on its right counterpart.
  Pose& both(int leftBone, float x, float y = 0.0f, float z = 0.0f) {
    set(leftBone, x, y, z);
    return set(mirrorOf(leftBone), x, -y, -z);
  }
  Pose mirrored() const;
  static Pose lerp(const Pose& a, const Pose& b, float t);
};

enum class Ease { Linear, InOut, In, Out };
float ease(Ease e, float t);

}  // namespace animgen
