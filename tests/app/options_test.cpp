/*
 * Checks how the command line becomes an Options value, and that the documentation agrees with the
 * parser. The first tests read fields back from accepted command lines; a table of refused ones
 * then pins the exact error texts. The last two tests take the option table as their source: its
 * options must parse and appear in the help and the manual page, whose roff is then checked line
 * by line.
 */
#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "app/help_text.h"
#include "app/options.h"

using app::Options;
using app::parseOptions;
using app::UsageError;

namespace {

// Combines many options in one call to show that they do not disturb each other. The "-" after
// --trace has to be taken as that option's value although it begins with a dash.
TEST(Options, HeadlessRunWithEverything) {
  Options o =
      parseOptions({"--headless", "--seconds", "2.5", "--scene", "GamePlay", "--level", "3", "--seed", "9", "--input",
                    "in.txt", "--trace", "-", "--save-dir", "/tmp/s", "--data-dir", "d", "--no-ads"});
  EXPECT_EQ(o.mode, Options::Mode::Headless);
  // Seconds, scene, level and trace are optionals, so "not given" stays distinct from a value such
  // as 0.
  EXPECT_FLOAT_EQ(*o.seconds, 2.5f);
  EXPECT_EQ(*o.scene, "GamePlay");
  EXPECT_EQ(*o.level, 3);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(*o.trace, "-");
  EXPECT_TRUE(o.noAds);
}

TEST(Options, ScreenshotWithSize) {
  Options o = parseOptions({"--screenshot", "shots/a.png", "--size", "640x360", "--seconds", "1"});
  EXPECT_EQ(o.mode, Options::Mode::Screenshot);
  EXPECT_EQ(o.screenshotFile, "shots/a.png");
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
}

TEST(Options, SetOverridesSettingsInOrder) {
  Options o = parseOptions({"--set", "flight_control=true", "--set", "videoName=", "--set", "a=b=c"});
  // An ASSERT, because the lines below index the list and must not run when an entry is missing.
  ASSERT_EQ(o.settings.size(), 3u);
  EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>{"flight_control", "true"}));
  EXPECT_EQ(o.settings[1].second, "") << "an empty value is a value";
  EXPECT_EQ(o.settings[2], (std::pair<std::string, std::string>{"a", "b=c"})) << "split at the first '='";
}

