#pragma once
// The one description of the command line: `keepblade --help` prints it for a terminal, and
// `keepblade --man-page` prints the same as the section-6 manual page the package installs
// (keepblade.6, made by the build from the program itself), so the two never disagree.
// parseOptions refuses any option missing from optionDocs(), so every option it takes is here.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct OptionDoc {
  std::string_view name;      // "--seconds"
  std::string_view argument;  // "S", or empty for a switch
  std::string_view text;      // one paragraph, unwrapped
  std::string_view alias;     // "-h", or empty
  bool mode = false;          // picks the way the program runs, rather than adjusting a run
};

const std::vector<OptionDoc>& optionDocs();
// The entry for `arg` ("--seed" or an alias), or nullptr for an option the program does not take.
const OptionDoc* findOptionDoc(std::string_view arg);

// For a terminal: wrapped to 80 columns.
std::string helpText();
// The manual page in roff (man(7) macros); `version` goes into its header.
std::string manPage(std::string_view version);

}  // namespace app
