#pragma once
// SystemPointer: the desktop's mouse pointer over the game's window. Play hides it (the camera
// takes the drags); panels and menus show it again so the player sees what a click will hit.
// Hiding it asks the Input to capture the mouse (granted with MouseLook::Captured); showing it
// frees it. Every request is traced as `pointer` with `visible`; without a window only the trace and the
// remembered state change.
namespace kb {

class SystemPointer {
 public:
  static void setVisible(bool visible);
  // The last request; shown until something hides it.
  static bool visible();
};

}  // namespace kb
