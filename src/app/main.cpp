// keepblade: the game's program. See docs/command-line.md.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/help_text.h"
#include "app/options.h"
#include "engine/core/data_error.h"

// Help, manual page and version return before a GameApp is built. Parsing has its own try block,
// since options must outlive it to be moved into the game.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  try {
    options = app::parseOptions(args);
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "keepblade: %s\n", e.what());
    return 2;
  }
  if (options.mode == app::Options::Mode::Help) {
    std::fputs(app::helpText().c_str(), stdout);
    return 0;
  }
  if (options.mode == app::Options::Mode::ManPage) {
    std::fputs(app::manPage(KB_VERSION).c_str(), stdout);
    return 0;
  }
  if (options.mode == app::Options::Mode::Version) {
    std::printf("keepblade %s\n", KB_VERSION);
    return 0;
  }
  try {
    // Built inside the try block, so a usage or data error thrown by the constructor gets the same
    // message and status as one thrown by run.
    app::GameApp game(std::move(options));
    return game.run();
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "keepblade: %s\n", e.what());
    return 2;
  } catch (const kb::DataError& e) {
    std::fprintf(stderr, "keepblade: %s\n", e.what());
    return 3;
  }
}
