#pragma once
// The game's scene chain and interface animations.
//
// Splash (GameSplash) → "MainMenu" (MainMenus, with PriestMenuController and AnimatedLogo) →
// "Loading" (Loading) → the scene named by GameConstants::currentScene. Every move between the
// menu and a level passes through "Loading", which also counts one interstitial step. The small
// interface animations (DialogAnimation, ButtonAnimation, LevelAnimation, ArrowAnimations,
// BrightUp, DisableMe) run by themselves whenever their object is enabled. Scene buttons reach
// the operations by name through kb::Actions ("MainMenus.PlayLevel" with the level as argument).
namespace kb {
class TypeRegistry;
}

// Registers every component of the scene chain and the interface animations, the advertising
// manager with them, and their button operations. Idempotent.
void registerSceneChainTypes(kb::TypeRegistry& registry);
