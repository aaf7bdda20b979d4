/*
 * Checks an address against fixed rules, traces it and hands it to the host's opener. open() asks
 * refusal() first, so a refused address is logged but neither traced nor opened. headless() then
 * decides whether the run stops at the trace.
 */
#include "engine/platform/services/url_opener.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/platform/host.h"
#include "engine/platform/window_state.h"

namespace kb {

namespace {
bool startsWithScheme(const std::string& url, const char* scheme) {
  std::size_t n = std::char_traits<char>::length(scheme);
  if (url.size() <= n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

}  // namespace

std::string UrlOpener::refusal(const std::string& url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxLength) return "the address is longer than " + std::to_string(kMaxLength) + " characters";
  if (!startsWithScheme(url, "https://") && !startsWithScheme(url, "market://"))
    return "only https: and market: addresses are opened";
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= ' ' || c == 0x7f) return "the address holds a blank or a control character at " + std::to_string(i + 1);
  }
  return "";
}

bool UrlOpener::isAllowed(const std::string& url) { return refusal(url).empty(); }

bool UrlOpener::headless() {
  // An explicit setting wins over the window test, in either direction.
  const Settings& s = Settings::instance();
  if (s.has("headless")) return s.getBool("headless", true);
  // Unsaid: only a run with a window open hands addresses to the desktop.
  World* w = World::currentOrNull();
  return !w || !WindowState::of(*w);
}

bool UrlOpener::open(const std::string& url) {
  if (const std::string why = refusal(url); !why.empty()) {
    // Only the start of a long address goes to the log.
    Log::write("url: refused \"" + url.substr(0, 120) + (url.size() > 120 ? "...\"" : "\"") + ": " + why);
    return false;
  }
  Trace::emit("url", {{"url", url}});
  if (headless()) return true;
  // A failed opener is only logged; the result still says that the address was accepted.
  if (std::string why; !host::openAddress(url, why)) Log::write("url: could not open " + url + ": " + why);
  return true;
}

}  // namespace kb
