// The committed animation data: everything loads, the hero's controllers offer every name the
// game's code tests, the characters' clips exist, poses stay within joint limits, walk cycles
// plant their feet, and root motion moves the hero at the gait speeds.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/anim/rotation.h"
#include "engine/core/actions.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace kb {
namespace {

namespace fs = std::filesystem;

// Reads the data folder of the source tree, not a copy made for the test. Each test gets its own
// World, so objects and loaded assets do not carry over from one test to the next.
class AnimationData : public ::testing::Test {
 protected:
  AnimationData() {
    w.assets().setDataDir(KB_SOURCE_DIR "/data");
    installAnimation(w);
  }
  template <class T>
  const T* load(const std::string& name) {
    // A missing asset is recorded as a failure here, but the null pointer is still returned.
    // ASSERT cannot be used in a function that returns a value, so callers that need the asset
    // assert on the result themselves.
    const T* a = w.assets().get<T>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // Every asset name of one folder below data/anim.
  static std::vector<std::string> names(const std::string& folder) {
    // Names are paths relative to the folder, with forward slashes and no extension:
    // clips/cutscene/level0.json becomes "cutscene/level0", the form that load takes.
    std::vector<std::string> out;
    const fs::path root = fs::path(KB_SOURCE_DIR) / "data/anim" / folder;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.path().extension() == ".json")
        out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    // A directory iterator gives no fixed order; sorting keeps the order of loads and failure
    // messages the same on each machine.
    std::sort(out.begin(), out.end());
    return out;
  }
  World w;
};

TEST_F(AnimationData, EveryControllerClipSetRigAndClipLoads) {
  // The numbers are lower bounds, so new files need no change here, while an emptied or moved
  // folder fails instead of passing with nothing loaded.
  const std::pair<const char*, std::size_t> folders[] = {
      {"controllers", 7}, {"clipsets", 3}, {"rigs", 8}, {"clips", 100}};
  for (const auto& [folder, atLeast] : folders) {
    const auto list = names(folder);
    EXPECT_GE(list.size(), atLeast) << folder;
    for (const std::string& n : list) {
      SCOPED_TRACE(std::string(folder) + "/" + n);
      const std::string f = folder;
      if (f == "controllers")
        load<AnimatorController>(n);
      else if (f == "clipsets")
        load<ClipSet>(n);
      else if (f == "rigs")
        load<Rig>(n);
      else
        load<AnimationClip>(n);
    }
  }
  // Each kind of character has a rig of the same size with a head bone. The assert comes before
  // the pointer is used.
  for (const char* kind : {"hero", "guard_armed", "guard_unarmed", "captain", "king", "civilian_man", "civilian_woman",
                           "priest", "prisoner", "spectator"}) {
    const Rig* r = load<Rig>(kind);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bones.size(), 20u);
    EXPECT_GE(r->find("head"), 0);
  }
  EXPECT_EQ(load<Rig>("hero")->boneLayer, 8);
}

// Parameter names and types, tags and state names that the hero's code tests, per controller.
struct HeroName {
  const char* controller;
  // The order matters: Float to Trigger serve as indexes into the table of wanted types in the
  // test below. Tag and State have no entry there and are handled before it is reached.
  enum Kind { Float, Int, Bool, Trigger, Tag, State } kind;
  std::vector<const char*> names;
};

