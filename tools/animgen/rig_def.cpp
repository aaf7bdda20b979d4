/*
 * Builds the JSON text of a character rig from the name of its kind. rigJson() takes proportions
 * and colours from lookOf(), lays out the same twenty bones for each kind, adds joint limits and
 * masses, and then hangs on the accessories that tell the kinds apart. Joint positions differ
 * between kinds only at the upper arms, apart from the overall scale, which is what lets clips
 * built on the hero's rig suit the others. A new kind needs an entry in rigKinds(), a branch in
 * lookOf() and one in the accessory chain. Nothing is kept between calls, so the same kind gives
 * the same text.
 */
#include "rig_def.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "pose.h"

namespace animgen {

namespace {

using Json = nlohmann::ordered_json;

// The defaults are a person of normal build; lookOf() changes only what differs. The thickness
// factors widen shapes but don't move joints.
struct Look {
  float scale = 1.0f;
  float shoulder = 0.13f;  // upper arm offset from the shoulder joint
  float torso = 1.0f;      // thickness of hips, spine and chest
  float limbs = 1.0f;      // thickness of arms and legs
  float head = 1.0f;
  int layer = 0;
  // Shapes refer to these by position, 0 for skin up to 6 for metal, so the order is fixed and
  // each kind must fill all seven.
  std::vector<std::array<float, 4>> palette;  // skin, top, bottom, shoes, hair, accent, metal
};

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }

// Floats print as their shortest round trip; rounding first keeps the files short and stable.
void roundAll(Json& j) {
  // A float such as 0.95f widens to about 0.94999999 as a double; times 1e4 and rounded it is
  // 9500, which divides back to 0.95. Integers, strings and booleans pass through unchanged.
  if (j.is_number_float())
    j = std::round(j.get<double>() * 1e4) / 1e4;
  else if (j.is_structured())
    for (auto& e : j) roundAll(e);
}

// The meaning of size depends on kind: a box uses all three values, a capsule here gives two and a
// sphere one, with 0 for the rest. The colour is an index into the palette. Keys are written in
// the order they are assigned, so reordering these lines changes the output files.
Json shape(const char* kind, Json size, Json offset, int colour) {
  Json s;
  s["kind"] = kind;
  s["size"] = std::move(size);
  s["offset"] = std::move(offset);
  s["colour"] = colour;
  return s;
}

struct Limits {
  float minX, maxX, minY, maxY, minZ, maxZ;
};

// Joint limits of the left side and the middle; the right side mirrors y and z.
Limits limitsOf(int b) {
  // Degrees about the same axes as in pose.h, which is why a knee runs from -5 to 155 but an elbow
  // from -155 to 5. A right bone reaches the default and is looked up once more as its left twin.
  // Every left or middle bone needs its own case, or that lookup would never end.
  switch (b) {
    case Hips:
      return {-180, 180, -180, 180, -180, 180};
    case Spine:
      return {-30, 50, -40, 40, -30, 30};
    case Chest:
      return {-30, 50, -40, 40, -30, 30};
    case Head:
      return {-50, 60, -80, 80, -40, 40};
    case ShoulderL:
      return {-25, 25, -25, 25, -30, 30};
    case UpperArmL:
      return {-180, 70, -90, 90, -180, 40};
    case LowerArmL:
      return {-155, 5, -90, 90, -10, 10};
    case HandL:
      return {-80, 80, -40, 40, -50, 50};
    case UpperLegL:
      return {-125, 50, -45, 45, -70, 25};
    case LowerLegL:
      return {-5, 155, -10, 10, -10, 10};
    case FootL:
      return {-45, 70, -25, 25, -30, 30};
    case ToesL:
      return {-70, 40, -5, 5, -5, 5};
    default:
      return limitsOf(mirrorOf(b));
  }
}

// Ragdoll masses, kg: eleven bodies (hips, chest, head, the upper and lower limbs). The spine,
// hands and feet ride their parent bodies: short light links in a chain make the joints give way
// when the body lands hard.
float massOf(int b) {
  // The masses add up to 63. A result of 0 means no body of its own, and rigJson() then writes no
  // mass for the bone.
  switch (b) {
    case Hips:
      return 10;
    case Chest:
      return 14;
    case Head:
      return 5;
    case UpperArmL:
    case UpperArmR:
      return 3;
    case LowerArmL:
    case LowerArmR:
      return 2;
    case UpperLegL:
    case UpperLegR:
      return 7;
    case LowerLegL:
    case LowerLegR:
      return 5;
    default:
      return 0;
  }
}

// Each branch fills the whole palette but sets only the proportions that differ from Look's
// defaults.
Look lookOf(const std::string& kind) {
  Look l;
  const std::array<float, 4> skin{0.87f, 0.68f, 0.55f, 1}, darkSkin{0.62f, 0.45f, 0.33f, 1};
  const std::array<float, 4> metal{0.72f, 0.73f, 0.78f, 1}, leather{0.33f, 0.2f, 0.12f, 1};
  if (kind == "hero") {
    l.layer = 8;
    l.palette = {skin,
                 {0.12f, 0.12f, 0.15f, 1},
                 {0.16f, 0.16f, 0.2f, 1},
                 {0.07f, 0.07f, 0.08f, 1},
                 {0.08f, 0.08f, 0.1f, 1},
                 {0.72f, 0.1f, 0.1f, 1},
                 metal};
  } else if (kind == "guard_armed" || kind == "guard_unarmed") {
    l.torso = 1.08f;
    l.limbs = 1.05f;
    l.shoulder = 0.14f;
    // Only the red of the tunic is darkened, from 0.58 to 0.493, to tell unarmed guards from armed
    // ones.
    const float shade = kind == "guard_armed" ? 1.0f : 0.85f;
    l.palette = {darkSkin, {0.58f * shade, 0.12f, 0.1f, 1}, {0.3f, 0.22f, 0.15f, 1},
                 leather,  {0.2f, 0.14f, 0.1f, 1},          {0.8f, 0.62f, 0.2f, 1},
                 metal};
  } else if (kind == "captain") {
    l.scale = 1.1f;
    l.torso = 1.15f;
    l.limbs = 1.1f;
    l.shoulder = 0.15f;
    l.palette = {skin,    {0.12f, 0.2f, 0.5f, 1},  {0.15f, 0.15f, 0.2f, 1},
                 leather, {0.25f, 0.15f, 0.1f, 1}, {0.9f, 0.75f, 0.25f, 1},
                 metal};
  } else if (kind == "king") {
    // Taller than his captains, in a royal purple robe with gold trim, the crown over his helmet.
    l.scale = 1.14f;
    l.torso = 1.2f;
    l.limbs = 1.12f;
    l.shoulder = 0.155f;
    // The fifth colour, hair on other kinds, is a red here, because the king's cape is drawn with
    // it.
    l.palette = {skin,    {0.4f, 0.08f, 0.34f, 1},  {0.22f, 0.1f, 0.2f, 1},
                 leather, {0.66f, 0.08f, 0.08f, 1}, {0.95f, 0.78f, 0.2f, 1},
                 metal};
  } else if (kind == "civilian_man") {
    l.palette = {skin,
                 {0.78f, 0.7f, 0.52f, 1},
                 {0.4f, 0.3f, 0.2f, 1},
                 leather,
                 {0.3f, 0.2f, 0.12f, 1},
                 {0.5f, 0.35f, 0.2f, 1},
                 {0.6f, 0.5f, 0.35f, 1}};
  } else if (kind == "civilian_woman") {
    l.scale = 0.95f;
    l.torso = 0.9f;
    l.limbs = 0.88f;
    l.shoulder = 0.115f;
    l.palette = {skin,
                 {0.62f, 0.25f, 0.42f, 1},
                 {0.55f, 0.22f, 0.38f, 1},
                 leather,
                 {0.35f, 0.18f, 0.08f, 1},
                 {0.9f, 0.85f, 0.7f, 1},
                 {0.8f, 0.7f, 0.3f, 1}};
  } else if (kind == "priest") {
    l.torso = 1.05f;
    l.palette = {skin,
                 {0.92f, 0.9f, 0.84f, 1},
                 {0.88f, 0.86f, 0.8f, 1},
                 {0.5f, 0.4f, 0.3f, 1},
                 {0.85f, 0.85f, 0.85f, 1},
                 {0.75f, 0.6f, 0.2f, 1},
                 {0.9f, 0.8f, 0.35f, 1}};
  } else if (kind == "prisoner") {
    // Thin from the cell, in a grey tunic and worn trousers, barefoot, irons on the wrists.
    l.torso = 0.94f;
    l.limbs = 0.92f;
    // The fourth colour is a skin tone: the feet of every rig are drawn with the shoe colour, so
    // this is what makes him look barefoot.
    l.palette = {{0.8f, 0.64f, 0.53f, 1}, {0.47f, 0.45f, 0.4f, 1}, {0.3f, 0.28f, 0.25f, 1}, {0.74f, 0.58f, 0.47f, 1},
                 {0.17f, 0.13f, 0.1f, 1}, {0.55f, 0.45f, 0.3f, 1}, {0.34f, 0.34f, 0.37f, 1}};
  } else {  // spectator
    // A name that no branch above knows also ends up here and gets this look without an error.
    l.palette = {skin,
                 {0.25f, 0.5f, 0.3f, 1},
                 {0.35f, 0.3f, 0.25f, 1},
                 leather,
                 {0.2f, 0.15f, 0.1f, 1},
                 {0.85f, 0.8f, 0.3f, 1},
                 {0.6f, 0.5f, 0.35f, 1}};
  }
  return l;
}

// The bone is given by its written name, such as hand_R, and must match a name that boneName()
// gives in the bones list.
Json accessory(const char* name, const char* bone, Json s) {
  Json a;
  a["name"] = name;
  a["bone"] = bone;
  a["shape"] = std::move(s);
  return a;
}

}  // namespace

