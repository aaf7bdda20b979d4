#pragma once
// Translation: the player's language and the game's texts in it. English texts are the source
// strings; `tr` gives the chosen language's text for one (through gettext, catalogue "keepblade"),
// or the English text itself when the language is English or has no entry for it. Every text a
// player reads passes through `tr`: `Text` translates its `text` when it paints, so data and code
// keep the English text (the trace and the tests read it), and a change of language shows on the
// next frame.
#include <string>
#include <string_view>
#include <vector>

namespace kb {

struct LanguageInfo {
  std::string code;        // "de", "pt_BR", ...: the folder under share/locale
  std::string nativeName;  // what a speaker calls it, shown untranslated in the settings
};

class Translation {
 public:
  // English first, then the shipped catalogues.
  static const std::vector<LanguageInfo>& languages();
  static bool known(std::string_view code);

  // A code of languages(), or "auto" (or empty) for the system's. Unknown codes mean English.
  static void setLanguage(const std::string& code);
  static const std::string& language();  // the code in force, never "auto"
  static bool isEnglish() { return language() == "en"; }

  // The shipped language the system asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else "en".
  static std::string systemLanguage();
  static std::string matchLocale(std::string_view locale);  // "de_AT.UTF-8" -> "de", "C" -> ""

  // Where the compiled catalogues are: looked up beside the data folder (build tree and install
  // prefix alike), then in the build tree the program came from. Empty when none is found.
  static void searchBeside(const std::string& dataDir);
  static const std::string& localeDir();
};

// The current language's text for an English source text (the text itself when there is none).
const char* tr(const char* english);
std::string tr(const std::string& english);

// The text for a count: the language's plural form of `one` / `many` for n (Russian has three).
std::string trn(const char* one, const char* many, long n);

// Marks an English text for the catalogue where it is kept in English and translated later, when
// it is shown (a Text paints it through tr).
constexpr const char* trLater(const char* english) { return english; }

// A translated pattern with {1} .. {9} filled in, so that languages may reorder the parts:
// fill(tr("key {1} is already bound to {2}"), {key, action}).
std::string fill(std::string_view pattern, const std::vector<std::string>& parts);

}  // namespace kb
