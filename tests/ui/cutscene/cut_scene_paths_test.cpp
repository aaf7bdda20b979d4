// Every level's opening cut scene as the gameplay scene plays it: its own flight over its own place,
// clear of the level's walls and ground, the dialog lines chosen for it, and the objective after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/core.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/text.h"
#include "state/game_constants.h"
#include "ui/cutscene/cut_scene_controller.h"
#include "ui/cutscene/cut_scene_level.h"
#include "ui/cutscene/cut_scene_text.h"
#include "ui/hud/hud.h"

namespace {

// The lines each level's opening types, in order, as the levels' brief gives them to the places:
// the captain's warning at the gate (2), no line for the town (3), going inside the Royal area
// (6 and 7), the captains and the King's line on the royal walls (8). Level 3 flies without a line.
const std::vector<std::vector<int>> kLines = {{0, 1}, {2}, {2}, {}, {4}, {5}, {7}, {7}, {3, 6}};
const std::vector<bool> kOpening = {true, true, true, true, true, true, true, true, true};

constexpr float kClearance = 0.3f;  // the camera's near plane and a little more

struct Flight {
  std::vector<glm::vec3> path;  // the cut-scene camera's world position, frame by frame
  std::vector<int> lines;       // the lines the dialog showed in full, in order
  double objectiveAt = -1;      // when the objective panel opened
  glm::vec3 heroStart{0.0f};
};

class CutScenePaths : public kbtest::CutSceneLevel {
 protected:
  // Plays level `level` from its load until its objective panel is open (or `limit` seconds).
  Flight fly(int level, double limit = 40.0) {
    load(level);
    Flight f;
    f.heroStart = hud->ninja->transform().position();
    const kb::SceneObject* cam = controller->cutScenes[static_cast<std::size_t>(level)];
    while (now() < limit && f.objectiveAt < 0) {
      run(kStep);
      if (cam && cam->activeInHierarchy()) f.path.push_back(cam->transform().position());
      const std::string& shown = controller->cutSceneTxt->text;
      for (int id = 0; id < static_cast<int>(controller->cutSceneTexts.size()); ++id)
        if (shown == controller->cutSceneTexts[static_cast<std::size_t>(id)] &&
            (f.lines.empty() || f.lines.back() != id))
          f.lines.push_back(id);
      if (GameConstants::currentGameState == GameState::LevelObjective) f.objectiveAt = now();
    }
    return f;
  }

  // The solid collider the point lies in (or within kClearance of), or null.
  const kb::Collider* solidAt(const glm::vec3& p) {
    for (kb::Collider* c : w.findObjectsOfType<kb::Collider>()) {
      if (c->isTrigger() || !c->enabled() || c->attachedRigidBody()) continue;  // moving bodies: guards, the hero
      std::vector<kb::ColliderShape> shapes;
      c->shapes(shapes);
      const kb::Transform& t = c->object().transform();
      const glm::vec3 local = t.inverseTransformPoint(p);
      const glm::mat4& m = t.localToWorld();
      const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
      for (const kb::ColliderShape& s : shapes) {
        if (s.kind != kb::ColliderShape::Kind::Box) {
          kb::Bounds b = c->bounds();
          b.extents += glm::vec3(kClearance);
          if (b.contains(p)) return c;
          continue;
        }
        const glm::vec3 q = glm::abs(glm::conjugate(s.rotation) * (local - s.center));
        if (glm::all(glm::lessThanEqual(q, s.halfExtents + kClearance / glm::max(scale, glm::vec3(1e-3f))))) return c;
      }
    }
    return nullptr;
  }

