#pragma once
// Sound requests from the app's own behaviours, through the game's sound manager when one exists.
namespace app {
void requestEffect(int slot);
}