// One row holds names of one kind for one controller, and "*" stands for each of the four hero
// controllers. The table is built at the first call and then shared.
const std::vector<HeroName>& heroNames() {
  static const std::vector<HeroName> table = {
      {"*", HeroName::Float, {"AxisY", "AxisX", "MouseX", "WaterLevel"}},
      {"*", HeroName::Int, {"RandomM"}},
      {"*", HeroName::Bool, {"Grounded",       "Jump",     "CanLand",  "Balancing", "Walking",    "Sprinting",
                             "Sneaking",       "Attack1",  "Attack2",  "Dance",     "Pull",       "Push",
                             "Throw",          "StandUp",  "Evade_F",  "Evade_B",   "Evade_L",    "Evade_R",
                             "Sword",          "Bow",      "Rifle",    "Pistol",    "WallRunL",   "WallRunR",
                             "WallRunUp",      "WallLow",  "WallHigh", "Climb",     "ClimbShort", "ClimbDown",
                             "ClimbDownShort", "Overhang", "Top",      "WallClimb", "CornerL",    "CornerR",
                             "HangL",          "HangR",    "defend",   "isDied01",  "isDied02",   "isRealive"}},
      {"*", HeroName::Trigger, {"gotHit", "defendTig"}},
      {"baseC",
       HeroName::Tag,
       {"Fall", "Jump", "LedgeJump", "Land", "Dance", "Action", "StandUp", "Evade", "WallRun", "Attack1", "Attack2",
        "Shoot", "WalkTree", "SprintTree", "SneakTree", "MoveTree", "Evade_F"}},
      {"baseC",
       HeroName::State,
       {"PunchCombo.Punch1",   "PunchCombo.Punch2",     "KickCombo.Kick1",     "KickCombo.Kick2",
        "WalkTree.TreeW",      "SprintTree.TreeS",      "SneakTree.TreeSn",    "SwordCombo_L.slash1",
        "SwordCombo_L.slash2", "SwordCombo_L.slash2.5", "SwordCombo_R.slash3", "SwordCombo_R.slash4",
        "SwordCombo_R.slash5", "WallRun.RunL",          "WallRun.RunR",        "WallRun.RunUp",
        "StandUp.FromBack",    "StandUp.FromFront",     "Hit.GotHit",          "Hit.Block",
        "Death.Die01",         "Death.Die02",           "Death.Revive"}},
      {"climb", HeroName::Tag, {"Pre", "Top", "Oh", "Jump"}},
  };
  return table;
}

TEST_F(AnimationData, HeroControllersOfferEveryNameTheGameTests) {
  const char* all[] = {"baseC", "climb", "swim", "fly"};
  for (const HeroName& row : heroNames()) {
    for (const char* cname : all) {
      // A row for "climb" is skipped for the other three controllers; a "*" row runs for all four.
      if (std::string(row.controller) != "*" && row.controller != std::string(cname)) continue;
      const AnimatorController* c = load<AnimatorController>(cname);
      ASSERT_NE(c, nullptr);
      for (const char* n : row.names) {
        SCOPED_TRACE(std::string(cname) + ": " + n);
        if (row.kind == HeroName::Tag || row.kind == HeroName::State) {
          bool found = false;
          // Tags and states are looked for in layer 0 only. A state must match its full name,
          // group included: "Hit.GotHit" matches, "GotHit" alone does not.
          for (const AnimatorState& s : c->layers[0].states)
            found = found || (row.kind == HeroName::Tag ? s.hasTag(n) : s.fullName == n);
          EXPECT_TRUE(found);
          continue;
        }
        const int i = c->findParameter(n);
        // findParameter gives a negative number for an unknown name, so this must stop the test
        // before the value is used as an index.
        ASSERT_GE(i, 0);
        const AnimatorParameterType want[] = {AnimatorParameterType::Float, AnimatorParameterType::Int,
                                              AnimatorParameterType::Bool, AnimatorParameterType::Trigger};
        // Finding the name is not enough: a parameter of the right name but another type fails
        // here.
        EXPECT_EQ(c->parameters[static_cast<std::size_t>(i)].type, want[row.kind]);
      }
    }
    // At least three layers; layers 1 and 2 ask for the inverse-kinematics pass at full weight.
  }
  for (const char* cname : all) {
    const AnimatorController* c = load<AnimatorController>(cname);
    // The layer count is asserted first because the next lines index layers 1 and 2.
    ASSERT_GE(c->layers.size(), 3u) << cname;
    EXPECT_TRUE(c->layers[1].ikPass && c->layers[2].ikPass) << cname;
    EXPECT_FLOAT_EQ(c->layers[1].defaultWeight, 1.0f) << cname;
  }
}

