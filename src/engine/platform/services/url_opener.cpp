#include "engine/platform/services/url_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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
// and the game never waits on the desktop. A close-on-exec pipe tells whether the opener started:
// it closes empty on a successful exec and carries errno when the exec failed. Nothing relies on
// the child's exit status, which is lost when the game runs with SIGCHLD ignored.
bool launch(const std::string& url, std::string& why) {
  const std::string prog = program();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = std::string("no pipe: ") + std::strerror(errno);
    return false;
  }
  pid_t child = fork();
  if (child < 0) {
    why = std::string("cannot fork: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    pid_t grandchild = fork();
    if (grandchild == 0) {
      char* const argv[] = {const_cast<char*>(prog.c_str()), const_cast<char*>(url.c_str()), nullptr};
      execvp(prog.c_str(), argv);
      int e = errno;
      ssize_t w = write(fds[1], &e, sizeof e);
      (void)w;
      _exit(127);
    }
    if (grandchild < 0) {
      int e = errno;
      ssize_t w = write(fds[1], &e, sizeof e);
      (void)w;
    }
    _exit(0);
  }
  close(fds[1]);
  int err = 0;
  ssize_t got;
  do {
    got = read(fds[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  close(fds[0]);
  // Reap the child. With SIGCHLD ignored the system has already reaped it (ECHILD): done too.
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof err)) {
    why = std::strerror(err);
    return false;
  }
  return true;
}
}  // namespace

std::string UrlOpener::refusal(const std::string& url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxLength) return "the address is longer than " + std::to_string(kMaxLength) + " characters";
  if (!startsWithScheme(url, "https://") && !startsWithScheme(url, "market://"))
    return "only https: and market: addresses are opened";
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= ' ' || c == 0x7f) return "the address holds a blank or a control character at " + std::to_string(i + 1);
  }
  return "";
}

bool UrlOpener::isAllowed(const std::string& url) { return refusal(url).empty(); }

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
  if (const std::string why = refusal(url); !why.empty()) {
    // Only the start of a long address goes to the log.
    Log::write("url: refused \"" + url.substr(0, 120) + (url.size() > 120 ? "...\"" : "\"") + ": " + why);
    return false;
  }
  Trace::emit("url", {{"url", url}});
  if (headless()) return true;
  if (std::string why; !launch(url, why)) Log::write("url: could not start " + program() + " for " + url + ": " + why);
  return true;
}

}  // namespace kb
