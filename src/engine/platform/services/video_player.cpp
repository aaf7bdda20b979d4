/*
 * Plays timed captions on a full-screen canvas by the world's unscaled clock. play() replaces
 * whatever is running, builds one text per card and draws time zero; afterLateUpdate() redraws
 * until the duration is reached or input cancels, and stop() destroys the overlay. texts_ and
 * sequence_.cards are matched by index, so they must keep the same order. When a cancellable video
 * ends by itself or by input, endedAt_ makes beginFrame() consume the back key for a short while.
 */
#include "engine/platform/services/video_player.h"

#include <filesystem>

#include "engine/core/asset.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/path_lookup.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace kb {

namespace {
// Keys that cancel a cancellable video; any touch or click does too.
const char* const kCancelKeys[] = {
    "Space", "Return", "Escape", "Backspace", "Up", "Down", "Left", "Right", "A", "B", "C", "D", "E", "F", "G",
    "H",     "I",      "J",      "K",         "L",  "M",    "N",    "O",     "P", "Q", "R", "S", "T", "U", "V",
    "W",     "X",      "Y",      "Z",         "0",  "1",    "2",    "3",     "4", "5", "6", "7", "8", "9", "LeftShift"};
const char* const kCancelPadButtons[] = {"Jump", "Punch", "Kick"};

RectTransform& fullScreen(SceneObject& o) {
  auto& rt = o.addComponent<RectTransform>();
  rt.anchorMin = glm::vec2(0.0f);
  rt.anchorMax = glm::vec2(1.0f);
  rt.sizeDelta = glm::vec2(0.0f);
  return rt;
}
}  // namespace

// The first call creates the player, gives its ownership to the world, registers it for lookup and
// adds it to the frame systems; later calls find that one. The constructor is private, so
// std::make_shared could not reach it.
VideoPlayer& VideoPlayer::of(World& world) {
  if (auto* p = world.service<VideoPlayer>()) return *p;
  auto* p = world.adopt(std::shared_ptr<VideoPlayer>(new VideoPlayer(world)));
  world.setService<VideoPlayer>(p);
  world.addSystem(p);
  return *p;
}

VideoPlayer& VideoPlayer::current() { return of(World::current()); }

VideoPlayer::VideoPlayer(World& world) : FrameSystem(kOrder), world_(world) {}

// Undoes the addSystem() of of(), so the world is not left with a pointer to a dead system.
VideoPlayer::~VideoPlayer() { world_.removeSystem(this); }

bool VideoPlayer::playFullScreen(const std::string& name, glm::vec4 background, VideoControlMode mode) {
  if (name.empty()) return false;
  // The name becomes part of a file path below, so it is checked before the path is built.
  if (const std::string fault = AssetLibrary::nameFault(name); !fault.empty()) {
    Log::write("video: not played: " + fault);
    return false;
  }
  const std::string path = world_.assets().dataDir() + "/video/" + name + ".json";
  const PathLookup found = lookUpPath(path);
  // A fault in looking up the path throws, while a file that is simply absent is logged and
  // returns false.
  if (!found.fault.empty()) throw DataError(pathFault(path, found));
  if (!found.exists()) {
    Log::write("video: no video \"" + name + "\" (" + path + ")");
    return false;
  }
  // The file is loaded before play() begins, so a broken one throws while any running video is
  // still untouched.
  play(TitleSequence::load(path), background, mode);
  return true;
}

void VideoPlayer::play(TitleSequence sequence, glm::vec4 background, VideoControlMode mode) {
  // Must come before the new overlay is built: overlay_ would otherwise be overwritten and the old
  // canvas left on screen.
  stop();
  sequence_ = std::move(sequence);
  mode_ = mode;
  playing_ = true;
  firstFrame_ = true;
  startedAt_ = world_.unscaledTime();
  buildOverlay(background);
  // buildOverlay() sets no text colours, so this first draw gives each caption its colour and
  // opacity for time zero.
  showFrame(0.0f);
}

double VideoPlayer::position() const { return playing_ ? world_.unscaledTime() - startedAt_ : 0.0; }

