#pragma once
// CheckpointGoal: the count a level's objective checkpoint waits for (two arrow kills in level 1,
// six kills in level 3, ...). The checkpoint's verdict (state/ring_verdict.h) and the HUD's
// progress line both read it here, so what the HUD shows and what the checkpoint judges cannot
// drift apart.
#include <optional>
#include <string>

struct RingCounters;

// Any kill, an arrow's, a shuriken's hit, or the fall of the guards a checkpoint names.
enum class KillKind { Any, Arrow, Surriken, Named };

struct CheckpointGoal {
  KillKind kind = KillKind::Any;
  int needed = 0;  // completed at this many of `kind`
  // The objective stays open while the guards left number at least `keepOpen` minus the count so
  // far; below that the level is lost. Empty: it stays open however few guards remain.
  std::optional<int> keepOpen;

  bool operator==(const CheckpointGoal&) const = default;
};

// The goal of a checkpoint of `level` (story levels 0..8), or none where the checkpoint counts
// nothing (levels 0, 4 and 8, and level 6's first checkpoint, which has a next one).
std::optional<CheckpointGoal> checkpointGoal(int level, bool hasNextRing);

// The goal a story level is finally judged by: that of its last checkpoint.
std::optional<CheckpointGoal> levelGoal(int level);

// The counter of the game state that `kind` reads.
int countOf(KillKind kind, const RingCounters& counters);

// Progress towards a goal, as the HUD shows it.
struct ObjectiveProgress {
  KillKind kind = KillKind::Any;
  int done = 0;
  int needed = 0;

  bool met() const { return done >= needed; }
  bool operator==(const ObjectiveProgress&) const = default;
};

// The progress of the level being played: a story level by its goal; a challenge ("kill them
// all") counts kills against `guardsSoFar`, the guards that have shown up in the level. None for
// a level that counts nothing.
std::optional<ObjectiveProgress> objectiveProgress(int level, bool isChallenge, const RingCounters& counters,
                                                   int guardsSoFar);

// The progress of a checkpoint that waits for the guards it names (`guardsToKill`): `listed`
// guards, `standing` of them still alive.
ObjectiveProgress namedProgress(int listed, int standing);

// "arrow kills", "shuriken hits", "kills" or "guards": what the count counts (arrows kill outright;
// shurikens are counted per hit, since one does not always kill).
std::string countNoun(KillKind kind, int n);
// The objective badge's label for a count of n (capitalised, in the player's language).
std::string countLabel(KillKind kind, int n);

// What the checkpoint still waits for, e.g. "2 more arrow kills" or "3 guards still stand"; empty
// once met.
std::string missingText(const ObjectiveProgress& p);