TEST_F(AnimationData, CharactersHaveEveryClipTheirCodePlays) {
  const std::pair<const char*, std::vector<const char*>> sets[] = {
      {"guard", {"idle",      "walking",   "run",     "talking", "defend",    "punch01",   "punch02",
                 "kicking01", "kicking02", "sword01", "sword02", "sitting01", "sitting02", "gothit01",
                 "gothit02",  "death01",   "death02", "death03", "death04",   "death05"}},
      {"civilian",
       {"idle", "walking", "run", "terrified", "dua", "death01", "death02", "death03", "death04", "death05"}},
      {"spectator", {"Victory", "Clapping"}},
  };
  for (const auto& [set, clips] : sets) {
    const ClipSet* s = load<ClipSet>(set);
    ASSERT_NE(s, nullptr);
    for (const char* c : clips) {
      const AnimationClip* clip = s->find(c);
      ASSERT_NE(clip, nullptr) << set << ": " << c;
      // Whether a clip should loop is derived from its name. Those starting with "death", those
      // containing "punch", "kick", "sword" or "gothit", and "defend" itself play once; the rest
      // loop. So "kicking01" must not loop and "sitting01" must. A new one-shot clip with another
      // kind of name needs a condition here.
      const bool loops = std::string(c).rfind("death", 0) != 0 && std::string(c).find("punch") == std::string::npos &&
                         std::string(c).find("kick") == std::string::npos &&
                         std::string(c).find("sword") == std::string::npos &&
                         std::string(c).find("gothit") == std::string::npos && std::string(c) != "defend";
      EXPECT_EQ(clip->loop, loops) << set << ": " << c;
    }
  }
}

TEST_F(AnimationData, CutScenesCallTheirOperationsAndEndThemselves) {
  // A level opens with a cut scene when the controller has its parameter; then its clip types its
  // lines (a flight may have none) and ends the cut scene last. A level without one has no clip either.
  const AnimatorController* cut = load<AnimatorController>("cutscene");
  int withCutScene = 0;
  for (int level = 0; level <= 8; ++level) {
    const std::string clip = "cutscene/level" + std::to_string(level);
    // A negative index means that the controller has no parameter for this level, and then a
    // leftover clip file counts as an error.
    if (cut->findParameter("isLevel" + std::to_string(level)) < 0) {
      EXPECT_FALSE(std::filesystem::exists(std::string(KB_SOURCE_DIR) + "/data/anim/clips/" + clip + ".json")) << clip;
      continue;
    }
    ++withCutScene;
    const AnimationClip* c = load<AnimationClip>(clip);
    ASSERT_NE(c, nullptr);
    ASSERT_GE(c->events.size(), 1u);
    // Covers the events before the last one, which is checked on its own below. Writing i + 1 <
    // size keeps a clip with a single event out of the loop.
    for (std::size_t i = 0; i + 1 < c->events.size(); ++i) {
      EXPECT_EQ(c->events[i].function, "showNextCutSceneText");
      // The argument has to be an integer because the operation takes the number of the text to
      // show.
      EXPECT_EQ(c->events[i].arg.kind, AnimationEventArg::Kind::Int);
    }
    EXPECT_EQ(c->events.back().function, "EndCutScene");  // the objective opens through it, with no click
    // The closing event must sit at the clip's end, within a thousandth of a second, so that the
    // cut scene is neither cut short nor left hanging.
    EXPECT_NEAR(c->events.back().time, c->length(), 1e-3f);
  }
  // Guards against an empty pass: if the level parameters were renamed and no clip files matched,
  // the loop would skip each level without a failure.
  EXPECT_GE(withCutScene, 1);
  for (int d = 0; d < 3; ++d) {
    const AnimationClip* flight = load<AnimationClip>("cutscene/challenge" + std::to_string(d));
    ASSERT_NE(flight, nullptr) << d;
    EXPECT_EQ(flight->events.front().function, "showText");
    EXPECT_EQ(flight->events.back().function, "BackToPlay");
  }
}

// Receives the events of the clip and keeps them as text in the order of the calls, so that one
// comparison checks their order, number and arguments.
struct CutScene : Behaviour {
  std::vector<std::string> calls;
  void showNextCutSceneText(int id) { calls.push_back("text" + std::to_string(id)); }
  void EndCutScene() { calls.push_back("end"); }
};

