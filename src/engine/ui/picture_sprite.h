#pragma once
// Picture sprites: a PNG of the data folder's pictures/ (pictures/levels/level0.png is the sprite
// "levels/level0"), read once and packed into the UI's pictures atlas.
#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace kb {

// nullptr when there is no such file; throws DataError naming the file when it is not a picture
// the atlas can hold.
std::unique_ptr<Sprite> loadPictureSprite(const std::string& dataDir, const std::string& name);

}  // namespace kb
