// The translation layer: which language the system asks for, switching at run time, plurals and
// patterns whose parts a language reorders.
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The chosen language is shared by the whole process, so the destructor puts English back however
// a test ends, an early return from a failed ASSERT included.
struct LanguageGuard {
  ~LanguageGuard() { kb::Translation::setLanguage("en"); }
};

TEST(Translation, LocaleNamesMapToTheShippedLanguages) {
  // The empty code means no shipped language matches, which keeps C or Swedish apart from a real
  // match on "en". A region without its own entry falls to the language: pt_PT gives pt_BR.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"},
      {"de_AT", "de"},
      {"fr_CA.UTF-8@euro", "fr"},
      {"pt_BR.UTF-8", "pt_BR"},
      {"pt_PT", "pt_BR"},
      {"ja_JP.eucJP", "ja"},
      {"ru", "ru"},
      {"en_GB.UTF-8", "en"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"sv_SE.UTF-8", ""},
  };
  for (auto [locale, code] : cases) EXPECT_EQ(kb::Translation::matchLocale(locale), code) << locale;
}

TEST(Translation, TheSystemLanguageFollowsTheCLibrarysOrder) {
  const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[4];
  bool had[4];
  // Clear all four first, since a value from the runner's shell would outrank the ones set below.
  // The flag in had keeps an unset variable apart from an empty one.
  for (int i = 0; i < 4; ++i) {
    const char* v = std::getenv(vars[i]);
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
    unsetenv(vars[i]);
  }
  // The variables are added from weakest to strongest and the earlier ones stay set, so each check
  // shows the new one winning over those below it.
  setenv("LANG", "es_ES.UTF-8", 1);
  EXPECT_EQ(kb::Translation::systemLanguage(), "es");
  setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
  EXPECT_EQ(kb::Translation::systemLanguage(), "ru");
  setenv("LC_ALL", "C", 1);  // the first one set decides, and C means English
  EXPECT_EQ(kb::Translation::systemLanguage(), "en");
  setenv("LANGUAGE", "sv:ja:de", 1);  // the first shipped one of the list
  EXPECT_EQ(kb::Translation::systemLanguage(), "ja");
  // The checks above are EXPECTs, which carry on after a failure, so this restore is still
  // reached.
  for (int i = 0; i < 4; ++i) had[i] ? (void)setenv(vars[i], saved[i].c_str(), 1) : (void)unsetenv(vars[i]);
}

TEST(Translation, ALanguageChangeTakesEffectAtOnceAndEnglishIsTheSource) {
  LanguageGuard guard;
  kb::Translation::searchBeside(KB_BINARY_DIR "/data");
  ASSERT_FALSE(kb::Translation::localeDir().empty()) << "no compiled catalogues in the build tree";
  kb::Translation::setLanguage("de");
  EXPECT_EQ(kb::tr(std::string("Settings")), "Einstellungen");
  kb::Translation::setLanguage("ja");
  EXPECT_EQ(kb::tr(std::string("Settings")), "設定");
  EXPECT_EQ(kb::tr(std::string("no such text in the catalogue")), "no such text in the catalogue");
  EXPECT_EQ(kb::tr(std::string()), "") << "an empty text is not the catalogue's header";
  // An unknown code falls back to English instead of keeping the Japanese set before it.
  kb::Translation::setLanguage("xx");
  EXPECT_EQ(kb::Translation::language(), "en");
  EXPECT_EQ(kb::tr(std::string("Settings")), "Settings");
}

TEST(Translation, PluralsFollowEachLanguagesRule) {
  LanguageGuard guard;
  kb::Translation::searchBeside(KB_BINARY_DIR "/data");
  // The English texts double as lookup keys, and trn leaves {1} unfilled, so results compare with
  // the bare patterns.
  const char* one = "{1} guard still stands";
  const char* many = "{1} guards still stand";
  kb::Translation::setLanguage("en");
  EXPECT_EQ(kb::trn(one, many, 1), one);
  EXPECT_EQ(kb::trn(one, many, 0), many);
  kb::Translation::setLanguage("ru");
  // Russian: 1, 21 take the first form; 2-4, 22 the second; 5-20, 11 the third.
  const std::string forms[] = {kb::trn(one, many, 1), kb::trn(one, many, 2), kb::trn(one, many, 5)};
  EXPECT_NE(forms[0], forms[1]);
  // This also proves the Russian catalogue is in use: the English fallback would give the same
  // text for 2 and 5.
  EXPECT_NE(forms[1], forms[2]);
  EXPECT_EQ(kb::trn(one, many, 21), forms[0]);
  EXPECT_EQ(kb::trn(one, many, 22), forms[1]);
  EXPECT_EQ(kb::trn(one, many, 11), forms[2]);
  kb::Translation::setLanguage("fr");
  EXPECT_EQ(kb::trn(one, many, 0), kb::trn(one, many, 1)) << "French counts zero as one";
}

TEST(Translation, FillPutsThePartsWhereThePatternSays) {
  // Numbers in braces count the parts from 1, so their order in the pattern is free.
  EXPECT_EQ(kb::fill("{1} is already bound to {2}", {"key R", "Kick"}), "key R is already bound to Kick");
  EXPECT_EQ(kb::fill("{2} が {1}", {"a", "b"}), "b が a");
  EXPECT_EQ(kb::fill("{3} {x} {", {"a"}), "{3} {x} {") << "what it cannot fill stays as it is";
}

}  // namespace
