#include "driver/LobbyCommands.h"

#include "core/GameObject.h"
#include "core/SceneManager.h"
#include "driver/Driver.h"
#include "driver/ScreenSettle.h"
#include "lobby/HomeUI.h"
#include "lobby/LobbyUIManager.h"
#include "meta/MetaManager.h"
#include "meta/MetaUI.h"
#include "meta/RoomSO.h"
#include "meta/SelectMetaPopup.h"
#include "scenes/LobbyScene.h"
#include "tween/TweenManager.h"
#include "core/World.h"

using namespace tn;
using Json = Driver::Json;
using Args = Driver::Args;

void RegisterLobbyCommands(Driver& driver) {
    // A tapped card of the spot list pulses before the variant popup opens: the tap is still
    // leading somewhere, although nothing holds the busy flag.
    driver.busyChecks.push_back([] {
        if (SceneManager::activeSceneName() != LobbyScene::NAME) return false;
        LobbyUIManager* lobby = LobbyUIManager::Instance();
        auto* list = lobby ? lobby->GetUI<SelectMetaPopup>("SelectMeta") : nullptr;
        if (!list || !list->IsShown()) return false;
        for (const Ref<MetaUI>& card : list->metaUIList)
            if (card && card->isPressed) return true;
        return false;
    });
    // The rebuild buttons grow in after a page turn and take presses only once grown.
    driver.busyChecks.push_back([] {
        if (SceneManager::activeSceneName() != LobbyScene::NAME) return false;
        HomeUI* home = World::FindObjectOfType<HomeUI>();
        if (!home) return false;
        for (const Ref<Button>& btn : home->reBuildBtnList)
            if (btn && btn->gameObject()->activeInHierarchy() && TweenManager::IsTweening(btn->transform())) return true;
        return false;
    });
    // The build history rebuilds the room spot by spot, also as a replay that holds no busy flag.
    driver.busyChecks.push_back([] {
        if (SceneManager::activeSceneName() != LobbyScene::NAME) return false;
        return ScreenSettle::HistoryPlaying(LobbyUIManager::Instance());
    });
    driver.Register(
        "pieces",
        [](const Args& a, Json& r) -> std::string {
            if (!a.empty()) return "usage: pieces";
            if (!MetaManager::HasInstance()) return "pieces: no room catalogue yet (start first)";
            MetaManager* m = MetaManager::Instance();
            const RoomSO* room = m->GetCurrentBuildingRoom();
            r["room"] = room ? Json(room->name) : Json(nullptr);
            // The listed spots of a started room: the variant standing there (by its resource name)
            // and whether the spot is unlocked.
            Json spots = Json::array();
            for (const auto& [key, metas] : m->metaListDict) {
                Json spot;
                spot["key"] = key;
                spot["built"] = nullptr;
                for (const MetaSO& meta : metas)
                    if (meta.buildData && meta.buildData->isBuilt) {
                        spot["built"] = meta.resourceName;
                        break;
                    }
                spot["canBuild"] = !metas.empty() && metas.front().buildData && metas.front().buildData->canBuild;
                spot["minLevel"] = metas.empty() ? 0 : metas.front().minLevel;
                spots.push_back(std::move(spot));
            }
            r["spots"] = std::move(spots);
            // What stands in the lobby's room: built and preview pieces, then pre-placed ones.
            Json standing = Json::array(), preset = Json::array();
            if (LobbyUIManager* lobby = LobbyUIManager::Instance()) {
                if (Transform* t = lobby->roomTrm.Get())
                    for (Transform* c : t->children())
                        if (!c->gameObject()->IsDestroying()) standing.push_back(c->gameObject()->name);
                if (Transform* t = lobby->defaultSettingRoomTrm.Get())
                    for (Transform* c : t->children())
                        if (!c->gameObject()->IsDestroying()) preset.push_back(c->gameObject()->name);
            }
            r["standing"] = std::move(standing);
            r["preset"] = std::move(preset);
            return "";
        },
        "pieces: the current room's spots (key, built variant or null, canBuild, minLevel) and the pieces "
        "standing in the lobby's room (standing, preset)");
}
