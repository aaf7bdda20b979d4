// An animator controller file; the clips it names load from the game's data. What parses is then
// played: an animator over it in the world, every parameter pushed to both ends of its range
// between frames, so transitions, blend trees and clip events all run.
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/data_error.h"
#include "engine/core/world.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::World& world = kbfuzz::world();
  std::unique_ptr<kb::AnimatorController> controller;
  try {
    controller =
        kb::AnimatorController::parse(kbfuzz::text(data, size), "fuzz/anim/controllers/fuzz.json", world.assets());
  } catch (const kb::DataError&) {
    return 0;
  }
  try {
    kbfuzz::playInWorld([&] {
      kb::SceneObject* o = world.spawn("Animated");
      auto& animator = o->addComponent<kb::Animator>();
      animator.setController(controller.get());
      for (int round = 0; round < 4; ++round) {
        for (const kb::AnimatorParameter& p : controller->parameters) {
          const bool high = round % 2 == 0;
          switch (p.type) {
            case kb::AnimatorParameterType::Float:
              animator.setFloat(p.name, high ? 1.0f : -1.0f);
              break;
            case kb::AnimatorParameterType::Int:
              animator.setInteger(p.name, high ? 3 : 0);
              break;
            case kb::AnimatorParameterType::Bool:
              animator.setBool(p.name, high);
              break;
            case kb::AnimatorParameterType::Trigger:
              animator.setTrigger(p.name);
              break;
          }
        }
        world.frame(0.25f);
      }
    });
  } catch (const kb::DataError&) {
  }
  return 0;
}
