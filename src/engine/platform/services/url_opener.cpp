#include "engine/platform/services/url_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/platform/window_state.h"

namespace kb {

namespace {
std::string& program() {
  static std::string p = "xdg-open";
  return p;
}

bool startsWithScheme(const std::string& url, const char* scheme) {
  std::size_t n = std::char_traits<char>::length(scheme);
  if (url.size() <= n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

// Starts the opener detached: a child forks the opener and exits at once, so no zombie is left
// and the game never waits on the desktop.
bool launch(const std::string& url) {
  const std::string prog = program();
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      char* const argv[] = {const_cast<char*>(prog.c_str()), const_cast<char*>(url.c_str()), nullptr};
      execvp(prog.c_str(), argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

bool UrlOpener::isAllowed(const std::string& url) {
  if (!startsWithScheme(url, "https://") && !startsWithScheme(url, "market://")) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return url.size() <= 2048;
}

bool UrlOpener::headless() {
  const Settings& s = Settings::instance();
  if (s.has("headless")) return s.getBool("headless", true);
  // Unsaid: only a run with a window open hands addresses to the desktop.
  World* w = World::currentOrNull();
  return !w || !WindowState::of(*w);
}

void UrlOpener::setOpenerProgram(std::string p) { program() = std::move(p); }
const std::string& UrlOpener::openerProgram() { return program(); }

bool UrlOpener::open(const std::string& url) {
  if (!isAllowed(url)) {
    Log::write("url: refused \"" + url + "\" (only https: and market: addresses are opened)");
    return false;
  }
  Trace::emit("url", {{"url", url}});
  if (headless()) return true;
  if (!launch(url)) Log::write("url: could not start " + program() + " for " + url);
  return true;
}

}  // namespace kb
