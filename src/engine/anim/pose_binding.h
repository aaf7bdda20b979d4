#pragma once
// PoseBinding: the animated transforms of one character (bones found by name below it, "" for
// the object itself), their rest pose, and for every clip the slot each of its tracks drives.
// PoseBuffer: a weighted sum of local rotations and positions per slot, which is how clips,
// blend trees, transitions and layers are blended.
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_clip.h"

namespace kb {

class SceneObject;
class Transform;

struct PoseBuffer {
  std::vector<glm::quat> rot;
  std::vector<glm::vec3> pos;
  std::vector<float> rotWeight, posWeight;

  void reset(std::size_t slots);
  // Adds `other` (a normalized pose with its coverage in the weights) scaled by `w`.
  void add(const PoseBuffer& other, float w, const std::vector<glm::quat>& reference);
  // Turns sums into a pose: rotations normalized, positions averaged; weights keep the coverage.
  void normalize();
};

class PoseBinding {
 public:
  void setRoot(SceneObject* root) { root_ = root; }
  SceneObject* root() const { return root_; }

  // Slot of a bone by name, created on first use; -1 when no such object exists below the root.
  int slot(const std::string& bone);
  // Slots driven by each track of `clip`, in track order (-1 for bones not found).
  const std::vector<int>& slotsOf(const AnimationClip& clip);
  std::size_t size() const { return transforms_.size(); }

  Transform* transform(int slot) const { return transforms_[static_cast<std::size_t>(slot)]; }
  const std::vector<glm::quat>& restRotation() const { return restRot_; }
  const std::vector<glm::vec3>& restPosition() const { return restPos_; }

  // Adds the clip at `time` seconds (wrapped when `loop`, clamped otherwise) with weight `w`.
  void sample(const AnimationClip& clip, float time, bool loop, float w, PoseBuffer& out,
              const std::vector<char>* mask);
  // Writes a full pose to the transforms.
  void write(const PoseBuffer& pose) const;
  void clear();

 private:
  SceneObject* root_ = nullptr;
  std::vector<Transform*> transforms_;
  std::vector<glm::quat> restRot_;
  std::vector<glm::vec3> restPos_;
  std::unordered_map<std::string, int> byName_;
  std::unordered_map<const AnimationClip*, std::vector<int>> clipSlots_;
};

}  // namespace kb