  static std::string where(const kb::Collider* c) {
    std::string path;
    for (const kb::Transform* t = &c->object().transform(); t; t = t->parent())
      path = t->object().name() + (path.empty() ? "" : "/" + path);
    return path;
  }
};

TEST_F(CutScenePaths, EachLevelFliesItsOwnWayClearOfItsWallsTypesItsLinesAndEndsOnTheObjective) {
  std::vector<std::vector<glm::vec3>> paths;
  for (int level = 0; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Flight f = fly(level);
    ASSERT_GT(f.objectiveAt, 0.0) << "the objective panel opened";
    EXPECT_EQ(f.lines, kLines[static_cast<std::size_t>(level)]);
    EXPECT_EQ(hud->currentMeue, HUD::GP_Menus::LevelObjective);
    paths.push_back(f.path);
    if (!kOpening[static_cast<std::size_t>(level)]) {
      EXPECT_TRUE(f.path.empty()) << "no cut-scene camera";
      EXPECT_NEAR(f.objectiveAt, 2.0, 0.05) << "straight to the objective";
      continue;
    }
    const std::size_t lines = std::max<std::size_t>(kLines[static_cast<std::size_t>(level)].size(), 1);
    const float clip = 1.0f + 13.5f * static_cast<float>(lines) + 0.5f;  // a flight alone as long as one line
    EXPECT_NEAR(f.objectiveAt, 2.0 + clip + 0.2, 0.1) << "the clip ran to its end, which ended the cut scene";
    EXPECT_FALSE(active("CutScene")) << "the cut scene has ended";
    ASSERT_FALSE(f.path.empty());
    auto* physics = kb::PhysicsWorld::of(w);
    ASSERT_NE(physics, nullptr);
    int faults = 0;
    for (std::size_t i = 0; i < f.path.size() && faults < 3; ++i) {
      const glm::vec3 p = f.path[i];
      const double t = static_cast<double>(i) * kStep;
      if (const kb::Collider* c = solidAt(p)) {
        ADD_FAILURE() << "level " << level << " at " << t << " s the camera (" << p.x << ", " << p.y << ", " << p.z
                      << ") is in " << where(c);
        ++faults;
      }
      const auto ground = physics->raycast(p, {0, -1, 0}, 500.0f);
      if (!ground || p.y - ground->point.y < 0.5f) {
        ADD_FAILURE() << "level " << level << " at " << t << " s the camera (" << p.x << ", " << p.y << ", " << p.z
                      << ") has no ground below it";
        ++faults;
      }
    }
    // It flies over the level, not about the hero, and comes down behind him at the end.
    float furthest = 0.0f;
    for (const glm::vec3& p : f.path) furthest = std::max(furthest, glm::length(p - f.heroStart));
    EXPECT_GT(furthest, 15.0f);
    const glm::vec3 last = f.path.back() - f.heroStart;
    const glm::vec3 facing = hud->ninja->transform().forward();
    EXPECT_LT(glm::length(last), 6.0f);
    EXPECT_LT(glm::dot(last, facing), 0.0f) << "behind him";
  }
  // No two levels share a flight: their cameras are metres apart at the same moment.
  for (std::size_t a = 0; a < paths.size(); ++a)
    for (std::size_t b = a + 1; b < paths.size(); ++b) {
      if (paths[a].empty() || paths[b].empty()) continue;
      float apart = 0.0f;
      const std::size_t n = std::min(paths[a].size(), paths[b].size());
      for (std::size_t i = 0; i < n; i += 30) apart = std::max(apart, glm::length(paths[a][i] - paths[b][i]));
      EXPECT_GT(apart, 5.0f) << "levels " << a << " and " << b;
    }
}

// Each challenge's flight after its objective is its own: over the woods on both sides its waves
// come out of, clear of the fields' fences, trees and walls, down behind the hero at its end, where
// play takes over; no two challenges fly the same way.
TEST_F(CutScenePaths, EachChallengeFliesItsOwnWayOverItsWavesAndEndsBehindTheHero) {
  std::vector<std::vector<glm::vec3>> paths;
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE("challenge " + std::to_string(d));
    GameConstants::isDungeonModeActivated = true;
    GameConstants::currentDungeonLevel = d;
    load(0);
    const glm::vec3 heroStart = hud->ninja->transform().position();
    std::ostringstream s;
    const double base = w.unscaledTime() - now();
    s << base + 2.5 << " tap SkipButton\n" << base + 3.0 << " tap ObjectiveButton\n";
    play(s.str());
    std::vector<glm::vec3> path;
    const kb::SceneObject* cam = w.find("CutSceneCamera");
    ASSERT_NE(cam, nullptr);
    double ended = -1;
    while (now() < 15.0 && ended < 0) {
      run(kStep);
      if (cam->activeInHierarchy() && sequence->isAnimationStarted) path.push_back(cam->transform().position());
      if (logged("CutSceneCompleted:E1:Dungeon:" + std::to_string(d))) ended = now();
    }
    ASSERT_GT(ended, 0.0) << "the flight ended by itself";
    EXPECT_NEAR(ended, 3.0 + 9.0, 0.1) << "as long as its caption takes to type and read";
    ASSERT_FALSE(path.empty());
    float west = 0.0f, east = 0.0f;
    int faults = 0;
    for (std::size_t i = 0; i < path.size() && faults < 3; ++i) {
      const glm::vec3 p = path[i];
      west = std::min(west, p.x);
      east = std::max(east, p.x);
      if (const kb::Collider* c = solidAt(p)) {
        ADD_FAILURE() << "at " << static_cast<double>(i) * kStep << " s the camera is in " << where(c);
        ++faults;
      }
    }
    // Its views look at the woods from 34 m and more inside the fields: the camera crosses the road.
    EXPECT_LT(west, -5.0f);
    EXPECT_GT(east, 5.0f);
    const glm::vec3 last = path.back() - heroStart;
    EXPECT_LT(glm::length(last), 6.0f);
    EXPECT_LT(glm::dot(last, hud->ninja->transform().forward()), 0.0f) << "behind him";
    paths.push_back(path);
  }
  GameConstants::isDungeonModeActivated = false;
  for (std::size_t a = 0; a < paths.size(); ++a)
    for (std::size_t b = a + 1; b < paths.size(); ++b) {
      float apart = 0.0f;
      const std::size_t n = std::min(paths[a].size(), paths[b].size());
      for (std::size_t i = 0; i < n; i += 30) apart = std::max(apart, glm::length(paths[a][i] - paths[b][i]));
      EXPECT_GT(apart, 5.0f) << "challenges " << a << " and " << b;
    }
}

// A player's tap on the skip button ends any level's flight: the objective opens 0.2 s later.
TEST_F(CutScenePaths, ATapOnSkipEndsTheFlightOfAnyLevel) {
  for (int level : {1, 4, 8}) {
    SCOPED_TRACE("level " + std::to_string(level));
    load(level);
    std::ostringstream s;
    s << (w.unscaledTime() + 6.0 - now()) << " tap SkipButton\n";
    play(s.str());
    run(6.1f);
    EXPECT_FALSE(active("CutSceneCanvas/SkipButton"));
    EXPECT_NE(GameConstants::currentGameState, GameState::LevelObjective);
    run(0.2f);
    EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
    EXPECT_FALSE(active("CutScene/CutSceneCam"));
  }
}

}  // namespace
