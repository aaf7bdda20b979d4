// The opening cut scenes' camera flights, one recipe per level. A recipe is a list of views, each
// looking at a place of the level (an object of its template, found by name, or the hero's start)
// from a bearing, a distance and a height; the generator reads where those places are from the
// gameplay scene and the level templates, so a flight follows its level when the level changes.
// The camera glides through the views on a smooth curve and always ends behind the hero.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content.h"
#include "engine/core/data_error.h"

namespace animgen {

namespace {

using Json = nlohmann::json;

// Where the camera looks from: `bearing` is the direction of the view in degrees (0 looks north,
// +z; 90 looks east); the camera looks at the point `look` above the place, moved `ahead` metres
// along the place's own facing, from `distance` back along the bearing and `height` above it.
struct View {
  std::string place;  // an object path below the level's root, or "start"
  float at;           // seconds into the clip
  float bearing, distance, height, look;
  float ahead = 0.0f;
};

struct Recipe {
  std::vector<int> lines;                      // dialog lines, in order (none: the flight alone)
  std::vector<View> views;                     // none: the level opens on its objective
  float endDistance = 4.5f, endHeight = 2.6f;  // the last view, behind the hero
};

// Seconds between two dialog lines: each stays open 13 s.
constexpr float kPerLine = 13.5f;

// A flight without a line lasts as long as one with a single line.
float clipLength(const Recipe& r) {
  return 1.0f + kPerLine * static_cast<float>(std::max<std::size_t>(r.lines.size(), 1)) + 0.5f;
}

std::vector<Recipe> recipes() {
  std::vector<Recipe> r(9);
  // 0: the fields, the road and the guards on it, the gate at its end.
  r[0].lines = {0, 1};
  r[0].views = {
      {"start", 0, 0, 8, 16, 8},          {"Gatehouse", 6, 0, 40, 14, 6},       {"Gatehouse", 12, 25, 20, 12, 6},
      {"GateGuard", 15.5, -30, 10, 6, 1}, {"CausewayGuard", 18.5, 20, 9, 5, 1}, {"CartTalkerA", 21.5, -50, 10, 5, 1},
      {"RoadPatrol", 24.5, 40, 10, 6, 1}};
  // 1: the wall walk and its two lookouts, whose sight ends the level.
  r[1].lines = {2};
  r[1].views = {{"start", 0, 0, 10, 10, 6},
                {"LookoutWest", 3.5, 10, 10, 3, 1.5},
                {"LookoutWest", 6, -10, 9, 2.5, 1.5},
                {"LookoutEast", 9.5, 10, 9, 2.5, 1.5},
                {"start", 12, 0, 10, 8, 2}};
  // 2: the four keepers in the square before the inner gate (the captain's warning, as on level 1),
  // then back across the garrison's yard over the archery butts and the well to the postern the
  // hero came in by.
  r[2].lines = {2};
  r[2].views = {{"GateKeeper3", 0, 15, 12, 7, 1},   {"GateKeeper1", 2.5, -35, 11, 7, 1},
                {"GateKeeper2", 4.5, 35, 11, 7, 1}, {"GateKeeper4", 6.5, 0, 12, 8, 1},
                {"Butt1", 9, 90, 12, 6, 1.5},       {"Well", 11, 200, 10, 7, 1},
                {"Postern", 12.5, 220, 12, 8, 4}};
  // 3: the main street, its barricades and the groups behind them; no line of the story fits the
  // town, so the flight goes without one.
  r[3].views = {{"start", 0, 0, 6, 9, 4},           {"Barricade0A", 3, 0, 12, 6, 1.5}, {"GroupOneA", 5, 0, 9, 4.5, 1.5},
                {"CartSquare", 7.5, 0, 10, 6, 1.5}, {"GroupTwoC", 10, 0, 9, 5.5, 1.5}, {"start", 12.5, 0, 5, 12, 2}};
  // 4: the key on its pedestal, then the guards of the yard between it and the exit.
  r[4].lines = {4};
  r[4].views = {{"KeyRing", 0, 0, 6, 3, 1},          {"KeyRing", 3, 180, 7, 3.5, 1.2},
                {"DoorGuardW", 5.5, 180, 9, 5, 1.5}, {"YardTalkerA", 8, 0, 10, 7, 1.5},
                {"ExitGuardW", 10, 10, 10, 8, 1.5},  {"KeyRing", 12.5, 0, 8, 12, 1}};
  r[4].endDistance = 2.0f;  // the treasury's south wall stands 3 m behind his start
  r[4].endHeight = 2.4f;
  // 5: over the entrance hall's warden and the great hall's guards, north over the chapel to the
  // antechamber's pair, into the treasury past its two guards to the chest, then back over the halls.
  r[5].lines = {5};
  r[5].views = {{"start", 0, 0, 7, 9, 1.5},         {"HallPatrol", 2.5, 0, 7, 16, 0},
                {"AnteGuardE", 5, -30, 7, 15, 0.5}, {"ChestRing", 7, -70, 9, 12, 0.8},
                {"ChestRing", 8.5, 0, 5, 11, 0.5},  {"start", 11.5, 0, 9, 17, 1}};
  // 6: the shuriken rack ahead of the hero and the bell beside it, then high up the gallery
  // between its racks over the posted guards to the door of the Royal area at its north end: the
  // line tells him to go inside.
  r[6].lines = {7};
  r[6].views = {{"start", 0, 0, 3, 4, 1.5},
                {"ArmouryRing", 2.5, 30, 6, 3.5, 1.2},
                {"AlarmBell", 4.5, 120, 6, 5, 2},
                {"GalleryGuardA", 6.5, 0, 10, 11, 0.5},
                {"GalleryGuardC", 8.5, 20, 10, 11, 0.5},
                {"AlarmRing", 10.5, 0, 10, 10, 2},
                {"start", 12.5, 180, 8, 12, 1}};  // high back over the halls, then down behind him
  r[6].endDistance = 3.0f;                        // the armoury's south wall stands 4.4 m behind his start
  // 7: the arrows behind the barricades and the quiver by the stalls, the guards' lanes across the
  // marked strip from the barracks, then the arch before the shut gate: the way into the royal area.
  r[7].lines = {7};
  r[7].views = {{"Arrows01", 0, 20, 6, 5, 0.3},
                {"Arrows03", 2.5, -60, 8, 6, 0.3},
                {"GuardDetector", 5, 0, 22, 14, 0},
                {"CourtRing", 7.5, 0, 14, 9, 2},
                {"CourtRing", 9.5, 25, 8, 7, 2}};
  // 8: line 3 over the royal wall and along its walk from captain to captain; line 6 down to the
  // shielded guards of the ward, then the King before his throne in the court beyond the wall.
  r[8].lines = {3, 6};
  r[8].views = {{"start", 0, 0, 5, 5, 2},
                {"RoyalWall03", 3, 15, 40, 18, 6},
                {"Captain1", 5.5, 20, 9, 3, 1},
                {"Captain3", 8, -10, 9, 3, 1},
                {"Captain5", 10.5, -25, 9, 3.5, 1},
                {"WardTalkerB", 15, 0, 8, 6, 1},
                {"ScaffoldGuardA", 18, 30, 8, 6, 1},
                {"RoyalWall05", 21, 0, 4, 13, 2},
                {"King", 23.5, 0, 7, 3.5, 1.3},
                {"FinalRing", 25.5, 0, 22, 14, 1}};
  return r;
}

// The challenges' flights after their objective, all on level 0's fields (the opening they share is
// level 0's, which shows none of a challenge): each its own, over what its "kill them all" names,
// the guards it wakes and the woods its waves come out of, then down behind the hero. Each lasts
// as long as its caption takes to type and read (kFlight).
constexpr float kFlight = 9.0f;

std::vector<Recipe> challengeRecipes() {
  std::vector<Recipe> r(3);
  // 0: the quiver on the road, then a sweep over the fields from the western woods to the eastern,
  // where its four come out one by one, and back past the first field guard.
  r[0].views = {{"start", 0, 0, 6, 8, 4},
                {"Challenge/Wave0/Wave001", 2.5, -90, 36, 12, 1},
                {"Challenge/Wave0/Wave002", 5, 90, 36, 12, 1},
                {"Challenge/FieldGuardEast", 6.6, -20, 10, 5, 1}};
  // 1: up the road to the captain at the gate, then the woods both sides (a captain among the six
  // of the wave), and back over the second quiver.
  r[1].views = {{"start", 0, 0, 6, 8, 4},
                {"Challenge/GladiatorGate", 2.5, 0, 16, 10, 1.5},
                {"Challenge/Wave1/Wave105", 4.2, -90, 34, 12, 1},
                {"Challenge/Wave1/Wave106", 5.8, 90, 34, 12, 1},
                {"Challenge/ChallengeArrows02", 6.9, 0, 12, 6, 0.5}};
  // 2: the captain on the road, then the woods as far north as its eight come out, and back past
  // the western field guard.
  r[2].views = {{"start", 0, 0, 6, 8, 4},
                {"Challenge/GladiatorRoad", 2.0, 0, 10, 6, 1.5},
                {"Challenge/Wave2/Wave207", 3.8, -90, 34, 12, 1},
                {"Challenge/Wave2/Wave208", 5.4, 90, 34, 12, 1},
                {"Challenge/FieldGuardWest", 7.0, 20, 10, 6, 1}};
  return r;
}

Json readJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw kb::DataError(file.string() + ": cannot be read");
  std::stringstream s;
  s << in.rdbuf();
  try {
    return Json::parse(s.str());
  } catch (const Json::exception& e) {
    throw kb::DataError(file.string() + ": " + e.what());
  }
}

// The list under `key`, or an empty one (a reference that outlives the loop over it).
const Json& children(const Json& o, const char* key) {
  static const Json none = Json::array();
  const auto it = o.find(key);
  return it != o.end() && it->is_array() ? *it : none;
}

glm::vec3 vec(const Json& o, const char* key, glm::vec3 fallback) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_array() || it->size() != 3) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The engine's order: yaw, then pitch, then roll.
glm::quat rotation(const Json& o) {
  const glm::vec3 r = glm::radians(vec(o, "rotation", glm::vec3(0.0f)));
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

struct Place {
  glm::vec3 position;
  float yaw;  // degrees
};

class LevelMap {
 public:
  LevelMap(const std::filesystem::path& data, int level) {
    const std::filesystem::path scene = data / "scenes" / "GamePlay.json";
    const Json s = readJson(scene);
    const Json* loader = nullptr;
    const Json* starts = nullptr;
    for (const Json& o : children(s, "objects")) {
      if (o.value("name", "") == "StartPoints") starts = &o;
      for (const Json& c : children(o, "components"))
        if (c.value("type", "") == "LevelLoader") loader = &c;
    }
    const std::string where = scene.string() + ": level " + std::to_string(level) + ": ";
    if (!loader || !loader->contains("levelsArray") || (*loader)["levelsArray"].size() <= std::size_t(level))
      throw kb::DataError(where + "no template in LevelLoader.levelsArray");
    if (!starts || children(*starts, "children").size() <= std::size_t(level))
      throw kb::DataError(where + "no child of StartPoints");
    const Json& start = (*starts)["children"][std::size_t(level)];
    start_ = {vec(start, "position", glm::vec3(0.0f)), vec(start, "rotation", glm::vec3(0.0f)).y};
    templateFile_ = data / "templates" / ((*loader)["levelsArray"][std::size_t(level)].get<std::string>() + ".json");
    root_ = readJson(templateFile_);
  }

  // The start, or the world position of an object of the level (its root stands at the origin).
  Place find(const std::string& path) const {
    if (path == "start") return start_;
    const Json* o = &root_;
    glm::vec3 pos(0.0f);
    glm::quat rot(1, 0, 0, 0);
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
      const Json* next = nullptr;
      for (const Json& c : children(*o, "children"))
        if (c.value("name", "") == name) next = &c;
      if (!next)
        throw kb::DataError(templateFile_.string() + ": the cut scene looks at \"" + path + "\", which it lacks");
      pos += rot * vec(*next, "position", glm::vec3(0.0f));
      rot = rot * rotation(*next);
      o = next;
    }
    const glm::vec3 f = rot * glm::vec3(0, 0, 1);
    return {pos, glm::degrees(std::atan2(f.x, f.z))};
  }

 private:
  Place start_{};
  std::filesystem::path templateFile_;
  Json root_;
};

