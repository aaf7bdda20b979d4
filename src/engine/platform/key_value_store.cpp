/*
 * Loads a line-based text file into two maps, one for integers and one for strings, answers reads
 * from them, and writes both back as a whole. Construction runs the load; setters then change
 * memory alone, and nothing reaches the disk until a save. A key sits in one map at a time, so
 * each setter erases it from the other. Both repair paths, bad lines on loading and a wrong kind
 * on clamping, correct the maps first and then rewrite the file from them.
 */
#include "engine/platform/key_value_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/host.h"

namespace kb {

namespace {

// Plain pointers that own nothing. A store does not clear them when it is destroyed, so whoever
// set one must reset it before that store goes away.
KeyValueStore* gCurrent = nullptr;
KeyValueStore* gCurrentSettings = nullptr;

// A blank would break the line format, which splits at the first two spaces: key "a b" with value
// 3 would be written as "i a b 3" and read back as key "a" with value "b 3".
bool validKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
  return true;
}

// The backslash is doubled as well, so that a text holding a backslash followed by the letter n
// does not come back as a newline.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// Fails on a backslash at the end or before an unknown letter. `out` then holds the part decoded
// so far, so the caller must discard it.
bool unescape(const std::string& s, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    if (s[i] == '\\')
      out += '\\';
    else if (s[i] == 'n')
      out += '\n';
    else if (s[i] == 'r')
      out += '\r';
    else
      return false;
  }
  return true;
}

// Leaves `out` untouched on failure. errno is cleared first because strtol sets it on overflow but
// never resets it. The end check refuses "12x", and the range check is needed where long is wider
// than int.
bool parseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// folder_ is declared before path_ and so is initialised first; path_ must be built from the
// member, since the parameter has been moved from by then.
KeyValueStore::KeyValueStore(std::string folder, const std::string& fileName)
    : folder_(std::move(folder)), path_(folder_ + "/" + fileName) {
  load();
}

KeyValueStore* KeyValueStore::current() { return gCurrent; }
void KeyValueStore::setCurrent(KeyValueStore* store) { gCurrent = store; }
KeyValueStore* KeyValueStore::currentSettings() { return gCurrentSettings ? gCurrentSettings : gCurrent; }
void KeyValueStore::setCurrentSettings(KeyValueStore* store) { gCurrentSettings = store; }

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? defaultValue : it->second;
}

bool KeyValueStore::hasKey(const std::string& key) const { return ints_.count(key) != 0 || strings_.count(key) != 0; }

void KeyValueStore::setInt(const std::string& key, int value) {
  if (!validKey(key)) return;
  // With 7 held under a marked key, 5 is ignored and 9 is stored. An equal value passes and counts
  // as written.
  if (keepHighest_.count(key))
    if (auto it = ints_.find(key); it != ints_.end() && value < it->second) return;
  strings_.erase(key);
  ints_[key] = value;
  dirty_.insert(key);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
  if (!validKey(key)) return;
  ints_.erase(key);
  strings_[key] = value;
  dirty_.insert(key);
}

// The mark is kept in memory and not in the file, so it has to be set again each time the store is
// opened.
void KeyValueStore::keepHighest(const std::string& key) { keepHighest_.insert(key); }

// A missing key is left missing and gives false. With limits 1 to 10, a stored 12 becomes 10 and a
// stored 0 becomes 1. The value is written straight into the map, so even a keepHighest key can be
// lowered here. That change waits for the next save, while a dropped string is saved at once.
bool KeyValueStore::clampInt(const std::string& key, int lo, int hi) {
  if (auto s = strings_.find(key); s != strings_.end()) {
    // Progress of the wrong kind (`s unlockedLevel_ep 5`) is a bad line like any other.
    strings_.erase(s);
    // The entry must already be gone from the map, because this call saves the maps and would
    // write the line again.
    dropWithCopyAside(key + " holds a string where a whole number belongs; the line is dropped");
    return true;
  }
  auto it = ints_.find(key);
  if (it == ints_.end() || (it->second >= lo && it->second <= hi)) return false;
  const int was = it->second;
  it->second = was < lo ? lo : hi;
  dirty_.insert(key);
  Log::write("warning: store " + path_ + ": " + key + " was " + std::to_string(was) + ", outside " +
             std::to_string(lo) + " to " + std::to_string(hi) + "; using " + std::to_string(it->second));
  return true;
}

// The file keeps the key until the next save. If the key was also set since the last save, its
// name stays in dirty_, and the trace skips it because neither map holds it.
void KeyValueStore::deleteKey(const std::string& key) {
  ints_.erase(key);
  strings_.erase(key);
}

