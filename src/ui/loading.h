#pragma once
// Loading: the loading scene's controller. On its start it counts one interstitial step (every
// scene change through this scene does) and loads the scene named by currentScene in the
// background, flipping the indicator `mStart` on and off once a frame until the load is done; the
// new scene then replaces this one.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class Loading : public kb::Behaviour {
 public:
  kb::SceneObject* mStart = nullptr;

  void onStart() override;
  kb::Routine LoadScene(std::string sceneName);

  static void describe(kb::TypeBuilder<Loading>& t);
};
