#pragma once
// Bone: one bone of a built rig (or an accessory fixed to one), as a component on the bone's
// scene object. It carries what the renderer needs to draw the bone as a body part without
// reading rig files, the rest pose the players fall back to, and the ragdoll and joint hints.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace kb {

template <class T>
class TypeBuilder;

enum class BoneShape { None, Capsule, Box, Sphere };

class Bone : public Component {
 public:
  // Shape in the bone's own space: a capsule runs along the shape's local y axis (size.x radius,
  // size.y full length, caps included); a box has full extents size; a sphere has radius size.x.
  BoneShape shape = BoneShape::None;
  glm::vec3 size{0.0f};
  glm::vec3 offset{0.0f};  // centre of the shape, bone space
  glm::quat shapeRotation{1, 0, 0, 0};
  int colourSlot = 0;            // index into the rig's palette (kinds share slot meanings)
  glm::vec4 colour{1.0f};        // the palette colour of that slot for this character kind
  bool isAccessory = false;      // fixed to its bone, never animated
  glm::vec3 restPosition{0.0f};  // local rest pose: what a clip without a track for it shows
  glm::quat restRotation{1, 0, 0, 0};
  glm::vec3 limitMin{-180.0f};  // joint limits, Euler degrees relative to rest
  glm::vec3 limitMax{180.0f};
  float mass = 0.0f;  // ragdoll body mass in kg; 0: no ragdoll body

  static void describe(TypeBuilder<Bone>& t);
};

}  // namespace kb
