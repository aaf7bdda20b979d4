/*
 * Reads a .po or .pot file line by line into entries and looks them up by msgid. A keyword line
 * starts a text and remembers where it went, so that the quoted lines below it are appended to the
 * same text. The entry with the empty msgid is kept apart as the header, from which the number of
 * plural forms is taken.
 */
#include "ui/i18n/po_catalogue.h"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace kbtest {

namespace {

// Drops the outer quotes and turns \n and \t into their characters; any other escaped character
// stands for itself, such as a quote or a backslash.
std::string unescape(const std::string& quoted, const std::string& where) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
    throw std::runtime_error(where + ": not a quoted string");
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      out += quoted[i];
      continue;
    }
    const char c = quoted[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

}  // namespace

std::string poFolder() { return KB_SOURCE_DIR "/po"; }

std::vector<std::string> shippedLanguages() {
  std::ifstream in(poFolder() + "/LINGUAS");
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

int PoCatalogue::pluralForms() const {
  std::smatch m;
  static const std::regex re("nplurals=([0-9]+)");
  return std::regex_search(header, m, re) ? std::stoi(m[1]) : 1;
}

// The pointer leads into entries and holds only as long as that vector is unchanged.
const PoEntry* PoCatalogue::find(const std::string& msgid) const {
  for (const PoEntry& e : entries)
    if (e.msgid == msgid) return &e;
  return nullptr;
}

PoCatalogue PoCatalogue::read(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  PoCatalogue cat;
  std::vector<PoEntry> all;
  PoEntry cur;
  bool fuzzyNext = false, open = false;
  std::string* target = nullptr;
  // Does nothing to the list when no entry is open, so it can be called before the first one and
  // again at the end of the file.
  auto finish = [&] {
    if (open) all.push_back(cur);
    cur = PoEntry{};
    open = false;
    target = nullptr;
  };
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string where = path + ":" + std::to_string(++n);
    if (line.empty()) continue;
    // Flags stand above their entry, so they end the one before and wait in fuzzyNext for the next
    // msgid.
    if (line.rfind("#,", 0) == 0) {
      finish();
      fuzzyNext = line.find("fuzzy") != std::string::npos;
      continue;
    }
    if (line[0] == '#') continue;
    if (line.rfind("msgid_plural ", 0) == 0) {
      cur.plural = unescape(line.substr(13), where);
      target = &cur.plural;
    } else if (line.rfind("msgid ", 0) == 0) {
      if (open) finish();
      open = true;
      cur.fuzzy = fuzzyNext;
      fuzzyNext = false;
      cur.msgid = unescape(line.substr(6), where);
      target = &cur.msgid;
    } else if (line.rfind("msgstr", 0) == 0) {
      const std::size_t space = line.find(' ');
      cur.msgstr.push_back(unescape(line.substr(space + 1), where));
      // Points into the vector, so it is set anew after each push_back, which may move the
      // strings.
      target = &cur.msgstr.back();
    } else if (line[0] == '"' && target) {
      *target += unescape(line, where);
    } else {
      throw std::runtime_error(where + ": not a line of a .po file");
    }
  }
  finish();
  for (PoEntry& e : all) {
    if (e.msgid.empty())
      cat.header = e.msgstr.empty() ? "" : e.msgstr[0];
    else
      cat.entries.push_back(std::move(e));
  }
  return cat;
}

}  // namespace kbtest