// One refused command line, without the program name, and the complete error text it must give.
struct BadCase {
  std::vector<std::string> args;
  const char* message;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

// A command line that is accepted reaches FAIL. An exception of another type is not caught here,
// and googletest reports it as a failure too.
TEST_P(BadOptions, GiveOneLineErrors) {
  try {
    parseOptions(GetParam().args);
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    // Compares the whole text, so any change of wording in the parser needs the same change in the
    // table.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Several rows sit just past a limit. 4294967296 is 2 to the power 32: cut to 32 bits it would
// become 0 and pass as a level. 18446744073709551616 is one more than the largest 64-bit seed. The
// kind of failure also matters: 1e300 and -3 are readable numbers and get the range message, while
// the twenty nines do not fit a 64-bit integer and are refused as not being a whole number.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        BadCase{{"--fly"}, "unknown option \"--fly\" (see keepblade --help)"},
        BadCase{{"--headless", "--seconds"}, "--seconds needs a value"},
        BadCase{{"--headless", "--seconds", "soon"}, "--seconds expects a number, got \"soon\""},
        BadCase{{"--headless", "--frames", "-3"}, "--frames must be from 0 to 60000000, got -3"},
        BadCase{{"--headless", "--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
        BadCase{{"--level", "9"}, "--level must be 0 to 8, got 9"},
        BadCase{{"--screenshot", "a.png", "--size", "big"}, "--size expects WxH, got \"big\""},
        BadCase{{"--headless", "--screenshot", "a.png"}, "--headless and --screenshot do not go together"},
        BadCase{{"--set", "flight_control"}, "--set expects KEY=VALUE, got \"flight_control\""},
        BadCase{{"--set", "=true"}, "--set expects KEY=VALUE, got \"=true\""},
        // Numbers are plain decimals: nan used to run no frame and exit 0.
        BadCase{{"--headless", "--seconds", "nan"}, "--seconds expects a number, got \"nan\""},
        BadCase{{"--headless", "--seconds", "inf"}, "--seconds expects a number, got \"inf\""},
        BadCase{{"--headless", "--seconds", "0x10"}, "--seconds expects a number, got \"0x10\""},
        BadCase{{"--headless", "--seconds", " 1"}, "--seconds expects a number, got \" 1\""},
        BadCase{{"--headless", "--seconds", "1e300"}, "--seconds must be from 0 to 1000000, got 1e300"},
        BadCase{{"--headless", "--frames", "0x10"}, "--frames expects a whole number, got \"0x10\""},
        BadCase{{"--headless", "--frames", "99999999999999999999"},
                "--frames expects a whole number, got \"99999999999999999999\""},
        BadCase{{"--level", "4294967296"}, "--level must be 0 to 8, got 4294967296"},
        BadCase{{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, got \"-1\""},
        BadCase{{"--seed", "18446744073709551616"},
                "--seed expects a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
        // The program decides whether a run is headless; a bot run must not open real addresses.
        BadCase{{"--headless", "--set", "headless=false"},
                "--set headless is not a setting: the program sets it from how it runs"},
        BadCase{{"--window", "--headless"},
                "--window plays in a window: not with --headless, --screenshot or --replay"},
        BadCase{{"--replay", "s.txt", "--window"},
                "--window plays in a window: not with --headless, --screenshot or --replay"}));

// The accepted side of the seed limits in the table above. "-1" is refused there because wrapping
// it to unsigned would silently give this same largest seed.
TEST(Options, TheWholeSixtyFourBitSeed) {
  EXPECT_EQ(parseOptions({"--seed", "18446744073709551615"}).seed, 18446744073709551615ull);
  EXPECT_EQ(parseOptions({"--seed", "0"}).seed, 0u);
  // Exponent notation counts as a plain decimal, 1e2 being 100, unlike the hexadecimal form
  // refused above.
  EXPECT_FLOAT_EQ(*parseOptions({"--headless", "--seconds", "1e2"}).seconds, 100.0f);
}

// The help and the manual page come from one table, and the parser takes nothing else: so every
// option the table names must parse with a value of its kind, and show in both texts.
TEST(Options, EveryDocumentedOptionIsTakenAndShownInTheHelpAndTheManualPage) {
  // Maps the argument placeholder of the option table to a value that parses. A new kind of
  // placeholder needs an entry here.
  const std::map<std::string_view, std::string> sample = {
      {"S", "1"},      {"N", "2"},        {"NAME", "Sandbox"}, {"K", "3"},           {"FILE", "in.txt"},
      {"FILE|-", "-"}, {"DIR", "/tmp/d"}, {"WxH", "64x64"},    {"KEY=VALUE", "a=b"}, {"FILE.png", "a.png"}};
  const std::string help = app::helpText(), man = app::manPage("0");
  for (const app::OptionDoc& doc : app::optionDocs()) {
    std::vector<std::string> args;
    // --size is tried as "--screenshot a.png --size 64x64"; the other options are parsed on their
    // own.
    if (doc.name == "--size") args = {"--screenshot", "a.png"};
    args.emplace_back(doc.name);
    if (!doc.argument.empty()) {
      // Stops with a clear message before sample.at would throw for an unknown placeholder.
      ASSERT_TRUE(sample.count(doc.argument)) << doc.name << " takes an argument of a kind this test lacks";
      args.push_back(sample.at(doc.argument));
    }
    EXPECT_NO_THROW(parseOptions(args)) << doc.name;
    const std::string alias = doc.alias.empty() ? "" : std::string(doc.alias) + ", ";
    // The leading line break and two spaces tie the match to the start of an option's entry, so a
    // mention of the name inside a description does not count.
    EXPECT_NE(help.find("\n  " + alias + std::string(doc.name)), std::string::npos) << doc.name;
    // Roff writes a literal dash as a backslash and a dash. The backslash put in front of the
    // alias covers its first dash, and the name's two leading dashes are replaced by their escaped
    // form. For --save-dir the search expects \-\-save-dir, with the inner dash left plain.
    const std::string roffAlias = doc.alias.empty() ? "" : "\\" + alias;
    const std::string roffName = "\\-\\-" + std::string(doc.name.substr(2));
    EXPECT_NE(man.find(".TP\n\\fB" + roffAlias + roffName), std::string::npos) << doc.name;
  }
  EXPECT_EQ(parseOptions({"-h"}).mode, Options::Mode::Help);
  EXPECT_TRUE(parseOptions({"--window"}).requireDisplay);
}

// The manual page is roff that man shows as it is: no line starts with a stray control character.
TEST(Options, TheManualPageIsWellFormedRoff) {
  const std::string man = app::manPage("1.2.3");
  // Searching backwards from position 0 can match only at the very start, so the title line must
  // come first and carry the version passed in.
  EXPECT_EQ(man.rfind(".TH KEEPBLADE 6 \"\" \"keepblade 1.2.3\" \"Games\"\n", 0), 0u);
  for (const char* section :
       {".SH NAME\nkeepblade \\- ", ".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS", ".SH FILES", ".SH ENVIRONMENT"})
    EXPECT_NE(man.find(section), std::string::npos) << section;
  std::size_t start = 0;
  while (start < man.size()) {
    const std::size_t end = man.find('\n', start);
    const std::string line = man.substr(start, end - start);
    // On an empty line index 0 reads the terminating null character, so such a line simply passes.
    if (line[0] == '.') {
      // A leading dot makes roff treat the line as a request, so text that happens to begin with
      // one would vanish from the page. .TH and .SH need a space and an argument after them; the
      // other three must be the entire line.
      EXPECT_TRUE(line.rfind(".TH ", 0) == 0 || line.rfind(".SH ", 0) == 0 || line == ".TP" || line == ".PP" ||
                  line == ".B keepblade")
          << line;
    }
    // In roff \e prints a backslash, so this sequence would show one before the dash: the sign of
    // a dash that was escaped twice.
    EXPECT_EQ(line.find("\\e\\-"), std::string::npos) << line;
    start = end + 1;
  }
}

}  // namespace
