/*
 * Makes the cut-scene components known by name and binds their operations to string names, so that
 * callers need no header of theirs. The HUD's skip, for one, ends the camera flight by invoking
 * "CutSceneText.BackToPlay".
 */
#include "ui/cutscene/cut_scenes.h"

#include "engine/core/actions.h"
#include "engine/core/type_registry.h"
#include "ui/cutscene/cut_scene_controller.h"
#include "ui/cutscene/cut_scene_text.h"

void registerCutSceneTypes(kb::TypeRegistry& registry) {
  // This one type stands for the whole batch: once it is known, a repeat call adds neither types
  // nor operations a second time.
  if (registry.find("CutSceneController")) return;
  registry.add<CutSceneController>("CutSceneController");
  registry.add<CutSceneText>("CutSceneText");

  kb::Actions& a = kb::Actions::instance();
  a.add<CutSceneController>("CutSceneController", "showNextCutSceneText", &CutSceneController::showNextCutSceneText);
  a.add<CutSceneController>("CutSceneController", "ShowCutSceneDialog", &CutSceneController::ShowCutSceneDialog);
  a.add<CutSceneController>("CutSceneController", "HideAndShowOtherControls",
                            &CutSceneController::HideAndShowOtherControls);
  a.add<CutSceneController>("CutSceneController", "SkipCutScene", &CutSceneController::SkipCutScene);
  a.add<CutSceneController>("CutSceneController", "EndCutScene", &CutSceneController::EndCutScene);
  a.add<CutSceneText>("CutSceneText", "showText", &CutSceneText::showText);
  a.add<CutSceneText>("CutSceneText", "BackToPlay", &CutSceneText::BackToPlay);
}
