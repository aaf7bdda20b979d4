// The hero's four controllers, the cut-scene controllers and the clip sets.
#include <nlohmann/json.hpp>

#include "content.h"

namespace animgen {

namespace {

using Json = nlohmann::ordered_json;

// These five helpers each build one condition object. The "is set" test carries no "op" at all and
// serves bools and triggers alike ("gotHit" in damageAnyState). The name is copied into the JSON,
// so the p.c_str() that cutsceneController passes need not outlive the call.
Json is(const char* p) { return Json{{"parameter", p}}; }
Json isNot(const char* p) { return Json{{"parameter", p}, {"op", "ifNot"}}; }
Json intIs(const char* p, int v) { return Json{{"parameter", p}, {"op", "equals"}, {"value", v}}; }
Json greater(const char* p, float v) { return Json{{"parameter", p}, {"op", "greater"}, {"value", v}}; }
Json less(const char* p, float v) { return Json{{"parameter", p}, {"op", "less"}, {"value", v}}; }

// `target` is the path "Group.State" that group() and state() produce between them. It is plain
// text that nothing here checks, so renaming a state or a group means changing its targets by
// hand. An empty condition list is left out rather than written as [].
Json to(const std::string& target, Json conditions, float duration = 0.15f) {
  Json t{{"to", target}};
  if (!conditions.empty()) t["conditions"] = std::move(conditions);
  t["duration"] = duration;
  return t;
}
// Adds an exit time to what to() builds. With conditions as well, the transition carries both:
// Punch1's step to Punch2 has exit time 0.75 and the test of "Attack1". The conditions come last
// among the arguments because the usual caller has none.
Json exitTo(const std::string& target, float exitTime, float duration = 0.2f, Json conditions = Json::array()) {
  Json t = to(target, std::move(conditions), duration);
  t["exitTime"] = exitTime;
  return t;
}

// Empty parts are dropped, so state("Waiting", "", Json::array()) becomes an object holding just
// its name. That is how the cut-scene controllers get a resting state that plays no clip.
Json state(const std::string& name, const std::string& clip, Json tags, Json transitions = Json::array()) {
  Json s{{"name", name}};
  if (!tags.empty()) s["tags"] = std::move(tags);
  if (!clip.empty()) s["clip"] = clip;
  if (!transitions.empty()) s["transitions"] = std::move(transitions);
  return s;
}

// Each child's position pairs up with the order of "parameters": x belongs to AxisX and y to
// AxisY. Swapping either list alone would turn forward clips into sideways ones. Unlike state(),
// this writes "tags" even when the list is empty.
Json tree2d(const std::string& name, Json tags, const std::vector<std::tuple<std::string, float, float>>& children,
            Json transitions) {
  Json kids = Json::array();
  for (const auto& [clip, x, y] : children) kids.push_back(Json{{"clip", clip}, {"position", {x, y}}});
  Json s{{"name", name}, {"tags", std::move(tags)}};
  s["tree"] = Json{{"type", "2d"}, {"parameters", {"AxisX", "AxisY"}}, {"children", kids}};
  if (!transitions.empty()) s["transitions"] = std::move(transitions);
  return s;
}

// One parameter drives the blend and each child gives the value at which it stands. The callers
// list thresholds in ascending order, such as -1, 0, 1 for the shimmy; keep new children in that
// order.
Json tree1d(const std::string& name, Json tags, const char* parameter,
            const std::vector<std::pair<std::string, float>>& children, Json transitions) {
  Json kids = Json::array();
  for (const auto& [clip, t] : children) kids.push_back(Json{{"clip", clip}, {"threshold", t}});
  Json s{{"name", name}, {"tags", std::move(tags)}};
  s["tree"] = Json{{"type", "1d"}, {"parameter", parameter}, {"children", kids}};
  if (!transitions.empty()) s["transitions"] = std::move(transitions);
  return s;
}

// The group name becomes the first half of the path that transitions use: state "InAir" in group
// "Airborne" is reached as "Airborne.InAir". A state outside a group, like "Waiting", goes by its
// bare name.
Json group(const std::string& name, Json states) { return Json{{"group", name}, {"states", std::move(states)}}; }

// Builds an array explicitly, because a braced Json list turns into an object when its elements
// look like name and value pairs, and a single braced element may be copied instead of wrapped.
// all("Hang") is a one-element array. Passing an array nests it, so lists are joined with append()
// instead.
template <class... T>
Json all(T... c) {
  return Json::array({c...});
}

// `a` is taken by value, so shared lists such as wallRuns and groundExits stay unchanged when a
// state extends them. Order matters where the result is a transition list: what is in `a` comes
// before what is in `b`.
Json append(Json a, const Json& b) {
  for (const Json& x : b) a.push_back(x);
  return a;
}

// The interface the hero's code drives, the same in every controller so that a swap mid-move
// never meets an unknown name.
Json heroParameters() {
  // Names and types must agree with the conditions that test them: intIs() needs RandomM as an
  // int, and greater() and less() need WaterLevel as a float. A new flag used in any of the four
  // hero controllers has to be added here, which adds it to all four.
  Json p = Json::array();
  for (const char* f : {"AxisY", "AxisX", "MouseX", "WaterLevel"}) p.push_back(Json{{"name", f}, {"type", "float"}});
  p.push_back(Json{{"name", "RandomM"}, {"type", "int"}});
  for (const char* b : {"Grounded",  "Jump",    "CanLand",   "Balancing", "Walking",    "Sprinting", "Sneaking",
                        "Attack1",   "Attack2", "Dance",     "Pull",      "Push",       "Throw",     "StandUp",
                        "Evade_F",   "Evade_B", "Evade_L",   "Evade_R",   "defend",     "isDied01",  "isDied02",
                        "isRealive", "Sword",   "Bow",       "Rifle",     "Pistol",     "WallRunL",  "WallRunR",
                        "WallRunUp", "WallLow", "WallHigh",  "Climb",     "ClimbShort", "ClimbDown", "ClimbDownShort",
                        "Overhang",  "Top",     "WallClimb", "CornerL",   "CornerR",    "HangL",     "HangR"})
    p.push_back(std::string(b) == "Grounded"
                    // A character starts standing: without a controller of its own it idles, not falls.
                    ? Json{{"name", b}, {"type", "bool"}, {"default", true}}
                    : Json{{"name", b}, {"type", "bool"}});
  for (const char* t : {"gotHit", "defendTig"}) p.push_back(Json{{"name", t}, {"type", "trigger"}});
  return p;
}

// Hits, blocks, deaths and revival, shared by the four controllers. A death follows the hit that
// caused it (the lethal strike fires "gotHit" and raises "isDied01" or "isDied02"), so a revived
// hero whose death flag is still up does not die again until the next strike.
Json damageStates(const std::string& home) {
  // The death transitions have no exit time, so they can cut the hit short, while the way home
  // waits for 0.9. They also stand first in the list. Defend has no exit time either: it holds
  // until "defend" drops, and is entered through groundExits, not through the any-state list.
  return group("Hit", all(state("GotHit", "hero/got_hit", Json::array(),
                                all(to("Death.Die01", all(is("isDied01")), 0.15f),
                                    to("Death.Die02", all(is("isDied02")), 0.15f), exitTo(home, 0.9f))),
                          state("Block", "hero/block", Json::array(), all(exitTo(home, 0.9f))),
                          state("Defend", "hero/defend", Json::array(), all(to(home, all(isNot("defend")))))));
}

// Neither death state has a timed way out, so the hero stays down until "isRealive" is set. Both
// then share Revive, which returns to the `home` of the controller in use, so a hero who dies
// swimming revives into the swim tree.
Json deathStates(const std::string& home) {
  return group("Death",
               all(state("Die01", "hero/die01", Json::array(), all(to("Death.Revive", all(is("isRealive")), 0.2f))),
                   state("Die02", "hero/die02", Json::array(), all(to("Death.Revive", all(is("isRealive")), 0.2f))),
                   state("Revive", "hero/revive", Json::array(), all(exitTo(home, 0.95f)))));
}

// These can interrupt whatever state is playing. The targets exist only where damageStates() was
// added to the same controller, so the two calls belong together. With both triggers up, the hit
// is listed ahead of the block.
Json damageAnyState() {
  return all(to("Hit.GotHit", all(is("gotHit")), 0.1f), to("Hit.Block", all(is("defendTig")), 0.1f));
}

// Both layers hold a single state without a clip: they add no animation and just carry the "ik"
// flag at full weight.
Json ikLayers() {
  return all(Json{{"name", "FeetIK"}, {"weight", 1}, {"ik", true}, {"states", all(Json{{"name", "Empty"}})}},
             Json{{"name", "LookAt"}, {"weight", 1}, {"ik", true}, {"states", all(Json{{"name", "Empty"}})}});
}

// Puts the finished base layer first and the two IK layers after it, then adds the shared
// parameters. Each hero controller must end here to keep the same parameters and the same layer
// order as the others.
Json controller(Json layer0) {
  Json layers = all(std::move(layer0));
  layers = append(layers, ikLayers());
  return Json{{"parameters", heroParameters()}, {"layers", layers}};
}

// Transitions out of every standing state, in priority order.
Json groundExits() {
  // Punches and kicks need every weapon flag down, so unarmedWith("Attack1") yields five
  // conditions: the attack and four negated weapons. A fifth weapon would have to be added here
  // too, or its attack would also match the punch.
  const Json unarmed = all(isNot("Sword"), isNot("Bow"), isNot("Rifle"), isNot("Pistol"));
  auto unarmedWith = [&](const char* p) { return append(all(is(p)), unarmed); };
  // Narrow cases must stay above the general ones they overlap. With Jump, WallLow and RandomM =
  // 1, LowVault2 fails and LowVault1 matches. With RandomM = 0, both fail and LowVault0, which
  // does not look at RandomM, takes it. JumpUp asks for Jump alone, so placed any higher it would
  // swallow the vaults below it.
  return all(
      to("Vault.HighVault", all(is("Jump"), is("WallHigh")), 0.1f),
      to("Vault.LowVault2", all(is("Jump"), is("WallLow"), intIs("RandomM", 2)), 0.1f),
      to("Vault.LowVault1", all(is("Jump"), is("WallLow"), intIs("RandomM", 1)), 0.1f),
      to("Vault.LowVault0", all(is("Jump"), is("WallLow")), 0.1f), to("Airborne.JumpUp", all(is("Jump")), 0.1f),
      to("Airborne.InAir", all(isNot("Grounded")), 0.25f),
      to("SwordCombo_L.slash1", all(is("Attack1"), is("Sword")), 0.1f),
      to("Shoot.Bow", all(is("Attack1"), is("Bow")), 0.15f), to("Shoot.Rifle", all(is("Attack1"), is("Rifle")), 0.1f),
      to("Shoot.Pistol", all(is("Attack1"), is("Pistol")), 0.1f), to("PunchCombo.Punch1", unarmedWith("Attack1"), 0.1f),
      to("SwordCombo_R.slash3", all(is("Attack2"), is("Sword")), 0.1f),
      to("KickCombo.Kick1", unarmedWith("Attack2"), 0.1f), to("Action.Throw", all(is("Throw")), 0.1f),
      to("Action.Pull", all(is("Pull")), 0.2f), to("Action.Push", all(is("Push")), 0.2f),
      to("Dance.Dance1", all(is("Dance"), intIs("RandomM", 1)), 0.3f),
      to("Dance.Dance2", all(is("Dance"), intIs("RandomM", 2)), 0.3f),
      to("Dance.Dance3", all(is("Dance"), intIs("RandomM", 3)), 0.3f), to("Evade.Forward", all(is("Evade_F")), 0.1f),
      to("Evade.Back", all(is("Evade_B")), 0.1f), to("Evade.Left", all(is("Evade_L")), 0.1f),
      to("Evade.Right", all(is("Evade_R")), 0.1f), to("Hit.Defend", all(is("defend")), 0.15f));
}

// Lays out five clips for tree2d(): the centre at (0, 0), forward at (0, 1), left at (-1, 0),
// right at (1, 0) and back at (0, -1). The clip names follow from the prefix, so "hero/walk" asks
// for hero/walk_f, _l, _r and _b.
std::vector<std::tuple<std::string, float, float>> cross(const std::string& centre, const std::string& prefix,
                                                         bool back = true) {
  std::vector<std::tuple<std::string, float, float>> c = {
      {centre, 0, 0}, {prefix + "_f", 0, 1}, {prefix + "_l", -1, 0}, {prefix + "_r", 1, 0}};
  // With `back` false the backward place is still filled, by the run clip. The sprint tree uses
  // this, so pulling back while sprinting blends towards hero/run_b instead of a hero/sprint_b.
  c.push_back({back ? prefix + "_b" : "hero/run_b", 0, -1});
  return c;
}

Json baseController() {
  // The unarmed run tree is the hub: the other gaits fall back to it when their flag drops, and it
  // sends the hero on by whatever flags are still up.
  const std::string home = "Locomotion.MoveTree";
  const Json exits = groundExits();
  // A tree's own changes of gait go before the shared exits. If Walking and Jump rise together in
  // MoveTree, the walk is listed first, and since WalkTree carries the same exits the jump can be
  // taken from there.
  auto gaitOut = [&](Json own) { return append(std::move(own), exits); };
  Json states = Json::array();
  // The gaits stand above the weapons here. An armed hero who is walking therefore goes to
  // WalkTree, and reaches the weapon's tree once Walking drops and he is back in MoveTree.
  states.push_back(group(
      "Locomotion",
      all(tree2d(
          "MoveTree", all("MoveTree"), cross("hero/idle", "hero/run"),
          gaitOut(all(
              to("WalkTree.TreeW", all(is("Walking"))), to("SprintTree.TreeS", all(is("Sprinting"))),
              to("SneakTree.TreeSn", all(is("Sneaking"))), to("Balance.BalanceTree", all(is("Balancing")), 0.3f),
              to("Combat.SwordTree", all(is("Sword")), 0.25f), to("Combat.BowTree", all(is("Bow")), 0.25f),
              to("Combat.RifleTree", all(is("Rifle")), 0.25f), to("Combat.PistolTree", all(is("Pistol")), 0.25f)))))));
  // The gait trees carry the "MoveTree" tag besides their own, so a test for that tag holds across
  // run, walk, sprint, sneak and the armed trees. Balance does not carry it.
  states.push_back(group("WalkTree", all(tree2d("TreeW", all("WalkTree", "MoveTree"), cross("hero/idle", "hero/walk"),
                                                gaitOut(all(to(home, all(isNot("Walking")))))))));
  states.push_back(
      group("SprintTree", all(tree2d("TreeS", all("SprintTree", "MoveTree"), cross("hero/idle", "hero/sprint", false),
                                     gaitOut(all(to(home, all(isNot("Sprinting")))))))));
  states.push_back(
      group("SneakTree", all(tree2d("TreeSn", all("SneakTree", "MoveTree"), cross("hero/sneak_idle", "hero/sneak"),
                                    gaitOut(all(to(home, all(isNot("Sneaking")))))))));
  Json combat = Json::array();
  // One tree per weapon, differing only in names. None leads straight to another weapon's tree:
  // changing Sword for Bow drops to MoveTree on the missing Sword, and MoveTree then goes to
  // BowTree. The clips come from the prefix, for example hero/bow_idle and hero/bow_run_f.
  for (const auto& [tree, weapon, prefix] :
       {std::tuple{"SwordTree", "Sword", "sword"}, std::tuple{"BowTree", "Bow", "bow"},
        std::tuple{"RifleTree", "Rifle", "rifle"}, std::tuple{"PistolTree", "Pistol", "pistol"}}) {
    const std::string p = std::string("hero/") + prefix;
    combat.push_back(tree2d(
        tree, all("MoveTree", "Combat"), cross(p + "_idle", p + "_run"),
        gaitOut(all(to(home, all(isNot(weapon)), 0.25f), to("WalkTree.TreeW", all(is("Walking"))),
                    to("SprintTree.TreeS", all(is("Sprinting"))), to("SneakTree.TreeSn", all(is("Sneaking")))))));
  }
  states.push_back(group("Combat", combat));
  // Balancing uses AxisY alone, from idle at 0 to walking at 1, with no sideways or backward clip.
  // The shared exits still apply, so the hero can jump or fall from a beam.
  states.push_back(group("Balance", all(tree1d("BalanceTree", all("Balance"), "AxisY",
                                               {{"hero/balance_idle", 0}, {"hero/balance_walk", 1}},
                                               gaitOut(all(to(home, all(isNot("Balancing")), 0.3f)))))));
  // The second punch needs Attack1 to be set from exit time 0.75 on, before the return home at
  // 0.9; without it the first punch ends the combo. These states lack the ground exits, so apart
  // from the any-state transitions a blow runs to its exit time.
  states.push_back(group(
      "PunchCombo", all(state("Punch1", "hero/punch1", all("Attack1"),
                              all(exitTo("PunchCombo.Punch2", 0.75f, 0.1f, all(is("Attack1"))), exitTo(home, 0.9f))),
                        state("Punch2", "hero/punch2", all("Attack1"), all(exitTo(home, 0.85f))))));
  states.push_back(
      group("KickCombo", all(state("Kick1", "hero/kick1", all("Attack2"),
                                   all(exitTo("KickCombo.Kick2", 0.75f, 0.1f, all(is("Attack2"))), exitTo(home, 0.9f))),
                             state("Kick2", "hero/kick2", all("Attack2"), all(exitTo(home, 0.85f))))));
  const std::string sword = "Combat.SwordTree";
  // Sword blows return to the sword tree rather than to home, which saves a pass through the
  // unarmed run. The state name "slash2.5" contains a dot itself, so in "SwordCombo_L.slash2.5"
  // the group ends at the first dot, not the last.
  states.push_back(
      group("SwordCombo_L",
            all(state("slash1", "hero/slash1", all("Attack1"),
                      all(exitTo("SwordCombo_L.slash2", 0.6f, 0.1f, all(is("Attack1"))), exitTo(sword, 0.9f))),
                state("slash2", "hero/slash2", all("Attack1"),
                      all(exitTo("SwordCombo_L.slash2.5", 0.6f, 0.1f, all(is("Attack1"))), exitTo(sword, 0.9f))),
                state("slash2.5", "hero/slash2.5", all("Attack1"), all(exitTo(sword, 0.9f))))));
  // The Attack2 chain mirrors the Attack1 one: slash3 leads to slash4 and that to slash5, each
  // step taken from exit time 0.6 if Attack2 is set. Attack1 does not cross over into this chain.
  states.push_back(
      group("SwordCombo_R",
            all(state("slash3", "hero/slash3", all("Attack2"),
                      all(exitTo("SwordCombo_R.slash4", 0.6f, 0.1f, all(is("Attack2"))), exitTo(sword, 0.9f))),
                state("slash4", "hero/slash4", all("Attack2"),
                      all(exitTo("SwordCombo_R.slash5", 0.6f, 0.1f, all(is("Attack2"))), exitTo(sword, 0.9f))),
                state("slash5", "hero/slash5", all("Attack2"), all(exitTo(sword, 0.9f))))));
  // Each shot returns to the tree of its own weapon. If the weapon was put away meanwhile, that
  // tree's first transition leads on to home.
  states.push_back(
      group("Shoot", all(state("Bow", "hero/shoot_bow", all("Shoot"), all(exitTo("Combat.BowTree", 0.95f))),
                         state("Rifle", "hero/shoot_rifle", all("Shoot"), all(exitTo("Combat.RifleTree", 0.9f))),
                         state("Pistol", "hero/shoot_pistol", all("Shoot"), all(exitTo("Combat.PistolTree", 0.9f))))));
  // Shared by JumpUp and InAir, the two states from which a wall run can start. Fall does not
  // include them, so a hero who has gone over to falling can no longer catch a wall.
  const Json wallRuns =
      all(to("WallRun.RunL", all(is("WallRunL")), 0.15f), to("WallRun.RunR", all(is("WallRunR")), 0.15f),
          to("WallRun.RunUp", all(is("WallRunUp")), 0.15f));
  // The two entries exclude each other through CanLand: on touching the ground the hero either
  // plays the landing clip or blends straight into running. InAir and the wall runs share them.
  const Json landing = all(to("Airborne.Land", all(is("Grounded"), is("CanLand")), 0.1f),
                           to(home, all(is("Grounded"), isNot("CanLand")), 0.2f));
  // JumpUp has no test of Grounded, so a flag still up at take-off cannot end the jump at its
  // start; landing is first looked for in InAir. InAir turns into Fall at exit time 1.0 if the
  // hero is still off the ground, and Fall goes to Land whatever CanLand says.
  states.push_back(group(
      "Airborne",
      all(state("JumpUp", "hero/jump_up", all("Jump"), append(wallRuns, all(exitTo("Airborne.InAir", 0.9f, 0.15f)))),
          state("InAir", "hero/in_air", all("Jump"),
                append(append(wallRuns, landing), all(exitTo("Airborne.Fall", 1.0f, 0.3f, all(isNot("Grounded")))))),
          state("Fall", "hero/fall", all("Fall"), all(to("Airborne.Land", all(is("Grounded")), 0.1f))),
          state("Land", "hero/land", all("Land"), all(exitTo(home, 0.8f))))));
  states.push_back(
      group("Vault", all(state("LowVault0", "hero/vault_low0", all("LedgeJump"), all(exitTo(home, 0.95f))),
                         state("LowVault1", "hero/vault_low1", all("LedgeJump"), all(exitTo(home, 0.95f))),
                         state("LowVault2", "hero/vault_low2", all("LedgeJump"), all(exitTo(home, 0.95f))),
                         state("HighVault", "hero/vault_high", all("LedgeJump"), all(exitTo(home, 0.95f))))));
  // `param` is both what started the run and what keeps it going: once it drops, the hero goes to
  // InAir. That entry stands before the landing ones, so if the run ends on the ground he passes
  // through InAir, which has the same landing transitions.
  auto wallRun = [&](const char* name, const char* clip, const char* param) {
    return state(
        name, clip, all("WallRun"),
        append(all(to("Airborne.JumpUp", all(is("Jump")), 0.1f), to("Airborne.InAir", all(isNot(param)), 0.2f)),
               landing));
  };
  states.push_back(
      group("WallRun", all(wallRun("RunL", "hero/wallrun_l", "WallRunL"), wallRun("RunR", "hero/wallrun_r", "WallRunR"),
                           wallRun("RunUp", "hero/wallrun_up", "WallRunUp"))));
  states.push_back(group("Action", all(state("Throw", "hero/throw", all("Action"), all(exitTo(home, 0.9f))),
                                       state("Pull", "hero/pull", all("Action"), all(exitTo(home, 0.9f))),
                                       state("Push", "hero/push", all("Action"), all(exitTo(home, 0.9f))))));
  // A dance runs to exit time 1.0 whether or not the Dance flag is still set. It has no ground
  // exits, so within this controller only the any-state transitions break it off.
  states.push_back(group("Dance", all(state("Dance1", "hero/dance1", all("Dance"), all(exitTo(home, 1.0f, 0.3f))),
                                      state("Dance2", "hero/dance2", all("Dance"), all(exitTo(home, 1.0f, 0.3f))),
                                      state("Dance3", "hero/dance3", all("Dance"), all(exitTo(home, 1.0f, 0.3f))))));
  states.push_back(
      group("Evade", all(state("Forward", "hero/evade_f", all("Evade", "Evade_F"), all(exitTo(home, 0.9f))),
                         state("Back", "hero/evade_b", all("Evade"), all(exitTo(home, 0.9f))),
                         state("Left", "hero/evade_l", all("Evade"), all(exitTo(home, 0.9f))),
                         state("Right", "hero/evade_r", all("Evade"), all(exitTo(home, 0.9f))))));
  // No state leads here by its own transitions; both get-ups are entered from the any-state list
  // built below.
  states.push_back(
      group("StandUp", all(state("FromBack", "hero/standup_back", all("StandUp"), all(exitTo(home, 0.95f))),
                           state("FromFront", "hero/standup_front", all("StandUp"), all(exitTo(home, 0.95f))))));
  states.push_back(damageStates(home));
  states.push_back(deathStates(home));
  Json any = damageAnyState();
  // No blend into a get-up: the pose to blend from is the ragdoll's, which the animator never saw.
  any.push_back(to("StandUp.FromFront", all(is("StandUp"), intIs("RandomM", 1)), 0.0f));
  // RandomM selects the side here: 1 for the front, 0 for the back. Any other value starts neither
  // get-up, so RandomM must hold 0 or 1 while StandUp is raised, although the vaults and dances
  // use it up to 2 and 3.
  any.push_back(to("StandUp.FromBack", all(is("StandUp"), intIs("RandomM", 0)), 0.0f));
  return controller(Json{{"name", "Base"}, {"default", home}, {"states", states}, {"anyState", any}});
}

Json climbController() {
  // Home is the hanging tree, but the controller starts in Climb.Ready, which waits for the first
  // grab. Returns from hits and revivals therefore go to the hang, not to Ready.
  const std::string home = "Hang.HangTree";
  // The four climbs can be asked for from Ready, from the hang and from the wall tree, so they are
  // kept in one list.
  const Json grabs =
      all(to("Climb.Up", all(is("Climb")), 0.1f), to("Climb.UpShort", all(is("ClimbShort")), 0.1f),
          to("Climb.Down", all(is("ClimbDown")), 0.1f), to("Climb.DownShort", all(is("ClimbDownShort")), 0.1f));
  // A climb has no exit time: it lasts as long as its own flag is up, and the code that drives the
  // flag decides when it ends. The overhang entry must come first, because the plain one matches
  // whenever the overhang one does.
  auto arrive = [&](const char* param) {
    return all(to("Hang.Overhang", all(isNot(param), is("Overhang")), 0.15f), to(home, all(isNot(param)), 0.2f));
  };
  Json states = Json::array();
  states.push_back(
      // A face grabbed from the ground is climbed at once, without a climb to a grab point.
      group("Climb", all(state("Ready", "hero/climb_ready", all("Pre"),
                               append(grabs, all(to("Wall.ClimbTree", all(is("WallClimb")), 0.25f)))),
                         state("Up", "hero/climb_up", Json::array(), arrive("Climb")),
                         state("UpShort", "hero/climb_up_short", Json::array(), arrive("ClimbShort")),
                         state("Down", "hero/climb_down", Json::array(), arrive("ClimbDown")),
                         state("DownShort", "hero/climb_down_short", Json::array(), arrive("ClimbDownShort")))));
  // Jump is last in the tree's list, so a climb, pull-up or corner asked for at the same moment
  // wins over jumping off. EndL and EndR hold while their flag is up and still allow the pull-up.
  states.push_back(group(
      "Hang",
      all(tree1d(
              "HangTree", all("Hang"), "AxisX", {{"hero/shimmy_l", -1}, {"hero/hang_idle", 0}, {"hero/shimmy_r", 1}},
              append(grabs,
                     all(to("Top.PullUp", all(is("Top")), 0.15f), to("Corner.TurnL", all(is("CornerL")), 0.15f),
                         to("Corner.TurnR", all(is("CornerR")), 0.15f), to("Hang.EndL", all(is("HangL")), 0.2f),
                         to("Hang.EndR", all(is("HangR")), 0.2f), to("Wall.ClimbTree", all(is("WallClimb")), 0.25f),
                         to("Hang.Overhang", all(is("Overhang")), 0.15f), to("Hang.JumpOff", all(is("Jump")), 0.1f)))),
          state("Overhang", "hero/hang_overhang", all("Oh"), all(exitTo(home, 0.9f))),
          state("EndL", "hero/hang_end_l", all("Hang"),
                all(to(home, all(isNot("HangL")), 0.2f), to("Top.PullUp", all(is("Top"))))),
          state("EndR", "hero/hang_end_r", all("Hang"),
                all(to(home, all(isNot("HangR")), 0.2f), to("Top.PullUp", all(is("Top"))))),
          state("JumpOff", "hero/jump_off", all("Jump"), all(exitTo(home, 1.0f))))));
  states.push_back(
      group("Corner", all(state("TurnL", "hero/corner_l", Json::array(), all(to(home, all(isNot("CornerL")), 0.2f))),
                          state("TurnR", "hero/corner_r", Json::array(), all(to(home, all(isNot("CornerR")), 0.2f))))));
  // PullUp has no transition of its own. Once in it, this controller moves on only through a hit
  // or a block.
  states.push_back(group("Top", all(state("PullUp", "hero/pull_up", all("Top")))));
  // Dropping WallClimb is tested before the grabs, so a hero who leaves the face returns to the
  // hang first and can start a climb from there.
  states.push_back(group("Wall", all(tree1d("ClimbTree", all("Wall"), "AxisY",
                                            {{"hero/wall_down", -1}, {"hero/wall_idle", 0}, {"hero/wall_up", 1}},
                                            append(all(to(home, all(isNot("WallClimb")), 0.25f)), grabs)))));
  states.push_back(damageStates(home));
  states.push_back(deathStates(home));
  return controller(
      Json{{"name", "Base"}, {"default", "Climb.Ready"}, {"states", states}, {"anyState", damageAnyState()}});
}

Json swimController() {
  const std::string home = "Swim.SurfaceTree";
  Json states = Json::array();
  // The two water levels differ on purpose: diving starts above 2.2 and surfacing below 2.0. At
  // 2.1 the hero stays in whichever tree he is in, so small waves do not make him flicker between
  // them. Pulling back on the surface plays the treading clip again, as there is no backward
  // stroke here.
  states.push_back(
      group("Swim", all(tree2d("SurfaceTree", all("Swim"),
                               {{"hero/swim_tread", 0, 0},
                                {"hero/swim_f", 0, 1},
                                {"hero/swim_l", -1, 0},
                                {"hero/swim_r", 1, 0},
                                {"hero/swim_tread", 0, -1}},
                               all(to("Swim.DiveTree", all(greater("WaterLevel", 2.2f)), 0.4f))),
                        tree1d("DiveTree", all("Swim", "Dive"), "AxisY", {{"hero/dive_idle", 0}, {"hero/dive_f", 1}},
                               all(to(home, all(less("WaterLevel", 2.0f)), 0.4f))))));
  states.push_back(damageStates(home));
  states.push_back(deathStates(home));
  return controller(Json{{"name", "Base"}, {"default", home}, {"states", states}, {"anyState", damageAnyState()}});
}

Json flyController() {
  const std::string home = "Fly.FlyTree";
  Json states = Json::array();
  // Flight is a single tree with no transitions, so hits, blocks and deaths are all that leave it,
  // and they come back to it.
  states.push_back(group("Fly", all(tree2d("FlyTree", all("Fly"),
                                           {{"hero/fly_hover", 0, 0},
                                            {"hero/fly_f", 0, 1},
                                            {"hero/fly_l", -1, 0},
                                            {"hero/fly_r", 1, 0},
                                            {"hero/fly_b", 0, -1}},
                                           Json::array()))));
  states.push_back(damageStates(home));
  states.push_back(deathStates(home));
  return controller(Json{{"name", "Base"}, {"default", home}, {"states", states}, {"anyState", damageAnyState()}});
}

// `withClips` holds level numbers, not a count, and gaps are kept: {0, 2} gives isLevel0 and
// isLevel2 with clips cutscene/level0 and cutscene/level2, the paths cutsceneClips() writes. These
// controllers skip controller(), so they have neither the hero's parameters nor the IK layers.
// Zero blend makes each flight start as a cut.
Json cutsceneController(const std::vector<int>& withClips) {
  Json params = Json::array();
  Json states = all(state("Waiting", "", Json::array()));
  Json any = Json::array();
  Json levels = Json::array();
  for (int i : withClips) {
    const std::string p = "isLevel" + std::to_string(i);
    params.push_back(Json{{"name", p}, {"type", "bool"}});
    levels.push_back(state("Level" + std::to_string(i), "cutscene/level" + std::to_string(i), Json::array()));
    any.push_back(to("Level.Level" + std::to_string(i), all(is(p.c_str())), 0.0f));
  }
  states.push_back(group("Level", levels));
  return Json{{"parameters", params},
              {"layers", all(Json{{"name", "Base"}, {"default", "Waiting"}, {"states", states}, {"anyState", any}})}};
}

// The camera flights after the objective. A story level's opening already flies over what its
// objective names, so only the challenges have one: their opening is level 0's, which shows
// nothing of the challenge, and each challenge's own flight ("cutscene/challenge<D>",
// cutscene_paths.cpp) goes over its guards and the woods its waves come out of while its caption
// is typed. A level without an "isLevel<N>" ("isDungeon<D>") state has no
// flight: play begins as its objective closes.
Json flightController(int challenges) {
  Json params = Json::array();
  Json states = all(state("Waiting", "", Json::array()));
  Json any = Json::array();
  Json flights = Json::array();
  // Here the argument is a count, so the numbers run from 0 to challenges - 1 without gaps. It has
  // to match the number of clips challengeFlightClips() writes, which challengeFlights() returns.
  for (int d = 0; d < challenges; ++d) {
    const std::string p = "isDungeon" + std::to_string(d);
    params.push_back(Json{{"name", p}, {"type", "bool"}});
    flights.push_back(state("Dungeon" + std::to_string(d), "cutscene/challenge" + std::to_string(d), Json::array()));
    any.push_back(to("Flight.Dungeon" + std::to_string(d), all(is(p.c_str())), 0.0f));
  }
  states.push_back(group("Flight", flights));
  return Json{{"parameters", params},
              {"layers", all(Json{{"name", "Base"}, {"default", "Waiting"}, {"states", states}, {"anyState", any}})}};
}

// For a clip that simply plays: one state, no parameters and no transitions. No default is named,
// since there is just the one state.
Json single(const std::string& stateName, const std::string& clip) {
  return Json{{"parameters", Json::array()},
              {"layers", all(Json{{"name", "Base"}, {"states", all(state(stateName, clip, Json::array()))}})}};
}

// Floats are stored as doubles, so 0.25f prints as 0.25 but 0.1f as 0.10000000149011612. Those
// long digits in the output are expected. Keys keep the order in which the code adds them, which
// keeps the files stable from run to run.
std::string text(const Json& j) { return j.dump(1) + "\n"; }

}  // namespace

// Appends to `out` without clearing it. The last two arguments should come from cutsceneLevels()
// and challengeFlights(), so that each state made here has its clip.
void controllers(Files& out, const std::vector<int>& cutsceneLevels, int challengeFlights) {
  out.push_back({"controllers/baseC.json", text(baseController())});
  out.push_back({"controllers/climb.json", text(climbController())});
  out.push_back({"controllers/swim.json", text(swimController())});
  out.push_back({"controllers/fly.json", text(flyController())});
  out.push_back({"controllers/cutscene.json", text(cutsceneController(cutsceneLevels))});
  out.push_back({"controllers/camera_sequence.json", text(flightController(challengeFlights))});
  out.push_back({"controllers/dialog.json", text(single("Open", "cutscene/dialog_open"))});
  out.push_back({"controllers/button_attention.json", text(single("Attention", "cutscene/button_attention"))});
}

// Each set becomes one file whose clips are written as "folder/name", in the order given, for
// example guard/idle first. The names must match the clip paths exactly, including case: the
// spectators' begin with capitals.
void clipSets(Files& out) {
  auto set = [&](const std::string& name, const std::string& folder, std::vector<std::string> clips) {
    Json list = Json::array();
    for (const std::string& c : clips) list.push_back(folder + "/" + c);
    out.push_back({"clipsets/" + name + ".json", text(Json{{"clips", list}})});
  };
  set("guard", "guard", {"idle",      "walking",   "run",     "talking", "defend",    "punch01",   "punch02",
                         "kicking01", "kicking02", "sword01", "sword02", "sitting01", "sitting02", "gothit01",
                         "gothit02",  "death01",   "death02", "death03", "death04",   "death05"});
  set("civilian", "civilian",
      {"idle", "walking", "run", "terrified", "dua", "death01", "death02", "death03", "death04", "death05"});
  set("spectator", "spectator", {"Victory", "Clapping"});
}

}  // namespace animgen
