/*
 * Resolves clip tracks to numbered slots, sums weighted samples per slot and writes the finished
 * pose to the transforms. The order is reset(), then sample() or add() for each source,
 * normalize() and write(). transforms_, restRot_ and restPos_ are parallel arrays indexed by slot,
 * and the name and clip caches hold those slots until clear().
 */
#include "engine/anim/pose_binding.h"

#include <cmath>

#include "engine/anim/bone.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kb {

// Entries start at zero, not identity, because they are sums; a weight of 0 marks a slot that
// nothing has driven.
void PoseBuffer::reset(std::size_t slots) {
  rot.assign(slots, glm::quat(0, 0, 0, 0));
  pos.assign(slots, glm::vec3(0.0f));
  rotWeight.assign(slots, 0.0f);
  posWeight.assign(slots, 0.0f);
}

void PoseBuffer::add(const PoseBuffer& o, float w, const std::vector<glm::quat>& reference) {
  if (w <= 0.0f) return;
  for (std::size_t s = 0; s < o.rot.size() && s < rot.size(); ++s) {
    if (o.rotWeight[s] > 0.0f) {
      const float k = w * o.rotWeight[s];
      glm::quat q = o.rot[s];
      // q and -q are the same rotation but cancel when summed; the reference picks one sign for
      // all sources.
      if (glm::dot(q, reference[s]) < 0.0f) q = -q;
      rot[s] += q * k;
      rotWeight[s] += k;
    }
    if (o.posWeight[s] > 0.0f) {
      const float k = w * o.posWeight[s];
      pos[s] += o.pos[s] * k;
      posWeight[s] += k;
    }
  }
}

void PoseBuffer::normalize() {
  for (std::size_t s = 0; s < rot.size(); ++s) {
    if (rotWeight[s] > 0.0f) {
      // Rotations are divided by their length, positions by their weight: 4 and 8 at weight 0.25
      // each sum to 3, and 3 / 0.5 gives 6.
      const float len = std::sqrt(glm::dot(rot[s], rot[s]));
      rot[s] = len > 1e-8f ? rot[s] / len : glm::quat(1, 0, 0, 0);
    }
    if (posWeight[s] > 0.0f) pos[s] /= posWeight[s];
  }
}

void PoseBinding::clear() {
  transforms_.clear();
  restRot_.clear();
  restPos_.clear();
  byName_.clear();
  clipSlots_.clear();
}

int PoseBinding::slot(const std::string& bone) {
  auto it = byName_.find(bone);
  if (it != byName_.end()) return it->second;
  int result = -1;
  if (root_) {
    Transform* t = bone.empty() ? &root_->transform() : root_->transform().findDeep(bone);
    if (t) {
      result = static_cast<int>(transforms_.size());
      transforms_.push_back(t);
      // Bones keep their rest pose in their Bone component; other objects rest where they are now.
      if (const Bone* b = t->object().getComponent<Bone>()) {
        restRot_.push_back(b->restRotation);
        restPos_.push_back(b->restPosition);
      } else {
        restRot_.push_back(t->localRotation());
        restPos_.push_back(t->localPosition());
      }
    }
  }
  // Misses are stored too, as -1, so a bone that appears later under this name stays unbound until
  // clear().
  byName_.emplace(bone, result);
  return result;
}

const std::vector<int>& PoseBinding::slotsOf(const AnimationClip& clip) {
  auto it = clipSlots_.find(&clip);
  if (it != clipSlots_.end()) return it->second;
  std::vector<int> slots;
  slots.reserve(clip.tracks.size());
  for (const BoneTrack& t : clip.tracks) slots.push_back(slot(t.bone));
  return clipSlots_.emplace(&clip, std::move(slots)).first->second;
}

void PoseBinding::sample(const AnimationClip& clip, float time, bool loop, float w, PoseBuffer& out,
                         const std::vector<char>* mask) {
  if (w <= 0.0f) return;
  const std::vector<int>& slots = slotsOf(clip);
  if (out.rot.size() < transforms_.size()) {
    // New slots appeared while binding this clip: grow the buffer with empty entries.
    out.rot.resize(transforms_.size(), glm::quat(0, 0, 0, 0));
    out.pos.resize(transforms_.size(), glm::vec3(0.0f));
    out.rotWeight.resize(transforms_.size(), 0.0f);
    out.posWeight.resize(transforms_.size(), 0.0f);
  }
  const float len = clip.length();
  float t = time;
  // A zero length must not reach the division. Wrapping with floor also covers negative time: with
  // len 2, a time of 5 gives 1 and -0.5 gives 1.5.
  if (len <= 0.0f)
    t = 0.0f;
  else if (loop)
    t = time - std::floor(time / len) * len;
  else
    t = time < 0.0f ? 0.0f : (time > len ? len : time);
  int i0, i1;
  float a;
  clip.frameAt(t, i0, i1, a);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const int s = slots[k];
    if (s < 0) continue;
    const std::size_t si = static_cast<std::size_t>(s);
    if (mask && (si >= mask->size() || !(*mask)[si])) continue;
    const BoneTrack& tr = clip.tracks[k];
    if (!tr.rotation.empty()) {
      glm::quat q;
      // A single key holds for the whole clip; longer tracks are indexed by the clip's frames i0
      // and i1, so they need a key for each frame.
      if (tr.rotation.size() == 1) {
        q = tr.rotation[0];
      } else {
        glm::quat q1 = tr.rotation[static_cast<std::size_t>(i1)];
        const glm::quat& q0 = tr.rotation[static_cast<std::size_t>(i0)];
        // Without the flip, the blend between two keys could take the long way round.
        if (glm::dot(q0, q1) < 0.0f) q1 = -q1;
        q = q0 * (1.0f - a) + q1 * a;  // normalized once the pose is complete
      }
      // The rest pose fixes the sign here, so that samples of several clips add up in one slot.
      if (glm::dot(q, restRot_[si]) < 0.0f) q = -q;
      out.rot[si] += q * w;
      out.rotWeight[si] += w;
    }
    if (!tr.position.empty()) {
      const glm::vec3 p = tr.position.size() == 1 ? tr.position[0]
                                                  : glm::mix(tr.position[static_cast<std::size_t>(i0)],
                                                             tr.position[static_cast<std::size_t>(i1)], a);
      out.pos[si] += p * w;
      out.posWeight[si] += w;
    }
  }
}

// Expects a filled pose: a slot left as reset() made it would write a zero quaternion. Values
// equal to the present ones are not set again.
void PoseBinding::write(const PoseBuffer& pose) const {
  for (std::size_t s = 0; s < transforms_.size() && s < pose.rot.size(); ++s) {
    Transform* t = transforms_[s];
    if (t->localRotation() != pose.rot[s]) t->setLocalRotation(pose.rot[s]);
    if (t->localPosition() != pose.pos[s]) t->setLocalPosition(pose.pos[s]);
  }
}

}  // namespace kb