struct Shot {
  float t;
  glm::vec3 eye, target;
};

Shot shotOf(const LevelMap& map, const View& v) {
  const Place p = map.find(v.place);
  const float b = glm::radians(v.bearing), y = glm::radians(p.yaw);
  const glm::vec3 along(std::sin(b), 0.0f, std::cos(b));
  const glm::vec3 at = p.position + v.ahead * glm::vec3(std::sin(y), 0.0f, std::cos(y));
  return {v.at, at - along * v.distance + glm::vec3(0, v.height, 0), at + glm::vec3(0, v.look, 0)};
}

// A cubic through the keys, timed by their own times. Its tangents are kept monotone on each
// axis (Fritsch-Carlson), so between two views the camera never leaves the box they span: it
// cannot swing past a view into the wall behind it.
glm::vec3 curve(const std::vector<Shot>& k, float t, glm::vec3 Shot::*field) {
  if (t <= k.front().t) return k.front().*field;
  if (t >= k.back().t) return k.back().*field;
  std::size_t i = 0;
  while (k[i + 1].t < t) ++i;
  const Shot& a = k[i];
  const Shot& b = k[i + 1];
  const float span = b.t - a.t;
  auto tangent = [&](std::size_t j) {
    glm::vec3 m(0.0f);
    if (j == 0 || j + 1 == k.size()) return m;  // starts and ends at rest
    const glm::vec3 in = (k[j].*field - k[j - 1].*field) / (k[j].t - k[j - 1].t);
    const glm::vec3 out = (k[j + 1].*field - k[j].*field) / (k[j + 1].t - k[j].t);
    for (int c = 0; c < 3; ++c) {
      if (in[c] * out[c] <= 0.0f) continue;  // a turning point: flat there
      const float mean = 0.5f * (in[c] + out[c]);
      const float limit = 3.0f * std::min(std::abs(in[c]), std::abs(out[c]));
      m[c] = std::copysign(std::min(std::abs(mean), limit), mean);
    }
    return m;
  };
  const float u = (t - a.t) / span, u2 = u * u, u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * (a.*field) + (u3 - 2 * u2 + u) * span * tangent(i) + (-2 * u3 + 3 * u2) * (b.*field) +
         (u3 - u2) * span * tangent(i + 1);
}

}  // namespace

