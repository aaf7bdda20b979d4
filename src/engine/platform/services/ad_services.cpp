/*
 * Gives each World one AdServices, created on demand, and keeps the list of open cards that both
 * ad services share. openCard and closeCard change that list at once and tell the presenter, if
 * there is one, which alters the scene later. endFrame runs initialisation callbacks first, then
 * polls placements and banner views, and updates the presenter last, so cards opened by those
 * polls are built in the same frame.
 */
#include "engine/platform/services/ad_services.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/settings.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/platform/services/banner_view.h"
#include "engine/platform/services/house_ad_presenter.h"

namespace kb {

AdServices& AdServices::of(World& world) {
  if (auto* s = world.service<AdServices>()) return *s;
  return install(world, AdServicesConfig::fromSettings(Settings::instance()));
}

AdServices& AdServices::current() { return of(World::current()); }

AdServices& AdServices::install(World& world, const AdServicesConfig& config) {
  if (world.service<AdServices>()) throw std::logic_error("the world already has its ad services");
  auto* s = world.adopt(std::shared_ptr<AdServices>(new AdServices(world, config)));
  world.setService<AdServices>(s);
  world.addSystem(s);
  return *s;
}

AdServices::AdServices(World& world, const AdServicesConfig& config)
    : FrameSystem(kOrder), world_(world), config_(config), random_(config.seed), placements_(*this) {
  // The other methods test this pointer, not the setting, to learn whether cards are drawn.
  if (config_.visible) presenter_ = std::make_unique<HouseAdPresenter>(*this);
}

AdServices::~AdServices() { world_.removeSystem(this); }

double AdServices::now() const { return world_.unscaledTime(); }

// Certain outcomes return before the generator is used, so rates of 0 and 1 leave its sequence
// untouched.
bool AdServices::drawFill(float rate) {
  if (rate >= 1.0f) return true;
  if (rate <= 0.0f) return false;
  return random_.value() < rate;
}

int AdServices::openCard(AdCard::Kind kind, const std::string& source, bool top, std::function<void()> onClosed) {
  OpenCard c;
  c.card.id = nextCard_++;
  c.card.kind = kind;
  c.card.source = source;
  c.card.top = top;
  c.card.openedAt = now();
  c.onClosed = std::move(onClosed);
  Trace::emit("ad",
              {{"kind", std::string(kind == AdCard::Kind::Banner ? "banner" : "interstitial")}, {"source", source}});
  const int id = c.card.id;
  if (!presenter_) {
    // Nothing on screen: an interstitial is over as soon as it has been counted.
    if (kind == AdCard::Kind::Interstitial) {
      // Runs before the caller has the id, and the card was never stored, so card(id) gives null
      // for it.
      if (c.onClosed) c.onClosed();
      return id;
    }
    cards_.push_back(std::move(c));
    return id;
  }
  cards_.push_back(std::move(c));
  presenter_->present(cards_.back().card);
  return id;
}

bool AdServices::canClose(int id) const {
  const AdCard* c = card(id);
  if (!c || !c->open) return false;
  // The 1e-6 absorbs rounding: with a delay of 2, a card opened at 10.0 may close from about
  // 11.999999.
  return c->kind == AdCard::Kind::Banner || now() - c->openedAt >= config_.closeButtonDelay - 1e-6;
}

bool AdServices::closeCard(int id) {
  if (!canClose(id)) return false;
  auto it = std::find_if(cards_.begin(), cards_.end(), [id](const OpenCard& c) { return c.card.id == id; });
  // canClose has already found the id, so the iterator is valid. The card leaves the list before
  // its callback runs, so a callback may open another card without disturbing this one.
  OpenCard closed = std::move(*it);
  cards_.erase(it);
  if (presenter_) presenter_->dismiss(id);
  if (closed.onClosed) closed.onClosed();
  return true;
}

const AdCard* AdServices::card(int id) const {
  for (auto& c : cards_)
    if (c.card.id == id) return &c.card;
  return nullptr;
}

std::vector<AdCard> AdServices::openCards() const {
  std::vector<AdCard> out;
  for (auto& c : cards_) out.push_back(c.card);
  return out;
}

void AdServices::removeBannerView(BannerView* view) {
  bannerViews_.erase(std::remove(bannerViews_.begin(), bannerViews_.end(), view), bannerViews_.end());
}

void AdServices::networkInitialized(std::function<void()> onComplete) {
  // networkReady() turns true at once, while the completion waits for endFrame.
  networkInitialized_ = true;
  if (onComplete) pendingCompletions_.push_back(std::move(onComplete));
}

void AdServices::endFrame(World&) {
  // Taking the batch out first means a completion that calls networkInitialized again is queued
  // for the next frame instead of growing the vector being walked.
  auto completions = std::move(pendingCompletions_);
  pendingCompletions_.clear();
  for (auto& f : completions) f();
  placements_.poll();
  auto views = bannerViews_;  // a poll may not add or remove views, but be safe
  for (BannerView* v : views)
    if (std::find(bannerViews_.begin(), bannerViews_.end(), v) != bannerViews_.end()) v->poll();
  if (presenter_) presenter_->update();
}

}  // namespace kb
