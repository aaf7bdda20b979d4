// SDL events reach the Input service under the shared key, touch and gamepad names.
#include "engine/platform/sdl_event_feed.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window_state.h"

namespace kb {
namespace {

TEST(SdlEventFeed, KeyNames) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  // SDL's letter keycodes are lower-case characters, while the shared names use capitals. Bindings
  // look keys up by these exact strings.
  const Case cases[] = {{SDLK_a, "A"},
                        {SDLK_z, "Z"},
                        {SDLK_0, "0"},
                        {SDLK_9, "9"},
                        {SDLK_SPACE, "Space"},
                        {SDLK_ESCAPE, "Escape"},
                        {SDLK_BACKSPACE, "Backspace"},
                        {SDLK_RETURN, "Return"},
                        {SDLK_LSHIFT, "LeftShift"},
                        {SDLK_UP, "Up"},
                        {SDLK_DOWN, "Down"},
                        {SDLK_LEFT, "Left"},
                        {SDLK_RIGHT, "Right"},
                        {SDLK_F11, "F11"},
                        {SDLK_F1, "F1"},
                        {SDLK_PAGEUP, "PageUp"}};
  for (const Case& c : cases) EXPECT_EQ(SdlEventFeed::keyName(c.key), c.name) << c.name;
}

class FeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installing ties the input to the world, so world.frame() turns the events fed so far into
    // that frame's state. The tests therefore feed first, run a frame, then read.
    input.install(world);
    feed.setSizes({2560, 1440}, {1280, 720});  // a high-DPI window: two pixels per point
  }
  SdlEventFeed::Result key(SDL_Keycode k, bool down, bool repeat = false) {
    // Zeroed, so that fields a test does not set hold a known value.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return feed.handle(&e);
  }
  World world;
  Input input;
  WindowState state;
  // Declared last because it keeps pointers to input and state, which have to exist before it.
  SdlEventFeed feed{&input, &state};
};

// getKeyDown is true only in the frame of the press, while getKey holds until the release. The
// repeat event arrives a frame later and must not raise getKeyDown again.
TEST_F(FeedTest, KeysGoDownAndUpOncePerPress) {
  key(SDLK_SPACE, true);
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getKeyDown("Space"));
  EXPECT_TRUE(input.getKey("Space"));
  key(SDLK_SPACE, true, true);  // auto-repeat is no new press
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getKeyDown("Space"));
  EXPECT_TRUE(input.getKey("Space"));
  key(SDLK_SPACE, false);
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getKey("Space"));
  // The fullscreen request comes back in handle()'s result, for the caller to act on.
  EXPECT_TRUE(key(SDLK_F11, true).toggleFullscreen);
}

TEST_F(FeedTest, MouseIsTouchMinusOneInDrawablePixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 50;
  feed.handle(&e);
  world.frame(1.0f / 60);
  const Touch* t = input.touch(-1);
  ASSERT_NE(t, nullptr);
  // The event is in window points and the touch in drawable pixels: 100 and 50, times 2560 / 1280
  // = 2, give 200 and 100.
  EXPECT_EQ(t->position, glm::vec2(200, 100));
  // SDL_Event is a union, so leftover button data would otherwise be read as motion fields.
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 110;
  e.motion.y = 50;
  feed.handle(&e);
  world.frame(1.0f / 60);
  ASSERT_NE(input.touch(-1), nullptr);
  EXPECT_EQ(input.touch(-1)->position, glm::vec2(220, 100));
  // Synthetic mouse events made from touches are ignored: the finger events carry them.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = SDL_TOUCH_MOUSEID;
  feed.handle(&e);
  world.frame(1.0f / 60);
  EXPECT_NE(input.touch(-1), nullptr);
  // The right button is a mouse button only, no touch.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  feed.handle(&e);
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getMouseButtonDown(MouseButton::Right));
  // The one touch is the left button, still held. The right press must not add another.
  EXPECT_EQ(input.touches().size(), 1u);
  // Reuses the event cleared before the right press, so y is still 0 and which does not mark it as
  // synthetic. The expected position is therefore 120 * 2 = 240 and 0.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 120;
  feed.handle(&e);
  world.frame(1.0f / 60);
  ASSERT_NE(input.touch(-1), nullptr);
  // A finished touch stays readable, with phase Ended, for the frame in which it ends.
  EXPECT_EQ(input.touch(-1)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(-1)->position, glm::vec2(240, 0));
}

TEST_F(FeedTest, FingersGetSmallIdsInOrder) {
  // SDL gives finger positions as fractions of the window, so they are scaled by the drawable
  // size: 0.25 * 2560 = 640 and 0.5 * 1440 = 720.
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    feed.handle(&e);
  };
  // SDL's finger ids can be any number. The feed hands out 0 and 1 in order of arrival, not by
  // size, so 9001 becomes 0 and 42 becomes 1.
  finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f);
  world.frame(1.0f / 60);
  ASSERT_NE(input.touch(0), nullptr);
  ASSERT_NE(input.touch(1), nullptr);
  EXPECT_EQ(input.touch(0)->position, glm::vec2(640, 720));
  EXPECT_EQ(input.touch(1)->position, glm::vec2(1920, 720));
  finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
  // Two frames: the first still shows touch 0 as ended, the second lets it go, so the new finger
  // starts with a free slot.
  world.frame(1.0f / 60);
  world.frame(1.0f / 60);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // the freed id 0 is reused
  world.frame(1.0f / 60);
  ASSERT_NE(input.touch(0), nullptr);
  EXPECT_EQ(input.touch(0)->position, glm::vec2(1280, 720));
}

TEST_F(FeedTest, FocusAndCloseReachTheWindowState) {
  // Starts as true, so the check for false below can pass only if the listener was really called.
  bool heard = true;
  state.onFocusChanged([&](bool f) { heard = f; });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed.handle(&e);
  EXPECT_FALSE(state.hasFocus());
  EXPECT_TRUE(state.lostFocusThisFrame());
  EXPECT_FALSE(heard);
  // The lost and gained flags describe one round of events, and this call starts the next round by
  // clearing them.
  state.beginEvents();
  EXPECT_FALSE(state.lostFocusThisFrame());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  feed.handle(&e);
  EXPECT_TRUE(state.gainedFocusThisFrame());
  EXPECT_TRUE(heard);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  // Closing the window and SDL_QUIT are separate events, and both have to ask the caller to quit.
  EXPECT_TRUE(feed.handle(&e).quit);
  e = SDL_Event{};
  e.type = SDL_QUIT;
  EXPECT_TRUE(feed.handle(&e).quit);
}

TEST_F(FeedTest, GamepadButtonsAndAxesUseControllerNames) {
  InputBindings b;
  // "a" and "leftx" are SDL's own names for controller inputs, so bindings can use them as plain
  // text.
  b.buttons.push_back({"Jump", {}, {"a"}});
  AxisBinding h;
  h.name = "Horizontal";
  h.gamepadAxis = "leftx";
  b.axes.push_back(h);
  input.setBindings(b);
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  feed.handle(&e);
  e = SDL_Event{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The raw range is uneven, -32768 to 32767. Dividing by 32767 would give slightly less than -1,
  // hence the clamp.
  e.caxis.value = -32768;  // full left, clamped to -1
  feed.handle(&e);
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -1.0f);
}

}  // namespace
}  // namespace kb
