/*
 * Renders four static tables (options, exit statuses, files, environment variables) as two
 * versions of the same text. helpText lays out plain text with twoColumns for options and exit
 * statuses and termAbove for files and variables, both filling lines through wrap. manPage passes
 * the same entries to roffEntry, which escapes them with roff. parseOptions also looks names up in
 * the option table through findOptionDoc, so the table decides what is accepted as well as what is
 * printed.
 */
#include "app/help_text.h"

#include <utility>

namespace app {

namespace {

// Stands mid-sentence in both outputs, after "Keepblade, a " and after "keepblade \-", so it
// starts in lower case and has no full stop; helpText adds its own.
constexpr std::string_view kSummary = "third-person action game in and around a castle";
constexpr std::string_view kDescription =
    "A hero with a sword, a bow and shurikens fights through nine levels in and around a castle. "
    "Without options the game plays in a window with mouse, keyboard, touch or gamepad; on a machine "
    "without a display it says so and runs headless instead (--window makes that an error).";

struct Entry {
  std::string_view term;
  std::string_view text;
};

// main turns UsageError into 2 and kb::DataError into 3, so a change to those statuses must be
// made in both places.
const std::vector<Entry>& exitStatuses() {
  static const std::vector<Entry> e = {
      {"0", "a normal end"},
      {"1", "a screenshot that could not be made or written"},
      {"2", "a usage error: a bad option, a malformed input script, a trace or recording that cannot be written"},
      {"3", "a data error: a broken scene, template or other data file, named with its field"},
      {"4", "--window without a display to open the window on"},
  };
  return e;
}

// The variables are printed as written, not looked up. Even the first term has 39 characters, far
// too wide for the left column of twoColumns, hence termAbove.
const std::vector<Entry>& files() {
  static const std::vector<Entry> e = {
      {"$XDG_CONFIG_HOME/keepblade/settings.txt",
       "the player's settings: volumes, controls, graphics (default ~/.config/keepblade/)"},
      {"$XDG_CONFIG_HOME/keepblade/gamecontrollerdb.txt",
       "game-controller mappings for pads SDL does not know, one SDL mapping a line; they win over the game's own "
       "(gamecontrollerdb.txt in its data)"},
      {"$XDG_DATA_HOME/keepblade/store.txt",
       "the progress: levels unlocked, stocks (default ~/.local/share/keepblade/)"},
      {"$XDG_STATE_HOME/keepblade/keepblade.log",
       "the debug log of the last run, and last-session.txt, the last window session (default "
       "~/.local/state/keepblade/)"},
      {"$XDG_CACHE_HOME/keepblade/sounds/",
       "synthesised sounds, made again when missing (default ~/.cache/keepblade/)"},
  };
  return e;
}

const std::vector<Entry>& environment() {
  static const std::vector<Entry> e = {
      {"HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME",
       "where the files above go; a relative XDG path is ignored, and without HOME (and its XDG "
       "variable) the program stops with an error rather than writing into the working folder"},
      {"SDL_GAMECONTROLLERCONFIG", "game-controller mappings, one a line; they win over every file's"},
      {"SDL_GAMECONTROLLERCONFIG_FILE",
       "a file of game-controller mappings; its lines win over those of the config and data folders"},
      {"DISPLAY, WAYLAND_DISPLAY", "the display the window opens on"},
  };
  return e;
}

// Words of at most `width` characters a line; every line after the first starts with `indent`.
std::string wrap(std::string_view text, std::size_t firstColumn, std::size_t indent, std::size_t width = 80) {
  // Columns are counted in bytes, so the texts have to stay ASCII for the width to hold.
  std::string out;
  std::size_t column = firstColumn;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(i, end - i);
    // The 1 is the space before the word: at column 75 a four-letter word ends at 80 and stays, a
    // five-letter one would reach 81 and moves down. A line that holds no word yet is never
    // broken, so a word too long for any line is printed whole instead of looping or being cut.
    if (column > indent && column + 1 + word.size() > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
    } else if (column > indent || (column == indent && !out.empty() && out.back() != ' ')) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    // Skips the space as well; after the last word this passes text.size() and ends the loop.
    i = end + 1;
  }
  return out;
}

void twoColumns(std::string& out, std::string_view term, std::string_view text) {
  constexpr std::size_t kColumn = 24;
  std::string head = "  ";
  head.append(term);
  // At least two spaces must separate term and text, so a term of up to 20 characters shares the
  // line. "--set KEY=VALUE" makes a head of 17 and gets 7 spaces; "--screenshot FILE.png" makes
  // 23, and 23 + 2 > 24 puts its text on the next line.
  if (head.size() + 2 > kColumn) {
    out += head + '\n';
    out.append(kColumn, ' ');
  } else {
    out += head + std::string(kColumn - head.size(), ' ');
  }
  // The cursor already stands at kColumn here, so wrap gets it as the first column too and adds no
  // leading space.
  out += wrap(text, kColumn, kColumn) + '\n';
}

// A long term on a line of its own, its text indented below.
void termAbove(std::string& out, const Entry& e) {
  out.append("  ").append(e.term).append("\n        ");
  out += wrap(e.text, 8, 8) + "\n";
}

// The alias comes first, as in "-h, --help", and the argument last, as in "--seed K". Both
// renderings use this, so a term reads the same in each.
std::string optionTerm(const OptionDoc& o) {
  std::string t;
  if (!o.alias.empty()) t.append(o.alias).append(", ");
  t.append(o.name);
  if (!o.argument.empty()) t.append(" ").append(o.argument);
  return t;
}

// Roff text: backslashes escaped, a dash that starts an option made a minus sign, and a line never
// starting with a control character.
std::string roff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Looks at the source text, not at the output, so both dashes of "--seed" become "\-" while
    // the one in "game-controller" stays a hyphen. The "(" case serves "(--window" in the
    // description.
    const bool optionDash = c == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '(' ||
                                         text[i - 1] == '\\' || text[i - 1] == '=');
    if (c == '\\')
      out += "\\e";
    else if (optionDash)
      out += "\\-";
    else
      out += c;
  }
  // "\&" prints nothing but keeps a leading dot or quote from being read as a request. Only the
  // first character is checked, which suffices as long as a text has no line breaks.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// .TP takes the next line as the tag and what follows as the indented body, so term must stay on
