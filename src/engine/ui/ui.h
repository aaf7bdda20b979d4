#pragma once
// engine/ui: the canvas, its widgets and the on-screen controls.
//
// Widgets are components on scene objects below a Canvas, so a panel is shown and hidden with
// its object's active flag and found by child index. Layout works in the 1280×720 reference
// units of the canvas, scaled to the window (Canvas, RectTransform, UiLayout). Graphics (Image,
// Text) paint into a UiDrawList that the renderer draws; interactive widgets (Button, Slider,
// TouchJoystick, TouchPad, VirtualButton) take touches through UiSystem, which runs in step 1
// of the frame right after Input and turns the on-screen controls into Input's named buttons
// and axes. Buttons call operations by name through Actions, registered by game code.
//
// Setting up a world:
//   kb::registerUiTypes(kb::TypeRegistry::instance());    // once per process
//   kb::registerUiAssets(world.assets());                 // the "sprite" asset kind
//   kb::UiSystem ui; ui.install(world);                   // after the Input is installed
#include "engine/core/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/icon_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/portrait_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/stepper.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_joystick.h"
#include "engine/ui/touch_pad.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/virtual_button.h"

namespace kb {

class TypeRegistry;
class AssetLibrary;

// Registers RectTransform, Canvas, CanvasGroup, Graphic, Image, Text, Button, Slider, Stepper, TouchJoystick,
// TouchPad, VirtualButton and the enumerations their fields use.
void registerUiTypes(TypeRegistry& registry);
// Registers the "sprite" asset kind: the icons of the icons atlas by name.
void registerUiAssets(AssetLibrary& assets);

}  // namespace kb
