#pragma once
// Rig: a humanoid skeleton with proportions, colours and accessories of one character kind.
// Asset kind "Rig", read from <data>/anim/rigs/<name>.json. Skeleton builds it as scene objects.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/bone.h"
#include "engine/core/asset.h"

namespace kb {

struct RigShape {
  BoneShape kind = BoneShape::None;
  glm::vec3 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  int colourSlot = 0;
};

struct RigBone {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1: child of the character object
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  RigShape shape;
  glm::vec3 limitMin{-180.0f}, limitMax{180.0f};
  float mass = 0.0f;
};

struct RigAccessory {
  std::string name;
  int bone = 0;
  RigShape shape;
};

class Rig : public Asset {
 public:
  static constexpr const char* kAssetKind = "Rig";
  std::string kind;      // "hero", "guard_armed", ...
  float scale = 1.0f;    // uniform scale of the whole skeleton
  int boneLayer = 0;     // physics layer of the bone objects (8 for the hero's ragdoll)
  bool ragdoll = false;  // the skeleton gives its bones ragdoll bodies (RagdollBuilder)
  std::vector<glm::vec4> palette;
  std::vector<RigBone> bones;  // parents before children
  std::vector<RigAccessory> accessories;

  int find(const std::string& name) const;
  // World-free forward kinematics: model-space transforms of every bone for local rotations
  // (and optional local positions) per bone; used by checks and the authoring tool.
  void modelSpace(const std::vector<glm::quat>& localRot, const std::vector<glm::vec3>* localPos,
                  std::vector<glm::vec3>& outPos, std::vector<glm::quat>& outRot) const;

  static std::unique_ptr<Rig> parse(const std::string& text, const std::string& file);
  static std::unique_ptr<Rig> loadFile(const std::string& file);
};

}  // namespace kb
