#pragma once
// What the level screen asks of the level-end screens (which sit above this folder) when a level is
// lost: tell this scene's "LevelFail" screen why, and hand back the screen to open. The level
// scene's builder plugs an implementation into Uplink<ILevelFailScreen>; with none the screen
// opens without its reason.
#include "board/eFailCase.h"

class PopupScreen;

class ILevelFailScreen {
public:
    virtual ~ILevelFailScreen() = default;
    // LevelFailPopup::Set(failCase) on this scene's fail screen; null when the scene has none.
    virtual PopupScreen* SetLevelFailPopup(eFailCase failCase) = 0;
};
