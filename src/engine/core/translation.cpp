/*
 * Chooses the language of the game's texts and looks them up through gettext, with the English
 * text as both key and fallback. searchBeside records a catalogue folder and setLanguage picks the
 * code; the first lookup in another language then binds the folder. Under Emscripten gettext is
 * left out and texts stay English. All of it shares one State, and fill puts values into the
 * finished text.
 */
#include "engine/core/translation.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/path_lookup.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>

#include <clocale>
// glibc's counter of catalogue changes: raising it makes gettext look the language up again.
extern "C" int _nl_msg_cat_cntr;  // NOLINT(readability-identifier-naming)
#endif

namespace kb {

namespace {

struct State {
  std::string language = "en";
  std::string localeDir;
  // Once true, localeDir no longer changes.
  bool bound = false;
};

State& state() {
  static State s;
  return s;
}

bool hasCatalogues(const std::string& dir) {
  // The German catalogue stands in for the whole folder; the other languages are not checked.
  return !dir.empty() && lookUpPath(dir + "/de/LC_MESSAGES/keepblade.mo").isFile();
}

#ifndef __EMSCRIPTEN__
constexpr const char* kDomain = "keepblade";

void bindCatalogues() {
  State& s = state();
  // Without a folder this returns with bound still false, so callers test it again and a later
  // lookup can retry.
  if (s.bound || s.localeDir.empty()) return;
  // gettext ignores LANGUAGE under the plain "C" locale; C.UTF-8 is built into glibc and changes
  // messages only (numbers keep their decimal point).
  if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) std::setlocale(LC_MESSAGES, "");
  bindtextdomain(kDomain, s.localeDir.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  s.bound = true;
}
#endif

}  // namespace

const std::vector<LanguageInfo>& Translation::languages() {
  static const std::vector<LanguageInfo> all = {
      {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"}, {"pt_BR", "Português (Brasil)"},
      {"ru", "Русский"}, {"ja", "日本語"},
  };
  return all;
}

bool Translation::known(std::string_view code) {
  const auto& all = languages();
  return std::any_of(all.begin(), all.end(), [&](const LanguageInfo& l) { return l.code == code; });
}

std::string Translation::matchLocale(std::string_view locale) {
  // Drops the encoding and modifier, then tries the full name before the bare language:
  // "de_DE.UTF-8" becomes "de_DE", which is not listed, and then "de". "pt_PT" ends as "pt_BR",
  // and "it_IT" gives an empty string.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return {};
  if (known(name)) return std::string(name);
  const std::string_view lang = name.substr(0, name.find('_'));
  if (lang == "en") return "en";
  if (known(lang)) return std::string(lang);
  if (lang == "pt") return "pt_BR";  // the one Portuguese shipped
  return {};
}

std::string Translation::systemLanguage() {
  // LANGUAGE is a list of preferences ("de:en"); the others name one locale.
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      // Unsupported entries are passed over, so "it:de" picks German.
      if (std::string m = matchLocale(rest.substr(0, colon)); !m.empty()) return m;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // A variable set to nothing counts as unset.
    if (!v || !*v) continue;
    const std::string m = matchLocale(v);
    // With LC_ALL at "it_IT" and LANG at "de_DE" the result is English, since LANG is not reached.
    return m.empty() ? "en" : m;  // the first one set decides, as it does for the C library
  }
  return "en";
}

void Translation::setLanguage(const std::string& code) {
  State& s = state();
  std::string chosen = code.empty() || code == "auto" ? systemLanguage() : code;
  if (!known(chosen)) chosen = "en";
  s.language = chosen;
#ifndef __EMSCRIPTEN__
  // English needs no change here because tr and trn skip gettext for it.
  if (chosen != "en") {
    setenv("LANGUAGE", chosen.c_str(), 1);
    ++_nl_msg_cat_cntr;
  }
#endif
}

const std::string& Translation::language() { return state().language; }

void Translation::searchBeside(const std::string& dataDir) {
  State& s = state();
  if (s.bound) return;  // gettext keeps the folder it was first given
  // build/data beside build/locale; share/games/keepblade (the installed data) below share/locale.
  for (const std::string& dir : {dataDir + "/../locale", dataDir + "/../../locale",
#ifdef KB_BUILD_LOCALE_DIR
                                 std::string(KB_BUILD_LOCALE_DIR)
#else
                                 std::string()
#endif
       }) {
    // The first folder that qualifies wins; if none does, localeDir keeps its value.
    if (hasCatalogues(dir)) {
      s.localeDir = dir;
      return;
    }
  }
}

const std::string& Translation::localeDir() { return state().localeDir; }

const char* tr(const char* english) {
#ifndef __EMSCRIPTEN__
  // An empty msgid would give the catalogue's header.
  if (!english || !*english || Translation::isEnglish()) return english;
  if (!state().bound) bindCatalogues();
  if (!state().bound) return english;
  // gettext hands back the same pointer when it has no translation, so the English text shows.
  return dgettext(kDomain, english);
#else
  return english;
#endif
}

std::string tr(const std::string& english) {
  if (english.empty() || Translation::isEnglish()) return english;
  return tr(english.c_str());
}

std::string trn(const char* one, const char* many, long n) {
#ifndef __EMSCRIPTEN__
  if (!Translation::isEnglish()) {
    if (!state().bound) bindCatalogues();
    // The catalogue's own plural rule picks the form. dngettext takes an unsigned count, so -2 is
    // looked up as 2.
    if (state().bound) return dngettext(kDomain, one, many, static_cast<unsigned long>(n < 0 ? -n : n));
  }
#endif
  // The English rule: 0 and negative counts take the plural.
  return n == 1 ? one : many;
}

std::string fill(std::string_view pattern, const std::vector<std::string>& parts) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only a single digit from 1 to 9 between braces is a placeholder, so "{0}" and "{10}" stay as
    // text. "{2} of {1}" with "5" and "3" gives "3 of 5".
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      // A number beyond the given parts is copied out literally, which leaves the gap visible.
      if (n < parts.size()) {
        out += parts[n];
        // Together with the loop's own step this skips all three characters; the inserted part is
        // not scanned for placeholders.
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace kb