TEST_F(AnimationData, AnOpeningCutSceneTypesItsLinesThenEndsItself) {
  // The registry lives as long as the process, so the type is added only if an earlier run of this
  // test has not done so.
  if (!TypeRegistry::instance().find("CutScene")) TypeRegistry::instance().add<CutScene>("CutScene");
  // The operation names must equal the function strings in the clip's events, since the events
  // reach the methods by name.
  Actions::instance().add<CutScene>("CutScene", "showNextCutSceneText", &CutScene::showNextCutSceneText);
  Actions::instance().add<CutScene>("CutScene", "EndCutScene", &CutScene::EndCutScene);
  SceneObject* o = w.createObject("CutSceneController");
  SceneObject* cam = w.createObject("CutSceneCam", o);
  Animator& a = o->addComponent<Animator>();
  a.setController(load<AnimatorController>("cutscene"));
  CutScene& c = o->addComponent<CutScene>();
  w.activate(*o);
  for (int i = 0; i < 5; ++i) a.advance(1.0f);
  EXPECT_TRUE(c.calls.empty());  // waits for its level's parameter
  a.setBool("isLevel0", true);
  const glm::vec3 start = cam->transform().localPosition();
  // Steps of a whole second are far longer than a frame, and 40 of them leave time for the whole
  // clip. Events that fall inside a long step must still arrive once each and in order.
  for (int i = 0; i < 40; ++i) a.advance(1.0f);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"text0", "text1", "end"}));
  EXPECT_GT(glm::length(cam->transform().localPosition() - start), 1.0f);  // the camera flew
}

// z, x, y Euler degrees (the data's convention) of a rotation, and the second solution.
void eulerOf(const glm::quat& q, glm::vec3& a, glm::vec3& b) {
  const glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
  // Rounding can push the matrix element slightly past 1, for which asin would return NaN; the
  // clamp prevents that.
  const float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
  const float y = std::atan2(m[2][0], m[2][2]);
  const float z = std::atan2(m[0][1], m[1][1]);
  a = glm::degrees(glm::vec3(x, y, z));
  // One turn is enough: 180 - x lies between 90 and 270, and the other two sums between 0 and 360.
  auto wrap = [](float d) { return d > 180.0f ? d - 360.0f : (d < -180.0f ? d + 360.0f : d); };
  // Turning y and z by half a turn and mirroring x about 90 gives the same rotation. For (20, -35,
  // 50) the second solution is (160, 145, -130), the last value wrapped from 230.
  b = {wrap(180.0f - a.x), wrap(a.y + 180.0f), wrap(a.z + 180.0f)};
}

TEST_F(AnimationData, EveryPoseStaysWithinTheJointLimits) {
  glm::vec3 a, b;
  // Checks the helper itself on known angles first, because a wrong axis order would make the
  // limit checks below meaningless.
  eulerOf(anim::eulerDegrees({20, -35, 50}), a, b);  // the decomposition reads the data's convention
  ASSERT_NEAR(glm::length(a - glm::vec3(20, -35, 50)), 0.0f, 1e-2f);
  const Rig* rig = load<Rig>("hero");
  for (const std::string& n : names("clips")) {
    const AnimationClip* c = load<AnimationClip>(n);
    for (const BoneTrack& t : c->tracks) {
      const int bi = rig->find(t.bone);
      if (bi < 0) continue;  // object tracks of cut scenes
      const RigBone& rb = rig->bones[static_cast<std::size_t>(bi)];
      for (std::size_t f = 0; f < t.rotation.size(); ++f) {
        eulerOf(t.rotation[f], a, b);
        // An angle may fit after a full turn either way, with one degree of slack. With limits of
        // 150 to 200, for example, -170 passes because it equals 190.
        auto within = [&](const glm::vec3& e) {
          for (int k = 0; k < 3; ++k) {
            bool ok = false;
            for (float turn : {0.0f, 360.0f, -360.0f})
              ok = ok || (e[k] + turn >= rb.limitMin[k] - 1.0f && e[k] + turn <= rb.limitMax[k] + 1.0f);
            if (!ok) return false;
          }
          return true;
        };
        // One of the two solutions must fit on its three axes together; taking x from one and y
        // from the other would describe a different rotation.
        ASSERT_TRUE(within(a) || within(b))
            << n << " " << t.bone << " frame " << f << ": " << a.x << " " << a.y << " " << a.z;
      }
    }
  }
}

