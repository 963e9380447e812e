#pragma once
// The table scene in the window: each frame the scene's values are taken from
// the window, the framework's options, the settings and the game object, and
// the scene is drawn. Headless runs draw nothing.
#include <cstdint>

#include "app/shellservices.h"

class TFXLApplication;
class TTableScene;

struct TSceneTextures;
struct TSceneEnv;

void renderTableScene(TFXLApplication& app, const TGameView& game, int mode, bool benchmark);
// Tolb's last trick lies on the panel of its dialog ("Letzter Stich"): the
// scene draws the panel under the trick's cards, the dialogs' own pass
// leaves it out.
void drawLastTrickPanel();
// The scene's values for this frame, also without a GL context (picking headless).
TSceneEnv& currentSceneEnv(TFXLApplication& app, const TGameView& game);
// The card, table and room textures the texture loading made, for the back in use.
TSceneTextures loadedSceneTextures(int32_t cardBack);
// No move waits in the queue and no card of any pile is moving.
bool cardsAtRest();
// The scene as the framework's frame routine sees it (its soft-shadow pre-pass).
TTableScene& frameworkTableScene();
