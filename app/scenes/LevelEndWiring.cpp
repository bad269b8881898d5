#include "scenes/LevelEndWiring.h"

#include "common/Uplink.h"
#include "ingame/ILevelFailScreen.h"
#include "ingame/InGameUIManager.h"
#include "levelend/LevelFailPopup.h"

namespace {

// The scene's own "LevelFail" screen, told why before it opens.
class LevelEndWiringFailScreen : public ILevelFailScreen {
public:
    PopupScreen* SetLevelFailPopup(eFailCase failCase) override {
        InGameUIManager* ui = InGameUIManager::Instance();
        LevelFailPopup* fail = ui ? ui->GetUI<LevelFailPopup>(LevelFailPopup::NAME) : nullptr;
        return fail ? fail->Set(failCase) : nullptr;
    }
};

LevelEndWiringFailScreen levelEndWiringFailScreen;  // holds nothing; one serves every level scene

} // namespace

void LevelEndWiring::Install(const InGameUIManager& ui) { Uplink<ILevelFailScreen>::Plug(&levelEndWiringFailScreen, &ui); }
