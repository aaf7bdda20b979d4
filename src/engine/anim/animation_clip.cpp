/*
 * Reads animation clips from JSON and samples them at any time in seconds. Parsing enforces the
 * key counts that sampling relies on: a bone channel has one key or one per frame, and root
 * channels have one per frame. The samplers index without further checks, so a clip built by hand
 * must keep the same rules. They share frameAt, which turns a time into two neighbouring frames
 * and a blend factor, and rootDelta builds on them to get the movement between two times.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/json_reader.h"
#include "engine/anim/rotation.h"

namespace kb {

void AnimationClip::frameAt(float time, int& i0, int& i1, float& a) const {
  // A single frame has no neighbour to blend with, and the clamp to frameCount - 2 below would
  // give -1.
  if (frameCount <= 1) {
    i0 = i1 = 0;
    a = 0.0f;
    return;
  }
  // At 30 fps with 31 frames, 0.25 s gives f = 7.5, hence frames 7 and 8 with a blend of 0.5.
  float f = time * frameRate;
  // A NaN would pass the clamp and index outside the keys.
  f = std::isfinite(f) ? std::clamp(f, 0.0f, static_cast<float>(frameCount - 1)) : 0.0f;
  // Stops one short of the last frame so that i1 stays in range: at f = 30 of 31 frames the pair
  // is 29 and 30 with a blend of 1, exactly the last key.
  i0 = std::min(static_cast<int>(f), frameCount - 2);
  i1 = i0 + 1;
  a = f - static_cast<float>(i0);
}

glm::quat AnimationClip::rotationAt(const BoneTrack& t, float time) const {
  int i0, i1;
  float a;
  frameAt(time, i0, i1, a);
  // One key stands for the whole clip, so the frame indices don't apply to it. The track must have
  // rotation keys; one with positions only must not be sampled here.
  if (t.rotation.size() == 1) return t.rotation[0];
  return anim::nlerpShort(t.rotation[i0], t.rotation[i1], a);
}

glm::vec3 AnimationClip::positionAt(const BoneTrack& t, float time) const {
  int i0, i1;
  float a;
  frameAt(time, i0, i1, a);
  // The same single-key rule as for rotation; callers must check that the track has positions at
  // all.
  if (t.position.size() == 1) return t.position[0];
  return glm::mix(t.position[i0], t.position[i1], a);
}

glm::vec3 AnimationClip::rootPosAt(float time) const {
  int i0, i1;
  float a;
  frameAt(time, i0, i1, a);
  return glm::mix(rootPosition[i0], rootPosition[i1], a);
}

float AnimationClip::rootYawAt(float time) const {
  // Yaw is optional next to root positions, and without it the character doesn't turn.
  if (rootYaw.empty()) return 0.0f;
  int i0, i1;
  float a;
  frameAt(time, i0, i1, a);
  return rootYaw[i0] + (rootYaw[i1] - rootYaw[i0]) * a;
}

void AnimationClip::rootDelta(double t0, double t1, glm::vec3& displacement, float& yaw) const {
  displacement = glm::vec3(0.0f);
  yaw = 0.0f;
  if (!hasRootMotion() || t1 == t0) return;
  const double len = length();
  // A single-frame clip has zero length and would be divided by in the cycle count.
  if (len <= 0.0) return;
  auto unwrapped = [&](double t, glm::vec3& p, float& y) {
    // Past the end a one-shot clip stands still: with a length of 1 s, going from 0.9 to 1.3
    // yields only the last 0.1 s of motion.
    if (!loop) {
      const float c = static_cast<float>(std::clamp(t, 0.0, len));
      p = rootPosAt(c);
      y = rootYawAt(c);
      return;
    }
    // floor also handles times before zero: -0.25 s in a 1 s clip is cycle -1 at local time 0.75.
    const double cycles = std::floor(t / len);
    const float local = static_cast<float>(t - cycles * len);
    const glm::vec3 cycleMove = rootPosition.back() - rootPosition.front();
    const float cycleYaw = rootYaw.empty() ? 0.0f : rootYaw.back() - rootYaw.front();
    // Adding whole cycles keeps the path continuous over the loop point. If a 1 s cycle moves
    // evenly from 0 to 2, going from 0.9 to 1.1 gives 1.8 and 0.2 + 2 = 2.2, a step of 0.4 rather
    // than a jump back.
    p = rootPosAt(local) + cycleMove * static_cast<float>(cycles);
    y = rootYawAt(local) + cycleYaw * static_cast<float>(cycles);
  };
  glm::vec3 p0, p1;
  float y0, y1;
  unwrapped(t0, p0, y0);
  unwrapped(t1, p1, y1);
  // Express the move in the character's frame at t0 (the clip's frame turns with its yaw).
  displacement = glm::inverse(anim::yawDegrees(y0)) * (p1 - p0);
  // Not wrapped to a half turn: a cycle that turns 360 degrees reports 360, not 0.
  yaw = y1 - y0;
}

namespace {

using anim::JsonReader;
using Json = JsonReader::Json;

// Splits a flat number list into keys of N numbers each and converts them with make, which gets a
// pointer to the first number of its key.
template <class T, int N, class Make>
std::vector<T> readKeys(const JsonReader& r, const Json& v, const std::string& path, int frames, Make make) {
  std::vector<float> n = r.numbers(v, path);
  const std::size_t count = n.size() / N;
  // For 31 frames and N = 3, either 3 or 93 numbers pass. An empty list fails too, since its count
  // is 0 and frames is at least 1.
  if (n.size() % N != 0 || (count != 1 && static_cast<int>(count) != frames))
    r.fail(path, "expected " + std::to_string(N) + " numbers per frame for 1 or " + std::to_string(frames) +
                     " frames, got " + std::to_string(n.size()) + " numbers");
  std::vector<T> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(make(&n[i * N]));
  return out;
}

}  // namespace

std::unique_ptr<AnimationClip> AnimationClip::parse(const std::string& text, const std::string& file) {
  JsonReader r(file);
  const Json doc = JsonReader::parseText(text, file);
  r.onlyKeys(doc, "", {"name", "loop", "fps", "frames", "tracks", "root", "events", "contacts"});
  auto clip = std::make_unique<AnimationClip>();
  clip->clipName = r.string(r.member(doc, "", "name"), "name");
  if (auto* v = r.optional(doc, "loop")) clip->loop = r.boolean(*v, "loop");
  clip->frameRate = r.number(r.member(doc, "", "fps"), "fps");
  // Written as a negated range test so that NaN, which fails every comparison, is rejected as
  // well.
  if (!(clip->frameRate >= kMinFrameRate && clip->frameRate <= kMaxFrameRate))
    r.fail("fps", "must be from 0.1 to 1000 frames a second");
  clip->frameCount = r.integer(r.member(doc, "", "frames"), "frames");
  if (clip->frameCount < 1) r.fail("frames", "must be at least 1");
  // The rate and frame count have to be read before the rest: key lists are checked against the
  // count, and event times against length(), which uses both.
  const int frames = clip->frameCount;
  auto quatOf = [](const float* e) { return anim::eulerDegrees({e[0], e[1], e[2]}); };
  auto vecOf = [](const float* e) { return glm::vec3(e[0], e[1], e[2]); };
  if (auto* tracks = r.optional(doc, "tracks")) {
    r.array(*tracks, "tracks");
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      const std::string p = JsonReader::index("tracks", i);
      const Json& t = (*tracks)[i];
      r.onlyKeys(t, p, {"bone", "rot", "pos"});
      BoneTrack bt;
      bt.bone = r.string(r.member(t, p, "bone"), JsonReader::join(p, "bone"));
      if (auto* v = r.optional(t, "rot"))
        bt.rotation = readKeys<glm::quat, 3>(r, *v, JsonReader::join(p, "rot"), frames, quatOf);
      if (auto* v = r.optional(t, "pos"))
        bt.position = readKeys<glm::vec3, 3>(r, *v, JsonReader::join(p, "pos"), frames, vecOf);
      if (bt.rotation.empty() && bt.position.empty()) r.fail(p, "track has neither rot nor pos");
      // Compares with the tracks accepted so far, so a bone has at most one track in a clip.
      for (const BoneTrack& other : clip->tracks)
        if (other.bone == bt.bone) r.fail(JsonReader::join(p, "bone"), "bone '" + bt.bone + "' has two tracks");
      clip->tracks.push_back(std::move(bt));
    }
  }
  if (auto* root = r.optional(doc, "root")) {
    r.onlyKeys(*root, "root", {"pos", "yaw"});
    clip->rootPosition = readKeys<glm::vec3, 3>(r, r.member(*root, "root", "pos"), "root.pos", frames, vecOf);
    // readKeys also accepts a single key, but the root samplers index by frame and have no
    // single-key case, so that form is refused here.
    if (clip->rootPosition.size() != static_cast<std::size_t>(frames)) r.fail("root.pos", "needs one key per frame");
    if (auto* y = r.optional(*root, "yaw")) {
      clip->rootYaw = readKeys<float, 1>(r, *y, "root.yaw", frames, [](const float* e) { return e[0]; });
      if (clip->rootYaw.size() != static_cast<std::size_t>(frames)) r.fail("root.yaw", "needs one key per frame");
    }
  }
  if (auto* events = r.optional(doc, "events")) {
    r.array(*events, "events");
    for (std::size_t i = 0; i < events->size(); ++i) {
      const std::string p = JsonReader::index("events", i);
      const Json& e = (*events)[i];
      r.onlyKeys(e, p, {"time", "function", "int", "float", "string"});
      AnimationEvent ev;
      ev.time = r.number(r.member(e, p, "time"), JsonReader::join(p, "time"));
      // The small margin admits rounded times: 11 frames at 30 fps last 0.33333 s, and an event
      // written as 0.3334 still passes.
      if (ev.time < 0.0f || ev.time > clip->length() + 1e-4f)
        r.fail(JsonReader::join(p, "time"), "outside the clip (0 to " + std::to_string(clip->length()) + " s)");
      ev.function = r.string(r.member(e, p, "function"), JsonReader::join(p, "function"));
      // Counts the argument keys present, because each one overwrites kind and only one can be
      // kept.
      int args = 0;
      if (auto* v = r.optional(e, "int")) {
        ev.arg.kind = AnimationEventArg::Kind::Int;
        ev.arg.intValue = r.integer(*v, JsonReader::join(p, "int"));
        ++args;
      }
      if (auto* v = r.optional(e, "float")) {
        ev.arg.kind = AnimationEventArg::Kind::Float;
        ev.arg.floatValue = r.number(*v, JsonReader::join(p, "float"));
        ++args;
      }
      if (auto* v = r.optional(e, "string")) {
        ev.arg.kind = AnimationEventArg::Kind::String;
        ev.arg.stringValue = r.string(*v, JsonReader::join(p, "string"));
        ++args;
      }
      if (args > 1) r.fail(p, "an event takes at most one argument");
      clip->events.push_back(std::move(ev));
    }
    // The stable sort keeps events with equal times in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  if (auto* contacts = r.optional(doc, "contacts")) {
    r.array(*contacts, "contacts");
    for (std::size_t i = 0; i < contacts->size(); ++i) {
      const std::string p = JsonReader::index("contacts", i);
      FootContact c;
      c.bone = r.string(r.member((*contacts)[i], p, "bone"), JsonReader::join(p, "bone"));
      c.time = r.number(r.member((*contacts)[i], p, "time"), JsonReader::join(p, "time"));
      // Contacts stay in file order, unlike events.
      clip->contacts.push_back(c);
    }
  }
  return clip;
}

// The path also serves as the file name in parse errors.
std::unique_ptr<AnimationClip> AnimationClip::loadFile(const std::string& file) {
  return parse(JsonReader::readText(file), file);
}

}  // namespace kb
