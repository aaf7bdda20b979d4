/*
 * Gives buttons a way back to the first scene.
 */
#include "ui/ui_back.h"

#include "engine/core/world.h"

void UI_Back::LoadHUB() { world().scenes().loadScene(0); }
