// Clips of the guards, the civilians and the spectators (played by name by their clip players).
#include <algorithm>
#include <cmath>

#include "content.h"

namespace animgen {

namespace {

// The knee swing of 40 and the elbow of 12 suit a walk. Both runs below start from the same call
// and then overwrite kneeSwing and set flight on the returned copy, so a change here reaches walks
// and runs alike.
Gait walkGait(float period, float thigh, float arm, float lean) {
  Gait g;
  g.period = period;
  g.speed = 0;  // moved by their navigation agents
  g.thigh = thigh;
  g.kneeSwing = 40;
  g.armSwing = arm;
  g.elbow = 12;
  g.lean = lean;
  return g;
}

// Five falls: backward, forward, to the knees and over, a spin to the side, a slump to the side.
void deaths(const std::string& folder, std::vector<ClipSpec>& out) {
  // Each fall leaves from this pose at time 0 and ends with two keys of the same lying pose, so
  // the body rests for the last 0.3 or 0.4 seconds instead of stopping on the frame it lands.
  const Pose stand = standPose();
  Pose recoil = stand;
  recoil.set(Spine, -20).set(Head, -25).both(UpperArmL, -40, 0, -50).both(LowerArmL, -40);
  Pose kneel = stand;
  // The pitches of thigh and knee add up: -40 and 125 leave the shin about 85 degrees from
  // upright, so it lies almost flat behind the knee.
  kneel.both(UpperLegL, -40, 0, -5).both(LowerLegL, 125).both(FootL, 40).set(Spine, 25).set(Head, 25);
  Pose spin = recoil;
  // Copied from recoil, so the arms and back stay flung out while the hips turn 120 degrees.
  spin.set(Hips, 0, 120, 20);
  Pose side = lyingOnBack();
  // set() replaces the whole rotation that lyingOnBack() gave the hips, but leaves that pose's
  // hips offset as it was. The same holds for curled and lyingOnFront() below.
  side.set(Hips, -80, 0, 80).both(UpperArmL, -60, 0, -20);
  Pose curled = lyingOnFront();
  curled.set(Hips, 85, 0, -75).both(UpperLegL, -60).both(LowerLegL, 90);
  const std::vector<std::vector<Key>> falls = {
      {{0, stand}, {0.3f, recoil, Ease::Out}, {1.1f, lyingOnBack(), Ease::In}, {1.5f, lyingOnBack()}},
      {{0, stand},
       {0.35f, Pose(stand).set(Spine, 30).set(Head, 30)},
       {1.1f, lyingOnFront(), Ease::In},
       {1.5f, lyingOnFront()}},
      {{0, stand}, {0.5f, kneel}, {1.2f, lyingOnFront(), Ease::In}, {1.6f, lyingOnFront()}},
      {{0, stand}, {0.4f, spin}, {1.2f, side, Ease::In}, {1.5f, side}},
      {{0, stand}, {0.6f, kneel}, {1.3f, curled, Ease::In}, {1.7f, curled}},
  };
  // The clip length is the time of the last key, 1.7 for the fifth fall, so the key times can
  // change without a second edit. The fixed "0" in the name gives two digits only up to nine
  // falls.
  for (std::size_t i = 0; i < falls.size(); ++i) {
    const std::string name = "death0" + std::to_string(i + 1);
    out.push_back(keys(folder + "/" + name, name, falls[i].back().time, false, Ground::Body, falls[i]));
  }
}

}  // namespace

// Appends to out and leaves what is already there. Poses are built by copying a base pose and
// overwriting a few bones, so a change to stand, attention, ready or cower carries into the poses
// copied from it. In the keys() calls here the length is written by hand and equals the last key's
// time; change the two together.
void npcClips(std::vector<ClipSpec>& out) {
  const Pose stand = standPose();
  Pose attention = stand;
  attention.both(UpperArmL, 2, 0, -5).set(Chest, -2);
  // Guards.
  out.push_back(keys("guard/idle", "idle", 2.5f, true, Ground::Feet,
                     {{0, attention}, {1.25f, Pose(attention).add(Chest, 2).add(Head, 0, 8)}, {2.5f, attention}}));
  Gait march = walkGait(1.1f, 24, 16, 2);
  out.push_back(gaitClip("guard/walking", "walking", march));
  // Starts as a walk with a shorter period and wider swings; the next two lines replace the
  // walking knee swing and add the flight.
  Gait run = walkGait(0.7f, 36, 34, 10);
  run.kneeSwing = 85;
  run.flight = 0.05f;
  out.push_back(gaitClip("guard/run", "run", run));
  Pose talkA = stand, talkB = stand;
  talkA.set(UpperArmR, -45, 0, 20).set(LowerArmR, -80).set(Head, 0, 10);
  talkB.set(UpperArmR, -30, 0, 35)
      .set(LowerArmR, -60)
      .set(UpperArmL, -30, 0, -25)
      .set(LowerArmL, -70)
      .set(Head, 5, -10);
  // Passing through talkA again on the way back leads the arms down in steps, and ending on stand
  // lets the clip repeat without a jump.
  out.push_back(keys("guard/talking", "talking", 3.0f, true, Ground::Feet,
                     {{0, stand}, {0.8f, talkA}, {1.8f, talkB}, {2.4f, talkA}, {3.0f, stand}}));
  Pose block = stand;
  // Thigh -15, knee 25 and foot -10 add up to 0, so the soles stay level while the knees give.
  block.set(UpperArmL, -100, 0, 10)
      .set(LowerArmL, -110)
      .set(UpperArmR, -40, 0, 20)
      .set(LowerArmR, -60)
      .both(UpperLegL, -15)
      .both(LowerLegL, 25)
      .both(FootL, -10);
  out.push_back(keys("guard/defend", "defend", 0.8f, false, Ground::Feet,
                     {{0, stand}, {0.15f, block, Ease::Out}, {0.55f, block}, {0.8f, stand}}));
  // The punches and kicks begin and end on this pose, so one can follow another without a jump.
  const Pose f = fightPose();
  Pose jab = f, hook = f;
  // The chest yaw brings the striking shoulder forward: positive for the left arm here, negative
  // for the right arm in hook, where the hips turn the same way and add to it.
  jab.set(UpperArmL, -88, 0, -4).set(LowerArmL, -6).set(Chest, 4, 28);
  hook.set(UpperArmR, -85, 0, -30).set(LowerArmR, -70).set(Chest, 6, -38).set(Hips, 0, -20);
  out.push_back(
      keys("guard/punch01", "punch01", 0.8f, false, Ground::Feet, {{0, f}, {0.3f, jab, Ease::Out}, {0.8f, f}}));
  out.push_back(
      keys("guard/punch02", "punch02", 0.9f, false, Ground::Feet, {{0, f}, {0.35f, hook, Ease::Out}, {0.9f, f}}));
  Pose chamber = f, front = f, side = f;
  // Both kicks pass through this folded leg before and after the strike. In kicking01 the knee
  // opens from 110 to 10 degrees between 0.3 and 0.45 seconds, which makes the snap.
  chamber.set(UpperLegR, -85, 0, 5).set(LowerLegR, 110).set(FootR, 20);
  front.set(UpperLegR, -90, 0, 5).set(LowerLegR, 10).set(FootR, 30).set(Spine, -12);
  side.set(UpperLegR, -55, 0, 60).set(LowerLegR, 15).set(Hips, 0, -40).set(Spine, -10, 0, -12);
  out.push_back(keys("guard/kicking01", "kicking01", 1.0f, false, Ground::Feet,
                     {{0, f}, {0.3f, chamber}, {0.45f, front, Ease::Out}, {0.7f, chamber}, {1.0f, f}}));
  out.push_back(keys("guard/kicking02", "kicking02", 1.1f, false, Ground::Feet,
                     {{0, f}, {0.3f, chamber}, {0.5f, side, Ease::Out}, {0.8f, chamber}, {1.1f, f}}));
  Pose ready = stand;
  // Left thigh -20 and knee 20 cancel out, so the shin stays upright under the advanced knee. The
  // right arm leads because rig_def.cpp hangs the sword on hand_R.
  ready.set(UpperArmR, -35, 0, 12).set(LowerArmR, -65).set(UpperLegL, -20).set(LowerLegL, 20);
  Pose raise = ready, chop = ready, wind = ready, sweep = ready;
  raise.set(UpperArmR, -165, 0, 15).set(LowerArmR, -40).set(Chest, -8);
  chop.set(UpperArmR, -45, 0, -10).set(LowerArmR, -10).set(Chest, 20, 15).set(Spine, 12);
  // With the arm pitched to -85, roll swings it sideways at about shoulder height: from 75 here to
  // -40 in sweep is a cut of 115 degrees across the body.
  wind.set(UpperArmR, -85, 0, 75).set(Chest, 0, -35);
  sweep.set(UpperArmR, -85, 0, -40).set(LowerArmR, -5).set(Chest, 4, 38);
  out.push_back(keys("guard/sword01", "sword01", 1.0f, false, Ground::Feet,
                     {{0, ready}, {0.35f, raise}, {0.55f, chop, Ease::Out}, {1.0f, ready}}));
  out.push_back(keys("guard/sword02", "sword02", 1.0f, false, Ground::Feet,
                     {{0, ready}, {0.35f, wind}, {0.55f, sweep, Ease::Out}, {1.0f, ready}}));
  // Sitting on a bench (the seat at knee height) and on the ground.
  Pose bench;
  // The hips rest at 0.95 in rig_def.cpp, so this offset lowers them to 0.48 before the rig's
  // scale. The height is set by hand and goes with Ground::None; a different seat height needs a
  // different offset.
  bench.hips = {0, -0.47f, -0.05f};
  bench.both(UpperLegL, -88, 0, -6)
      .both(LowerLegL, 90)
      .both(FootL, 0)
      .both(UpperArmL, -35, 0, -10)
      .both(LowerArmL, -50)
      .set(Spine, 8)
      .set(Head, -6);
  out.push_back(keys("guard/sitting01", "sitting01", 3.0f, true, Ground::None,
                     {{0, bench}, {1.5f, Pose(bench).add(Chest, 3).add(Head, 0, 12)}, {3.0f, bench}}));
  // Like bench, this starts from an empty Pose and not from standPose(), so bones that aren't set
  // keep their rest rotation.
  Pose floor;
  floor.both(UpperLegL, -80, 0, -12)
      .both(LowerLegL, 5)
      .both(FootL, -20)
      .both(UpperArmL, 30, 0, -25)
      .both(LowerArmL, -10)
      .set(Spine, -12)
      .set(Head, 10);
  ClipSpec ground = keys("guard/sitting02", "sitting02", 3.0f, true, Ground::Body,
                         {{0, floor}, {1.5f, Pose(floor).add(Spine, 3)}, {3.0f, floor}});
  out.push_back(ground);
  Pose hitA = stand, hitB = stand;
  // The first hit throws the spine, chest and head back; the second folds them forward with the
  // arms drawn in. Both peak at 0.15 seconds and spend the rest of the clip recovering.
  hitA.set(Spine, -18).set(Chest, -10, 12).set(Head, -25).both(UpperArmL, -30, 0, -40);
  hitB.set(Spine, 25)
      .set(Chest, 10, -15)
      .set(Head, 20)
      .both(UpperArmL, -60, 0, -10)
      .both(LowerArmL, -90)
      .both(UpperLegL, -20)
      .both(LowerLegL, 35);
  out.push_back(keys("guard/gothit01", "gothit01", 0.7f, false, Ground::Feet,
                     {{0, stand}, {0.15f, hitA, Ease::Out}, {0.7f, stand}}));
  out.push_back(keys("guard/gothit02", "gothit02", 0.8f, false, Ground::Feet,
                     {{0, stand}, {0.15f, hitB, Ease::Out}, {0.8f, stand}}));
  // The civilians get the same five falls further down. The clip names repeat, but the folder
  // keeps the paths, and so the written files, apart.
  deaths("guard", out);

  // Civilians.
  out.push_back(
      keys("civilian/idle", "idle", 3.0f, true, Ground::Feet,
           {{0, stand}, {1.5f, Pose(stand).add(Chest, 2).add(Head, 0, -12).add(Hips, 0, 0, 2)}, {3.0f, stand}}));
  Gait stroll = walkGait(1.2f, 20, 14, 1);
  out.push_back(gaitClip("civilian/walking", "walking", stroll));
  Gait flee = walkGait(0.68f, 34, 10, 14);
  flee.kneeSwing = 80;
  flee.flight = 0.04f;
  // The time argument is ignored, so the arms hold one raised pose. both() overwrites the
  // rotations it is given and doesn't add to them.
  flee.overlay = [](Pose& p, float) { p.both(UpperArmL, -150, 0, -20).both(LowerArmL, -60); };  // hands up in panic
  out.push_back(gaitClip("civilian/run", "run", flee));
  Pose cower = stand;
  cower.both(UpperArmL, -150, 0, -35)
      .both(LowerArmL, -140)
      .set(Spine, 30)
      .set(Chest, 15)
      .set(Head, 25)
      .both(UpperLegL, -35)
      .both(LowerLegL, 60)
      .both(FootL, -20);
  // The chest turns 6 degrees to one side and then the other, passing the middle every 0.6
  // seconds, which reads as a tremble.
  out.push_back(keys("civilian/terrified", "terrified", 1.2f, true, Ground::Feet,
                     {{0, cower},
                      {0.3f, Pose(cower).add(Chest, 0, 6)},
                      {0.6f, cower},
                      {0.9f, Pose(cower).add(Chest, 0, -6)},
                      {1.2f, cower}}));
  Pose pray = stand;
  pray.both(UpperArmL, -70, 0, -35).both(LowerArmL, -80).both(HandL, -30).set(Head, -25);
  // The arms are raised with two add() calls because both() would replace their rotation. Pitch
  // has the same sign on both sides, so each gets -8.
  out.push_back(keys("civilian/dua", "dua", 2.4f, true, Ground::Feet,
                     {{0, pray}, {1.2f, Pose(pray).add(Head, 8).add(UpperArmL, -8).add(UpperArmR, -8)}, {2.4f, pray}}));
  deaths("civilian", out);

  // Spectators.
  Pose cheer = stand;
  cheer.both(UpperArmL, -170, 0, -25).both(LowerArmL, -20);
  Pose pump = cheer;
  // add() returns pump itself, so the assignment at the end of the chain sets pump's own hips
  // offset. The 0.06 lift at the middle key is the hop.
  pump.both(LowerArmL, -80).add(Hips, 0, 0, 0).hips = {0, 0.06f, 0};
  out.push_back(
      keys("spectator/Victory", "Victory", 1.0f, true, Ground::None, {{0, cheer}, {0.5f, pump}, {1.0f, cheer}}));
  Pose open = stand, shut = stand;
  // both() negates yaw for the right arm: -30 here opens the arms to -30 and 30, and 15 in shut
  // brings them to 15 and -15, towards each other.
  open.both(UpperArmL, -60, -30, -25).both(LowerArmL, -80);
  shut.both(UpperArmL, -60, 15, -5).both(LowerArmL, -85);
  out.push_back(keys("spectator/Clapping", "Clapping", 0.5f, true, Ground::Feet,
                     {{0, open}, {0.25f, shut, Ease::In}, {0.5f, open}}));
}

// The dialog box's opening swing and the heal pack button's rocking; the opening cut scenes' and
// the challenges' flights are in cutscene_paths.cpp.
void sequenceClips(std::vector<ClipSpec>& out) {
  ClipSpec dialog;
  dialog.path = "cutscene/dialog_open";
  dialog.name = "dialog_open";
  dialog.length = 0.4f;
  dialog.fps = 30.0f;
  dialog.objectMoves = false;
  dialog.objectTrack = [](float t, glm::vec3& pos, glm::vec3& euler) {
    // The min() holds the end pose for a time past the end. The 0.4 repeats dialog.length, since
    // the lambda captures nothing; change both together. As the ease goes from 0 to 1, the tilt
    // goes from 6 to 0.
    const float a = ease(Ease::Out, std::min(t / 0.4f, 1.0f));
    pos = glm::vec3(0.0f);
    euler = {0.0f, 0.0f, 6.0f * (1.0f - a)};
  };
  out.push_back(dialog);
  // A button asking to be pressed (the heal pack): it rocks on its centre until the HUD stops it.
  ClipSpec attention;
  attention.path = "cutscene/button_attention";
  attention.name = "button_attention";
  attention.loop = true;
  attention.length = 0.6f;
  attention.fps = 30.0f;
  attention.objectMoves = false;
  attention.objectTrack = [](float t, glm::vec3& pos, glm::vec3& euler) {
    pos = glm::vec3(0.0f);
    // One full sine wave fits the 0.6 second length, so the tilt is 0 at both ends and the loop
    // has no seam. It peaks at 14 after 0.15 seconds and at -14 after 0.45.
    euler = {0.0f, 0.0f, 14.0f * std::sin(2.0f * 3.14159265f * t / 0.6f)};
  };
  out.push_back(attention);
}

}  // namespace animgen
