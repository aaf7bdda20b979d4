/*
 * Turns open ad cards into canvas objects and takes them down again. present() and dismiss() only
 * queue card ids; update() does the work, first removing dismissed cards, then building pending
 * ones, then revealing the close buttons that are due. shown_ holds the objects built for each id,
 * so an entry must go when its root is destroyed. A press on a close button goes to
 * AdServices::closeCard, which decides whether the card may close.
 */
#include "engine/platform/services/house_ad_presenter.h"

#include <algorithm>
#include <array>

#include "engine/core/translation.h"
#include "engine/core/world.h"
#include "engine/platform/services/ad_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace kb {

namespace {
const std::array<std::string, 6> kPitches = {
    trLater("Nine levels of castle streets, walls and halls: how far will your blade take you?"),
    trLater("Challenge mode: kill them all and get free coins!"),
    trLater("Level 1: the Royal's guards watch from the walls. Your arrows are faster."),
    trLater("Level 5: find the Treasure-Chest before the guards find you."),
    trLater("Level 7: they come in a wave. Stand and fight!"),
    trLater("Level 8: the captain guards stand on the castle walls. Take them down."),
};
// With equal anchors `size` is the box itself. With anchors from 0 to 1 it is added to the
// parent's size, so zero fills the parent.
RectTransform& rectOf(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size,
                      glm::vec2 position) {
  auto& rt = o.addComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.sizeDelta = size;
  rt.setAnchoredPosition(position);
  return rt;
}

// Both anchors and the pivot sit at one half, so `position` is the offset of the box's centre from
// the parent's centre, with y growing upwards.
Text& textOn(World& w, SceneObject* parent, const char* name, const std::string& line, int size, glm::vec4 colour,
             glm::vec2 box, glm::vec2 position, FontStyle style = FontStyle::Normal) {
  SceneObject* o = w.createObject(name, parent);
  rectOf(*o, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), box, position);
  auto& t = o->addComponent<Text>();
  t.text = line;
  t.fontSize = size;
  t.fontStyle = style;
  t.color = colour;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

const glm::vec4 kGold{0.93f, 0.83f, 0.55f, 1.0f};
const glm::vec4 kPaper{0.95f, 0.93f, 0.88f, 1.0f};
}  // namespace

// The id wraps round the six lines: card 1 gets index 1, card 6 index 0 and card 7 index 1 again.
// The unsigned cast keeps the index in range even for a negative id.
const std::string& HouseAdPresenter::pitchFor(int cardId) {
  return kPitches[static_cast<std::size_t>(cardId) % kPitches.size()];
}

void HouseAdPresenter::present(const AdCard& card) { pending_.push_back(card.id); }

// Null until update() has built the card, and null again once its dismissal has been handled.
SceneObject* HouseAdPresenter::objectOf(int cardId) const {
  auto it = shown_.find(cardId);
  return it == shown_.end() ? nullptr : it->second.root;
}

