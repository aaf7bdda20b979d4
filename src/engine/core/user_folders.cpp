/*
 * Turns a kind of folder into a path: a table pairs its XDG variable with its place under HOME,
 * and the environment is read afresh on each call.
 */
#include "engine/core/user_folders.h"

#include <cstdlib>

namespace kb {

namespace {

struct Rule {
  const char* variable;
  const char* underHome;
};

Rule ruleOf(UserFolders::Kind kind) {
  switch (kind) {
    case UserFolders::Kind::Config:
      return {"XDG_CONFIG_HOME", "/.config"};
    case UserFolders::Kind::Data:
      return {"XDG_DATA_HOME", "/.local/share"};
    case UserFolders::Kind::State:
      return {"XDG_STATE_HOME", "/.local/state"};
    case UserFolders::Kind::Cache:
      break;
  }
  return {"XDG_CACHE_HOME", "/.cache"};
}

// An unset, empty or relative value gives null, so of() falls through to its next choice.
const char* absolute(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v == '/' ? v : nullptr;
}

}  // namespace

std::string UserFolders::of(Kind kind) {
  const Rule rule = ruleOf(kind);
  if (const char* xdg = absolute(rule.variable)) return std::string(xdg) + "/keepblade";
  // With HOME=/home/p, Data gives /home/p/.local/share/keepblade.
  if (const char* home = absolute("HOME")) return std::string(home) + rule.underHome + "/keepblade";
  return {};
}

std::string UserFolders::whyUnknown(Kind kind) {
  return std::string("neither ") + ruleOf(kind).variable + " nor HOME is set to an absolute path";
}

}  // namespace kb
