/*
 * Gives the tween a z rotation that names resetObject as its completion step, which then zeroes
 * all three angles.
 */
#include "ui/button_animation.h"

#include "engine/core/scene_object.h"
#include "engine/ui/tween/tween.h"

void ButtonAnimation::onEnable() {
  kb::Tween::rotateBy(object(),
                      {{"z", 1.0f}, {"time", 2.0f}, {"ignoretimescale", true}, {"oncomplete", "resetObject"}});
}

void ButtonAnimation::resetObject() { transform().setEulerAngles(glm::vec3(0.0f)); }
