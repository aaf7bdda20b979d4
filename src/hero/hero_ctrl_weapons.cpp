// HeroCtrl: the weapons as objects — which models show, the choice cycle, timed drawing and
// stowing, the shuriken throw and the arrow shot. To show or hide a model is to switch the mesh
// renderers on its object; a model the scene does not provide is skipped.
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "hero/hero_ctrl.h"
#include "hero/hero_hud_link.h"

// --- display helpers -----------------------------------------------------------------------------

void HeroCtrl::showModel(kb::SceneObject* model, bool visible) {
  if (!model) return;
  for (kb::MeshRenderer* r : model->getComponents<kb::MeshRenderer>()) r->setEnabled(visible);
}

// Hiding also switches off the trails on the sword and its children, because showModel reaches
// only mesh renderers and would leave them running. Showing does not start them: setSwordBlade
// does that together with the collider.
void HeroCtrl::showSwordInHand(bool visible) {
  showModel(weapons.sword_Hand, visible);
  if (!visible && weapons.sword_Hand)
    for (kb::TrailRenderer* t : weapons.sword_Hand->getComponentsInChildren<kb::TrailRenderer>(true))
      t->setEnabled(false);
}

// The scabbard is the parent object of the holstered sword, so it can stay visible while the sword
// is in the hand. Without a holster model there is no way to reach it and nothing changes.
void HeroCtrl::showScabbard(bool visible) {
  if (weapons.sword_Holster) showModel(weapons.sword_Holster->parent(), visible);
}

// Unlike the models, the marker is switched as a whole object, and only the first child of
// ArrowPosition. The child count is tested first because child(0) needs a child to exist.
void HeroCtrl::setArrowMarker(bool active) {
  if (ArrowPosition && ArrowPosition->transform().childCount() > 0)
    ArrowPosition->transform().child(0)->object().setActive(active);
}

void HeroCtrl::setSwordBlade(bool on) {
  if (!weapons.sword_Hand) return;
  if (auto* box = weapons.sword_Hand->getComponent<kb::BoxCollider>()) box->setEnabled(on);
  for (kb::TrailRenderer* t : weapons.sword_Hand->getComponentsInChildren<kb::TrailRenderer>(true)) t->setEnabled(on);
}

// A weapon counts as owned when its holster model exists; the hand model is not asked about. None
// needs no model, and a value outside the enumeration counts as missing.
bool HeroCtrl::holsterMissing(WeaponState w) const {
  switch (w) {
    case WeaponState::Sword:
      return weapons.sword_Holster == nullptr;
    case WeaponState::Bow:
      return weapons.bow_Holster == nullptr;
    case WeaponState::Rifle:
      return weapons.rifle_Holster == nullptr;
    case WeaponState::Pistol:
      return weapons.pistol_Holster == nullptr;
    case WeaponState::None:
      return false;
  }
  return true;
}

// Only the bow can run out. HideArrow lowers the count with each shot, so after the last arrow (1
// to 0) NextWeapon passes over the bow.
bool HeroCtrl::outOfAmmunition(WeaponState w) const { return w == WeaponState::Bow && maxArrowContains < 1; }

void HeroCtrl::applyDisplaySet(WeaponState w) {
  // Everything starts stowed: only the chosen weapon's holster model (and the bow's quiver) shows.
  showSwordInHand(false);
  showModel(weapons.sword_Holster, w == WeaponState::Sword);
  showModel(weapons.bow_Hand, false);
  showModel(weapons.bow_Holster, w == WeaponState::Bow);
  showModel(weapons.bow_Quiver, w == WeaponState::Bow);
  showModel(weapons.rifle_Hand, false);
  showModel(weapons.rifle_Holster, w == WeaponState::Rifle);
  showModel(weapons.pistol_Hand, false);
  showModel(weapons.pistol_Holster, w == WeaponState::Pistol);
  switch (w) {
    case WeaponState::Sword:
      showScabbard(true);
      setArrowMarker(false);
      break;
    case WeaponState::Bow:
      showScabbard(false);
      setArrowMarker(true);
      break;
    case WeaponState::None:
      setArrowMarker(false);
      break;
    case WeaponState::Rifle:
    case WeaponState::Pistol:
      break;
  }
}

// --- choice --------------------------------------------------------------------------------------

void HeroCtrl::SetWeaponStatus() {
  // Acts only while no weapon is chosen. It also hides the scabbard, which applyDisplaySet leaves
  // untouched for None.
  if (weaponState != WeaponState::None) return;
  showSwordInHand(false);
  showModel(weapons.sword_Holster, false);
  showScabbard(false);
  for (kb::SceneObject* m : {weapons.bow_Hand, weapons.bow_Holster, weapons.bow_Quiver, weapons.rifle_Hand,
                             weapons.rifle_Holster, weapons.pistol_Hand, weapons.pistol_Holster})
    showModel(m, false);
}

