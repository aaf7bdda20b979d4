#pragma once
// FallVictim: what the hero offers to the level's fall floor. The hero's controller implements it;
// FallFloor finds it among the components of the object named "Ninja", so this folder never
// includes the hero's code.
class FallVictim {
 public:
  virtual ~FallVictim() = default;
  // The hero dropped below the level's floor: he dies there and the level fails, as by a strike.
  // Called once per fall, from a fixed step, while the game state is GamePlay.
  virtual void fellBelowFloor() = 0;
};
