#pragma once
// The command line (docs/command-line.md). parseOptions throws UsageError with a one-line message
// for anything it does not understand; the program then exits with status 2.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  enum class Mode { Window, Headless, Screenshot, Help, Version, ManPage } mode = Mode::Window;
  bool requireDisplay = false;  // --window: no headless fallback without a display
  std::optional<float> seconds;
  std::optional<long> frames;
  std::optional<std::string> scene;
  std::optional<int> level;
  std::uint64_t seed = 1;
  bool seedGiven = false;
  std::optional<std::string> inputScript;
  std::optional<std::string> record;  // where a windowed session is written down (default: the state folder)
  std::optional<std::string> replay;  // a recording to play again headless
  std::optional<std::string> trace;   // a file, or "-" for standard output
  std::optional<std::string> saveDir;
  std::optional<std::string> dataDir;
  bool noAds = false;
  bool verbose = false;                                       // the debug log on standard error too
  std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
  std::string screenshotFile;
  int width = 1280, height = 720;
  bool sizeGiven = false;
};

// Bounds of a run's length: a longer run is a typing error, and its frame count must fit.
inline constexpr double kMaxSeconds = 1e6;
inline constexpr long kMaxFrames = 60'000'000;

Options parseOptions(const std::vector<std::string>& args);
// A scene named on the command line or in a recording: a plain name of at most kMaxSceneName
// characters, else UsageError naming `where` ("--scene", "FILE: session scene").
constexpr std::size_t kMaxSceneName = 128;
std::string checkedSceneName(const std::string& name, const std::string& where);
// Settings the program derives from the way it runs ("headless"): --set may not change them.
bool isRunFact(const std::string& key);

}  // namespace app