void HouseAdPresenter::build(const AdCard& card) {
  World& w = services_.world();
  const bool banner = card.kind == AdCard::Kind::Banner;
  SceneObject* root = w.createObject(banner ? "HouseAdBanner" : "HouseAdCard");
  auto& canvas = root->addComponent<Canvas>();
  // An interstitial sorts above a banner, and both stay below the video overlay, which uses 1000.
  canvas.sortOrder = banner ? 880 : 900;
  canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
  // The banner is scaled like the HUD and the menus it sits on: 720 units across a portrait window.
  if (banner) canvas.portraitReferenceResolution = glm::vec2(720.0f, 1280.0f);
  rectOf(*root, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f));
  Shown s;
  s.root = root;
  if (banner) {
    SceneObject* strip = w.createObject("Strip", root);
    const float y = card.top ? 1.0f : 0.0f;
    // Anchor and pivot share the same y, so the strip lies flush with the canvas edge: 1 puts its
    // top on the top edge, 0 its bottom on the bottom edge.
    rectOf(*strip, glm::vec2(0.5f, y), glm::vec2(0.5f, y), glm::vec2(0.5f, y), kBannerSize, glm::vec2(0.0f));
    strip->addComponent<Image>().color = glm::vec4(0.12f, 0.09f, 0.07f, 0.92f);
    textOn(w, strip, "Title", "KEEPBLADE", 18, kGold, glm::vec2(kBannerSize.x - 16.0f, 22.0f), glm::vec2(0.0f, 14.0f),
           FontStyle::Bold);
    // The strip reaches 28 units either side of its centre. The title box spans 3 to 25 and this
    // one -23 to -1, so the two lines neither overlap nor leave the strip.
    textOn(w, strip, "Line", pitchFor(card.id), 13, kPaper, glm::vec2(kBannerSize.x - 16.0f, 22.0f),
           glm::vec2(0.0f, -12.0f));
  } else {
    SceneObject* shade = w.createObject("Shade", root);
    rectOf(*shade, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f));
    shade->addComponent<Image>().color = glm::vec4(0.0f, 0.0f, 0.0f, 0.85f);
    SceneObject* panel = w.createObject("Panel", root);
    rectOf(*panel, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(900.0f, 520.0f), glm::vec2(0.0f));
    panel->addComponent<Image>().color = glm::vec4(0.20f, 0.14f, 0.10f, 1.0f);
    // The panel's left edge is at -450 and its top at 260; this box starts at -430 and 243, just
    // inside the corner.
    textOn(w, panel, "Badge", trLater("AD"), 22, glm::vec4(0.7f, 0.7f, 0.7f, 1.0f), glm::vec2(80.0f, 36.0f),
           glm::vec2(-390.0f, 225.0f));
    textOn(w, panel, "Title", "KEEPBLADE", 96, kGold, glm::vec2(860.0f, 120.0f), glm::vec2(0.0f, 120.0f),
           FontStyle::Bold);
    textOn(w, panel, "Pitch", pitchFor(card.id), 34, kPaper, glm::vec2(780.0f, 180.0f), glm::vec2(0.0f, -40.0f));
    textOn(w, panel, "Call", trLater("Play it now"), 30, kGold, glm::vec2(400.0f, 50.0f), glm::vec2(0.0f, -200.0f));
    s.closeButton = w.createObject("AdCloseButton", panel);
    // Anchor and pivot are both the panel's top right corner, so the offset of -10 leaves a gap of
    // 10 units to each edge.
    rectOf(*s.closeButton, glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(64.0f, 64.0f),
           glm::vec2(-10.0f, -10.0f));
    s.closeButton->addComponent<Image>().color = glm::vec4(0.35f, 0.27f, 0.2f, 1.0f);
    auto& button = s.closeButton->addComponent<Button>();
    const int id = card.id;
    AdServices* services = &services_;
    // The listener outlives this call, so it captures copies of the id and the services pointer,
    // not the `card` reference.
    button.addListener([services, id] { services->closeCard(id); });
    textOn(w, s.closeButton, "X", "X", 34, kPaper, glm::vec2(64.0f, 64.0f), glm::vec2(0.0f), FontStyle::Bold);
    // Stays hidden until update() sees canClose() turn true for this id.
    s.closeButton->setActive(false);
  }
  // The tree is activated only when complete. Keeping it across scenes matters because shown_
  // holds plain pointers to its objects until the card is dismissed.
  w.activate(*root);
  w.keepAcrossScenes(root);
  // Each id must be built once: a second entry would replace the first, and update() could no
  // longer destroy the earlier root.
  shown_[card.id] = s;
}

// Dismissals come first, so a card opened and closed before the same update is dropped from
// pending_ and never drawn.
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
  // A pending id that the services no longer know is skipped.
  for (int id : pending_)
    if (const AdCard* c = services_.card(id)) build(*c);
  pending_.clear();
  // Banners have no close button, hence the null test. The activeSelf() test leaves a button alone
  // once it has been switched on.
  for (auto& [id, s] : shown_)
    if (s.closeButton && !s.closeButton->activeSelf() && services_.canClose(id)) s.closeButton->setActive(true);
}

}  // namespace kb
