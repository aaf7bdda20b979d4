#pragma once
// KeyValueStore: the game's small persistent store of integer and string values.
// Values live in memory; save() writes them to a temporary file beside the store, flushes it and
// renames it over the old file, so a crash never leaves a half-written store. An unreadable or
// corrupt file is moved aside ("<file>.corrupt-N"), a warning naming it goes to the log, and the
// store starts from defaults; nothing else is touched.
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
  // The default folder: $XDG_DATA_HOME/keepblade, else $HOME/.local/share/keepblade.
  static std::string defaultFolder();

  // Opens (and reads) <folder>/store.txt; the folder is created on the first save.
  explicit KeyValueStore(std::string folder);

  int getInt(const std::string& key, int defaultValue = 0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = "") const;
  bool hasKey(const std::string& key) const;
  void setInt(const std::string& key, int value);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);
  // Writes every value and traces the keys written since the last save; returns false (and logs one line) when the
  // folder cannot be written.
  bool save();

  const std::string& path() const { return path_; }
  // The file that a corrupt store was moved to on opening, if any.
  const std::optional<std::string>& setAside() const { return setAside_; }

  // The store of the running game (set by the app); nullptr before.
  static KeyValueStore* current();
  static void setCurrent(KeyValueStore* store);

 private:
  bool load();
  void moveAside(const std::string& why);

  std::string folder_;
  std::string path_;
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
  std::optional<std::string> setAside_;
  std::set<std::string> dirty_;  // written since the last save, for the trace
};

}  // namespace kb
