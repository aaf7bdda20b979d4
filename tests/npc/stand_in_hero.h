#pragma once
// Stands in for the hero's controller in the guards' tests: the two declared fields a guard reads
// and writes, and the blows he takes through the hit receiver.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "hero/hero_hit_receiver.h"

namespace npc_test {

struct StandInHero : kb::Behaviour, HeroHitReceiver {
  bool isDied = false;
  kb::Transform* ememyForTarget = nullptr;
  std::vector<int> hits;
  void GotHit(int amount) override { hits.push_back(amount); }
  static void describe(kb::TypeBuilder<StandInHero>& t) {
    t.field("isDied", &StandInHero::isDied).field("ememyForTarget", &StandInHero::ememyForTarget);
  }
};

}  // namespace npc_test
