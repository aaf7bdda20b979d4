/*
 * Turns the argument list into one Options value or throws UsageError with a message for the user.
 * parseOptions reads the arguments left to right, with number, whole, seed and checkedSceneName
 * vetting single values, and only after the loop checks which options go together and settles the
 * mode. Help, version and manual page skip that last stage by returning at once.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "app/help_text.h"
#include "engine/core/decimal_text.h"

namespace app {

namespace {

// Plain decimal numbers only: no hex, no inf or nan, no blanks, nothing after the number.
double number(const std::string& opt, const std::string& v) {
  const std::optional<double> d = kb::parseDecimal(v);
  if (!d) throw UsageError(opt + " expects a number, got \"" + v + "\"");
  return *d;
}

// Negative numbers pass, so callers check the range. from_chars takes no blanks or plus sign and
// reports overflow in ec; comparing p with end refuses leftovers such as the "x" of "12x".
long whole(const std::string& opt, const std::string& v) {
  long n = 0;
  const char* end = v.data() + v.size();
  auto [p, ec] = std::from_chars(v.data(), end, n, 10);
  if (v.empty() || ec != std::errc() || p != end) throw UsageError(opt + " expects a whole number, got \"" + v + "\"");
  return n;
}

// Any seed from 0 to 2^64 - 1.
std::uint64_t seed(const std::string& v) {
  // Being unsigned, from_chars refuses "-1" instead of wrapping it round, and 18446744073709551616
  // fails as out of range.
  std::uint64_t n = 0;
  const char* end = v.data() + v.size();
  auto [p, ec] = std::from_chars(v.data(), end, n, 10);
  if (v.empty() || ec != std::errc() || p != end)
    throw UsageError("--seed expects a whole number from 0 to 18446744073709551615, got \"" + v + "\"");
  return n;
}

}  // namespace

// Keys listed here are refused by --set.
bool isRunFact(const std::string& key) { return key == "headless"; }

// `where` only opens the message. Two dots are refused anywhere, so "a..b" fails too. The length
// is tested before the content, so an overlong name is reported by its size and not echoed.
std::string checkedSceneName(const std::string& name, const std::string& where) {
  if (name.empty()) throw UsageError(where + " needs a scene name");
  if (name.size() > kMaxSceneName)
    throw UsageError(where + ": a scene name has at most " + std::to_string(kMaxSceneName) + " characters, got " +
                     std::to_string(name.size()));
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    throw UsageError(where + ": \"" + name + "\" is not a scene name (no folders)");
  return name;
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  bool headless = false, screenshot = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop's own step then skips it and args[i] in the later
    // messages is the value, while `a` still refers to the option. The next argument is taken
    // whatever it looks like, which lets "--trace -" work.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    // Only what --help describes is taken, so the help and the manual page name every option.
    if (!findOptionDoc(a)) throw UsageError("unknown option \"" + a + "\" (see keepblade --help)");
    // Nothing after this is read or checked: "--help --bogus" prints the help, "--bogus --help" is
    // an error.
    if (a == "--help" || a == "-h") {
      o.mode = Options::Mode::Help;
      return o;
    } else if (a == "--version") {
      o.mode = Options::Mode::Version;
      return o;
    } else if (a == "--man-page") {
      o.mode = Options::Mode::ManPage;
      return o;
    } else if (a == "--window") {
      o.requireDisplay = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--screenshot") {
      screenshot = true;
      o.screenshotFile = value();
    } else if (a == "--seconds") {
      double s = number(a, value());
      if (s < 0 || s > kMaxSeconds) throw UsageError("--seconds must be from 0 to 1000000, got " + args[i]);
      o.seconds = static_cast<float>(s);
    } else if (a == "--frames") {
      long n = whole(a, value());
      if (n < 0 || n > kMaxFrames) throw UsageError("--frames must be from 0 to 60000000, got " + args[i]);
      o.frames = n;
    } else if (a == "--scene") {
      o.scene = checkedSceneName(value(), "--scene");
    } else if (a == "--level") {
      long n = whole(a, value());
      if (n < 0 || n > 8) throw UsageError("--level must be 0 to 8, got " + std::to_string(n));
      o.level = static_cast<int>(n);
    } else if (a == "--seed") {
      o.seed = seed(value());
      o.seedGiven = true;
    } else if (a == "--input") {
      o.inputScript = value();
    } else if (a == "--record") {
      o.record = value();
    } else if (a == "--replay") {
      o.replay = value();
    } else if (a == "--trace") {
      o.trace = value();
    } else if (a == "--save-dir") {
      o.saveDir = value();
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--set") {
      const std::string& v = value();
      // Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". The value may be empty,
      // the key may not. Repeats are appended in the order given.
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) throw UsageError("--set expects KEY=VALUE, got \"" + v + "\"");
      if (isRunFact(v.substr(0, eq)))
        throw UsageError("--set " + v.substr(0, eq) + " is not a setting: the program sets it from how it runs");
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--size") {
      const std::string& v = value();
      std::size_t x = v.find('x');
      if (x == std::string::npos) throw UsageError("--size expects WxH, got \"" + v + "\"");
      // "1280x720" splits into "1280" and "720". A missing side is an empty string and a second
      // "x" stays in the height; whole refuses both.
      long w = whole("--size", v.substr(0, x)), h = whole("--size", v.substr(x + 1));
      if (w < 16 || h < 16 || w > 8192 || h > 8192) throw UsageError("--size must be between 16x16 and 8192x8192");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else {
      throw UsageError("unknown option \"" + a + "\" (see keepblade --help)");
    }
  }
  // These checks wait until every argument is read, so the order of options does not matter.
  if (o.requireDisplay && (headless || screenshot || o.replay))
    throw UsageError("--window plays in a window: not with --headless, --screenshot or --replay");
  if (headless && screenshot) throw UsageError("--headless and --screenshot do not go together");
  if (o.seconds && o.frames) throw UsageError("give --seconds or --frames, not both");
  if (o.frames && screenshot) throw UsageError("--screenshot takes --seconds, not --frames");
  if (o.sizeGiven && !screenshot) throw UsageError("--size goes with --screenshot");
  if (o.record && (headless || screenshot || o.replay))
    throw UsageError("--record writes down a windowed session: not with --headless, --screenshot or --replay");
  if (o.record && o.inputScript) throw UsageError("--record takes what the devices send: not with --input");
  if (o.replay && (screenshot || o.inputScript || o.seconds || o.frames))
    throw UsageError(
        "--replay plays the recording's own frames: not with --screenshot, --input, --seconds or --frames");
  // Set after the checks, so that --replay with --screenshot gets the replay message and not one
  // about a --headless that was never typed.
  if (o.replay) headless = true;
  o.mode = headless ? Options::Mode::Headless : screenshot ? Options::Mode::Screenshot : Options::Mode::Window;
  return o;
}

}  // namespace app
