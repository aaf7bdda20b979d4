#pragma once
// UserFolders: where the game keeps a player's files, by the XDG base-directory rules. Each kind
// is $XDG_<KIND>_HOME/keepblade, else under $HOME (.config, .local/share, .local/state, .cache).
// Only absolute paths count (a relative XDG variable or HOME is ignored, as the rules ask); with
// neither set the folder is unknown (empty), and the caller says so rather than writing into the
// working folder.
//
//   config  the player's settings (settings.txt) and extra pad mappings (gamecontrollerdb.txt)
//   data    the progress (store.txt)
//   state   the debug log and the last window session
//   cache   files the game can make again (synthesised sounds)
#include <string>

namespace kb {

class UserFolders {
 public:
  enum class Kind { Config, Data, State, Cache };

  // The folder, or empty when neither its XDG variable nor HOME is an absolute path.
  static std::string of(Kind kind);
  // One line for an empty of(kind): "neither XDG_DATA_HOME nor HOME is set".
  static std::string whyUnknown(Kind kind);
};

}  // namespace kb
