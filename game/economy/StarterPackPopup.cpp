/*
 * Picks the starter pack for the saved stage and prepares the callback that records its purchase,
 * with Set() doing both before the popup opens.
 */
#include "economy/StarterPackPopup.h"

#include "common/PrefKeys.h"
#include "core/Log.h"
#include "core/World.h"
#include "economy/BMManager.h"
#include "storage/PlayerPrefs.h"
#include "uiframework/UIManagerBase.h"

using namespace tn;

int StarterPackPopup::BandFor(int stageIndex) {
    if (stageIndex >= 61) return 2;
    if (stageIndex > 40) return 1;
    return 0;
}

StarterPackPopup* StarterPackPopup::Set() {
    // The lobby's manager when there is one, else the level's.
    UIManagerBase* manager = nullptr;
    // The first living lobby manager ends the search; otherwise the first living manager found is
    // kept, or null when there is none.
    for (UIManagerBase* m : World::FindObjectsOfType<UIManagerBase>()) {
        if (m->IsDestroying()) continue;
        if (m->IsLobbyScene()) {
            manager = m;
            break;
        }
        if (!manager) manager = m;
    }
    _uiManager = manager;
    const int band = BandFor(PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault));
    const BMManager::PackageList& rows = BMManager::Instance()->GetStarterPackData();
    // Stage 50 gives band 1 and so rows[1]; a catalogue with too few rows leaves the package null.
    _packageData = static_cast<size_t>(band) < rows.size() ? rows[static_cast<size_t>(band)] : nullptr;
    if (!_packageData) Log::Warning("starter pack: the catalogue has no row {}", band);
    Ref<UIManagerBase> owner = manager;
    SetPaidData = [owner] {
        if (UIManagerBase* m = owner.Get()) m->gameData.isPaidAnyStarterPack = true;
    };
    return this;
}