std::vector<int> cutsceneLevels() {
  std::vector<int> levels;
  const std::vector<Recipe> all = recipes();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!all[i].views.empty()) levels.push_back(static_cast<int>(i));
  return levels;
}

namespace {

// The camera's track through a recipe's views and, a second before `length`, behind the hero
// looking where he faces, held there to the end. `what` names the flight in errors.
ClipSpec glide(const LevelMap& map, const Recipe& r, float length, const std::string& what) {
  ClipSpec c;
  c.length = length;
  c.fps = 10.0f;
  std::vector<Shot> keys;
  for (const View& v : r.views) keys.push_back(shotOf(map, v));
  const Place hero = map.find("start");
  const float y = glm::radians(hero.yaw);
  const glm::vec3 facing(std::sin(y), 0.0f, std::cos(y));
  const glm::vec3 eye = hero.position - facing * r.endDistance + glm::vec3(0, r.endHeight, 0);
  keys.push_back({length - 1.0f, eye, hero.position + facing * 6.0f + glm::vec3(0, 1.2f, 0)});
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (keys[i].t <= keys[i - 1].t) throw kb::DataError(what + ": its views are not in time order");
  // Yaw kept continuous from frame to frame, so the camera never spins the long way round.
  auto lastYaw = std::make_shared<float>(0.0f);
  auto first = std::make_shared<bool>(true);
  c.objectTrack = [keys, lastYaw, first](float t, glm::vec3& pos, glm::vec3& euler) {
    pos = curve(keys, t, &Shot::eye);
    const glm::vec3 d = curve(keys, t, &Shot::target) - pos;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    if (!*first) {
      while (yaw - *lastYaw > 180.0f) yaw -= 360.0f;
      while (yaw - *lastYaw < -180.0f) yaw += 360.0f;
    }
    *first = false;
    *lastYaw = yaw;
    const float pitch = glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));  // down is positive
    euler = {pitch, yaw, 0.0f};
  };
  return c;
}

}  // namespace

