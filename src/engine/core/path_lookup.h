#pragma once
// lookUpPath: what lies at a path, without throwing. The standard library's throwing lookups end the
// program on a name the system refuses (longer than a file name may be, a loop of symbolic links),
// and data files, options and recordings can name anything: callers turn a refusal into the data or
// usage error of their own kind, naming the path.
#include <string>

namespace kb {

enum class PathKind { Missing, File, Directory, Other };

struct PathLookup {
  PathKind kind = PathKind::Missing;
  // Why the system could not say what is there ("File name too long", "Too many levels of symbolic
  // links"); empty when it could, a plain absence included.
  std::string fault;

  bool exists() const { return kind != PathKind::Missing; }
  bool isFile() const { return kind == PathKind::File; }
  bool isDirectory() const { return kind == PathKind::Directory; }
};

PathLookup lookUpPath(const std::string& path);

// "FILE: WHY" when the lookup was refused, else empty: the tail of a one-line error.
std::string pathFault(const std::string& path, const PathLookup& found);

}  // namespace kb