bool KeyValueStore::load() {
  std::error_code ec;
  // symlink_status looks at the link itself; a plain status would follow it and the check below
  // could not see it.
  const auto status = std::filesystem::symlink_status(path_, ec);
  // No file yet is the normal first start: the maps stay empty and callers get their defaults.
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_symlink(status)) {
    // A store that points elsewhere would have the game read, and later replace, a file that
    // is not its own: the link itself is moved aside, what it points at is left alone.
    moveAside("is a symbolic link");
    return false;
  }
  // Opening a named pipe, for one, could block until something writes to it.
  if (!std::filesystem::is_regular_file(status)) {
    moveAside("is not a regular file");
    return false;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    moveAside("cannot be read");
    return false;
  }
  // Entries are gathered in local maps and replace the members only after the whole file has been
  // read.
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  std::vector<std::string> faults;  // one per bad line, which is dropped
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a file edited with CR LF line ends
    if (line.empty()) continue;
    const std::string at = "line " + std::to_string(lineNo);
    // "i level 7" has its spaces at 1 and 7, so the key is the 5 characters from 2 and the value
    // starts at 8. Later spaces belong to the value, and a string value may be empty as long as
    // the second space is there.
    std::size_t sp1 = line.find(' ');
    std::size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 != 1 || sp2 == std::string::npos) {
      faults.push_back(at + " is malformed");
      continue;
    }
    std::string key = line.substr(2, sp2 - 2);
    std::string value = line.substr(sp2 + 1);
    if (!validKey(key)) {
      faults.push_back(at + " has a bad key");
    } else if (line[0] == 'i') {
      int v = 0;
      // The last good line for a key wins, even over an earlier one of the other kind.
      if (parseInt(value, v))
        ints[key] = v, strings.erase(key);
      else
        faults.push_back(at + " has a bad integer");
    } else if (line[0] == 's') {
      std::string v;
      if (unescape(value, v))
        strings[key] = std::move(v), ints.erase(key);
      else
        faults.push_back(at + " has a bad escape");
    } else {
      faults.push_back(at + " has an unknown kind");
    }
  }
  // getline stops the same way at the end of the file and on a read error. Without this check, a
  // partly read file would pass for a whole one and the next save would lose the rest.
  const bool readFailed = in.bad();
  in.close();
  if (readFailed) {
    moveAside("cannot be read");
    return false;
  }
  // The members must hold the good lines before dropWithCopyAside runs, since it saves them.
  ints_ = std::move(ints);
  strings_ = std::move(strings);
  if (faults.empty()) return true;
  std::string why;
  // Seven bad lines give five named ones and "and 2 more bad lines", which keeps the warning
  // short.
  for (std::size_t i = 0; i < faults.size() && i < 5; ++i) why += (i ? ", " : "") + faults[i];
  if (faults.size() > 5) why += " and " + std::to_string(faults.size() - 5) + " more bad lines";
  dropWithCopyAside(why + "; those lines are dropped");
  return false;
}

// The copy has to be made before save(), which replaces the file at path_.
void KeyValueStore::dropWithCopyAside(const std::string& what) {
  const std::string copy = freeAsideName();
  std::error_code ec;
  std::filesystem::copy_file(path_, copy, ec);
  if (ec) {
    Log::write("warning: store " + path_ + ": " + what + " (no copy kept: " + ec.message() + ")");
  } else {
    setAside_ = copy;
    Log::write("warning: store " + path_ + ": " + what + ", the file is copied to " + copy);
  }
  // Rewrite the good lines now, so the next start reads a clean file (the copy keeps the rest).
  save();
}

// Counts up from 1 so that earlier copies are kept: with -1 and -2 present, the result ends in -3.
std::string KeyValueStore::freeAsideName() const {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string target = path_ + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(target, ec)) return target;
  }
}

bool KeyValueStore::syncFolder() const {
  // The rename is durable only once the folder's entry is on disk too.
  int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Renaming a symbolic link moves the link and not its target. The maps are emptied whether or not
// the move worked.
void KeyValueStore::moveAside(const std::string& why) {
  std::error_code ec;
  const std::string target = freeAsideName();
  std::filesystem::rename(path_, target, ec);
  if (ec) {
    Log::write("warning: store " + path_ + " " + why + " and could not be moved aside: " + ec.message() +
               "; using defaults");
  } else {
    setAside_ = target;
    Log::write("warning: store " + path_ + " " + why + "; moved to " + target + ", using defaults");
  }
  ints_.clear();
  strings_.clear();
}

bool KeyValueStore::save() {
  std::error_code ec;
  // The error is not looked at here; a folder that could not be made shows up as a failed open
  // below.
  std::filesystem::create_directories(folder_, ec);
  // The temporary file is made afresh and never through a link: a stale one (or a link planted
  // there) is removed first, and the open refuses whatever appears in its place meanwhile.
  std::string tmp = path_ + ".tmp";
  ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  // Once fdopen succeeds, the FILE owns the descriptor and fclose closes it; only a failed fdopen
  // leaves it to be closed by hand.
  if (fd >= 0 && !f) ::close(fd);
  if (!f) {
    Log::write("warning: store " + path_ + " cannot be written: " + std::strerror(errno));
    return false;
  }
  std::ostringstream out;
  for (auto& [k, v] : ints_) out << "i " << k << ' ' << v << '\n';
  for (auto& [k, v] : strings_) out << "s " << k << ' ' << escape(v) << '\n';
  std::string text = out.str();
  // Each later call stands before `&& ok`, so it runs even after a failure; fclose in particular
  // must run to release the file.
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  // The data must be on disk before the rename, or a crash could leave the store's name on an
  // incomplete file.
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path_.c_str()) == 0;
  // The new file is already in place by now, so a failed folder sync is logged but the save still
  // counts as done.
  if (ok && !syncFolder()) Log::write("warning: store " + path_ + ": the folder could not be synced");
  if (!ok) {
    Log::write("warning: store " + path_ + " cannot be written: " + std::strerror(errno));
    std::remove(tmp.c_str());
    return false;
  }
  host::filesWritten(folder_);
  // Reached only after a successful save. A failed one returns earlier and keeps dirty_, so its
  // keys are traced by the next save that works.
  for (const std::string& key : dirty_) {
    if (auto it = ints_.find(key); it != ints_.end())
      Trace::emit("store", {{"key", key}, {"value", it->second}});
    else if (auto st = strings_.find(key); st != strings_.end())
      Trace::emit("store", {{"key", key}, {"value", st->second}});
  }
  dirty_.clear();
  return true;
}

}  // namespace kb
