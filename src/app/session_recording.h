#pragma once
// A windowed session written down so that a developer can play it again headless
// (`--record FILE`, `--replay FILE`; the last windowed session is always kept in the state
// folder). The recording is an input script (engine/input InputRecorder); its `session` lines say
// how the session began: the first scene, the level, the seed, the `--set` values, whether ads
// were off, and the store's values at the start, so a replay starts from the same progress
// without touching the developer's own.
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"

namespace kb {
class KeyValueStore;
class InputScript;
}  // namespace kb

namespace app {

using SessionLines = std::vector<std::pair<std::string, std::string>>;

// $XDG_STATE_HOME/keepblade/last-session.txt, else $HOME/.local/state/keepblade/last-session.txt.
std::string defaultRecordingPath();

// The session lines of a run started with `options` at `firstScene` over the values of `stores`
// (the progress and the settings; a null one is skipped).
SessionLines sessionLines(const Options& options, const std::string& firstScene,
                          const std::vector<const kb::KeyValueStore*>& stores);

// What a replay takes from a recording's session lines: the options the command line left open
// (scene, level, seed, settings, ads), and the store values to start from. Throws UsageError on a
// line it does not know (file and key named).
struct ReplayStart {
  std::vector<std::pair<std::string, int>> storeInts;
  std::vector<std::pair<std::string, std::string>> storeStrings;
};
ReplayStart applySession(const SessionLines& session, const std::string& file, Options& options);

}  // namespace app
