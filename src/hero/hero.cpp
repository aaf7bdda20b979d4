/*
 * Hands the hero's component types and the weapon enumeration to the type registry in a single
 * call. Most types are added here by name, while HeroCtrl and HeroCamera receive the registry and
 * register themselves.
 */
#include "hero/hero.h"

#include "engine/core/type_registry.h"
#include "hero/bone_socket.h"
#include "hero/destory_weapon.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "hero/hero_hud_link.h"
#include "hero/player_weapon.h"
#include "hero/shake_camera.h"
#include "hero/sight_fade.h"
#include "hero/trail_effect_manager.h"

void registerHeroTypes(kb::TypeRegistry& registry) {
  registry.addEnum<PlayerWeapon::Weapon>("PlayerWeapon.Weapon", {"Left_Hand", "Right_Hand", "Left_Leg", "Right_Leg",
                                                                 "Arrow", "Surriken", "Sword", "Sheild"});
  // Abstract: scene data names the HUD through it ("mHUD": "HUD"), once the HUD registers with it
  // as its base.
  registry.add<HeroHudLink>("HeroHudLink");
  // The registered name is a string of its own: renaming the C++ class leaves it unchanged.
  registry.add<PlayerWeapon>("PlayerWeapon");
  registry.add<DestoryWeapon>("DestoryWeapon");
  registry.add<BoneSocket>("BoneSocket");
  registry.add<TrailEffectManager>("TrailEffectManager");
  registry.add<ShakeCamera>("ShakeCamera");
  registry.add<SightFade>("SightFade");
  HeroCtrl::registerType(registry);
  HeroCamera::registerType(registry);
}
