#pragma once
// ScreenLocator: where a named object lies on screen, for the input script's taps. engine/ui
// implements it from its layout (this layer knows no widgets) and sets itself as the world's
// ScreenLocator service.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace kb {

struct ScreenSpot {
  std::optional<glm::vec2> centre;  // window pixels, origin top-left; empty: not on screen
  std::string problem;              // why not ("no object named X", ...), for the log
};

class ScreenLocator {
 public:
  virtual ~ScreenLocator() = default;
  // The centre of the object's rectangle as the next frame lays it out. `name` is an object
  // name or a slash path; of several shown objects with that name, the topmost counts.
  virtual ScreenSpot locate(std::string_view name) = 0;
};

}  // namespace kb
