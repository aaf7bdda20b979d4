/*
 * Turns the start of a run into key and value lines for a recording, and turns such lines back
 * into options and store values for a replay. Free text is escaped before it is written, so a
 * plain blank can separate a key from its value; reading therefore splits first and unescapes
 * afterwards. The writer and the reader must agree on the line keys, because an unknown one ends
 * the replay with UsageError. A scene, level or seed given on the replay's command line is kept
 * over the recorded one.
 */
#include "app/session_recording.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/user_folders.h"
#include "engine/platform/key_value_store.h"

namespace app {

namespace {

// Session values are words on one script line: '%', blanks, '#' and line breaks are escaped.
std::string escape(const std::string& v) {
  std::string out;
  for (unsigned char c : v) {
    // The byte is unsigned, so UTF-8 bytes from 0x80 up pass through unchanged instead of counting
    // as negative and below ' '. For example "a b#" becomes "a%20b%23".
    if (c == '%' || c == '#' || c <= ' ') {
      // Room for the percent sign, two hex digits and the terminating null.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string unescape(const std::string& v, const std::string& file) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '%') {
      out += v[i];
      continue;
    }
    // Two characters must follow the percent sign: "%4" has size 2, so at i = 0 the test 2 >= 2
    // throws.
    if (i + 2 >= v.size()) throw UsageError(file + ": a broken %-escape in \"" + v + "\"");
    char* end = nullptr;
    const std::string hex = v.substr(i + 1, 2);
    const long c = std::strtol(hex.c_str(), &end, 16);
    if (hex.size() != 2 || *end) throw UsageError(file + ": a broken %-escape in \"" + v + "\"");
    out += static_cast<char>(c);
    // Steps to the last hex digit; the loop's own increment then moves past it.
    i += 2;
  }
  return out;
}

// "KEY VALUE" split at the first blank; an empty value leaves the key alone.
std::pair<std::string, std::string> keyAndValue(const std::string& v, const std::string& file,
                                                const std::string& what) {
  // The first blank is the separator, since blanks inside a key were written as %20. A blank at
  // position 0 would mean an empty key and is refused.
  const std::size_t blank = v.find(' ');
  if (v.empty() || blank == 0) throw UsageError(file + ": session " + what + " expects KEY VALUE");
  if (blank == std::string::npos) return {unescape(v, file), ""};
  return {unescape(v.substr(0, blank), file), unescape(v.substr(blank + 1), file)};
}

}  // namespace

// Returns an empty string when there is no state folder, so that the path does not turn into
// "/last-session.txt" at the root.
std::string defaultRecordingPath() {
  const std::string folder = kb::UserFolders::of(kb::UserFolders::Kind::State);
  return folder.empty() ? folder : folder + "/last-session.txt";
}

SessionLines sessionLines(const Options& o, const std::string& firstScene,
                          const std::vector<const kb::KeyValueStore*>& stores) {
  SessionLines s;
  s.emplace_back("scene", escape(firstScene));
  if (o.level) s.emplace_back("level", std::to_string(*o.level));
  s.emplace_back("seed", std::to_string(o.seed));
  if (o.noAds) s.emplace_back("no-ads", "");
  for (const auto& [key, value] : o.settings) s.emplace_back("set", escape(key) + " " + escape(value));
  for (const kb::KeyValueStore* store : stores) {
    if (!store) continue;
    for (const auto& [key, value] : store->ints())
      s.emplace_back("store-int", escape(key) + " " + std::to_string(value));
    for (const auto& [key, value] : store->strings()) s.emplace_back("store-string", escape(key) + " " + escape(value));
  }
  return s;
}

ReplayStart applySession(const SessionLines& session, const std::string& file, Options& o) {
  ReplayStart start;
  std::vector<std::pair<std::string, std::string>> settings;
  for (const auto& [key, value] : session) {
    if (key == "scene") {
      // The recorded name is checked only when it is used; the level below is checked even if the
      // command line overrides it.
      if (!o.scene) o.scene = checkedSceneName(unescape(value, file), file + ": session scene");
    } else if (key == "level") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || n < 0 || n > 8) throw UsageError(file + ": session level must be 0 to 8");
      if (!o.level) o.level = static_cast<int>(n);
    } else if (key == "seed") {
      char* end = nullptr;
      const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps the number around, so "-1" has to be refused by
      // its first character.
      if (value.empty() || *end || value[0] == '-') throw UsageError(file + ": session seed must be a whole number");
      if (!o.seedGiven) o.seed = n;
    } else if (key == "no-ads") {
      o.noAds = true;
    } else if (key == "set") {
      settings.push_back(keyAndValue(value, file, "set"));
    } else if (key == "store-int") {
      auto [k, v] = keyAndValue(value, file, "store-int");
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end) throw UsageError(file + ": session store-int " + k + " is not a whole number");
      start.storeInts.emplace_back(k, static_cast<int>(n));
    } else if (key == "store-string") {
      start.storeStrings.push_back(keyAndValue(value, file, "store-string"));
    } else {
      throw UsageError(file + ": unknown session line \"" + key + "\"");
    }
  }
  // The recorded settings come first, so a --set on the replay's command line wins.
  settings.insert(settings.end(), o.settings.begin(), o.settings.end());
  o.settings = std::move(settings);
  return start;
}

}  // namespace app
