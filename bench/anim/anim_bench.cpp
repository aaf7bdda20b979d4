// anim_bench: 60 characters of 20 bones, each with a two-layer state machine (a 2D blend tree of
// five clips on the base layer, switching every second to a second tree through a cross-fade; a
// masked upper-body layer at half weight), evaluated once per frame. Prints the time per frame.
//
//   anim_bench [frames]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/world.h"

// Builds 60 characters that share one controller, then runs the frames one by one: parameters are
// set first, with the clock stopped, and w.frame alone is timed. The sorted times give the printed
// figures.
int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  kb::World w;
  w.assets().setDataDir(KB_SOURCE_DIR "/data");
  kb::installAnimation(w);
  // The five clips of each tree sit at the centre and the four unit directions, so axis values
  // between -1 and 1 cover the blend. Walking moves Run to Walk, and its absence (ifNot) moves
  // Walk back, so one bool drives both cross-fades.
  const char* json =
      R"({"parameters":[{"name":"AxisX","type":"float"},{"name":"AxisY","type":"float"},{"name":"Walking","type":"bool"}],
    "layers":[
      {"name":"Base","states":[
        {"name":"Run","tree":{"type":"2d","parameters":["AxisX","AxisY"],"children":[
          {"clip":"hero/idle","position":[0,0]},{"clip":"hero/run_f","position":[0,1]},{"clip":"hero/run_b","position":[0,-1]},
          {"clip":"hero/run_l","position":[-1,0]},{"clip":"hero/run_r","position":[1,0]}]},
         "transitions":[{"to":"Walk","duration":0.25,"conditions":[{"parameter":"Walking"}]}]},
        {"name":"Walk","tree":{"type":"2d","parameters":["AxisX","AxisY"],"children":[
          {"clip":"hero/idle","position":[0,0]},{"clip":"hero/walk_f","position":[0,1]},{"clip":"hero/walk_b","position":[0,-1]},
          {"clip":"hero/walk_l","position":[-1,0]},{"clip":"hero/walk_r","position":[1,0]}]},
         "transitions":[{"to":"Run","duration":0.25,"conditions":[{"parameter":"Walking","op":"ifNot"}]}]}]},
      {"name":"Arms","weight":0.5,"mask":["chest","head","shoulder_L","upperArm_L","lowerArm_L","hand_L","shoulder_R","upperArm_R","lowerArm_R","hand_R"],
       "states":[{"name":"Wave","clip":"hero/dance1"}]}]})";
  auto controller = kb::AnimatorController::parse(json, "bench.json", w.assets());
  const kb::Rig* rig = w.assets().get<kb::Rig>("hero");
  std::vector<kb::Animator*> animators;
  for (int i = 0; i < 60; ++i) {
    kb::SceneObject* o = w.createObject("character");
    // Rows of ten, 2 apart: character 23 stands at x = 6, z = 4.
    o->transform().setPosition({static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f});
    o->addComponent<kb::Skeleton>().rig = rig;
    kb::Animator& a = o->addComponent<kb::Animator>();
    a.setController(controller.get());
    // Activation comes last, when the rig and the controller are already set.
    w.activate(*o);
    animators.push_back(&a);
  }
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    for (std::size_t i = 0; i < animators.size(); ++i) {
      // Time in seconds plus 0.37 s per character, so that the characters neither blend nor switch
      // in step.
      const float phase = static_cast<float>(f) / 60.0f + static_cast<float>(i) * 0.37f;
      animators[i]->setFloat("AxisX", std::sin(phase * 0.7f), 0.15f, 1.0f / 60);
      animators[i]->setFloat("AxisY", std::cos(phase * 0.5f), 0.15f, 1.0f / 60);
      // True in even whole seconds of phase. Character 10 starts at phase 3.7, which truncates to
      // 3, so it begins with false. A value holds for 60 frames and a cross-fade lasts 15, so each
      // fade can end before the next switch.
      animators[i]->setBool("Walking", static_cast<int>(phase) % 2 == 0);
    }
    const auto t0 = std::chrono::steady_clock::now();
    w.frame(1.0f / 60);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  // Median and p95 are read by position, which needs rising order: with 600 frames they are
  // entries 300 and 570.
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  std::printf(
      "anim_bench: 60 characters x %zu bones, 2 layers, %d frames: median %.3f ms, mean %.3f ms, p95 %.3f ms per "
      "frame\n",
      rig->bones.size(), frames, times[times.size() / 2], sum / static_cast<double>(times.size()),
      times[times.size() * 95 / 100]);
  return 0;
}
