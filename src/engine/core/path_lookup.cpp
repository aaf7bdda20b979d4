#include "engine/core/path_lookup.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace kb {

PathLookup lookUpPath(const std::string& path) {
  PathLookup found;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A missing file, or a missing folder on the way, is an answer; anything else is a refusal.
    if (errno != ENOENT && errno != ENOTDIR) found.fault = std::strerror(errno);
    return found;
  }
  found.kind = S_ISREG(st.st_mode) ? PathKind::File : S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
  return found;
}

std::string pathFault(const std::string& path, const PathLookup& found) {
  return found.fault.empty() ? std::string() : path + ": cannot be looked up (" + found.fault + ")";
}

}  // namespace kb
