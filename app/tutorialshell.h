#pragma once
// The tutorial in the window: the engine's host on the main window's dialogs
// and settings, the actions of the tutorial menu and the tutorial panel, and
// the game object's tutorial hooks.
class Tglapp;

// Installs all of it; the window calls it once its dialog families exist.
void installTutorial(Tglapp& app);
// The extras menu's tutorial button: loads the current game's script, captions
// the chapter buttons (a chapter without text is hidden) and opens the menu.
void openTutorialMenu(Tglapp& app);
