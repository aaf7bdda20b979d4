#pragma once
// HeroHudLink: the HUD operations that the hero, his weapons and his camera call. The HUD (a
// higher layer) derives from it, so the hero's `mHUD` field can name the HUD in scene data
// ("mHUD": "HUD") without the hero including the interface code. Every operation runs on the
// game thread inside a physics step, a routine or a late step.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kb {
class Transform;
}

class HeroHudLink : public kb::Behaviour {
 public:
  // The hero's weapon choice changed: rearrange the attack and weapon buttons.
  virtual void weaponSelected() = 0;
  // A weapon change is under way: hide the weapon, kick, throw and punch buttons.
  virtual void HideControls() = 0;
  // Types a one-line warning into the message strip (at most once per level).
  virtual void showWarnningForUser(const std::string& pText) = 0;
  // The hero entered (true) or left (false) a climbing zone: the climb button follows.
  virtual void setClimbBtnVisible(bool visible) = 0;
  // The minimap follows this object from now on.
  virtual void mapFollow(kb::Transform& target) = 0;
  // This frame's drag on the HUD's touch pad (x horizontal, y vertical), when the HUD has one.
  virtual std::optional<glm::vec2> touchPadAxes() const { return std::nullopt; }
};
