#include "scenes/SceneRegistry.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "driver/BoardCommands.h"
#include "driver/BusyWatch.h"
#include "driver/Driver.h"
#include "driver/PlayerWait.h"
#include "driver/RecordCommands.h"
#include "gallery/GalleryScene.h"
#include "scenes/InGameScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/TitleScene.h"
#include "core/Engine.h"
#include "lobby/SceneLoader.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SwipeUI.h"
#include "lobby/TitleUI.h"
#include "meta/MetaManager.h"
#include "meta/RoomSO.h"
#include "core/World.h"
#include "serialize/JsonUtility.h"
#include "support/Util.h"
#include "uiframework/UIManagerBase.h"

using namespace tn;

void RegisterScenes() {
    TitleScene::Register();
    LoadingScene::Register();
    SceneLoader::InstallSceneChangeHook();
    RegisterGalleryScene();
    InGameScene::Register();
    LobbyScene::Register();
}

std::string StartSceneName() { return TitleScene::NAME; }

std::string RunStartUp() {
    const int before = SceneLoader::Instance()->ScenesReady();
    if (!SceneManager::LoadSceneNow(StartSceneName())) return "no start scene";
    // The title holds its load for at most its readiness cap; the rest is a few frames of loading.
    const int maxFrames = static_cast<int>((TitleUI::READY_WAIT_CAP_SECONDS + 10) / Engine::kFixedDelta);
    if (!Engine::RunUntil([before] { return SceneLoader::Instance()->ScenesReady() > before; }, maxFrames))
        return "the start-up did not reach a playable scene";
    return "";
}

void RegisterGameCommands(Driver& driver) {
    RegisterBoardCommands(driver);
    RegisterRecordCommands(driver);
    // The scene's UI manager owns the live record and the busy flag.
    driver.dumpers.push_back([](Driver::Json& r) {
        r["popupCount"] = Util::PopupCount();
        if (UIManagerBase* ui = BusyWatch::SceneManager()) {
            r["isAnyActing"] = ui->IsAnyActing();
            r["isAnyActingBy"] = BusyWatch::LastWriter();
            r["popups"] = ui->OpenPopupNames();
            r["gameData"] = JsonUtility::ToJsonValue(ui->gameData);
        }
    });
    // The current room as the room catalogue sees it; null before the catalogue is loaded.
    driver.dumpers.push_back([](Driver::Json& r) {
        if (!MetaManager::HasInstance()) return;
        MetaManager* meta = MetaManager::Instance();
        if (meta->roomDict.empty()) return;
        const RoomSO* room = meta->GetCurrentBuildingRoom();
        const UIManagerBase* ui = meta->GetUIManager();
        if (!room || !ui) return;
        r["room"] = {{"index", room->index}, {"built", ui->gameData.builtCountInRoom}, {"started", room->isBuildStarted}};
    });
    // The lobby's current page; null outside the lobby.
    driver.dumpers.push_back([](Driver::Json& r) {
        const SwipeUI* swipe = FindObjectOfType<SwipeUI>();
        r["lobbyPage"] = swipe ? Driver::Json(swipe->currentPage) : Driver::Json(nullptr);
    });
    // A page turn of the lobby is under way.
    driver.busyChecks.push_back([] {
        const SwipeUI* swipe = FindObjectOfType<SwipeUI>();
        const LobbyUIManager* lobby = FindObjectOfType<LobbyUIManager>();
        return (swipe && swipe->curSwipeTween) || (lobby && lobby->HasPendingSwipe());
    });
    // A scene change is busy from the overlay's showing to its caller's callback.
    driver.busyChecks.push_back([] { return SceneLoader::HasInstance() && SceneLoader::Instance()->IsChanging(); });
    driver.busyChecks.push_back([] {
        UIManagerBase* ui = FindObjectOfType<UIManagerBase>();
        // A lesson holds the busy flag while it waits for its tap: that is a settled game.
        return ui && ((ui->IsAnyActing() && PlayerWait::Reason().empty()) || ui->IsAnyPopupAnimating());
    });
    // Returns once the first playable scene is up and set up (the title's load has been let through).
    driver.Register("start", [](const Driver::Args&, Driver::Json& reply) -> std::string {
        std::string error = RunStartUp();
        reply["scene"] = SceneManager::activeSceneName();
        return error;
    });
}
