/*
 * Installs a hook that passes the loss reason to the fail popup, or returns null when manager or
 * popup is missing.
 */
#include "scenes/LevelEndWiring.h"

#include "ingame/InGameUIManager.h"
#include "levelend/LevelFailPopup.h"

void LevelEndWiring::Install() {
    InGameUIManager::setLevelFailPopup = [](eFailCase failCase) -> PopupScreen* {
        InGameUIManager* ui = InGameUIManager::Instance();
        LevelFailPopup* fail = ui ? ui->GetUI<LevelFailPopup>(LevelFailPopup::NAME) : nullptr;
        return fail ? fail->Set(failCase) : nullptr;
    };
}
