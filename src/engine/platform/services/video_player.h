#pragma once
// VideoPlayer: full-screen playback of a title sequence (title_sequence.h) over everything else,
// in real time. The game keeps running underneath; callers that must wait poll isPlaying(). With
// CancelOnInput a touch, a click, a key or the back key ends it early, and for kSkipGrace seconds
// after a cancellable video ends the back key is still its own: a player who presses it to skip
// just as the video ends (or while the next scene loads) has skipped, and the screen that follows
// does not take it as its own back (the menu would ask to quit). The overlay is a canvas kept
// across scene loads and removed when playback ends. One player per World.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"
#include "engine/platform/services/title_sequence.h"

namespace kb {

class SceneObject;
class Text;
class World;

enum class VideoControlMode { Full, Minimal, CancelOnInput, Hidden };

class VideoPlayer : public FrameSystem {
 public:
  static constexpr int kOrder = 950;
  static constexpr double kSkipGrace = 0.5;  // seconds of real time

  static VideoPlayer& of(World& world);
  static VideoPlayer& current();
  ~VideoPlayer() override;
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Plays <data>/video/<name>.json. An empty name plays nothing and returns false; a missing file
  // logs a line and returns false; a broken one throws DataError.
  bool playFullScreen(const std::string& name, glm::vec4 background, VideoControlMode mode);
  // Plays a sequence given in code (tests, generated content).
  void play(TitleSequence sequence, glm::vec4 background, VideoControlMode mode);
  bool isPlaying() const { return playing_; }
  // Seconds played so far (real time).
  double position() const;
  void stop();

  void beginFrame(World& world) override;
  void afterLateUpdate(World& world) override;

 private:
  explicit VideoPlayer(World& world);
  bool cancelPressed() const;
  void buildOverlay(glm::vec4 background);
  void showFrame(float t);

  World& world_;
  TitleSequence sequence_;
  VideoControlMode mode_ = VideoControlMode::Full;
  bool playing_ = false;
  bool firstFrame_ = false;
  double startedAt_ = 0.0;
  double endedAt_ = -1.0;  // when a cancellable video last ended; -1: none
  SceneObject* overlay_ = nullptr;
  std::vector<Text*> texts_;
};

}  // namespace kb
