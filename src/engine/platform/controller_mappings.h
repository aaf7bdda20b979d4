#pragma once
// ControllerMappings: SDL game-controller mappings read from text, so that a pad SDL has no
// built-in mapping for still plays. A mapping is one line "GUID,name,a:b0,b:b1,...", as in the
// community's gamecontrollerdb.txt; blank lines and lines starting with '#' are skipped, and so is
// a line for another platform ("platform:Windows,"). A line SDL refuses costs one warning naming
// where it is ("warning: pads: FILE:LINE: ...") and the rest still load.
//
// The sources, in order, a later one winning for the same pad: the data folder's
// gamecontrollerdb.txt (Debian ships no database; a packager may put one there), the config
// folder's gamecontrollerdb.txt, the file named by SDL_GAMECONTROLLERCONFIG_FILE, then the lines
// of SDL_GAMECONTROLLERCONFIG. A missing file is no fault; one that cannot be read is a warning.
#include <string>

namespace kb {

class ControllerMappings {
 public:
  // Adds the mappings of `text` to SDL (the game-controller subsystem must be up); `where` names
  // the source in warnings. Returns how many lines were taken.
  static int addFromText(const std::string& text, const std::string& where);
  // Reads the file at `path` if it exists; returns the lines taken.
  static int addFromFile(const std::string& path);
  // Every source above, for a game whose data folder is `dataDir`; returns the lines taken.
  static int addStandard(const std::string& dataDir);
};

}  // namespace kb
