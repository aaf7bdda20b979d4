/*
 * Shows and hides the settings panel, switches its pages and resets the stored values. Open and
 * Close swap the panel with returnTo, while onEnable and onDisable keep a list of the enabled
 * screens, which closeOpen searches when the back key is pressed. Messages from the binding rows
 * and from the resets end up in say, which writes the one message line.
 */
#include "ui/settings/settings_screen.h"

#include <algorithm>
#include <vector>

#include "audio/sound_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/translation.h"
#include "engine/core/world.h"
#include "engine/platform/control_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "state/settings_store.h"
#include "ui/settings/binding_control.h"

namespace {

// Screens of different worlds share this list, so closeOpen has to compare worlds before it closes
// one.
std::vector<SettingsScreen*>& openScreens() {
  static std::vector<SettingsScreen*> screens;
  return screens;
}

void click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(0);
}

}  // namespace

void SettingsScreen::describe(kb::TypeBuilder<SettingsScreen>& t) {
  t.field("returnTo", &SettingsScreen::returnTo)
      .field("pages", &SettingsScreen::pages)
      .field("tabs", &SettingsScreen::tabs)
      .field("message", &SettingsScreen::message)
      .field("currentPage", &SettingsScreen::currentPage);
}

void SettingsScreen::Open() {
  click();
  if (returnTo) returnTo->setActive(false);
  say("");
  object().setActive(true);
  ShowPage(currentPage);
}

void SettingsScreen::Close() {
  click();
  object().setActive(false);
  if (returnTo) returnTo->setActive(true);
}

void SettingsScreen::ShowPage(int page) {
  if (!pages) return;
  const int count = pages->transform().childCount();
  // Also protects the clamp below: with no pages its upper bound would be -1, under the lower one,
  // which std::clamp does not allow.
  if (count == 0) return;
  // Open passes currentPage itself, so opening the panel does not click a second time here.
  if (page != currentPage && object().activeInHierarchy()) click();
  // With 4 pages, 9 shows page 3 and -1 shows page 0.
  currentPage = std::clamp(page, 0, count - 1);
  for (int i = 0; i < count; ++i) pages->transform().child(i)->object().setActive(i == currentPage);
  if (tabs)
    for (int i = 0; i < tabs->transform().childCount(); ++i)
      if (auto* b = tabs->transform().child(i)->object().getComponent<kb::Button>())
        b->normalColor = i == currentPage ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.55f, 1.0f);
}

// Settings and bindings live in two separate stores, so both are reset. The rows need no notice:
// they read their values again in their own update.
void SettingsScreen::ResetAll() {
  click();
  if (SettingsStore* s = SettingsStore::current()) s->resetAll();
  if (kb::ControlSettings* c = kb::ControlSettings::current()) c->resetToDefaults();
  say(kb::trLater("Every setting is back to its default."));
}

void SettingsScreen::ResetControls() {
  click();
  if (kb::ControlSettings* c = kb::ControlSettings::current()) c->resetToDefaults();
  say(kb::trLater("Controls are back to their defaults."));
}

void SettingsScreen::say(const std::string& line) {
  if (message) message->text = line;
}

bool SettingsScreen::closeOpen(kb::World& world) {
  if (BindingControl::cancelListening(world)) return true;  // back first ends a wait for a key
  for (SettingsScreen* s : openScreens())
    if (s->object().world() == &world) {
      // Closing leads to onDisable, which erases the screen from the list being walked, so the
      // loop must not continue after this call.
      s->Close();
      return true;
    }
  return false;
}

void SettingsScreen::onEnable() { openScreens().push_back(this); }

// activeSelf tells the two ways of hiding apart: Close clears the object's own flag, while hiding
// a parent leaves it set. An object being destroyed is left alone, and returnTo is not shown for
// it.
void SettingsScreen::onDisable() {
  std::erase(openScreens(), this);
  // Hidden with its parent (not by Close): close, so that showing the parent again does not
  // bring the settings back over the panel that opened them.
  if (object().activeSelf() && !object().isDestroyed()) {
    object().setActive(false);
    if (returnTo) returnTo->setActive(true);
  }
}
