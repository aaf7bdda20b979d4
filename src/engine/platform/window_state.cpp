/*
 * Turns focus reports into a lasting state, two one-frame flags and listener calls; beginEvents
 * must run before a frame's setFocus calls, because it clears the flags they raise.
 */
#include "engine/platform/window_state.h"

#include <algorithm>

#include "engine/core/world.h"

namespace kb {

WindowState* WindowState::of(const World& world) { return world.service<WindowState>(); }

int WindowState::onFocusChanged(FocusListener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void WindowState::removeFocusListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void WindowState::beginEvents() {
  lost_ = false;
  gained_ = false;
}

void WindowState::setFocus(bool focused) {
  // A repeated report raises no flag and calls no listener.
  if (focused == focused_) return;
  focused_ = focused;
  if (focused)
    gained_ = true;
  else
    lost_ = true;
  auto copy = listeners_;  // a listener may remove itself
  for (auto& [id, fn] : copy)
    if (fn) fn(focused);
}

}  // namespace kb