// Height of the lowest corner of a foot's boxes (foot and toes) at a time of a clip.
float soleHeight(const Rig& rig, const AnimationClip& c, float time, const std::string& side) {
  std::vector<glm::quat> rot(rig.bones.size());
  std::vector<glm::vec3> pos(rig.bones.size());
  // Starts from the rig's rest pose, which the tracks then override. A bone without a track, or
  // with only a rotation track, keeps its rest values for the remainder.
  for (std::size_t i = 0; i < rig.bones.size(); ++i) {
    rot[i] = rig.bones[i].rotation;
    pos[i] = rig.bones[i].position;
  }
  for (const BoneTrack& t : c.tracks) {
    const int i = rig.find(t.bone);
    if (i < 0) continue;
    if (!t.rotation.empty()) rot[static_cast<std::size_t>(i)] = c.rotationAt(t, time);
    if (!t.position.empty()) pos[static_cast<std::size_t>(i)] = c.positionAt(t, time);
  }
  std::vector<glm::vec3> mp;
  std::vector<glm::quat> mr;
  // Tracks hold values relative to the parent bone; this chains them into positions and rotations
  // in model space, where y is the height above the ground.
  rig.modelSpace(rot, &pos, mp, mr);
  float low = 1e9f;
  for (const std::string& bone : {"foot_" + side, "toes_" + side}) {
    const std::size_t i = static_cast<std::size_t>(rig.find(bone));
    const RigShape& s = rig.bones[i].shape;
    // The three bits of k pick the sign on each axis, which gives the eight corners of the box: k
    // = 5 (binary 101) is +x, -y, +z.
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner((k & 1 ? 0.5f : -0.5f) * s.size.x, (k & 2 ? 0.5f : -0.5f) * s.size.y,
                             (k & 4 ? 0.5f : -0.5f) * s.size.z);
      // The corner goes through the shape's own rotation and offset first and then through the
      // bone's, because the box is placed relative to its bone.
      low = std::min(low, (mp[i] + mr[i] * (s.offset + s.rotation * corner)).y);
    }
  }
  return low;
}

TEST_F(AnimationData, WalkCyclesPlantTheirFeetAtTheContactFrames) {
  const Rig* rig = load<Rig>("hero");
  int cycles = 0;
  for (const std::string& n : names("clips")) {
    const AnimationClip* c = load<AnimationClip>(n);
    // Only clips that list foot contacts are checked as gait cycles.
    if (c->contacts.empty()) continue;
    ++cycles;
    for (const FootContact& k : c->contacts) {
      // The last letter of the bone's name is the side: "foot_L" gives "L".
      const std::string side = k.bone.substr(k.bone.size() - 1);
      EXPECT_NEAR(soleHeight(*rig, *c, k.time, side), 0.0f, 0.025f) << n << " " << k.bone << " at " << k.time;
    }
    for (int f = 0; f < c->frameCount; ++f) {
      const float t = static_cast<float>(f) / c->frameRate;
      // The lower of the two soles is compared, so neither foot may sink more than 0.01 into the
      // ground at any frame, not just at the contacts.
      EXPECT_GT(std::min(soleHeight(*rig, *c, t, "L"), soleHeight(*rig, *c, t, "R")), -0.01f) << n << " frame " << f;
    }
  }
  // Without this, data that had lost its contact lists would pass with nothing checked.
  EXPECT_GE(cycles, 20);
}

