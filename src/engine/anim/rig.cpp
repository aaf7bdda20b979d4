/*
 * Reads a rig from JSON, checks it while reading, and computes model-space bone transforms from
 * local ones. The palette is parsed first, then the bones, then the accessories, because colour
 * slots are checked against the palette size and names are resolved against the bones stored so
 * far. That order also puts parents ahead of their children in the bone list, which lets
 * modelSpace finish in a single forward pass. Problems in the data are reported through the reader
 * together with the path of the field.
 */
#include "engine/anim/rig.h"

#include "engine/anim/json_reader.h"
#include "engine/anim/rotation.h"

namespace kb {

// Exact match by linear scan; -1 when the name is absent. parse calls this while the list is still
// growing, so there a hit means an earlier bone.
int Rig::find(const std::string& name) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

// localRot needs an entry for each bone, and so does localPos when it is given; both are indexed
// without a size check. A null localPos selects the rest positions of the rig.
void Rig::modelSpace(const std::vector<glm::quat>& localRot, const std::vector<glm::vec3>* localPos,
                     std::vector<glm::vec3>& outPos, std::vector<glm::quat>& outRot) const {
  outPos.resize(bones.size());
  outRot.resize(bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const RigBone& b = bones[i];
    // Scale is applied to each local offset and not handed down the chain, so it counts once per
    // bone. With scale 2, no rotation and two bones each offset by 1 in y, the child ends at 2 + 2
    // = 4.
    const glm::vec3 lp = (localPos ? (*localPos)[i] : b.position) * scale;
    const glm::quat lr = localRot[i];
    if (b.parent < 0) {
      outPos[i] = lp;
      outRot[i] = lr;
    } else {
      // The parent has a lower index, so its output entries are already final. Its rotation stands
      // on the left because the right factor of a quaternion product acts first.
      outPos[i] = outPos[b.parent] + outRot[b.parent] * lp;
      outRot[i] = outRot[b.parent] * lr;
    }
  }
}

namespace {

using anim::JsonReader;
using Json = JsonReader::Json;

// Shared by bones and accessories. "kind" is required; the other keys keep the RigShape defaults
// when absent.
RigShape readShape(const JsonReader& r, const Json& s, const std::string& p, std::size_t paletteSize) {
  r.onlyKeys(s, p, {"kind", "size", "offset", "rotation", "colour"});
  RigShape out;
  const std::string kind = r.string(r.member(s, p, "kind"), JsonReader::join(p, "kind"));
  if (kind == "capsule")
    out.kind = BoneShape::Capsule;
  else if (kind == "box")
    out.kind = BoneShape::Box;
  else if (kind == "sphere")
    out.kind = BoneShape::Sphere;
  else if (kind == "none")
    out.kind = BoneShape::None;
  else
    r.fail(JsonReader::join(p, "kind"), "expected capsule, box, sphere or none, got '" + kind + "'");
  if (auto* v = r.optional(s, "size")) out.size = r.vec3(*v, JsonReader::join(p, "size"));
  if (auto* v = r.optional(s, "offset")) out.offset = r.vec3(*v, JsonReader::join(p, "offset"));
  if (auto* v = r.optional(s, "rotation"))
    out.rotation = anim::eulerDegrees(r.vec3(*v, JsonReader::join(p, "rotation")));
  // With three palette colours, slots 0 to 2 pass. An omitted colour skips this check and stays 0
  // even if the palette is empty; applyShape in the skeleton handles that case.
  if (auto* v = r.optional(s, "colour")) {
    out.colourSlot = r.integer(*v, JsonReader::join(p, "colour"));
    if (out.colourSlot < 0 || static_cast<std::size_t>(out.colourSlot) >= paletteSize)
      r.fail(JsonReader::join(p, "colour"), "no palette slot " + std::to_string(out.colourSlot));
  }
  return out;
}

}  // namespace

std::unique_ptr<Rig> Rig::parse(const std::string& text, const std::string& file) {
  JsonReader r(file);
  const Json doc = JsonReader::parseText(text, file);
  r.onlyKeys(doc, "", {"kind", "scale", "boneLayer", "ragdoll", "palette", "bones", "accessories"});
  auto rig = std::make_unique<Rig>();
  rig->kind = r.string(r.member(doc, "", "kind"), "kind");
  if (auto* v = r.optional(doc, "scale")) rig->scale = r.number(*v, "scale");
  // The negated comparison also rejects NaN, which a plain "<= 0" test would let through.
  if (!(rig->scale > 0.0f)) r.fail("scale", "must be above 0");
  if (auto* v = r.optional(doc, "boneLayer")) rig->boneLayer = r.integer(*v, "boneLayer");
  if (rig->boneLayer < 0 || rig->boneLayer > 31) r.fail("boneLayer", "must be 0 to 31");
  if (auto* v = r.optional(doc, "ragdoll")) rig->ragdoll = r.boolean(*v, "ragdoll");
  const Json& pal = r.array(r.member(doc, "", "palette"), "palette");
  for (std::size_t i = 0; i < pal.size(); ++i) rig->palette.push_back(r.vec4(pal[i], JsonReader::index("palette", i)));
  const Json& bones = r.array(r.member(doc, "", "bones"), "bones");
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const std::string p = JsonReader::index("bones", i);
    const Json& b = bones[i];
    r.onlyKeys(b, p, {"name", "parent", "position", "rotation", "shape", "limits", "mass"});
    RigBone rb;
    rb.name = r.string(r.member(b, p, "name"), JsonReader::join(p, "name"));
    if (rb.name.empty()) r.fail(JsonReader::join(p, "name"), "empty bone name");
    // Names must be unique because parents, accessories and Skeleton::bone look bones up by name,
    // and find stops at the first match.
    if (rig->find(rb.name) >= 0) r.fail(JsonReader::join(p, "name"), "duplicate bone '" + rb.name + "'");
    // Without a parent the index stays -1, which makes the bone a root. More than one bone may be
    // a root.
    if (auto* v = r.optional(b, "parent")) {
      const std::string parent = r.string(*v, JsonReader::join(p, "parent"));
      // The current bone is not stored yet, so naming itself or a later bone gives -1. This rules
      // out cycles.
      rb.parent = rig->find(parent);
      if (rb.parent < 0) r.fail(JsonReader::join(p, "parent"), "no earlier bone named '" + parent + "'");
    }
    rb.position = r.vec3(r.member(b, p, "position"), JsonReader::join(p, "position"));
    if (auto* v = r.optional(b, "rotation"))
      rb.rotation = anim::eulerDegrees(r.vec3(*v, JsonReader::join(p, "rotation")));
    if (auto* v = r.optional(b, "shape"))
      rb.shape = readShape(r, *v, JsonReader::join(p, "shape"), rig->palette.size());
    // Once limits are present both ends are required; without them the range stays -180 to 180 on
    // each axis.
    if (auto* v = r.optional(b, "limits")) {
      const std::string lp = JsonReader::join(p, "limits");
      r.onlyKeys(*v, lp, {"min", "max"});
      rb.limitMin = r.vec3(r.member(*v, lp, "min"), JsonReader::join(lp, "min"));
      rb.limitMax = r.vec3(r.member(*v, lp, "max"), JsonReader::join(lp, "max"));
    }
    if (auto* v = r.optional(b, "mass")) rb.mass = r.number(*v, JsonReader::join(p, "mass"));
    rig->bones.push_back(std::move(rb));
  }
  // Skeleton::build takes bones.front() without a check, so an empty list must not get past here.
  if (rig->bones.empty()) r.fail("bones", "a rig needs at least one bone");
  if (auto* acc = r.optional(doc, "accessories")) {
    r.array(*acc, "accessories");
    for (std::size_t i = 0; i < acc->size(); ++i) {
      const std::string p = JsonReader::index("accessories", i);
      const Json& a = (*acc)[i];
      r.onlyKeys(a, p, {"name", "bone", "shape"});
      RigAccessory ra;
      ra.name = r.string(r.member(a, p, "name"), JsonReader::join(p, "name"));
      const std::string bone = r.string(r.member(a, p, "bone"), JsonReader::join(p, "bone"));
      // All bones are stored by now, so an accessory may hang on any of them.
      ra.bone = rig->find(bone);
      if (ra.bone < 0) r.fail(JsonReader::join(p, "bone"), "no bone named '" + bone + "'");
      ra.shape = readShape(r, r.member(a, p, "shape"), JsonReader::join(p, "shape"), rig->palette.size());
      rig->accessories.push_back(std::move(ra));
    }
  }
  return rig;
}

std::unique_ptr<Rig> Rig::loadFile(const std::string& file) { return parse(anim::JsonReader::readText(file), file); }

}  // namespace kb
