#pragma once
// UrlOpener: opens a web address with the desktop's opener: SDL_OpenURL, which starts xdg-open
// with the address as its one argument, never through a shell (window.open in a browser). Only
// https: addresses and market: store links are opened; anything else (or an address with blanks or
// control characters) is refused with a log line that says why. The game never waits on the
// desktop's browser, and a failure to start the opener (no xdg-open installed) is logged with its
// reason. Every address opened is traced as `url`. In headless runs nothing is started: the trace
// is all. A run is headless when the "headless" setting says so, or, without that setting, when no
// window is open (no WindowState in the current world).
#include <cstddef>
#include <string>

namespace kb {

class UrlOpener {
 public:
  // True when the address was accepted (and, in a window run, handed to the opener).
  static bool open(const std::string& url);
  static bool isAllowed(const std::string& url);
  // Empty when `url` may be opened, else why not (one line, for the log).
  static std::string refusal(const std::string& url);
  static constexpr std::size_t kMaxLength = 2048;
  static bool headless();
};

}  // namespace kb