// main.cpp writes one rig file for each name here, in this order. The strings must match those
// compared in lookOf() and rigJson().
std::vector<std::string> rigKinds() {
  return {"hero",         "guard_armed",    "guard_unarmed", "captain",  "king",
          "civilian_man", "civilian_woman", "priest",        "prisoner", "spectator"};
}

std::string rigJson(const std::string& kind) {
  const Look l = lookOf(kind);
  Json doc;
  doc["kind"] = kind;
  doc["scale"] = l.scale;
  doc["boneLayer"] = l.layer;
  // Only the hero falls as a ragdoll; the others keep their masses for later use.
  if (kind == "hero") doc["ragdoll"] = true;
  Json pal = Json::array();
  for (const auto& c : l.palette) pal.push_back(Json::array({c[0], c[1], c[2], c[3]}));
  doc["palette"] = pal;
  const float t = l.torso, k = l.limbs, h = l.head;
  // The position is relative to the parent's joint, and a parent of -1 marks the root.
  struct Def {
    int bone;
    int parent;
    Json position;
    Json shape;
  };
  auto side = [](float x, bool left) { return left ? -x : x; };
  // Heights add up along the chain: 0.95, 0.1, 0.2 and 0.3 put the head joint at 1.55, and the
  // head's sphere reaches 1.82 before scaling. Each bone is listed after its parent; keep that
  // order when adding one.
  std::vector<Def> defs = {
      {Hips, -1, vec(0, 0.95f, 0), shape("box", vec(0.32f * t, 0.16f, 0.2f * t), vec(0, 0.02f, 0), 2)},
      {Spine, Hips, vec(0, 0.1f, 0), shape("capsule", vec(0.13f * t, 0.3f, 0), vec(0, 0.1f, 0), 1)},
      {Chest, Spine, vec(0, 0.2f, 0), shape("box", vec(0.36f * t, 0.27f, 0.21f * t), vec(0, 0.12f, 0), 1)},
      {Head, Chest, vec(0, 0.3f, 0), shape("sphere", vec(0.11f * h, 0, 0), vec(0, 0.16f, 0.01f), 0)},
  };
  for (bool left : {true, false}) {
    // Each arm and each leg has four bones in a row in the Bone enum, left before right, so adding
    // 4 to a left bone gives its right twin. Reordering the enum would break this.
    const int o = left ? 0 : 4;
    defs.push_back({ShoulderL + o, Chest, vec(side(0.06f, left), 0.24f, 0),
                    shape("sphere", vec(0.055f * k, 0, 0), vec(side(0.05f, left), 0, 0), 1)});
    // The shoulder joint is 0.06 from the middle, so the default 0.13 places the arm at 0.06 +
    // 0.10 = 0.16; the captain's 0.15 gives 0.18.
    defs.push_back({UpperArmL + o, ShoulderL + o, vec(side(l.shoulder - 0.03f, left), 0, 0),
                    shape("capsule", vec(0.05f * k, 0.3f, 0), vec(0, -0.14f, 0), 1)});
    defs.push_back({LowerArmL + o, UpperArmL + o, vec(0, -0.28f, 0),
                    shape("capsule", vec(0.043f * k, 0.27f, 0), vec(0, -0.13f, 0), 0)});
    defs.push_back(
        {HandL + o, LowerArmL + o, vec(0, -0.26f, 0), shape("box", vec(0.06f, 0.1f, 0.04f), vec(0, -0.05f, 0), 0)});
  }
  for (bool left : {true, false}) {
    const int o = left ? 0 : 4;
    defs.push_back({UpperLegL + o, Hips, vec(side(0.1f, left), -0.04f, 0),
                    shape("capsule", vec(0.075f * k, 0.46f, 0), vec(0, -0.21f, 0), 2)});
    defs.push_back({LowerLegL + o, UpperLegL + o, vec(0, -0.42f, 0),
                    shape("capsule", vec(0.06f * k, 0.44f, 0), vec(0, -0.2f, 0), 2)});
    // From the hips at 0.95, the drops of 0.04, 0.42 and 0.42 leave the ankle at 0.07, and the
    // foot box reaches exactly down to 0. Changing a leg length means changing the hips' height as
    // well.
    defs.push_back({FootL + o, LowerLegL + o, vec(0, -0.42f, 0),
                    shape("box", vec(0.09f, 0.07f, 0.18f), vec(0, -0.035f, 0.04f), 3)});
    defs.push_back(
        {ToesL + o, FootL + o, vec(0, -0.05f, 0.13f), shape("box", vec(0.09f, 0.04f, 0.07f), vec(0, 0, 0.03f), 3)});
  }
  Json bones = Json::array();
  for (const Def& d : defs) {
    Json b;
    b["name"] = boneName(d.bone);
    if (d.parent >= 0) b["parent"] = boneName(d.parent);
    b["position"] = d.position;
    b["shape"] = d.shape;
    Limits lim = limitsOf(d.bone);
    const bool right = (d.bone >= ShoulderR && d.bone <= HandR) || d.bone >= UpperLegR;
    // Mirroring negates yaw and roll, which also swaps their lower and upper ends: the left upper
    // arm's roll of -180 to 40 becomes -40 to 180. Pitch is the same on both sides.
    if (right) lim = {lim.minX, lim.maxX, -lim.maxY, -lim.minY, -lim.maxZ, -lim.minZ};
    b["limits"]["min"] = vec(lim.minX, lim.minY, lim.minZ);
    b["limits"]["max"] = vec(lim.maxX, lim.maxY, lim.maxZ);
    if (massOf(d.bone) > 0) b["mass"] = massOf(d.bone);
    bones.push_back(b);
  }
  doc["bones"] = bones;
  Json acc = Json::array();
  if (kind == "hero") {
    acc.push_back(accessory("headband", "head", shape("box", vec(0.235f, 0.04f, 0.235f), vec(0, 0.2f, 0.005f), 5)));
    acc.push_back(accessory("sash", "hips", shape("box", vec(0.34f, 0.05f, 0.22f), vec(0, 0.09f, 0), 5)));
  } else if (kind == "guard_armed" || kind == "guard_unarmed" || kind == "captain" || kind == "king") {
    // The helmet's radius of 0.125 against the head's 0.11, and its centre 0.04 higher, let it
    // cover the top of the head and leave the face showing.
    acc.push_back(accessory("helmet", "head", shape("sphere", vec(0.125f, 0, 0), vec(0, 0.2f, 0), 6)));
    // Scaled by the torso like the hips box, so the belt stays outside it on broad kinds: 0.42
    // against 0.384 for the king.
    acc.push_back(accessory("belt", "hips", shape("box", vec(0.35f * t, 0.05f, 0.23f * t), vec(0, 0.08f, 0), 5)));
    if (kind != "guard_unarmed")
      acc.push_back(accessory("sword", "hand_R", shape("box", vec(0.03f, 0.06f, 0.8f), vec(0, -0.07f, 0.38f), 6)));
    if (kind == "captain") {
      acc.push_back(accessory("crest", "head", shape("box", vec(0.03f, 0.1f, 0.2f), vec(0, 0.33f, 0), 5)));
      acc.push_back(accessory("cape", "chest", shape("box", vec(0.4f, 0.6f, 0.03f), vec(0, -0.02f, -0.13f), 5)));
    }
    if (kind == "king") {
      // The crown spans 0.25 to 0.35 above the head joint, around the helmet's top at 0.325. It
      // comes on top of the helmet, belt and sword added above.
      acc.push_back(accessory("crown", "head", shape("box", vec(0.27f, 0.1f, 0.27f), vec(0, 0.3f, 0), 5)));
      acc.push_back(accessory("robe", "hips", shape("box", vec(0.44f, 0.7f, 0.32f), vec(0, -0.3f, 0), 1)));
      acc.push_back(accessory("cape", "chest", shape("box", vec(0.5f, 0.95f, 0.03f), vec(0, -0.2f, -0.14f), 4)));
    }
  } else if (kind == "civilian_man") {
    acc.push_back(accessory("hat", "head", shape("box", vec(0.3f, 0.04f, 0.3f), vec(0, 0.25f, 0), 4)));
  } else if (kind == "civilian_woman") {
    acc.push_back(accessory("hair", "head", shape("sphere", vec(0.07f, 0, 0), vec(0, 0.23f, -0.08f), 4)));
    acc.push_back(accessory("skirt", "hips", shape("box", vec(0.4f, 0.5f, 0.3f), vec(0, -0.2f, 0), 2)));
  } else if (kind == "priest") {
    acc.push_back(accessory("robe", "hips", shape("box", vec(0.42f, 0.75f, 0.32f), vec(0, -0.33f, 0), 2)));
    acc.push_back(accessory("beard", "head", shape("box", vec(0.12f, 0.1f, 0.05f), vec(0, 0.06f, 0.09f), 4)));
    acc.push_back(accessory("cap", "head", shape("sphere", vec(0.08f, 0, 0), vec(0, 0.26f, 0), 6)));
  } else if (kind == "prisoner") {
    acc.push_back(accessory("hair", "head", shape("box", vec(0.24f, 0.08f, 0.24f), vec(0, 0.22f, -0.01f), 4)));
    acc.push_back(accessory("rope", "hips", shape("box", vec(0.33f, 0.04f, 0.21f), vec(0, 0.08f, 0), 5)));
    acc.push_back(accessory("iron_L", "hand_L", shape("box", vec(0.09f, 0.05f, 0.08f), vec(0, 0.01f, 0), 6)));
    acc.push_back(accessory("iron_R", "hand_R", shape("box", vec(0.09f, 0.05f, 0.08f), vec(0, 0.01f, 0), 6)));
  } else {
    acc.push_back(accessory("cap", "head", shape("box", vec(0.24f, 0.05f, 0.26f), vec(0, 0.24f, 0.03f), 5)));
  }
  doc["accessories"] = acc;
  // This must come after the last change to doc, or later values would keep their long decimals.
  // The text has to be the same on each run, because main.cpp's --check compares it byte for byte
  // with the file.
  roundAll(doc);
  return doc.dump(1) + "\n";
}

}  // namespace animgen
