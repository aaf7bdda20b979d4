/*
 * Makes clip descriptions from key poses or a gait cycle and writes them out as JSON text. The
 * helpers only fill a ClipSpec with functions of time; no pose is computed until build samples
 * those functions frame by frame. For a skeleton, build measures the lowest point of each pose,
 * shifts the hips by it, and only then adds the lift. An object track replaces the skeleton's
 * tracks altogether, while root motion, events and contacts follow in either case. The rig's bones
 * must be in the order of the pose's bone indexes, since both are addressed by the same number.
 */
#include "clip_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/rotation.h"

namespace animgen {

namespace {

constexpr float kTau = 6.28318530718f;

// Rounds to a fixed number of decimals and then drops what carries no information: 1.5000 becomes
// 1.5 and 2.00 becomes 2.
std::string num(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  // Zeros are stripped only after a decimal point; without this check a whole number such as 100
  // would shrink to 1.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.001 at two decimals ends up as -0. Writing it as 0 also lets flat
  // see it as equal to a plain zero.
  if (s == "-0") s = "0";
  return s;
}

// A flat list of numbers; one key when every frame holds the same values.
std::string flat(const std::vector<std::vector<std::string>>& frames) {
  // Compares the rounded text, not the floats, so movement below the last written decimal still
  // counts as constant. The list must hold at least one frame.
  bool constant = true;
  for (const auto& f : frames) constant = constant && f == frames.front();
  std::string out = "[";
  const std::size_t n = constant ? 1 : frames.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < frames[i].size(); ++k) {
      // Frames run together without nesting, so a reader has to know how many numbers make up a
      // frame.
      if (i || k) out += ",";
      out += frames[i][k];
    }
  return out + "]";
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// The returned function owns its keys and can outlive the caller's list. It needs at least one
// key, with times in ascending order.
std::function<Pose(float)> keyed(std::vector<Key> keys) {
  return [keys = std::move(keys)](float t) {
    if (t <= keys.front().time) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      // The first key at or after t ends the segment. With keys at 0.2 and 0.6, t = 0.3 gives a =
      // 0.25, which the later key's easing then reshapes.
      if (t <= keys[i].time) {
        const float span = keys[i].time - keys[i - 1].time;
        const float a = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
        return Pose::lerp(keys[i - 1].pose, keys[i].pose, ease(keys[i].ease, a));
      }
    }
    return keys.back().pose;
  };
}

// Sets only what key poses need; lift, root motion, events and contacts stay empty for the caller
// to add.
ClipSpec keys(const std::string& path, const std::string& name, float length, bool loop, Ground g, std::vector<Key> k) {
  ClipSpec c;
  c.path = path;
  c.name = name;
  c.length = length;
  c.loop = loop;
  c.ground = g;
  c.pose = keyed(std::move(k));
  return c;
}

ClipSpec gaitClip(const std::string& path, const std::string& name, const Gait& g) {
  ClipSpec c;
  c.path = path;
  c.name = name;
  c.loop = true;
  c.length = g.period;
  // Splits the heading into a forward and a sideways share: 0 gives (1, 0), 90 gives (0, 1) and
  // 180 gives (-1, 0), so walking backwards reverses the swings by sign alone.
  const float h = glm::radians(g.heading);
  const float fwd = std::cos(h), lat = std::sin(h);
  // Captures the gait by value, because the function runs long after gaitClip has returned.
  c.pose = [g, fwd, lat](float t) {
    const float phase = t / g.period;
    Pose p;
    for (int side = 0; side < 2; ++side) {
      // The right side runs half a cycle behind the left.
      const float ph = phase + (side ? 0.5f : 0.0f);
      const float s = std::cos(kTau * ph);                      // 1: leg ahead, -1: leg behind
      const float lift = std::max(0.0f, -std::sin(kTau * ph));  // swing phase
      // Steps from a left limb bone to its right counterpart, which relies on the bone indexes
      // keeping the sides four apart for legs and arms alike.
      const int o = side ? 4 : 0;
      const float thighX = -g.thigh * fwd * s - g.crouch * 0.8f;
      const float thighZ = g.thigh * 0.7f * lat * s + (side ? 2.0f : -2.0f);
      // With the default gait the knee bends 8 degrees in stance and 53 at the middle of the
      // swing, where lift reaches 1.
      const float knee = g.kneeStance + g.crouch * 1.4f + g.kneeSwing * lift;
      p.set(UpperLegL + o, thighX, 0, thighZ);
      p.set(LowerLegL + o, knee);
      // Takes back 85% of the pitch that thigh and knee add up to, so the sole stays near level.
      // The extra 12 degrees apply only to a trailing leg in forward travel, and fade out as
      // crouch nears 30.
      p.set(FootL + o,
            std::clamp(-(thighX + knee) * 0.85f +
                           12.0f * std::max(0.0f, -s) * std::max(0.0f, fwd) * std::max(0.0f, 1.0f - g.crouch / 30.0f),
                       -40.0f, 60.0f),
            0, -thighZ * 0.5f);
      p.set(ToesL + o, -10.0f * std::max(0.0f, -s) * lift);
      // The arm on this side swings against its leg.
      const float armZ = side ? g.armOut : -g.armOut;
      // The thigh uses -s and the arm +s, which makes them swing against each other.
      p.set(UpperArmL + o, g.armSwing * s * fwd, 0, armZ);
      p.set(LowerArmL + o, -g.elbow - g.elbow * 0.5f * std::max(0.0f, s * fwd));
    }
    const float sL = std::cos(kTau * phase);
    // Hips and head turn against spine and chest. With a twist of 6 the peak turns are -3, -6,
    // +3.6 and +4.8, so the head ends only about 0.6 degrees off the line of travel.
    p.set(Spine, g.lean * 0.5f, -g.twist * 0.5f * sL * fwd, g.roll * 0.5f);
    p.set(Chest, g.lean * 0.5f, -g.twist * sL * fwd, g.roll * 0.5f);
    p.set(Hips, 0, g.twist * 0.6f * sL * fwd);
    p.set(Head, -g.lean * 0.7f, g.twist * 0.8f * sL * fwd, -g.roll * 0.6f);
    // Runs last so that it can replace generated angles; it gets the phase in cycles, not seconds.
    if (g.overlay) g.overlay(p, phase);
    return p;
  };
  if (g.flight > 0.0f)
    c.lift = [g](float t) {
      // Squaring keeps the lift from going below zero, and it is zero at both contacts, at the
      // start and at half the period.
      const float s = std::sin(kTau * 2.0f * t / g.period);
      return g.flight * s * s;
    };
  if (g.speed != 0.0f) c.rootPos = [g, fwd, lat](float t) { return glm::vec3(lat, 0, fwd) * (g.speed * t); };
  // A foot is planted when its leg is ahead in the travel's direction (behind when backing up).
  if (fwd < -0.5f)
    c.contacts = {{"foot_R", 0.0f}, {"foot_L", g.period * 0.5f}};
  else
    c.contacts = {{"foot_L", 0.0f}, {"foot_R", g.period * 0.5f}};
  return c;
}

// Poses the whole rig and returns the smallest height among the listed bones' shapes. An empty
// list returns the starting value of 1e9.
float ClipBuilder::lowest(const Pose& p, const std::vector<int>& bones) const {
  std::vector<glm::quat> rot(rig_.bones.size());
  std::vector<glm::vec3> pos(rig_.bones.size());
  for (std::size_t b = 0; b < rig_.bones.size(); ++b) {
    rot[b] = kb::anim::eulerDegrees(p.rot[b]);
    pos[b] = rig_.bones[b].position;
  }
  // The pose's hips are an offset from the rest position, so raising p.hips.y raises the result by
  // the same amount; build's grounding depends on that.
  pos[Hips] += p.hips;
  std::vector<glm::vec3> mp;
  std::vector<glm::quat> mr;
  rig_.modelSpace(rot, &pos, mp, mr);
  float low = 1e9f;
  for (int b : bones) {
    const kb::RigShape& s = rig_.bones[static_cast<std::size_t>(b)].shape;
    const glm::quat q = mr[static_cast<std::size_t>(b)] * s.rotation;
    const glm::vec3 centre = mp[static_cast<std::size_t>(b)] + mr[static_cast<std::size_t>(b)] * s.offset;
    switch (s.kind) {
      case kb::BoneShape::Box:
        // The three bits of c pick the corner's signs: c = 5 is +x, -y, +z.
        for (int c = 0; c < 8; ++c) {
          const glm::vec3 corner((c & 1 ? 0.5f : -0.5f) * s.size.x, (c & 2 ? 0.5f : -0.5f) * s.size.y,
                                 (c & 4 ? 0.5f : -0.5f) * s.size.z);
          low = std::min(low, (centre + q * corner).y);
        }
        break;
      case kb::BoneShape::Capsule: {
        // size.x is the radius and size.y the full height with caps: 0.1 and 0.5 leave 0.15 from
        // the centre to each cap's centre. The clamp turns a capsule that is too short into a
        // sphere.
        const glm::vec3 axis = q * glm::vec3(0, std::max(0.0f, s.size.y * 0.5f - s.size.x), 0);
        low = std::min(low, std::min((centre + axis).y, (centre - axis).y) - s.size.x);
        break;
      }
      case kb::BoneShape::Sphere:
        low = std::min(low, centre.y - s.size.x);
        break;
      case kb::BoneShape::None:
        low = std::min(low, mp[static_cast<std::size_t>(b)].y);
        break;
    }
  }
  return low;
}

std::string ClipBuilder::build(const ClipSpec& spec) const {
  // Both ends are sampled, so 1 s at 30 fps gives 31 frames. The minimum of 2 keeps the divisions
  // by frames - 1 valid; the length must be above zero.
  const int frames = std::max(2, static_cast<int>(std::lround(spec.length * spec.fps)) + 1);
  const float dt = spec.length / static_cast<float>(frames - 1);
  // The written rate is recomputed to fit the length exactly: 0.51 s at 30 fps rounds to 16
  // frames, and the file says 29.4118.
  std::string out = "{\"name\":" + quoted(spec.name) + ",\"loop\":" + (spec.loop ? "true" : "false") +
                    ",\"fps\":" + num(static_cast<double>(frames - 1) / spec.length, 4) +
                    ",\"frames\":" + std::to_string(frames) + ",\n\"tracks\":[";
  if (spec.objectTrack) {
    std::vector<std::vector<std::string>> rot, pos;
    for (int f = 0; f < frames; ++f) {
      glm::vec3 p, e;
      spec.objectTrack(dt * static_cast<float>(f), p, e);
      rot.push_back({num(e.x, 2), num(e.y, 2), num(e.z, 2)});
      pos.push_back({num(p.x, 4), num(p.y, 4), num(p.z, 4)});
    }
    out += "\n{\"bone\":" + quoted(spec.objectName) + ",\"rot\":" + flat(rot) +
           (spec.objectMoves ? ",\"pos\":" + flat(pos) : std::string()) + "}";
  } else {
    std::vector<std::vector<std::vector<std::string>>> rot(BoneCount);
    std::vector<std::vector<std::string>> hips;
    std::vector<int> feet = {FootL, ToesL, FootR, ToesR}, body;
    for (int b = 0; b < BoneCount; ++b) body.push_back(b);
    for (int f = 0; f < frames; ++f) {
      const float t = dt * static_cast<float>(f);
      Pose p = spec.pose(t);
      // A lowest point at -0.03 raises the hips by 0.03, and one above the ground lowers them. The
      // lift has to come after this, or grounding would cancel it.
      if (spec.ground != Ground::None) p.hips.y -= lowest(p, spec.ground == Ground::Feet ? feet : body);
      if (spec.lift) p.hips.y += spec.lift(t);
      for (int b = 0; b < BoneCount; ++b) {
        const glm::vec3& e = p.rot[static_cast<std::size_t>(b)];
        rot[static_cast<std::size_t>(b)].push_back({num(e.x, 2), num(e.y, 2), num(e.z, 2)});
      }
      // The file holds the hips' full position, rest position included, and not the pose's offset.
      const glm::vec3 hp = rig_.bones[Hips].position + p.hips;
      hips.push_back({num(hp.x, 4), num(hp.y, 4), num(hp.z, 4)});
    }
    for (int b = 0; b < BoneCount; ++b) {
      out += std::string(b ? "," : "") + "\n{\"bone\":\"" + boneName(b) +
             "\",\"rot\":" + flat(rot[static_cast<std::size_t>(b)]);
      if (b == Hips) out += ",\"pos\":" + flat(hips);
      out += "}";
    }
  }
  out += "]";
  if (spec.rootPos) {
    std::vector<std::string> pos, yaw;
    for (int f = 0; f < frames; ++f) {
      const float t = dt * static_cast<float>(f);
      const glm::vec3 p = spec.rootPos(t);
      pos.insert(pos.end(), {num(p.x, 4), num(p.y, 4), num(p.z, 4)});
      yaw.push_back(num(spec.rootYaw ? spec.rootYaw(t) : 0.0f, 2));
    }
    // All samples are passed as a single row, so flat writes every one of them; root motion is
    // never reduced to one key as a still track is.
    out += ",\n\"root\":{\"pos\":" + flat({pos}) + ",\"yaw\":" + flat({yaw}) + "}";
  }
  if (!spec.events.empty()) {
    out += ",\n\"events\":[";
    for (std::size_t i = 0; i < spec.events.size(); ++i) {
      const ClipEvent& e = spec.events[i];
      out += std::string(i ? "," : "") + "{\"time\":" + num(e.time, 4) + ",\"function\":" + quoted(e.function);
      if (e.arg == ClipEvent::Arg::Int) out += ",\"int\":" + std::to_string(e.i);
      if (e.arg == ClipEvent::Arg::Float) out += ",\"float\":" + num(e.f, 4);
      if (e.arg == ClipEvent::Arg::String) out += ",\"string\":" + quoted(e.s);
      out += "}";
    }
    out += "]";
  }
  if (!spec.contacts.empty()) {
    out += ",\n\"contacts\":[";
    for (std::size_t i = 0; i < spec.contacts.size(); ++i)
      out += std::string(i ? "," : "") + "{\"bone\":\"" + spec.contacts[i].first +
             "\",\"time\":" + num(spec.contacts[i].second, 4) + "}";
    out += "]";
  }
  return out + "}\n";
}

}  // namespace animgen