// May be called when nothing plays. The text pointers belong to objects under the overlay, so they
// are dropped along with it. endedAt_ is not set here: a direct stop() starts no grace period.
void VideoPlayer::stop() {
  playing_ = false;
  texts_.clear();
  if (overlay_) world_.destroy(overlay_);
  overlay_ = nullptr;
}

void VideoPlayer::buildOverlay(glm::vec4 background) {
  overlay_ = world_.createObject("VideoOverlay");
  auto& canvas = overlay_->addComponent<Canvas>();
  canvas.sortOrder = 1000;  // above every scene canvas
  fullScreen(*overlay_);
  SceneObject* bg = world_.createObject("Background", overlay_);
  fullScreen(*bg);
  bg->addComponent<Image>().color = background;  // takes every touch: nothing below reacts
  for (const TitleCard& c : sequence_.cards) {
    SceneObject* o = world_.createObject("Caption", overlay_);
    auto& rt = o->addComponent<RectTransform>();
    // The box height follows the font size: size 110 gives 176 units.
    rt.sizeDelta = glm::vec2(1200.0f, static_cast<float>(c.size) * 1.6f);
    rt.setAnchoredPosition(c.position);
    auto& t = o->addComponent<Text>();
    t.text = c.text;
    t.fontSize = c.size;
    t.fontStyle = c.bold ? FontStyle::Bold : FontStyle::Normal;
    t.alignment = TextAnchor::MiddleCenter;
    t.wrap = false;
    // Added for every card, in card order, as showFrame() relies on.
    texts_.push_back(&t);
  }
  world_.activate(*overlay_);
  world_.keepAcrossScenes(overlay_);
}

void VideoPlayer::showFrame(float t) {
  for (std::size_t i = 0; i < texts_.size() && i < sequence_.cards.size(); ++i) {
    const TitleCard& c = sequence_.cards[i];
    glm::vec4 col = c.color;
    col.a *= c.alphaAt(t);
    texts_[i]->color = col;
    // The share of the card's life that has passed, from 0 to 1. With from 0.4 and to 4.0, t = 2.2
    // gives 0.5, so a drift of 12 has moved the caption by 6. A card whose end is not after its
    // start gets 0, which avoids dividing by zero.
    const float life = c.to > c.from ? std::clamp((t - c.from) / (c.to - c.from), 0.0f, 1.0f) : 0.0f;
    if (auto* rt = texts_[i]->getComponent<RectTransform>()) rt->setAnchoredPosition(c.position + c.drift * life);
  }
}

// Looks only at presses that begin in this frame, so a finger already held down does not cancel.
// Without an Input service nothing can cancel.
bool VideoPlayer::cancelPressed() const {
  const Input* in = world_.service<Input>();
  if (!in) return false;
  if (in->backKeyDown()) return true;
  for (const Touch& t : in->touches())
    if (t.phase == TouchPhase::Began) return true;
  for (const char* k : kCancelKeys)
    if (in->getKeyDown(k)) return true;
  for (const char* b : kCancelPadButtons)
    if (in->getButtonDown(b)) return true;
  return false;
}

// A negative endedAt_ means no grace period is running. After an end at 10.0 the back key is
// consumed at 10.3, while at 10.6 the mark is cleared and the key left alone.
void VideoPlayer::beginFrame(World&) {
  if (endedAt_ < 0.0) return;
  if (world_.unscaledTime() - endedAt_ > kSkipGrace) {
    endedAt_ = -1.0;
    return;
  }
  if (Input* in = world_.service<Input>()) in->consumeBackKey();
}

void VideoPlayer::afterLateUpdate(World&) {
  if (!playing_) return;
  // Subtracts in double and narrows afterwards, so a long-running clock does not cost precision.
  const float t = static_cast<float>(world_.unscaledTime() - startedAt_);
  // The frame that started playback does not count its own input.
  const bool cancel = !firstFrame_ && mode_ == VideoControlMode::CancelOnInput && cancelPressed();
  firstFrame_ = false;
  if (cancel || t >= sequence_.duration) {
    // Set for a natural end as well as a cancel, since a player may press back just as the video
    // finishes. Other modes start no grace period.
    if (mode_ == VideoControlMode::CancelOnInput) endedAt_ = world_.unscaledTime();
    stop();
    return;
  }
  showFrame(t);
}

}  // namespace kb
