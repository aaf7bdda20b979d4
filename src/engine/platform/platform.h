#pragma once
// engine/platform: the window, its events and the real-time loop; off-screen screenshots; the
// key-value store.
//
// The app chooses the mode: runWindowed() for play (after displayAvailable() says a window can
// be shown), captureScreenshot() for --screenshot, neither for headless runs. Both drive the same
// World::frame as headless mode and draw with engine/render's Renderer; SDL stays inside this
// module (GlWindow, SdlEventFeed). While they run, the World has a WindowState service.
#include "engine/platform/gl_window.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/system_pointer.h"
#include "engine/platform/window_loop.h"
#include "engine/platform/window_state.h"
