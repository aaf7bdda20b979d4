/*
 * Hands the HUD's links to the platform's URL opener.
 */
#include "ui/hud/url_opening.h"

#include "engine/platform/services/url_opener.h"

namespace hud {
void openUrl(const std::string& url) { kb::UrlOpener::open(url); }
}  // namespace hud
