// The hero's clips: locomotion cycles for the gait trees, strikes and shots, air moves, climbing,
// swimming, flying, hits, deaths and stand-ups.
#include <algorithm>
#include <cmath>

#include "content.h"

namespace animgen {

namespace {

// Builds the hero's clips as ClipSpec records and appends them to one list, which heroClips fills
// group by group. A group shapes a few poses in degrees, often as altered copies of a base pose,
// and hands them with key times to keys, or hands gait numbers to gaitClip; the swimming strokes
// compute their pose from the time instead. A negative first angle swings an arm or thigh forward,
// and the third angle spreads limbs sideways with opposite signs on the left and right. Looping
// clips repeat their first pose as their last key. Clips that travel or rise get a root motion
// function added afterwards.
constexpr float kTau = 6.28318530718f;

// Replaces the clip's root motion with one eased move. The clamp holds the body at the origin
// before start and at total after end, so the root never overshoots. A negative end stands for the
// clip's length; otherwise end must differ from start, because their difference is the divisor.
// The values are captured by copy, so the function stays valid after this call returns.
ClipSpec withRoot(ClipSpec c, glm::vec3 total, float start = 0.0f, float end = -1.0f) {
  const float len = c.length;
  if (end < 0.0f) end = len;
  c.rootPos = [total, start, end](float t) {
    const float a = std::clamp((t - start) / (end - start), 0.0f, 1.0f);
    return total * ease(Ease::InOut, a);
  };
  return c;
}

// Overwrites only the arms and hands and keeps the rest of the pose it is given, so a caller can
// raise the arms of a standing, hanging or empty pose alike. Callers that want other arm angles
// must set them after this call.
Pose armsUp(Pose p) {
  p.both(UpperArmL, -170, 0, -10).both(LowerArmL, -10).both(HandL, 0);
  return p;
}

Pose hangPose() {
  Pose p = armsUp(Pose{});
  p.both(UpperLegL, -8, 0, -4).both(LowerLegL, 14).both(FootL, 10);
  p.set(Head, -10);
  return p;
}

// The leg pitches nearly cancel: -55 at the thigh, 95 at the knee and -38 at the foot leave 2
// degrees, so the soles stay almost flat. Change one of them and the others have to follow. The
// head's -20 likewise takes back most of the 30 degrees that the spine and chest lean forward.
Pose crouchPose() {
  Pose p = standPose();
  p.both(UpperLegL, -55, 0, -6).both(LowerLegL, 95).both(FootL, -38);
  p.set(Spine, 20).set(Chest, 10).set(Head, -20);
  p.both(UpperArmL, -30, 0, -15).both(LowerArmL, -40);
  return p;
}

// A swinging stroke used by the swimming and flying cycles.
Pose prone(float pitch) {
  Pose p;
  // The head bends back by 0.6 of the body's pitch so that the face looks ahead, but never by more
  // than 45 degrees. A pitch of 60 gives -36, while 80 would give -48 and is held at -45.
  p.set(Hips, pitch).set(Head, std::max(-45.0f, -pitch * 0.6f));
  p.both(UpperLegL, 5, 0, -3).both(LowerLegL, 10).both(FootL, 40);
  return p;
}

void locomotion(std::vector<ClipSpec>& out) {
  ClipSpec idle =
      keys("hero/idle", "idle", 2.0f, true, Ground::Feet,
           {{0, standPose()},
            {1.0f, Pose(standPose()).add(Chest, 2).add(Head, -1).add(UpperArmL, 0, 0, -2).add(UpperArmR, 0, 0, 2)},
            {2.0f, standPose()}});
  out.push_back(idle);
  // One row of gaits fills this struct by position, so the order of the fields must match the
  // order of the numbers below. Here speed is the forward speed; the loop scales it down for the
  // other headings.
  struct G {
    const char* name;
    float period, speed, thigh, knee, arm, lean, flight, crouch;
  };
  const G gaits[] = {{"walk", 1.1f, 1.5f, 24, 42, 18, 3, 0, 0},
                     {"run", 0.72f, 3.6f, 36, 80, 35, 10, 0.05f, 0},
                     {"sprint", 0.6f, 6.0f, 44, 100, 50, 16, 0.08f, 0},
                     {"sneak", 1.4f, 1.0f, 20, 35, 8, 18, 0, 22}};
  // The letter becomes the clip name's suffix and the number the heading in degrees. The headings
  // are whole numbers copied unchanged, which is why the loops can compare them with == although
  // they are floats.
  const std::pair<const char*, float> dirs[] = {{"f", 0}, {"b", 180}, {"l", -90}, {"r", 90}};
  for (const G& g : gaits)
    for (const auto& [d, heading] : dirs) {
      if (std::string(g.name) == "sprint" && std::string(d) == "b") continue;  // sprints never back up
      // A fresh Gait for each clip keeps settings from leaking into the next one; in particular,
      // the overlay stays at its default for the gaits that are not sneaking.
      Gait gait;
      gait.period = g.period;
      // Backward steps run at 0.6 and sideways steps at 0.75 of the forward speed: the run's 3.6
      // becomes 2.16 backward and 2.7 to either side.
      gait.speed = heading == 180 ? g.speed * 0.6f : (heading == 0 ? g.speed : g.speed * 0.75f);
      gait.heading = heading;
      // Sideways steps swing the thigh less, since the legs would otherwise cross too far: the
      // run's 36 degrees become 21.6. Walking backward keeps the full swing.
      gait.thigh = heading == 0 || heading == 180 ? g.thigh : g.thigh * 0.6f;
      gait.kneeSwing = g.knee;
      gait.armSwing = g.arm;
      // The elbows bend more the harder the arms swing: the walk's 18 gives 25.8 degrees and the
      // sprint's 50 gives 45.
      gait.elbow = 15 + g.arm * 0.6f;
      // Going backward, the body tips slightly back whatever the gait, instead of leaning into a
      // direction it is not moving in.
      gait.lean = heading == 180 ? -2 : g.lean;
      gait.flight = g.flight;
      gait.crouch = g.crouch;
      if (std::string(g.name) == "sneak")
        gait.overlay = [](Pose& p, float) { p.both(UpperArmL, -35, 0, -18).both(LowerArmL, -70); };
      out.push_back(gaitClip(std::string("hero/") + g.name + "_" + d, std::string(g.name) + "_" + d, gait));
    }
  out.push_back(keys("hero/sneak_idle", "sneak_idle", 2.0f, true, Ground::Feet,
                     {{0, crouchPose()}, {1.0f, Pose(crouchPose()).add(Chest, 2)}, {2.0f, crouchPose()}}));
  // Armed stances for the combat trees: the gait with the arms holding the weapon.
  struct Armed {
    const char* weapon;
    // The same function serves twice: it is applied once to the standing pose for the idle clip
    // and becomes the overlay of the run clips, so the weapon is held alike in both. The holds
    // below ignore the phase and therefore stay still through the stride.
    std::function<void(Pose&, float)> arms;
  };
  // The sword, bow and pistol holds pose one arm only and leave the other to the stance or the
  // gait, while the rifle hold poses both arms.
  const Armed armed[] = {
      {"sword", [](Pose& p, float) { p.set(UpperArmR, -35, 0, 12).set(LowerArmR, -65).set(HandR, -20); }},
      {"bow", [](Pose& p, float) { p.set(UpperArmL, -25, 0, -15).set(LowerArmL, -40).set(HandL, 0, 0, -20); }},
      {"rifle",
       [](Pose& p, float) {
         p.set(UpperArmR, -30, 0, 20).set(LowerArmR, -95).set(UpperArmL, -55, 0, -10).set(LowerArmL, -60);
       }},
      {"pistol", [](Pose& p, float) { p.set(UpperArmR, -25, 0, 10).set(LowerArmR, -50); }},
  };
  for (const Armed& a : armed) {
    Pose stance = standPose();
    a.arms(stance, 0);
    out.push_back(keys(std::string("hero/") + a.weapon + "_idle", std::string(a.weapon) + "_idle", 2.0f, true,
                       Ground::Feet, {{0, stance}, {1.0f, Pose(stance).add(Chest, 2)}, {2.0f, stance}}));
    for (const auto& [d, heading] : dirs) {
      Gait gait;
      gait.period = 0.75f;
      // The armed runs have their own speeds rather than the factors used for the plain gaits: 3.4
      // forward, 2.6 sideways and 2.0 backward. Gait fields not set here, such as the arm swing
      // and the elbow, keep their defaults.
      gait.speed = heading == 0 ? 3.4f : (heading == 180 ? 2.0f : 2.6f);
      gait.heading = heading;
      gait.thigh = heading == 0 || heading == 180 ? 34 : 20;
      gait.kneeSwing = 75;
      gait.lean = heading == 180 ? -2 : 8;
      gait.flight = 0.04f;
      gait.overlay = a.arms;
      out.push_back(gaitClip(std::string("hero/") + a.weapon + "_run_" + d, std::string(a.weapon) + "_run_" + d, gait));
    }
  }
  // Balancing on a beam: arms out, careful steps.
  Gait beam;
  beam.period = 1.6f;
  beam.speed = 0.8f;
  beam.thigh = 16;
  beam.kneeSwing = 30;
  beam.armSwing = 4;
  // The first call spreads the arms and the second rocks the chest once per cycle, since the sine
  // runs through a full turn as ph goes from 0 to 1. The tilt reaches 6 degrees to one side at a
  // quarter of the cycle and 6 to the other at three quarters.
  beam.overlay = [](Pose& p, float ph) {
    p.both(UpperArmL, 0, 0, -80).both(LowerArmL, -10);
    p.add(Chest, 0, 0, 6.0f * std::sin(kTau * ph));
  };
  out.push_back(gaitClip("hero/balance_walk", "balance_walk", beam));
  Pose balance = standPose();
  balance.both(UpperArmL, 0, 0, -82).both(LowerArmL, -8);
  // The two sways sit at a quarter and three quarters of the 2.4 seconds, so both sides get equal
  // time. The dropping arm changes with the side the chest tips to.
  out.push_back(keys("hero/balance_idle", "balance_idle", 2.4f, true, Ground::Feet,
                     {{0, balance},
                      {0.6f, Pose(balance).add(Chest, 0, 0, 5).add(UpperArmL, 0, 0, 8)},
                      {1.8f, Pose(balance).add(Chest, 0, 0, -5).add(UpperArmR, 0, 0, -8)},
                      {2.4f, balance}}));
}

// The punches, kicks, sword strikes, bow shot and throw return to the pose they started from, so
// one can follow another without a jump. The rifle and pistol shots start and end in their aim
// instead of the standing pose, which lets shots repeat with the weapon still raised.
void strikes(std::vector<ClipSpec>& out) {
  const Pose f = fightPose();
  Pose jab = f;
  jab.set(UpperArmL, -88, 0, -4).set(LowerArmL, -6).set(Chest, 4, 28).set(Spine, 4, 10);
  out.push_back(
      keys("hero/punch1", "punch1", 0.55f, false, Ground::Feet, {{0, f}, {0.14f, jab, Ease::Out}, {0.55f, f}}));
  Pose cross = f;
  cross.set(UpperArmR, -90, 0, 4).set(LowerArmR, -5).set(Chest, 6, -34).set(Spine, 4, -12);
  cross.set(UpperLegR, -8, 0, 8).set(FootR, 10);
  out.push_back(
      keys("hero/punch2", "punch2", 0.6f, false, Ground::Feet, {{0, f}, {0.18f, cross, Ease::Out}, {0.6f, f}}));
  // The folded leg is used on the way out and on the way back, so the foot travels up, out, in and
  // down. Without these keys the leg would swing from the floor straight to the target. Both kicks
  // share this pose.
  Pose chamber = f;
  chamber.set(UpperLegR, -85, 0, 5).set(LowerLegR, 110).set(FootR, 20).set(Spine, -6);
  Pose front = chamber;
  front.set(LowerLegR, 12).set(FootR, 30).set(Spine, -12).set(UpperLegR, -95, 0, 5);
  out.push_back(keys("hero/kick1", "kick1", 0.75f, false, Ground::Feet,
                     {{0, f}, {0.2f, chamber}, {0.32f, front, Ease::Out}, {0.5f, chamber}, {0.75f, f}}));
  // Built from the fighting stance and not from the folded leg, so the angles the folded pose
  // changed do not carry over. The hips turn by 45 degrees while the thigh lifts 62 degrees out to
  // the side.
  Pose round = f;
  round.set(UpperLegR, -60, 0, 62).set(LowerLegR, 20).set(Hips, 0, -45).set(Spine, -10, -10, -14).set(Chest, 0, 10);
  round.set(UpperArmR, -20, 0, 40);
  out.push_back(keys("hero/kick2", "kick2", 0.85f, false, Ground::Feet,
                     {{0, f}, {0.22f, chamber}, {0.38f, round, Ease::Out}, {0.6f, chamber}, {0.85f, f}}));

  // Sword strikes (the blade is in the right hand).
  Pose ready = standPose();
  // The right arm repeats the angles of the sword hold in locomotion, so a strike begins and ends
  // with the blade where the sword idle and runs carry it. Change both places together.
  ready.set(UpperArmR, -35, 0, 12)
      .set(LowerArmR, -65)
      .set(HandR, -20)
      .both(UpperLegL, -10, 0, -8)
      .both(LowerLegL, 18)
      .both(FootL, -8);
  ready.set(UpperLegL, -22).set(UpperLegR, 6, 0, 8);
  // Times a strike in fractions of its length: the wind-up is reached at 30 percent, the hit at
  // 50, and the second half is recovery. For a length of 0.6 the keys fall at 0.18, 0.3 and 0.6
  // seconds. The lambda holds ready and out by reference, so ready must be finished before the
  // first call.
  auto slash = [&](const char* name, float len, Pose wind, Pose hit) {
    out.push_back(keys(std::string("hero/") + name, name, len, false, Ground::Feet,
                       {{0, ready}, {len * 0.3f, wind}, {len * 0.5f, hit, Ease::Out}, {len, ready}}));
  };
  Pose high = ready;
  high.set(UpperArmR, -160, 0, 20).set(LowerArmR, -40).set(Chest, -8, -15);
  Pose down = ready;
  down.set(UpperArmR, -50, 0, -25).set(LowerArmR, -10).set(Chest, 18, 20).set(Spine, 10, 10);
  slash("slash1", 0.6f, high, down);
  Pose side = ready;
  side.set(UpperArmR, -80, 0, 70).set(LowerArmR, -20).set(Chest, 0, -35);
  Pose across = ready;
  across.set(UpperArmR, -85, 0, -40).set(LowerArmR, -5).set(Chest, 4, 38).set(Spine, 0, 15);
  slash("slash2", 0.6f, side, across);
  Pose spinWind = ready;
  spinWind.set(Hips, 0, 40).set(UpperArmR, -70, 0, 80).set(Chest, 0, -30);
  Pose spinHit = ready;
  spinHit.set(Hips, 0, -60).set(UpperArmR, -90, 0, -20).set(LowerArmR, -5).set(Chest, 6, 30);
  // The dot is part of the clip's name. The file name is made by appending the extension to the
  // path as plain text, so it is kept whole; code that cuts at the first dot would confuse this
  // clip with slash2.
  slash("slash2.5", 0.8f, spinWind, spinHit);
  Pose low = ready;
  low.set(UpperArmR, -20, 0, 60).set(LowerArmR, -30).set(Spine, 20).set(Chest, 10, -20);
  Pose rise = ready;
  rise.set(UpperArmR, -150, 0, -10).set(LowerArmR, -10).set(Chest, -10, 25);
  slash("slash3", 0.6f, low, rise);
  Pose thrustBack = ready;
  thrustBack.set(UpperArmR, -10, 0, 20).set(LowerArmR, -120).set(Chest, 0, -20);
  Pose thrust = ready;
  thrust.set(UpperArmR, -92, 0, 0)
      .set(LowerArmR, -4)
      .set(Chest, 12, 15)
      .set(UpperLegL, -45)
      .set(LowerLegL, 50)
      .set(FootL, -5);
  slash("slash4", 0.6f, thrustBack, thrust);
  // Starts from the overhead wind-up of slash1 and raises the left arm too, while the hit below
  // starts from slash1's hit. Changes to high or down therefore reach this strike as well.
  Pose leap = high;
  leap.set(UpperArmL, -150, 0, -20);
  Pose smash = down;
  smash.set(UpperArmL, -60, 0, 10)
      .set(LowerArmL, -30)
      .set(Spine, 30)
      .both(UpperLegL, -50, 0, -10)
      .both(LowerLegL, 80)
      .both(FootL, -30);
  slash("slash5", 0.9f, leap, smash);

  // Ranged shots and the throw.
  Pose aimBow = standPose();
  // The head turns back against the body: -20 at the hips and -38 at the chest are answered by 55
  // at the head, which leaves the face 3 degrees off straight ahead. The other two aiming poses
  // balance chest and head in the same way.
  aimBow.set(UpperArmL, -90, 25, -5).set(LowerArmL, -4).set(Chest, 0, -38).set(Head, 0, 55).set(Hips, 0, -20);
  Pose draw = aimBow;
  draw.set(UpperArmR, -90, -40, 0).set(LowerArmR, -140).set(HandR, 20);
  // The draw takes 0.6 seconds, from 0.3 to 0.9, and the string hand lets go within 0.1. The drawn
  // and released poses are both copies of the aim, so the bow arm does not move while the arrow
  // leaves.
  ClipSpec bow = keys("hero/shoot_bow", "shoot_bow", 1.3f, false, Ground::Feet,
                      {{0, standPose()},
                       {0.3f, aimBow},
                       {0.9f, draw},
                       {1.0f, Pose(aimBow).set(UpperArmR, -80, -70, 10).set(LowerArmR, -20), Ease::Out},
                       {1.3f, standPose()}});
  out.push_back(bow);
  Pose aimRifle = standPose();
  aimRifle.set(UpperArmR, -80, 0, 20)
      .set(LowerArmR, -100)
      .set(UpperArmL, -85, 0, -10)
      .set(LowerArmL, -25)
      .set(Head, 10, 5)
      .set(Chest, 2, -10);
  out.push_back(
      keys("hero/shoot_rifle", "shoot_rifle", 0.6f, false, Ground::Feet,
           {{0, aimRifle}, {0.08f, Pose(aimRifle).add(Chest, -6).add(UpperArmR, 10), Ease::Out}, {0.6f, aimRifle}}));
  Pose aimPistol = standPose();
  aimPistol.set(UpperArmR, -90, 0, 0).set(LowerArmR, -4).set(Chest, 0, -20).set(Head, 0, 15);
  out.push_back(keys(
      "hero/shoot_pistol", "shoot_pistol", 0.5f, false, Ground::Feet,
      {{0, aimPistol}, {0.06f, Pose(aimPistol).add(UpperArmR, 18).add(LowerArmR, -12), Ease::Out}, {0.5f, aimPistol}}));
  Pose windUp = standPose();
  windUp.set(UpperArmR, -140, 0, 40).set(LowerArmR, -100).set(Chest, -6, -30).set(UpperLegL, -20).set(LowerLegL, 20);
  Pose release = standPose();
  release.set(UpperArmR, -70, 0, -10).set(LowerArmR, -10).set(Chest, 14, 30).set(UpperLegL, -30).set(LowerLegL, 30);
  out.push_back(keys("hero/throw", "throw", 0.7f, false, Ground::Feet,
                     {{0, standPose()}, {0.25f, windUp}, {0.38f, release, Ease::Out}, {0.7f, standPose()}}));
}

// Most clips here turn ground fitting off, because the body's height comes from the jump or the
// root motion. The landing and sidesteps keep the feet as reference, and the rolls use the body,
// since the back touches down.
void air(std::vector<ClipSpec>& out) {
  Pose take = crouchPose();
  Pose up = standPose();
  up = armsUp(up);
  up.both(UpperArmL, -140, 0, -25)
      .set(UpperLegL, -60)
      .set(LowerLegL, 90)
      .set(FootL, 10)
      .set(UpperLegR, 10)
      .set(LowerLegR, 30);
  // The last two keys are the same pose, so the body holds its stretch from 0.2 seconds to the end
  // rather than returning to the crouch while still rising.
  out.push_back(
      keys("hero/jump_up", "jump_up", 0.45f, false, Ground::None, {{0, take}, {0.2f, up, Ease::Out}, {0.45f, up}}));
  Pose tuck = standPose();
  tuck.both(UpperLegL, -45, 0, -6)
      .both(LowerLegL, 70)
      .both(FootL, 20)
      .both(UpperArmL, -40, 0, -45)
      .both(LowerArmL, -30);
  out.push_back(keys("hero/in_air", "in_air", 1.0f, true, Ground::None,
                     {{0, tuck},
                      {0.5f, Pose(tuck).add(UpperArmL, 0, 0, -8).add(UpperArmR, 0, 0, 8).add(UpperLegL, -6)},
                      {1.0f, tuck}}));
  // A long fall: the limbs flail (the ragdoll takes over part way).
  std::vector<Key> flail;
  // Six keys, 0.2 seconds apart, reach exactly the clip's length of 1.0. The count is even, so the
  // first and last poses are opposite swings; making this clip loop would need an odd number of
  // keys.
  for (int i = 0; i <= 5; ++i) {
    Pose p = standPose();
    const float s = (i % 2) ? 1.0f : -1.0f;
    // Left and right get opposite swings around the same middle. With s at 1 the left arm stands
    // at -90 and the right at -150, and the thighs in the next line at -10 and -50; with s at -1
    // they trade places.
    p.both(UpperArmL, -120, 0, -60).add(UpperArmL, 30 * s).add(UpperArmR, -30 * s);
    p.both(LowerArmL, -30).set(UpperLegL, -30 + 20 * s).set(UpperLegR, -30 - 20 * s).both(LowerLegL, 40);
    p.set(Spine, -15).set(Head, -20);
    flail.push_back({0.2f * static_cast<float>(i), p});
  }
  out.push_back(keys("hero/fall", "fall", 1.0f, false, Ground::None, flail));
  Pose absorb = crouchPose();
  out.push_back(
      keys("hero/land", "land", 0.45f, false, Ground::Feet,
           {{0, Pose(absorb).both(UpperArmL, -60, 0, -30)}, {0.12f, absorb, Ease::Out}, {0.45f, standPose()}}));
  // Vaults over a low obstacle (three variants) and a climb over a high one.
  Pose hop = tuck;
  hop.both(UpperLegL, -80, 0, -5).both(LowerLegL, 120);
  Pose vaultSide = standPose();
  vaultSide.set(Hips, 0, 0, 40)
      .both(UpperLegL, -70, 0, 20)
      .both(LowerLegL, 20)
      .set(UpperArmL, -60, 0, -10)
      .set(LowerArmL, -10);
  vaultSide.set(UpperLegL, -70, 0, 18).set(UpperLegR, -70, 0, -18);
  Pose dive = standPose();
  dive.set(Hips, 60).set(Head, -50).both(UpperArmL, -150, 0, -10).both(UpperLegL, 20).both(LowerLegL, 60);
  // The vaults' root motion carries the body over the obstacle on top of the jump that starts
  // them: up first (the jump alone reaches 0.8 m, the obstacles stand 1.0 to 1.4 m and more), then
  // forward across, then down again while the jump's arc comes back to the ground.
  struct Over {
    float rise, riseEnd, holdEnd, landEnd;  // metres up, reached at riseEnd, held, gone at landEnd
    float forward, forwardStart, forwardEnd;
  };
  // Height and forward travel run on separate clocks. The low vaults rise 0.9 by 0.2 seconds, hold
  // it until 0.5 and lose it by 0.8, while moving 1.6 forward between 0.08 and 0.55. At holdEnd
  // both branches give 1, so the height does not jump. Height returns to zero but the forward
  // distance stays. The two times of each phase must differ, as their difference is a divisor.
  auto overRoot = [](ClipSpec c, Over o) {
    c.rootPos = [o](float t) {
      auto phase = [](float t0, float t1, float x) { return std::clamp((x - t0) / (t1 - t0), 0.0f, 1.0f); };
      const float up = t < o.holdEnd ? ease(Ease::Out, phase(0.0f, o.riseEnd, t))
                                     : 1.0f - ease(Ease::In, phase(o.holdEnd, o.landEnd, t));
      return glm::vec3(0.0f, o.rise * up, o.forward * ease(Ease::InOut, phase(o.forwardStart, o.forwardEnd, t)));
    };
    return c;
  };
  const Pose variants[3] = {hop, vaultSide, dive};
  for (int v = 0; v < 3; ++v) {
    ClipSpec c = keys("hero/vault_low" + std::to_string(v), "vault_low" + std::to_string(v), 0.8f, false, Ground::None,
                      {{0, crouchPose()}, {0.35f, variants[v]}, {0.65f, crouchPose()}, {0.8f, standPose()}});
    out.push_back(overRoot(c, {0.9f, 0.2f, 0.5f, 0.8f, 1.6f, 0.08f, 0.55f}));
  }
  Pose reach = armsUp(standPose());
  Pose pull = armsUp(Pose{});
  pull.both(UpperArmL, -60, 0, -20).both(LowerArmL, -120).set(UpperLegL, -90).set(LowerLegL, 110).set(Spine, 30);
  ClipSpec over = keys("hero/vault_high", "vault_high", 1.3f, false, Ground::None,
                       {{0, crouchPose()}, {0.2f, reach}, {0.5f, pull}, {1.3f, standPose()}});
  // The root is back at its starting height by 0.9 seconds, well before the clip ends at 1.3. The
  // remaining time is spent straightening up, with no root motion left.
  out.push_back(overRoot(over, {1.3f, 0.22f, 0.6f, 0.9f, 1.5f, 0.12f, 0.6f}));
  // Wall runs: the running cycle tilted away from the wall, and up a wall.
  for (int side = 0; side < 2; ++side) {
    Gait g;
    g.period = 0.6f;
    g.thigh = 40;
    g.kneeSwing = 90;
    g.armSwing = 40;
    g.lean = 10;
    const float roll = side ? 22.0f : -22.0f;  // left wall: lean right, feet to the wall
    // The whole body tilts with the hips, and the head takes half of it back: a roll of 22 degrees
    // leaves the head at 11. Adding instead of setting keeps the lean and sway of the running
    // cycle underneath.
    g.overlay = [roll](Pose& p, float) {
      p.add(Hips, 0, 0, roll);
      p.add(Head, 0, 0, -roll * 0.5f);
    };
    ClipSpec c = gaitClip(side ? "hero/wallrun_r" : "hero/wallrun_l", side ? "wallrun_r" : "wallrun_l", g);
    // The feet run on a wall, so there is no floor to fit the body to, and any foot contacts that
    // came with the gait are dropped. Both changes must follow the gaitClip call, which makes the
    // clip.
    c.ground = Ground::None;
    c.contacts.clear();
    out.push_back(c);
  }
  Gait upWall;
  upWall.period = 0.55f;
  upWall.thigh = 50;
  upWall.kneeSwing = 100;
  upWall.kneeStance = 30;
  upWall.armSwing = 45;
  upWall.lean = -8;
  upWall.overlay = [](Pose& p, float) { p.add(UpperLegL, -25).add(UpperLegR, -25); };
  ClipSpec wallUp = gaitClip("hero/wallrun_up", "wallrun_up", upWall);
  wallUp.ground = Ground::None;
  wallUp.contacts.clear();
  out.push_back(wallUp);
  // Evasions.
  Pose ball = crouchPose();
  ball.set(Spine, 45)
      .set(Chest, 40)
      .set(Head, -30)
      .both(UpperLegL, -110)
      .both(LowerLegL, 140)
      .both(UpperArmL, -60, 0, -10)
      .both(LowerArmL, -100);
  // Makes a tumble by turning the hips through a full circle, forward for a dir of 1 and backward
  // for -1. The half turn needs its own key: 0 and 360 degrees are the same orientation, so
  // without it the direction of the turn, or the turn itself, could be lost. Linear easing keeps
  // the spin from stalling at the half turn. For the same reason the last key can be the standing
  // pose without unwinding anything.
  auto roll = [&](const char* name, float dir, glm::vec3 move) {
    Pose half = ball, full = ball;
    half.set(Hips, 180 * dir);
    full.set(Hips, 360 * dir);
    ClipSpec c = keys(std::string("hero/") + name, name, 0.8f, false, Ground::Body,
                      {{0, crouchPose()},
                       {0.15f, ball},
                       {0.4f, half, Ease::Linear},
                       {0.62f, full, Ease::Linear},
                       {0.8f, standPose()}});
    out.push_back(withRoot(c, move, 0.05f, 0.75f));
  };
  roll("evade_f", 1, {0, 0, 2.6f});
  roll("evade_b", -1, {0, 0, -2.0f});
  for (int side = 0; side < 2; ++side) {
    Pose lean = crouchPose();
    // The right step is the mirror of the left: signs flip and the legs trade roles. On the left
    // the two thighs get -30 and -15; on the right the left thigh gets 15 and the right one 30.
    lean.set(Hips, 0, 0, side ? -25.0f : 25.0f)
        .add(UpperLegL, 0, 0, side ? 15.0f : -30.0f)
        .add(UpperLegR, 0, 0, side ? 30.0f : -15.0f);
    ClipSpec c = keys(side ? "hero/evade_r" : "hero/evade_l", side ? "evade_r" : "evade_l", 0.6f, false, Ground::Feet,
                      {{0, standPose()}, {0.2f, lean}, {0.6f, standPose()}});
    out.push_back(withRoot(c, {side ? 2.2f : -2.2f, 0, 0}, 0.05f, 0.45f));
  }
}

void actions(std::vector<ClipSpec>& out) {
  // Dances.
  for (int d = 1; d <= 3; ++d) {
    std::vector<Key> k;
    // Nine keys, 0.4 seconds apart, end at 3.2, the clip's length. The first and last index are
    // both even and give the same pose, so the dance loops without a jump. Any change must keep
    // the number of steps even and the length in line.
    for (int i = 0; i <= 8; ++i) {
      Pose p = standPose();
      const float s = (i % 2) ? 1.0f : -1.0f;
      if (d == 1) {
        p.both(UpperArmL, -160, 0, -20)
            .add(UpperArmL, 0, 0, 20 * s)
            .add(UpperArmR, 0, 0, 20 * s)
            .set(Hips, 0, 0, 8 * s);
      } else if (d == 2) {
        // The arms pump against each other around -90: at one beat the left is at -50 and the
        // right at -130, at the next the reverse.
        p.set(UpperArmL, -90 + 40 * s, 0, -20)
            .set(UpperArmR, -90 - 40 * s, 0, 20)
            .both(LowerArmL, -80)
            .both(UpperLegL, -15, 0, -10)
            .both(LowerLegL, 30);
        p.set(Hips, 0, 20 * s);
      } else {
        p.set(UpperLegL, s > 0 ? -60 : -5)
            .set(LowerLegL, s > 0 ? 90 : 5)
            .set(UpperArmR, -170, 0, 10)
            .set(UpperArmL, -20, 0, -60)
            .set(Chest, 0, 15 * s);
      }
      k.push_back({0.4f * static_cast<float>(i), p});
    }
    out.push_back(keys("hero/dance" + std::to_string(d), "dance" + std::to_string(d), 3.2f, true, Ground::Feet, k));
  }
  Pose grab = standPose();
  grab.both(UpperArmL, -80, 0, -5).both(LowerArmL, -20).set(Spine, 15).set(UpperLegL, -25).set(LowerLegL, 25);
  Pose yank = standPose();
  yank.both(UpperArmL, -40, 0, -10).both(LowerArmL, -100).set(Spine, -10).set(UpperLegR, -20).set(LowerLegR, 30);
  out.push_back(keys("hero/pull", "pull", 1.2f, false, Ground::Feet,
                     {{0, standPose()}, {0.4f, grab}, {0.8f, yank}, {1.2f, standPose()}}));
  Pose press = standPose();
  press.set(UpperArmR, -85, 0, 0).set(LowerArmR, -5).set(Chest, 5, -15);
  out.push_back(keys(
      "hero/push", "push", 1.0f, false, Ground::Feet,
      {{0, standPose()}, {0.35f, Pose(press).set(LowerArmR, -60)}, {0.5f, press, Ease::Out}, {1.0f, standPose()}}));
  // Hits, blocks, deaths, revival and the two stand-ups.
  Pose recoil = standPose();
  // Also the first stage of die01, so a deadly hit begins like an ordinary one before the body
  // goes down.
  recoil.set(Spine, -18).set(Chest, -10, 10).set(Head, -25).both(UpperArmL, -30, 0, -40).both(LowerArmL, -50);
  out.push_back(keys("hero/got_hit", "got_hit", 0.6f, false, Ground::Feet,
                     {{0, standPose()}, {0.12f, recoil, Ease::Out}, {0.6f, standPose()}}));
  // Shared by block, which raises the guard by 0.1 seconds and holds it until 0.35, and by the
  // looping defend, which starts and ends in it. The two can therefore follow each other without
  // moving the arms.
  Pose guardUp = standPose();
  guardUp.both(UpperArmL, -100, 0, 15)
      .both(LowerArmL, -120)
      .set(Head, 15)
      .both(UpperLegL, -12)
      .both(LowerLegL, 25)
      .both(FootL, -10);
  out.push_back(keys("hero/block", "block", 0.5f, false, Ground::Feet,
                     {{0, standPose()}, {0.1f, guardUp, Ease::Out}, {0.35f, guardUp}, {0.5f, standPose()}}));
  out.push_back(keys("hero/defend", "defend", 1.0f, true, Ground::Feet,
                     {{0, guardUp}, {0.5f, Pose(guardUp).add(Chest, 3)}, {1.0f, guardUp}}));
  Pose kneel = standPose();
  kneel.both(UpperLegL, -40, 0, -5).both(LowerLegL, 120).both(FootL, 40).set(Spine, 25).set(Head, 20);
  // The body lies still from 1.1 seconds on, and the clip stays in the lying pose at its end.
  // Fitting goes by the body and not the feet, since the feet no longer carry the weight; die02
  // works the same way.
  out.push_back(keys("hero/die01", "die01", 1.4f, false, Ground::Body,
                     {{0, standPose()}, {0.35f, recoil}, {1.1f, lyingOnBack(), Ease::In}, {1.4f, lyingOnBack()}}));
  out.push_back(keys("hero/die02", "die02", 1.6f, false, Ground::Body,
                     {{0, standPose()}, {0.5f, kneel}, {1.3f, lyingOnFront(), Ease::In}, {1.6f, lyingOnFront()}}));
  Pose sit = standPose();
  sit.set(Hips, -30).set(Spine, 40).both(UpperLegL, -60).both(LowerLegL, 100).both(UpperArmL, 10, 0, -20);
  out.push_back(keys("hero/revive", "revive", 2.2f, false, Ground::Body,
                     {{0, lyingOnBack()}, {0.8f, sit}, {1.5f, crouchPose()}, {2.2f, standPose()}}));
  // The get-ups start where the ragdoll left the body: the hero has been turned so that the head
  // lies to his right, and he turns towards his front as he rises.
  Pose backAcross = lyingOnBack();
  backAcross.add(Hips, 0, -90);
  // The turn to the front is spread over the rise: the hips go from -90 degrees lying, to -30
  // sitting, to 0 in the crouch. The plain sit is left untouched because the revival, which starts
  // without a turn, uses it above.
  Pose sitTurning = sit;
  sitTurning.add(Hips, 0, -30);
  out.push_back(keys("hero/standup_back", "standup_back", 2.0f, false, Ground::Body,
                     {{0, backAcross}, {0.7f, sitTurning}, {1.4f, crouchPose()}, {2.0f, standPose()}}));
  // The ragdoll leaves him flat, lying across his facing.
  Pose frontAcross = lyingOnFront();
  frontAcross.add(Hips, 0, 90);
  Pose pushUp = lyingOnFront();
  // Takes over the flat pose without the quarter turn, because setting the hips replaces pitch and
  // turn together. The 45 degrees lie halfway between the 90 of the first key and the 0 of the
  // kneeling one.
  pushUp.both(UpperArmL, -90, 0, -10).both(LowerArmL, -20).set(Hips, 60, 45);
  out.push_back(keys("hero/standup_front", "standup_front", 2.0f, false, Ground::Body,
                     {{0, frontAcross}, {0.6f, pushUp}, {1.2f, kneel}, {2.0f, standPose()}}));
}

// The clips link up through shared poses: climb_ready ends in the reach that both upward climbs
// start from, and the climbs end in the hang that the downward climbs, shimmies, corners and
// pull-up begin with. Altering either pose moves the joints between those clips.
void climbing(std::vector<ClipSpec>& out) {
  const Pose hang = hangPose();
  Pose reach = armsUp(standPose());
  reach.both(UpperLegL, -20).both(LowerLegL, 40).both(FootL, -20);
  out.push_back(
      keys("hero/climb_ready", "climb_ready", 0.35f, false, Ground::None, {{0, crouchPose()}, {0.35f, reach}}));
  Pose pullA = hang, pullB = hang;
  pullA.set(UpperArmL, -160, 0, -15)
      .set(UpperArmR, -110, 0, 20)
      .set(LowerArmR, -90)
      .set(UpperLegL, -60)
      .set(LowerLegL, 90);
  // Must come after the changes to pullA, because it mirrors the finished pose. Climbing up plays
  // pullA then pullB and climbing down plays them the other way round, so an edit to pullA reaches
  // both directions.
  pullB = pullA.mirrored();
  out.push_back(keys("hero/climb_up", "climb_up", 1.0f, false, Ground::None,
                     {{0, reach}, {0.35f, pullA}, {0.7f, pullB}, {1.0f, hang}}));
  out.push_back(keys("hero/climb_up_short", "climb_up_short", 0.6f, false, Ground::None,
                     {{0, reach}, {0.3f, pullA}, {0.6f, hang}}));
  out.push_back(keys("hero/climb_down", "climb_down", 1.0f, false, Ground::None,
                     {{0, hang}, {0.35f, pullB}, {0.7f, pullA}, {1.0f, hang}}));
  out.push_back(keys("hero/climb_down_short", "climb_down_short", 0.6f, false, Ground::None,
                     {{0, hang}, {0.3f, pullB}, {0.6f, hang}}));
  out.push_back(
      keys("hero/hang_idle", "hang_idle", 2.0f, true, Ground::None,
           {{0, hang}, {1.0f, Pose(hang).add(UpperLegL, -6).add(UpperLegR, -6).add(Spine, 3)}, {2.0f, hang}}));
  // Shimmies: hand over hand, the leading hand moves in the first half of the cycle.
  for (int side = 0; side < 2; ++side) {
    Pose lead = hang, follow = hang;
    lead.set(side ? UpperArmR : UpperArmL, -160, 0, side ? 35.0f : -35.0f).set(Hips, 0, 0, side ? 6.0f : -6.0f);
    follow.set(side ? UpperArmL : UpperArmR, -175, 0, side ? -5.0f : 5.0f);
    out.push_back(keys(side ? "hero/shimmy_r" : "hero/shimmy_l", side ? "shimmy_r" : "shimmy_l", 1.0f, true,
                       Ground::None, {{0, hang}, {0.5f, lead}, {0.75f, follow}, {1.0f, hang}}));
    Pose end = hang;
    end.set(side ? UpperArmR : UpperArmL, -140, 0, side ? 50.0f : -50.0f).set(Head, 0, side ? 40.0f : -40.0f);
    out.push_back(keys(side ? "hero/hang_end_r" : "hero/hang_end_l", side ? "hang_end_r" : "hang_end_l", 1.5f, true,
                       Ground::None, {{0, end}, {0.75f, Pose(end).add(Spine, 3)}, {1.5f, end}}));
    Pose turn = hang;
    // Hips and chest together turn 60 degrees at the middle of the clip and are back at 0 by its
    // end. The clip only shows the body bending round the corner; it leaves no lasting turn
    // behind.
    turn.set(Hips, 0, side ? 40.0f : -40.0f).set(Chest, 0, side ? 20.0f : -20.0f);
    out.push_back(keys(side ? "hero/corner_r" : "hero/corner_l", side ? "corner_r" : "corner_l", 0.8f, false,
                       Ground::None, {{0, hang}, {0.4f, turn}, {0.8f, hang}}));
  }
  Pose swingUp = hang;
  swingUp.both(UpperLegL, -70).both(LowerLegL, 40).set(Spine, -10);
  out.push_back(keys("hero/hang_overhang", "hang_overhang", 0.8f, false, Ground::None,
                     {{0, hang}, {0.4f, swingUp}, {0.8f, hang}}));
  Pose chestOver = armsUp(Pose{});
  chestOver.both(UpperArmL, -40, 0, -10).both(LowerArmL, -100).set(Spine, 35).set(Chest, 20);
  // Continues from the chest-over pose, so the bent spine and chest carry through while the arms
  // push down and the left knee comes up. No root motion is added here, unlike in the vaults.
  Pose kneeUp = chestOver;
  kneeUp.set(UpperLegL, -110).set(LowerLegL, 120).both(UpperArmL, 10, 0, -20).both(LowerArmL, -20);
  out.push_back(keys("hero/pull_up", "pull_up", 1.4f, false, Ground::None,
                     {{0, hang}, {0.45f, chestOver}, {0.9f, kneeUp}, {1.4f, standPose()}}));
  Pose spread = hang;
  spread.set(UpperArmL, -150, 0, -35)
      .set(UpperArmR, -130, 0, 35)
      .set(LowerArmR, -40)
      .both(UpperLegL, -35, 0, -15)
      .both(LowerLegL, 60);
  out.push_back(keys("hero/wall_idle", "wall_idle", 2.0f, true, Ground::None,
                     {{0, spread}, {1.0f, Pose(spread).add(Spine, 2)}, {2.0f, spread}}));
  Pose stepA = spread, stepB = spread.mirrored();
  stepA.set(UpperLegL, -60, 0, -12).set(LowerLegL, 90);
  // Mirrors the finished step so that the other side climbs identically. The upward and downward
  // clips use the two steps in opposite order and pass through the spread pose between them.
  stepB = stepA.mirrored();
  out.push_back(keys("hero/wall_up", "wall_up", 1.0f, true, Ground::None,
                     {{0, spread}, {0.25f, stepA}, {0.5f, spread}, {0.75f, stepB}, {1.0f, spread}}));
  out.push_back(keys("hero/wall_down", "wall_down", 1.0f, true, Ground::None,
                     {{0, spread}, {0.25f, stepB}, {0.5f, spread}, {0.75f, stepA}, {1.0f, spread}}));
  Pose push = crouchPose();
  push.both(UpperArmL, -120, 0, -40);
  out.push_back(
      keys("hero/jump_off", "jump_off", 0.5f, false, Ground::None, {{0, hang}, {0.2f, push}, {0.5f, standPose()}}));
}

void swimmingAndFlying(std::vector<ClipSpec>& out) {
  Pose tread = standPose();
  tread.both(UpperArmL, -30, 0, -50).both(LowerArmL, -40).both(UpperLegL, -30).both(LowerLegL, 50);
  out.push_back(keys("hero/swim_tread", "swim_tread", 2.0f, true, Ground::None,
                     {{0, tread},
                      {0.5f, Pose(tread).add(UpperArmL, 0, 0, 15).add(UpperArmR, 0, 0, -15).add(UpperLegL, -15)},
                      {1.0f, tread},
                      {1.5f, Pose(tread).add(UpperArmL, 0, 0, -10).add(UpperArmR, 0, 0, 10).add(UpperLegR, -15)},
                      {2.0f, tread}}));
  // The crawl: the body lies forward, arms stroke in turn, legs flutter. The swimmer floats with
  // his feet 1.6 below the surface, so the surface strokes lift the hips to lay the back at the
  // waterline; the dive stroke stays under.
  auto crawl = [](float pitch, float roll, float lift) {
    // Returns a pose function with its own copies of the three numbers, so it can be kept in the
    // clip and called later, after this lambda is gone.
    return [pitch, roll, lift](float t) {
      // Turns the time into a phase from 0 to 1. The 1.4 must equal the length given to the clips
      // below; the sines then complete 1, 2 or 3 whole waves and the loop closes without a jump.
      const float ph = t / 1.4f;
      Pose p = prone(pitch);
      p.hips = glm::vec3(0.0f, lift + 0.04f * std::sin(kTau * ph * 2), 0.0f);
      // The arms are half a cycle apart. At phase 0 the left is overhead at -180 and the right
      // lies along the body at 0; at phase 0.5 they have swapped.
      p.set(UpperArmL, -90 - 90 * std::cos(kTau * ph), 0, -15).set(UpperArmR, -90 + 90 * std::cos(kTau * ph), 0, 15);
      p.both(LowerArmL, -20);
      // The legs kick three times per arm cycle in opposite directions, each thigh moving between
      // -7 and 17 degrees.
      p.set(UpperLegL, 5 + 12 * std::sin(kTau * ph * 3)).set(UpperLegR, 5 - 12 * std::sin(kTau * ph * 3));
      // Added to the hips after prone has set their pitch, so the body rolls with the strokes
      // without losing it. In swim_l the fixed -25 makes the roll move between -35 and -15.
      p.add(Hips, 0, 0, roll + 10 * std::sin(kTau * ph));
      return p;
    };
  };
  const std::tuple<const char*, float, float, float> strokes[] = {
      {"swim_f", 75, 0, 0.55f}, {"swim_l", 60, -25, 0.5f}, {"swim_r", 60, 25, 0.5f}, {"dive_f", 100, 0, 0.0f}};
  for (const auto& [name, pitch, roll, lift] : strokes) {
    ClipSpec c;
    c.path = std::string("hero/") + name;
    c.name = name;
    c.loop = true;
    c.length = 1.4f;
    c.ground = Ground::None;
    c.pose = crawl(pitch, roll, lift);
    out.push_back(c);
  }
  Pose sink = tread;
  sink.set(Hips, 30).set(Head, -20);
  out.push_back(keys("hero/dive_idle", "dive_idle", 2.0f, true, Ground::None,
                     {{0, sink}, {1.0f, Pose(sink).add(UpperArmL, 0, 0, 10).add(UpperArmR, 0, 0, -10)}, {2.0f, sink}}));
  Pose hover = standPose();
  hover.both(UpperArmL, -10, 0, -60).both(LowerArmL, -20).both(UpperLegL, -10).both(LowerLegL, 20).both(FootL, 40);
  out.push_back(
      keys("hero/fly_hover", "fly_hover", 2.0f, true, Ground::None,
           {{0, hover}, {1.0f, Pose(hover).add(UpperArmL, 0, 0, 10).add(UpperArmR, 0, 0, -10)}, {2.0f, hover}}));
  Pose super = prone(80);
  super.set(UpperArmR, -170, 0, 5).set(UpperArmL, -10, 0, -15).set(LowerArmL, -10);
  const std::tuple<const char*, float, float> flights[] = {
      {"fly_f", 0, 0}, {"fly_l", 0, -30}, {"fly_r", 0, 30}, {"fly_b", -60, 0}};
  for (const auto& [name, pitch, roll] : flights) {
    Pose p = super;
    // The offsets go on top of the pitch of 80, so flying backward ends at 20, nearly upright. The
    // head keeps the angle prone chose for 80 and does not follow the change.
    p.add(Hips, pitch, 0, roll);
    out.push_back(keys(std::string("hero/") + name, name, 1.5f, true, Ground::None,
                       {{0, p}, {0.75f, Pose(p).add(UpperLegL, -6).add(UpperLegR, 6)}, {1.5f, p}}));
  }
}

}  // namespace

// The base that many poses here are changed from, so an edit shows in a large part of the clips.
// The leg pitches of -3, 5 and -2 add up to 0, which keeps the soles level.
Pose standPose() {
  Pose p;
  p.both(UpperArmL, 4, 0, -9).both(LowerArmL, -12).both(HandL, 0, 0, -4);
  p.both(UpperLegL, -3, 0, -2).both(LowerLegL, 5).both(FootL, -2);
  return p;
}

// A stance with the left leg forward and the right leg back. The chest turns by -10 and the head
// by 10, so the face still points straight ahead. The punches and kicks start and end here.
Pose fightPose() {
  Pose p;
  p.both(UpperArmL, -50, 0, -20).both(LowerArmL, -115).both(HandL, 0, 0, 10);
  p.set(UpperLegL, -22, 0, -6).set(UpperLegR, 8, 0, 8).both(LowerLegL, 20).both(FootL, -8);
  p.set(Chest, 4, -10).set(Spine, 6).set(Head, -6, 10);
  return p;
}

Pose lyingOnBack() {
  Pose p;
  p.set(Hips, -88)
      .set(Head, 10)
      .both(UpperArmL, -20, 0, -45)
      .both(LowerArmL, -20)
      .both(UpperLegL, 0, 0, -8)
      .both(LowerLegL, 5)
      .both(FootL, -30);
  return p;
}

// Face down, the arms spread on the ground beside the head: arms pointing into the ground would
// prop the body up on the hands with the legs in the air once the clip is set on the ground.
Pose lyingOnFront() {
  Pose p;
  // The face is turned 60 degrees aside and bent back, as the head could not lie flat looking
  // down, and the feet are stretched so that the toes do not hold the legs up.
  p.set(Hips, 88)
      .set(Head, -40, 60)
      .both(UpperArmL, 10, 0, -50)
      .both(LowerArmL, -10)
      .both(UpperLegL, 0, 0, -8)
      .both(LowerLegL, 10)
      .both(FootL, 60);
  return p;
}

ClipEvent event(float time, const std::string& function) {
  ClipEvent e;
  e.time = time;
  e.function = function;
  return e;
}

// Builds on the plain event and adds the number. The kind of argument has to be set along with the
// value, since it is what marks the event as carrying an integer.
ClipEvent event(float time, const std::string& function, int arg) {
  ClipEvent e = event(time, function);
  e.arg = ClipEvent::Arg::Int;
  e.i = arg;
  return e;
}

// Appends to the list and leaves what is already in it. Each clip's path becomes its output file,
// so paths must be unique across the whole list: with a repeated path the later clip would
// overwrite the earlier one, and the check mode would then report a difference unless both had the
// same text.
void heroClips(std::vector<ClipSpec>& out) {
  locomotion(out);
  strikes(out);
  air(out);
  actions(out);
  climbing(out);
  swimmingAndFlying(out);
}

}  // namespace animgen