TEST_F(AnimationData, RootMotionMovesTheHeroAtTheGaitSpeeds) {
  struct Case {
    const char* gait;  // the bool raised, or "" for the default gait
    float x, y;        // stick
    glm::vec3 speed;   // metres per second, hero space
  };
  const Case cases[] = {{"", 0, 1, {0, 0, 3.6f}}, {"Walking", 0, 1, {0, 0, 1.5f}}, {"Sprinting", 0, 1, {0, 0, 6.0f}},
                        {"", 1, 0, {2.7f, 0, 0}}, {"", -1, 0, {-2.7f, 0, 0}},      {"Walking", 0, -1, {0, 0, -0.9f}},
                        {"", 0, 0, {0, 0, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.gait) + " " + std::to_string(k.x) + "," + std::to_string(k.y));
    // A new hero for each case keeps the gait, the speed and the position of one case out of the
    // next; it is destroyed at the end of the loop.
    SceneObject* o = w.createObject("Ninja");
    o->addComponent<Skeleton>().rig = load<Rig>("hero");
    Animator& a = o->addComponent<Animator>();
    a.setController(load<AnimatorController>("baseC"));
    w.activate(*o);
    a.setBool("Grounded", true);
    // An empty name means the default gait, for which no bool is raised.
    if (*k.gait) a.setBool(k.gait, true);
    a.setFloat("AxisX", k.x);
    a.setFloat("AxisY", k.y);
    // This first second is not measured: the blend from standing into the gait would pull the
    // average speed down.
    for (int i = 0; i < 60; ++i) w.frame(1.0f / 60);  // settle into the gait
    const glm::vec3 start = o->transform().position();
    for (int i = 0; i < 120; ++i) w.frame(1.0f / 60);
    // 120 frames of 1/60 s make two seconds, hence the division. At 3.6 metres per second the hero
    // has covered 7.2 metres.
    const glm::vec3 v = (o->transform().position() - start) / 2.0f;
    EXPECT_NEAR(v.x, k.speed.x, 0.05f);
    EXPECT_NEAR(v.z, k.speed.z, 0.05f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    w.destroy(o);
  }
}

TEST_F(AnimationData, PunchComboFollowsTheAttackParameter) {
  SceneObject* o = w.createObject("Ninja");
  o->addComponent<Skeleton>().rig = load<Rig>("hero");
  Animator& a = o->addComponent<Animator>();
  a.setController(load<AnimatorController>("baseC"));
  w.activate(*o);
  a.setBool("Grounded", true);
  w.frame(1.0f / 60);
  EXPECT_TRUE(a.currentState(0).isTag("MoveTree"));
  a.setBool("Attack1", true);  // held: the chain goes on to the second punch
  bool sawSecond = false;
  // Stops at the first frame that shows the second punch, because the state may have moved on by
  // the end of the two seconds.
  for (int i = 0; i < 120 && !sawSecond; ++i) {
    w.frame(1.0f / 60);
    sawSecond = a.currentState(0).isName("PunchCombo.Punch2");
  }
  EXPECT_TRUE(sawSecond);
  a.setBool("Attack1", false);
  // With the parameter lowered, a second and a half must be enough for the running punch to finish
  // and the hero to return to moving.
  for (int i = 0; i < 90; ++i) w.frame(1.0f / 60);
  EXPECT_TRUE(a.currentState(0).isName("Locomotion.MoveTree"));
  // A lethal strike: the hit reaction, then the death chosen by the flag; revival stands up.
  a.setTrigger("gotHit");
  a.setBool("isDied02", true);
  for (int i = 0; i < 30; ++i) w.frame(1.0f / 60);
  // After half a second the death may be playing already or still be blending in. nextState is
  // empty outside a transition, and the default info put in its place does not carry this name.
  EXPECT_TRUE(a.currentState(0).isName("Death.Die02") ||
              a.nextState(0).value_or(AnimatorStateInfo{}).isName("Death.Die02"));
  a.setBool("isRealive", true);
  for (int i = 0; i < 200; ++i) w.frame(1.0f / 60);
  // isDied02 is still raised from before. Lowering isRealive and running another second shows that
  // the leftover flag alone does not start the death again.
  a.setBool("isRealive", false);
  for (int i = 0; i < 60; ++i) w.frame(1.0f / 60);
  EXPECT_TRUE(a.currentState(0).isName("Locomotion.MoveTree"));  // the old flag does not kill again
}

}  // namespace
}  // namespace kb
