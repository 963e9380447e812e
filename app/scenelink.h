#pragma once
// The table scene in the window: each frame the scene's values are taken from
// the window, the framework's options, the settings and the game object, and
// the scene is drawn. Headless runs draw nothing.
#include "app/shellservices.h"

class TFXLApplication;
class TTableScene;

void renderTableScene(TFXLApplication& app, const TGameView& game, int mode, bool benchmark);
// The scene as the framework's frame routine sees it (its soft-shadow pre-pass).
TTableScene& frameworkTableScene();
