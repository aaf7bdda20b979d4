/*
 * Forwards a build index from a button to the scene loader.
 */
#include "ui/hub.h"

#include "engine/core/world.h"

void HUB::LoadScene(int _id) { world().scenes().loadScene(_id); }
