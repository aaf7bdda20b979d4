#pragma once
// KeyValueStore: the game's small persistent store of integer and string values.
// Values live in memory; save() writes them to a temporary file beside the store, flushes it and
// renames it over the old file and syncs the folder, so a crash never leaves a half-written store.
// A file that cannot be read is moved aside ("<file>.corrupt-N") and the store starts from
// defaults. A file with bad lines loses those lines only: the good ones are kept, a copy of the
// file is set aside as "<file>.corrupt-N", the store is rewritten without the bad lines, and one
// warning names them all. A store that is a symbolic link is moved aside like an unreadable one;
// the temporary file is created afresh, never through a link.
//
// File format: one entry a line, `i <key> <value>` or `s <key> <value to end of line>`, with '\',
// newline and carriage return in strings escaped as \\, \n, \r. Keys contain no blanks.
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kb {

class KeyValueStore {
 public:
  // Opens (and reads) <folder>/<fileName>; the folder is created on the first save. The game keeps
  // its progress in store.txt in the data folder, the settings in settings.txt in the config
  // folder (engine/core/user_folders.h).
  explicit KeyValueStore(std::string folder, const std::string& fileName = "store.txt");

  int getInt(const std::string& key, int defaultValue = 0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = "") const;
  bool hasKey(const std::string& key) const;
  // On a key marked keepHighest, a value below the one held is ignored.
  void setInt(const std::string& key, int value);
  // Marks an integer key as progress that only ever grows (the highest unlocked level).
  void keepHighest(const std::string& key);
  // Brings a stored integer into [lo, hi], with one warning when it was outside; true if it was.
  bool clampInt(const std::string& key, int lo, int hi);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);
  // Writes every value and traces the keys written since the last save; returns false (and logs one line) when the
  // folder cannot be written.
  bool save();

  const std::string& path() const { return path_; }
  const std::map<std::string, int>& ints() const { return ints_; }
  const std::map<std::string, std::string>& strings() const { return strings_; }
  // The file that a corrupt store was moved or copied to on opening, if any.
  const std::optional<std::string>& setAside() const { return setAside_; }

  // The store of the running game (set by the app); nullptr before.
  static KeyValueStore* current();
  static void setCurrent(KeyValueStore* store);
  // The store of the running game's settings (settings.txt; the progress store while a move of
  // the settings failed). Unset, it is current(): one store holding both, as in a test's world.
  static KeyValueStore* currentSettings();
  static void setCurrentSettings(KeyValueStore* store);

 private:
  bool load();
  void moveAside(const std::string& why);
  // Keeps a copy of the file as it is, warns with `what`, and writes the store without the dropped lines.
  void dropWithCopyAside(const std::string& what);
  std::string freeAsideName() const;
  bool syncFolder() const;

  std::string folder_;
  std::string path_;
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
  std::optional<std::string> setAside_;
  std::set<std::string> dirty_;  // written since the last save, for the trace
  std::set<std::string> keepHighest_;
};

}  // namespace kb
