#pragma once
// The cut scenes of a level: CutSceneController (the opening cut scene and its dialog box) and
// CutSceneText (the in-level camera sequence and its captions). Their clip events and the skip
// button reach them by name through kb::Actions ("CutSceneController.SkipCutScene").
namespace kb {
class TypeRegistry;
}

// Registers both components and their operations. Idempotent.
void registerCutSceneTypes(kb::TypeRegistry& registry);
