/*
 * Decides whether the coins stacked in the scene manager's game data reach a piggy bank threshold,
 * and whether the popup for that threshold has yet to be opened. The thresholds are static and are
 * overwritten from the catalogue in Awake, so checks made before that use the values already
 * there.
 */
#include "economy/PiggyBankPopup.h"

#include "common/GameStatics.h"
#include "core/Log.h"
#include "core/World.h"
#include "economy/BMManager.h"
#include "uiframework/UIManagerBase.h"

using namespace tn;

namespace {

// The lobby's manager when there is one, else the level's.
UIManagerBase* PiggyBankSceneManager() {
    UIManagerBase* any = nullptr;
    for (UIManagerBase* m : World::FindObjectsOfType<UIManagerBase>()) {
        // Skips managers being torn down, which could otherwise be picked during a scene change.
        if (m->IsDestroying()) continue;
        if (m->IsLobbyScene()) return m;
        if (!any) any = m;
    }
    return any;
}

} // namespace

void PiggyBankPopup::Awake() {
    PopupScreen::Awake();
    packageDataList = BMManager::Instance()->GetPiggyBankData();
    for (size_t i = 0; i < amounts.size(); ++i) {
        // A missing or empty catalogue row leaves that threshold unchanged and logs a warning.
        const std::shared_ptr<PackageData> row = i < packageDataList.size() ? packageDataList[i] : nullptr;
        if (row && !row->amounts.empty()) amounts[i] = row->amounts[0];
        else Log::Warning("piggy bank: the catalogue has no row {}; its threshold stays {}", i, amounts[i]);
    }
}

UIManagerBase* PiggyBankPopup::Manager() {
    // Reuses the cached manager until it is gone or being destroyed, then searches again; the
    // result can still be null.
    if (UIManagerBase* m = _uiManager.Get(); m && !m->IsDestroying()) return m;
    _uiManager = PiggyBankSceneManager();
    return _uiManager.Get();
}

bool PiggyBankPopup::IsEnoughCoinStackedForPurchaseAble(int& outIndex) {
    outIndex = -1;
    UIManagerBase* m = Manager();
    if (!m) return false;
    const int32_t stacked = m->gameData.stackedCoin;
    // Searches from the top so the highest threshold reached wins, which needs ascending amounts.
    // With 250 and 500, 600 coins give index 1, 300 give 0, and 100 return false with -1.
    for (int i = static_cast<int>(amounts.size()) - 1; i >= 0; --i)
        if (stacked >= amounts[static_cast<size_t>(i)]) {
            outIndex = i;
            return true;
        }
    return false;
}

bool PiggyBankPopup::ShouldOpenPopup(int index) {
    UIManagerBase* m = Manager();
    if (!m) return false;
    if (index == 0) return !m->gameData.firstPointPopupOpened;
    if (index == 1) return !m->gameData.secondPointPopupOpened;
    // Any other index, including the -1 of a failed threshold check, opens nothing.
    return false;
}

void RegisterPiggyBankPopupStatics() {
    // Restores the starting thresholds, replacing whatever Awake copied from the catalogue.
    GameStatics::Register("PiggyBankPopup thresholds", [] { PiggyBankPopup::amounts = {250, 500}; });
}