// one line. Only term and text go through roff; escaping the assembled string would turn the font
// switches into printed backslashes.
void roffEntry(std::string& out, std::string_view term, std::string_view text, bool bold) {
  out += ".TP\n";
  if (bold) out += "\\fB";
  out += roff(term);
  out += bold ? "\\fR\n" : "\n";
  out += roff(text) + "\n";
}

}  // namespace

// Table order is print order within each of the two groups. Entries that stop after the text get
// an empty alias and mode false, so a way to run must spell out the alias, even an empty one, to
// reach the flag. A new option also needs a branch in parseOptions, or it is listed here and still
// refused there; ranges quoted in the texts must follow the checks made there.
const std::vector<OptionDoc>& optionDocs() {
  static const std::vector<OptionDoc> docs = {
      {"--window", "",
       "play in a window (the default); without a display, stop with status 4 instead of running headless", "", true},
      {"--headless", "",
       "play without a window or sound device, at fixed steps of 1/60 s and no clock; runs 10 s unless --seconds or "
       "--frames says otherwise",
       "", true},
      {"--screenshot", "FILE.png", "draw the start scene off-screen (no display needed) and write it to FILE.png", "",
       true},
      {"--replay", "FILE", "play a recorded session again, headless, with its own frames, scene, seed and progress", "",
       true},
      {"--help", "", "print this help and exit", "-h", true},
      {"--version", "", "print the version and exit", "", true},
      {"--man-page", "", "print this help as the manual page keepblade(6), in roff, and exit", "", true},
      {"--seconds", "S",
       "how long a headless run or a screenshot's game time lasts, in seconds (0 to 1000000); a window run closes "
       "after S real seconds"},
      {"--frames", "N", "how long a headless run lasts, in frames of 1/60 s (0 to 60000000)"},
      {"--scene", "NAME", "start at that scene instead of the first of the data's scenes/scenes.json (e.g. Sandbox)"},
      {"--level", "N", "the level to build (0 to 8), as if the menu had chosen it"},
      {"--seed", "K",
       "seed of the one random generator (0 to 18446744073709551615, default 1): the same seed and input script give "
       "the same trace"},
      {"--input", "FILE",
       "drive the game from an input script: one timed event a line, a regular file of at most 16 MiB"},
      {"--record", "FILE", "write the window session to FILE instead of the state folder's last-session.txt"},
      {"--trace", "FILE|-", "write the trace, one JSON object a line, to FILE or (-) to standard output"},
      {"--save-dir", "DIR",
       "keep the progress (store.txt) and the settings (settings.txt) in DIR instead of the folders under FILES"},
      {"--data-dir", "DIR", "read the game's data from DIR instead of the installed data folder"},
      {"--set", "KEY=VALUE",
       "override one value of the data's settings.json for this run, e.g. --set flight_control=true (repeatable; the "
       "last one wins)"},
      {"--size", "WxH", "the screenshot's size in pixels, from 16x16 to 8192x8192 (default 1280x720)"},
      {"--no-ads", "", "run the ad rotation without showing any ad"},
      {"--verbose", "", "copy the debug log to standard error"},
  };
  return docs;
}

