#pragma once
// A reader of gettext's .po and .pot files, enough for the tests of the catalogues: entries with
// their msgid, plural msgid, translations and whether they are marked fuzzy.
#include <map>
#include <string>
#include <vector>

namespace kbtest {

struct PoEntry {
  std::string msgid, plural;
  std::vector<std::string> msgstr;  // one per plural form (one for a plain text)
  bool fuzzy = false;
};

struct PoCatalogue {
  std::string header;
  std::vector<PoEntry> entries;  // without the header
  int pluralForms() const;       // from the header's Plural-Forms (1 when absent)
  const PoEntry* find(const std::string& msgid) const;

  static PoCatalogue read(const std::string& path);  // throws std::runtime_error with the line
};

// The shipped languages, from po/LINGUAS.
std::vector<std::string> shippedLanguages();
std::string poFolder();

}  // namespace kbtest
