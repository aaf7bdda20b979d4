#pragma once
// ViewShake: the short shake of the view when the hero is hurt, as a turn of the picture around the
// eye (never a move of it, so the camera stays wherever its wall and clearance rules put it). A
// blow sets the strength in degrees; it falls to nothing over `seconds` of game time. The wobble
// is a fixed pattern of sines, not a random draw: the game's random numbers, which the guards'
// choices read, are untouched, and a replay shakes as the play did.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class ViewShake {
 public:
  // Starts a shake of `degrees` that fades over `seconds`; a weaker blow during a stronger shake
  // only restarts its fading from the strength left.
  void kick(float degrees, float seconds);
  // Moves on by `dt` seconds and returns the turn of the view for that moment.
  glm::quat step(float dt);
  // Ends the shake at once.
  void stop() { left_ = 0.0f; }
  bool running() const { return left_ > 0.0f; }
  // Degrees of the strongest wobble at the current moment.
  float strength() const;

 private:
  float peak_ = 0.0f;    // degrees at the kick
  float length_ = 0.0f;  // seconds the kick fades over
  float left_ = 0.0f;    // seconds of it left
  float phase_ = 0.0f;   // time into the wobble pattern
  int kicks_ = 0;        // shifts the pattern so that two blows do not look alike
};