// Matches the whole argument, so "--seed=5" is not found. The test for an empty alias matters:
// without it an empty argument would equal the missing alias of --window and count as known.
const OptionDoc* findOptionDoc(std::string_view arg) {
  for (const OptionDoc& o : optionDocs())
    if (arg == o.name || (!o.alias.empty() && arg == o.alias)) return &o;
  return nullptr;
}

// Walks the option table twice, first for the ways to run and then for the rest, so each option
// lands in exactly one section.
std::string helpText() {
  std::string out = "Usage: keepblade [OPTION]...\nKeepblade, a " + std::string(kSummary) + ".\n\n";
  out += wrap(kDescription, 0, 0) + "\n\nWays to run:\n";
  for (const OptionDoc& o : optionDocs())
    if (o.mode) twoColumns(out, optionTerm(o), o.text);
  out += "\nOptions:\n";
  for (const OptionDoc& o : optionDocs())
    if (!o.mode) twoColumns(out, optionTerm(o), o.text);
  out += "\nNumbers are plain decimals (2.5, 1e2): no hexadecimal, no inf or nan.\n\nExit status:\n";
  for (const Entry& e : exitStatuses()) twoColumns(out, e.term, e.text);
  out += "\nFiles:\n";
  for (const Entry& e : files()) termAbove(out, e);
  out += "\nEnvironment:\n";
  for (const Entry& e : environment()) termAbove(out, e);
  return out;
}

// The version goes inside a quoted .TH argument and must not contain a double quote. The empty
// argument before it is the date.
std::string manPage(std::string_view version) {
  std::string out = ".TH KEEPBLADE 6 \"\" \"keepblade " + std::string(version) + "\" \"Games\"\n";
  // The "name \- summary" form on one line is what manual indexers such as mandb read.
  out += ".SH NAME\nkeepblade \\- " + std::string(kSummary) + "\n";
  out += ".SH SYNOPSIS\n.B keepblade\n[\\fIOPTION\\fR]...\n";
  out += ".SH DESCRIPTION\n" + roff(kDescription) + "\n";
  out += ".SH WAYS TO RUN\n";
  for (const OptionDoc& o : optionDocs())
    if (o.mode) roffEntry(out, optionTerm(o), o.text, true);
  out += ".SH OPTIONS\n";
  for (const OptionDoc& o : optionDocs())
    if (!o.mode) roffEntry(out, optionTerm(o), o.text, true);
  // .PP ends the indented body of the last option; without it this sentence would run on as part
  // of that entry.
  out += ".PP\nNumbers are plain decimals (2.5, 1e2): no hexadecimal, no inf or nan.\n";
  out += ".SH EXIT STATUS\n";
  for (const Entry& e : exitStatuses()) roffEntry(out, e.term, e.text, false);
  out += ".SH FILES\n";
  for (const Entry& e : files()) roffEntry(out, e.term, e.text, false);
  out += ".SH ENVIRONMENT\n";
  for (const Entry& e : environment()) roffEntry(out, e.term, e.text, false);
  return out;
}

}  // namespace app
