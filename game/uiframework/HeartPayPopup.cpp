#include "uiframework/HeartPayPopup.h"

#include "common/PackageData.h"
#include "common/eRewardType.h"
#include "core/Log.h"
#include "core/World.h"
#include "support/SoundManager.h"
#include "uiframework/UIManagerBase.h"

using namespace tn;

void HeartPayPopup::Init() {
    Ref<HeartPayPopup> self = this;
    if (Button* b = refillBtn.Get()) b->onClick += [self] {
        if (HeartPayPopup* p = self.Get()) p->Refill();
    };
}

void HeartPayPopup::OnClose() {
    OnFilledLife = nullptr;
    PopupScreen::OnClose();
}

// Stand-in: the life shop of a later step replaces this button and its free refill.
void HeartPayPopup::Refill() {
    SoundManager::PlaySound("Button");
    UIManagerBase* ui = World::FindObjectOfType<UIManagerBase>();
    if (!ui || ui->IsAnyActing() || isFading) return;
    PackageData refill;
    refill.SetRewardAmount(eRewardType::FillLife, 1);
    if (ui->StackPackageData) ui->StackPackageData(refill);
    ui->GainRewardSimply();
    // Taken out first: closing clears it, and it may open or close popups itself.
    std::function<void()> filled = std::move(OnFilledLife);
    OnFilledLife = nullptr;
    if (filled) filled();
    ScreenOn(false, 0.25f);
}
