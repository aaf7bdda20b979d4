#pragma once
// engine/core: the runtime the game runs on.
//
// Scene objects with transforms and components live in a World, which runs the frame: fixed
// physics steps of 0.02 s game time, per-frame hooks, timed routines (coroutines), deferred
// destruction and scene loads. Components declare their fields once in the TypeRegistry, which
// loading, copying and the trace share. Higher modules plug into the frame as FrameSystems and
// provide assets through the AssetLibrary; core depends on nothing but the standard library and
// GLM.
#include "engine/core/actions.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/data_error.h"
#include "engine/core/field_value.h"
#include "engine/core/frame_system.h"
#include "engine/core/log.h"
#include "engine/core/object_copy.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