// Steps to the next usable weapon, or to None when no later one qualifies. The search does not
// wrap around: the following call starts again from None.
void HeroCtrl::NextWeapon() {
  if (baseState != BaseState::Base || !canNextWeapon) return;
  canNextWeapon = false;
  int w = static_cast<int>(weaponState) + 1;
  for (int candidate = static_cast<int>(WeaponState::Sword); candidate <= static_cast<int>(WeaponState::Pistol);
       ++candidate) {
    // Candidates rise in step with w. A refused weapon moves w on by one, so the next pass tests
    // the value after it; an accepted one leaves w alone, so no later candidate matches and the
    // choice stands.
    if (w != candidate) continue;
    if (holsterMissing(static_cast<WeaponState>(candidate)) || outOfAmmunition(static_cast<WeaponState>(candidate))) {
      ++w;
    } else {
      weaponState = static_cast<WeaponState>(w);
      applyDisplaySet(weaponState);
    }
  }
  // Reached with w one past Pistol when the pistol was the current weapon or every remaining
  // candidate was refused.
  if (w > static_cast<int>(WeaponState::Pistol) || w < static_cast<int>(WeaponState::None)) {
    weaponState = WeaponState::None;
    applyDisplaySet(WeaponState::None);
  }
  canNextWeapon = true;
}

// --- draw and stow ---------------------------------------------------------------------------------

kb::Routine HeroCtrl::DrawHolster(float sec, kb::SceneObject* on, kb::SceneObject* off) {
  // The flag stays down for the whole wait and marks a swap in progress. Both models change after
  // the same wait, so the weapon moves between hand and body in one step. Drawing and stowing
  // differ only in which model is passed as `on` and which as `off`.
  canDrawHolster = false;
  co_await kb::wait(sec);
  showModel(on, true);
  // The sword in the hand goes through its own helper so that its trails stop too.
  if (off == weapons.sword_Hand)
    showSwordInHand(false);
  else
    showModel(off, false);
  canDrawHolster = true;
}

// A filled result does not promise that the models exist: either pointer may be null, which
// showModel accepts. Only the parameter name is certain.
std::optional<HeroCtrl::WeaponModels> HeroCtrl::modelsOf(WeaponState w) const {
  switch (w) {
    case WeaponState::Sword:
      return WeaponModels{weapons.sword_Hand, weapons.sword_Holster, "Sword"};
    case WeaponState::Bow:
      return WeaponModels{weapons.bow_Hand, weapons.bow_Holster, "Bow"};
    case WeaponState::Rifle:
      return WeaponModels{weapons.rifle_Hand, weapons.rifle_Holster, "Rifle"};
    case WeaponState::Pistol:
      return WeaponModels{weapons.pistol_Hand, weapons.pistol_Holster, "Pistol"};
    case WeaponState::None:
      break;
  }
  return std::nullopt;
}

// Puts the current weapon back on the body; StartRagdoll starts it when the hero goes limp. The
// models are picked before the wait, so a change of weaponState meanwhile does not alter which
// weapon is stowed. weaponState itself is kept.
kb::Routine HeroCtrl::JustHolster() {
  const std::optional<WeaponModels> stow = modelsOf(weaponState);
  // Seconds until the weapon is back on the body.
  float sec = 0.3f;
  if (weaponState == WeaponState::Bow || weaponState == WeaponState::Pistol) sec = 0.6f;
  if (weaponState == WeaponState::Rifle) sec = 0.9f;
  if (!stow) co_return;
  // Waiting for the swap keeps the animation parameter set until the model is back on the body,
  // for example 0.9 seconds for the rifle.
  co_await startRoutine(DrawHolster(sec, stow->holster, stow->hand));
  setBool(stow->param, false);
}

kb::Routine HeroCtrl::showNextWeapon(float delay) {
  if (mHUD) mHUD->HideControls();
  co_await kb::wait(delay);
  // The request is raised before _Base runs, so that this very call can see it.
  doCombat = true;
  _Base();
}

// --- missiles ------------------------------------------------------------------------------------

kb::Routine HeroCtrl::showSurrikenThrow() {
  co_await kb::wait(0.3f);
  if (weapons.surrikens && surrikenHandPosition) {
    const kb::Transform& at = surrikenHandPosition->transform();
    world().instantiate(*weapons.surrikens, at.position(), at.rotation());
  }
  // The throw flag falls 0.6 seconds after the start, whether or not a shuriken was created.
  co_await kb::wait(0.3f);
  isSurrikenThrow = false;
}

// The arrow model shows from 0.2 to 1.0 seconds after the start; then it is hidden and a flying
// arrow is created at ArrowPosition in its place. The count drops even if there is no template or
// position to create one from.
kb::Routine HeroCtrl::HideArrow() {
  co_await kb::wait(0.2f);
  showModel(weapons.bow_Arrow, true);
  co_await kb::wait(0.8f);
  maxArrowContains -= 1;
  showModel(weapons.bow_Arrow, false);
  if (Arrow && ArrowPosition) {
    const kb::Transform& at = ArrowPosition->transform();
    world().instantiate(*Arrow, at.position(), at.rotation());
  }
  isArrowReleased = false;
}
