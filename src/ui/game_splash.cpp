/*
 * Plays an optional splash video, then loads the scene held in `GameConstants::currentScene`,
 * polling once per frame for the video's end.
 */
#include "ui/game_splash.h"

#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/platform/services/video_player.h"
#include "state/game_constants.h"

// The setting is only a starting value; the field registered in `describe` lets a scene supply
// another.
GameSplash::GameSplash() : videoName(kb::Settings::instance().get("videoName")) {}

void GameSplash::describe(kb::TypeBuilder<GameSplash>& t) { t.field("videoName", &GameSplash::videoName); }

void GameSplash::onStart() {
  if (!videoName.empty())
    kb::VideoPlayer::of(world()).playFullScreen(videoName, glm::vec4(0, 0, 0, 1), kb::VideoControlMode::CancelOnInput);
  startRoutine(LoadNextScene());
}

kb::Routine GameSplash::LoadNextScene() {
  while (kb::VideoPlayer::of(world()).isPlaying()) co_await kb::nextFrame();
  co_await kb::wait(0.01f);
  world().scenes().loadScene(GameConstants::currentScene);
}
