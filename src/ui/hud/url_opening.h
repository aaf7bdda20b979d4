/*
 * Lets HUD code open a link without including the engine's opener.
 */
#pragma once
#include <string>
namespace hud {
void openUrl(const std::string& url);
}