void cutsceneClips(std::vector<ClipSpec>& out, const std::filesystem::path& data) {
  const std::vector<Recipe> all = recipes();
  for (std::size_t level = 0; level < all.size(); ++level) {
    const Recipe& r = all[level];
    if (r.views.empty()) continue;  // the level opens on its objective
    const LevelMap map(data, static_cast<int>(level));
    ClipSpec c = glide(map, r, clipLength(r), "cut scene of level " + std::to_string(level));
    c.path = "cutscene/level" + std::to_string(level);
    c.name = "level" + std::to_string(level);
    c.objectName = "CutSceneCam";
    for (std::size_t i = 0; i < r.lines.size(); ++i)
      c.events.push_back(event(1.0f + kPerLine * static_cast<float>(i), "showNextCutSceneText", r.lines[i]));
    c.events.push_back(event(c.length, "EndCutScene"));  // no button was pressed: no click
    out.push_back(c);
  }
}

int challengeFlights() { return static_cast<int>(challengeRecipes().size()); }

void challengeFlightClips(std::vector<ClipSpec>& out, const std::filesystem::path& data) {
  const LevelMap map(data, 0);
  const std::vector<Recipe> all = challengeRecipes();
  for (std::size_t d = 0; d < all.size(); ++d) {
    ClipSpec c = glide(map, all[d], kFlight, "flight of challenge " + std::to_string(d));
    c.path = "cutscene/challenge" + std::to_string(d);
    c.name = "challenge" + std::to_string(d);  // moves the sequence's own object
    c.events = {event(1.0f, "showText", 0), event(kFlight, "BackToPlay")};
    out.push_back(c);
  }
}

}  // namespace animgen
