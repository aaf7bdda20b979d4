/*
 * Keeps each transform's local position, rotation and scale and derives the world values from the
 * parent chain. The setters funnel into markDirty, which flags the subtree and raises its stamps;
 * localToWorld rebuilds a flagged matrix on the next read. World setters convert their argument
 * into the parent's space and then use the local setters. Reparenting also makes the owning
 * SceneObject recompute its activation.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"

namespace kb {

namespace {
std::uint64_t gStamp = 0;

// fmod keeps the sign, so -90 first becomes 270. Values within 1e-4 of a full turn snap to 0, so
// rounding noise does not read back as almost 360.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

std::uint64_t Transform::globalChangeStamp() { return gStamp; }

glm::quat eulerToQuat(const glm::vec3& deg) {
  const glm::vec3 r = glm::radians(deg);
  // Quaternion products apply right to left: z turns first, then x, then y. quatToEuler relies on
  // this same order.
  return kb::pmath::angleAxis(r.y, glm::vec3(0, 1, 0)) * kb::pmath::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         kb::pmath::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 quatToEuler(const glm::quat& qIn) {
  // Inverse of q = Ry * Rx * Rz: read the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]; R = Ry Rx Rz gives R[2][1] (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the entry slightly past 1, where asin has no result.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = kb::pmath::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = kb::pmath::atan2(m[2][0], m[2][2]);
    z = kb::pmath::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    y = kb::pmath::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::markDirty() {
  // Descendants' stamps must move too, so this always walks the subtree.
  stamp_ = ++gStamp;
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  markDirty();
}
glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(eulerToQuat(d)); }

const glm::mat4& Transform::localToWorld() const {
  // A clean matrix is returned without asking the parent, so a change to an ancestor's local
  // values has to reach this flag through markDirty.
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    // The parent's matrix is brought up to date first by the recursion. A local x of 3 under an
    // unrotated parent at x 10 with scale 2 gives a world x of 16.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

// The inverse exists only while no scale axis of this transform or its ancestors is zero.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
  // Built from the local rotations rather than read out of the world matrix, where scale is mixed
  // in.
  glm::quat q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation, so it is only approximate for a child rotated
  // under a parent with unequal scale axes.
  glm::vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::setPosition(const glm::vec3& p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  setLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)));
}

void Transform::setRotation(const glm::quat& q) {
  if (!parent_) {
    setLocalRotation(q);
    return;
  }
  // World rotation is parent times local, so the parent's inverse goes on the left.
  setLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::setEulerAngles(const glm::vec3& d) { setRotation(eulerToQuat(d)); }

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::setForward(const glm::vec3& dir) {
  // The squared length is compared, so directions shorter than a millionth of a unit leave the
  // rotation as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  lookAt(position() + dir);
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::transformVector(const glm::vec3& v) const {
  return glm::vec3(localToWorld() * glm::vec4(v, 0.0f));
}

void Transform::translate(const glm::vec3& d, Space space) {
  // Only the rotation is applied to a Self move, so the object's scale does not change the
  // distance travelled.
  setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::translate(const glm::vec3& d, const Transform& relativeTo) {
  setPosition(position() + relativeTo.rotation() * d);
}

void Transform::rotate(const glm::vec3& euler, Space space) {
  const glm::quat r = eulerToQuat(euler);
  // Multiplying on the right turns about the object's own axes; multiplying the world rotation on
  // the left turns about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
  if (glm::dot(axis, axis) < 1e-12f) return;
  const glm::quat r = kb::pmath::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(const glm::vec3& euler, const Transform& relativeTo) {
  const glm::quat basis = relativeTo.rotation();
  // Undoes the basis, turns, and applies the basis again, which gives the same turn about
  // relativeTo's axes expressed in world space.
  const glm::quat r = basis * eulerToQuat(euler) * glm::inverse(basis);
  setRotation(r * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  if (glm::dot(axis, axis) < 1e-12f) return;
  const glm::quat r = kb::pmath::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The offset from the point is turned, then the object turns by the same amount. Around the
  // origin, 90 degrees about y takes (1, 0, 0) to (0, 0, -1).
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - position();
  if (glm::dot(f, f) < 1e-12f) return;
  f = glm::normalize(f);
  glm::vec3 up = worldUp;
  // An up vector nearly parallel to the view direction would make the cross product vanish.
  // Looking straight up with the default up therefore switches to z as the helper axis.
  if (std::abs(glm::dot(glm::normalize(up), f)) > 0.9999f)
    up = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  setRotation(glm::quat_cast(m));
}

void Transform::lookAt(const Transform& target, const glm::vec3& worldUp) { lookAt(target.position(), worldUp); }

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // The world pose is read before the links change, since these getters follow parent_.
  glm::vec3 p = position();
  glm::quat q = rotation();
  glm::vec3 s = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      localPosition_ = glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
      // Division undoes the product in lossyScale: a world scale of 6 under a parent scale of 2
      // becomes 3.
      localScale_ = s / parent_->lossyScale();
    } else {
      localPosition_ = p;
      localRotation_ = q;
      localScale_ = s;
    }
  }
  markDirty();
  // Comes after relinking, because the activation is computed from the new parent and may run
  // hooks.
  object_->refreshAfterReparent();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  // A root has no sibling list to search, so it reports 0.
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Each step takes the first child with the matching name and never goes back: if the first "Arm"
// has no "Hand", a second "Arm" is not tried. An empty path returns this transform itself.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->object_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::findDeep(std::string_view name) const {
  // Each child's whole subtree is searched before the next sibling, so a deep match in the first
  // child beats a direct second child.
  for (Transform* c : children_) {
    if (c->object_->name() == name) return c;
    if (Transform* t = c->findDeep(name)) return t;
  }
  return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace kb
