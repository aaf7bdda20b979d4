#pragma once
// Transform: position, rotation and scale of one scene object relative to its parent, and the
// hierarchy itself. World values are cached and recomputed lazily; every change bumps a global
// change stamp so that systems mirroring transforms (physics, rendering) can tell what moved.
//
// Axes: x right, y up, z forward. Euler angles are degrees applied z, then x, then y, and read
// back in [0, 360).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : object_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *object_; }

  // Local values, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  void setEulerAngles(const glm::vec3& degrees);
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const;

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  void setForward(const glm::vec3& dir);

  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
  glm::vec3 transformVector(const glm::vec3& local) const;  // rotation and scale

  // Moves by `delta` given in own axes (Self) or world axes (World), or in the axes of `relativeTo`.
  void translate(const glm::vec3& delta, Space space = Space::Self);
  void translate(const glm::vec3& delta, const Transform& relativeTo);
  // Rotates by Euler degrees about own axes (Self) or world axes (World).
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void rotate(const glm::vec3& eulerDegrees, const Transform& relativeTo);
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void lookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy. setParent keeps the world pose by default.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool keepWorldPose = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  Transform* root();
  // Finds a descendant by a slash-separated path of names ("Arm/Hand").
  Transform* find(std::string_view path) const;
  // Depth-first search of all descendants for a name.
  Transform* findDeep(std::string_view name) const;
  bool isChildOf(const Transform& ancestor) const;

  // Raised whenever this transform or one of its ancestors changes. Stamps come from one counter
  // for all transforms: a stamp above globalChangeStamp() read earlier means "moved since".
  std::uint64_t changeStamp() const { return stamp_; }
  static std::uint64_t globalChangeStamp();

 private:
  friend class SceneObject;
  friend class World;
  void markDirty();
  void detachFromParent();

  SceneObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  std::uint64_t stamp_ = 0;
};

// Euler degrees (z, then x, then y) to quaternion and back; angles read back in [0, 360).
glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);

}  // namespace kb
