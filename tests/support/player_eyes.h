#pragma once
// PlayerEyes: what a player can know of a level from the screen, and remember. Each look reads
//   - the guards in the camera's view and not hidden by anything solid (a line from the camera to
//     the guard's head or chest through the physics world): where each stands, whether he walks
//     or runs at the hero, whether he has fallen, carries a shield or stands up on a wall;
//   - the minimap's dots (guards within the map's square round the hero, walls or not): where;
//   - checkpoints and pick-ups in view;
//   - the HUD: the health bar, the stock counters, the objective text, the message strip and any
//     progress counter ("n / N") shown;
//   - which ground it has seen: a fan of sight lines across the view marks 2 m cells.
// A guard out of view and off the map keeps the place and the state he was last seen in.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace kb {
class SceneObject;
class World;
}  // namespace kb

namespace kbtest {

struct SeenGuard {
  const kb::SceneObject* guard = nullptr;  // who: a player tells one guard from another by sight
  std::string name;
  glm::vec3 at{0.0f};        // where last seen (on screen or as a dot)
  glm::vec3 velocity{0.0f};  // from the last two sightings, m/s
  double seenAt = -1.0;      // game time of the last sighting
  bool onScreen = false;     // in view at the last look
  bool onMap = false;        // a dot on the minimap at the last look
  bool fallen = false;       // seen falling, or his dot went out near the hero
  bool shielded = false;     // carries a shield that turns missiles
  bool high = false;         // stands well above the level's ground (a wall walk)
  bool coming = false;       // closing on the hero at a run
};

struct SeenThing {
  const kb::SceneObject* object = nullptr;
  std::string name;
  glm::vec3 at{0.0f};
  bool gone = false;  // seen gone (a pick-up taken, a checkpoint done)
};

class PlayerEyes {
 public:
  static constexpr float kCell = 2.0f;          // metres of the seen-ground grid
  static constexpr float kSightRange = 45.0f;   // a guard farther than this is too small to tell
  static constexpr float kMapHalfSize = 26.0f;  // the minimap shows this far round the hero
  static constexpr float kCheckpointRange = 70.0f;

  void look(kb::World& world, double now);

  const std::vector<SeenGuard>& guards() const { return guards_; }
  const std::vector<SeenThing>& checkpoints() const { return checkpoints_; }
  const std::vector<SeenThing>& pickUps() const { return pickUps_; }
  const std::vector<SeenThing>& gates() const { return gates_; }  // gates a hero may walk into
  bool throwShown() const { return throwShown_; }                 // the throw button: shurikens in hand

  float health() const { return health_; }  // the health bar's fill, 0..1
  int arrows() const { return arrows_; }    // the counters as last shown
  int shurikens() const { return shurikens_; }
  // A quiver (a shuriken stand) taken since its counter last showed: the hero holds more than the
  // counter last read, though how many the counter tells only once shown.
  bool arrowsUnread() const { return arrowsTaken_ > arrowsTakenRead_; }
  bool shurikensUnread() const { return shurikensTaken_ > shurikensTakenRead_; }
  const std::string& objective() const { return objective_; }
  const std::string& message() const { return message_; }
  // A progress counter shown on the HUD ("3 / 10"): done and wanted; empty when none shows.
  std::optional<std::pair<int, int>> progress() const { return progress_; }
  bool mapShown() const { return mapShown_; }

  bool seen(const glm::vec3& p) const;
  bool seenNear(const glm::vec3& p) const;  // its cell or one next to it
  static std::int64_t cellOf(const glm::vec3& p);
  std::size_t seenCells() const { return seenCells_.size(); }
  // Cells seen that lie next to unseen ones: where looking further may show something new.
  std::vector<glm::vec3> frontier() const;
  glm::vec3 eye() const { return eye_; }
  float groundHeight() const { return groundY_; }  // the level's ground, where the hero started
  glm::vec3 viewForward() const { return forward_; }

 private:
  void lookAtGuards(kb::World& world, double now, const glm::vec3& hero);
  void lookAtThings(kb::World& world, const glm::vec3& hero);
  void readHud(kb::World& world);
  void markSeenGround(kb::World& world);
  bool inView(const glm::vec3& p, float range) const;
  bool clearLine(kb::World& world, const glm::vec3& to, const kb::SceneObject* target) const;
  SeenGuard& entry(const kb::SceneObject* g);
  void note(std::vector<SeenThing>& list, const kb::SceneObject& o, bool gone);

  std::vector<SeenGuard> guards_;
  std::vector<SeenThing> checkpoints_, pickUps_, gates_;
  float groundY_ = 0.0f;  // the height of the level's ground, where the hero started
  bool groundKnown_ = false;
  bool throwShown_ = false;
  std::unordered_set<std::int64_t> seenCells_, wallCells_;
  std::unordered_set<const kb::SceneObject*> live_;  // the world's objects at this look
  glm::vec3 eye_{0.0f}, forward_{0.0f, 0.0f, 1.0f}, right_{1.0f, 0.0f, 0.0f}, up_{0.0f, 1.0f, 0.0f};
  float tanHalfV_ = 0.63f, tanHalfH_ = 1.12f;
  bool haveView_ = false;
  float health_ = 1.0f;
  int arrows_ = 0, shurikens_ = 0;
  int arrowsTaken_ = 0, shurikensTaken_ = 0, arrowsTakenRead_ = 0, shurikensTakenRead_ = 0;
  std::string objective_, message_;
  std::optional<std::pair<int, int>> progress_;
  bool mapShown_ = false;
  const kb::SceneObject* hero_ = nullptr;
};

}  // namespace kbtest
