#include "engine/platform/services/house_ad_presenter.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"
#include "engine/platform/services/ad_services.h"

namespace kb {

namespace {
const std::array<std::string, 6> kPitches = {
    "Nine levels of castle streets, walls and halls: how far will your blade take you?",
    "Challenge mode: kill them all and get free coins!",
    "Level 1: the Royal's guards watch from the walls. Your arrows are faster.",
    "Level 5: find the Treasure-Chest before the guards find you.",
    "Level 7: they come in a wave. Stand and fight!",
    "Level 8: the captain guards stand on the castle walls. Take them down.",
};
}  // namespace

const std::string& HouseAdPresenter::pitchFor(int cardId) {
  return kPitches[static_cast<std::size_t>(cardId) % kPitches.size()];
}

void HouseAdPresenter::present(const AdCard& card) { pending_.push_back(card.id); }

SceneObject* HouseAdPresenter::objectOf(int cardId) const {
  auto it = shown_.find(cardId);
  return it == shown_.end() ? nullptr : it->second.root;
}

void HouseAdPresenter::build(const AdCard& card) {
  World& w = services_.world();
  const bool banner = card.kind == AdCard::Kind::Banner;
  SceneObject* root = w.createObject(banner ? "HouseAdBanner" : "HouseAdCard");
  Shown s;
  s.root = root;
  if (!banner) {
    s.closeButton = w.createObject("AdCloseButton", root);
    s.closeButton->setActive(false);
  }
  w.activate(*root);
  w.keepAcrossScenes(root);
  shown_[card.id] = s;
}

void HouseAdPresenter::update() {
  World& w = services_.world();
  for (int id : dismissed_) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), id), pending_.end());
    auto it = shown_.find(id);
    if (it == shown_.end()) continue;
    w.destroy(it->second.root);
    shown_.erase(it);
  }
  dismissed_.clear();
  for (int id : pending_)
    if (const AdCard* c = services_.card(id)) build(*c);
  pending_.clear();
  for (auto& [id, s] : shown_)
    if (s.closeButton && !s.closeButton->activeSelf() && services_.canClose(id)) s.closeButton->setActive(true);
}

}  // namespace kb
