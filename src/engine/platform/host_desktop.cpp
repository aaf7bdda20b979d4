// The desktop host: X11 or Wayland, a frame loop that sleeps off its cap, an opener program.
#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/platform/host.h"

namespace kb::host {

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return driver != "offscreen" && driver != "dummy" && !driver.empty();
}

bool pacesFrames() { return false; }

void runFrames(FramePass pass, std::function<void()> finished) {
  while (std::optional<double> wait = pass())
    if (*wait > 0) SDL_Delay(static_cast<Uint32>(*wait * 1000.0));
  finished();
}

// Starts the opener detached: a child forks the opener and exits at once, so no zombie is left
// and the game never waits on the desktop. A close-on-exec pipe tells whether the opener started:
// it closes empty on a successful exec and carries errno when the exec failed. Nothing relies on
// the child's exit status, which is lost when the game runs with SIGCHLD ignored.
bool openAddress(const std::string& program, const std::string& url, std::string& why) {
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
      char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
      execvp(program.c_str(), argv);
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

void filesWritten(const std::string&) {}

}  // namespace kb::host
