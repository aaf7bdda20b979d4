#pragma once
// The game's animation content: every clip, clip set and controller, as descriptions that the
// builder turns into files.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "clip_builder.h"

namespace animgen {

// Shared poses.
Pose standPose();
Pose fightPose();  // fists up, knees bent
Pose lyingOnBack();
Pose lyingOnFront();

void heroClips(std::vector<ClipSpec>& out);
void npcClips(std::vector<ClipSpec>& out);
void sequenceClips(std::vector<ClipSpec>& out);
// The opening cut scenes, from the places of each level under the data folder `data`.
void cutsceneClips(std::vector<ClipSpec>& out, const std::filesystem::path& data);
// The levels that open with a cut scene (those whose recipe has dialog lines).
std::vector<int> cutsceneLevels();
// The challenges' own flights after their objective ("cutscene/challenge<D>"), over level 0.
void challengeFlightClips(std::vector<ClipSpec>& out, const std::filesystem::path& data);
int challengeFlights();

// (file below the data folder's anim/, text)
using Files = std::vector<std::pair<std::string, std::string>>;
void controllers(Files& out, const std::vector<int>& cutsceneLevels, int challengeFlights);
void clipSets(Files& out);

ClipEvent event(float time, const std::string& function);
ClipEvent event(float time, const std::string& function, int arg);

}  // namespace animgen
