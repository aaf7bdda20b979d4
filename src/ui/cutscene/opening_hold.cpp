#include "ui/cutscene/opening_hold.h"

#include "engine/core/world.h"
#include "engine/platform/services/ad_services.h"
#include "state/game_constants.h"

namespace {
bool interstitialCovers(kb::World& world) {
  auto* ads = world.service<kb::AdServices>();
  // Cards of ads that are not drawn (ads off) close at once and cover nothing.
  if (!ads || !ads->config().visible) return false;
  for (const kb::AdCard& card : ads->openCards())
    if (card.kind == kb::AdCard::Kind::Interstitial && card.open) return true;
  return false;
}
}  // namespace

bool openingHeld(kb::World& world) {
  return GameConstants::currentGameState != GameState::GamePlay || interstitialCovers(world);
}
