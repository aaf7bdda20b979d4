#pragma once
// Sound requests of the interface, through the game's one SoundManager. Without a manager (tests
// that build only the interface) a request is dropped.

// Effect slot `slot` (0 is the button click).
void uiPlaySound(int slot);
// Music slot `slot` (0 is the menu music).
void uiPlayMusic(int slot);
