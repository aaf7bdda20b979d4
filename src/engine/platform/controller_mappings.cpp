/*
 * Feeds controller mappings from files and environment variables to SDL. Each source ends up as
 * text in addFromText, which checks it line by line and passes on the usable ones, so one bad line
 * costs only itself. The returned counts add up over the sources, and a pad mapped in two of them
 * counts twice.
 */
#include "engine/platform/controller_mappings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/user_folders.h"

namespace kb {

namespace {

std::string trimmed(const std::string& s) {
  // Stripping '\r' matters because files are read in binary, which keeps Windows line endings.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// SDL keeps mappings for its own platform only; the database holds every platform's.
bool forAnotherPlatform(const std::string& line) {
  const std::size_t at = line.find("platform:");
  if (at == std::string::npos) return false;
  const std::size_t end = line.find(',', at);
  // The 9 is the length of "platform:". For "platform:Linux," at offset 60 the comma is at 74,
  // leaving 74 - 60 - 9 = 5 characters, "Linux".
  return line.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9) != SDL_GetPlatform();
}

// SDL takes any first field as a GUID (zeros where it is not one), so a typo would map no pad.
bool isGuid(const std::string& field) {
  // The unsigned char parameter matters: isxdigit is undefined for negative values, which plain
  // char can give for non-ASCII bytes.
  return field.size() == 32 &&
         std::all_of(field.begin(), field.end(), [](unsigned char c) { return std::isxdigit(c); });
}

}  // namespace

int ControllerMappings::addFromText(const std::string& text, const std::string& where) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0, taken = 0;
  while (std::getline(in, raw)) {
    // Counted before any skipping, so warnings name the line's real place in the source.
    ++lineNo;
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#' || forAnotherPlatform(line)) continue;
    const std::string at = where + ":" + std::to_string(lineNo);
    if (std::count(line.begin(), line.end(), ',') < 2) {
      Log::write("warning: pads: " + at + ": not a mapping (GUID,name,bindings...); the line is skipped");
      continue;
    }
    if (const std::string guid = line.substr(0, line.find(',')); !isGuid(guid)) {
      Log::write("warning: pads: " + at + ": \"" + guid.substr(0, 40) +
                 "\" is not a pad GUID (32 hexadecimal digits); the line is skipped");
      continue;
    }
    // SDL returns 1 for a new mapping and 0 for an updated one; both count as taken, and only -1
    // is a failure.
    if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
      Log::write("warning: pads: " + at + ": " + SDL_GetError() + "; the line is skipped");
      continue;
    }
    ++taken;
  }
  return taken;
}

int ControllerMappings::addFromFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return 0;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open leaves the stream failed without end-of-file. An empty file does not land here,
  // as it only fails the output stream, and yields 0 mappings.
  if (!in && !in.eof()) {
    Log::write("warning: pads: " + path + " cannot be read; its mappings are not loaded");
    return 0;
  }
  return addFromText(text.str(), path);
}

int ControllerMappings::addStandard(const std::string& dataDir) {
  int taken = addFromFile(dataDir + "/gamecontrollerdb.txt");
  if (const std::string config = UserFolders::of(UserFolders::Kind::Config); !config.empty())
    taken += addFromFile(config + "/gamecontrollerdb.txt");
  // A variable that is set but empty counts as unset.
  if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && *file) taken += addFromFile(file);
  if (const char* lines = std::getenv("SDL_GAMECONTROLLERCONFIG"); lines && *lines)
    taken += addFromText(lines, "SDL_GAMECONTROLLERCONFIG");
  if (taken > 0) Log::write("pads: " + std::to_string(taken) + " controller mappings loaded");
  return taken;
}

}  // namespace kb
