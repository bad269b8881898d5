#include "scenes/SceneRegistry.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "driver/BoardCommands.h"
#include "driver/Driver.h"
#include "gallery/GalleryScene.h"
#include "scenes/InGameScene.h"
#include "scenes/LobbyStandInScene.h"
#include "core/World.h"
#include "serialize/JsonUtility.h"
#include "support/Util.h"
#include "uiframework/UIManagerBase.h"

using namespace tn;

void RegisterScenes() {
    // Until the title start-up exists, a launch opens an empty "Title" scene.
    SceneManager::Register("Title", [](Scene&) { GameObject::Create("Title"); });
    SceneManager::Register("Loading", [](Scene&) {});
    RegisterGalleryScene();
    InGameScene::Register();
    LobbyStandInScene::Register();
}

std::string StartSceneName() {
    // Until the title start-up exists, a launch goes straight to a level, as a first launch does.
    return SceneManager::IsRegistered("InGame") ? "InGame" : "Title";
}

void RegisterGameCommands(Driver& driver) {
    RegisterBoardCommands(driver);
    // The scene's UI manager owns the live record and the busy flag.
    driver.dumpers.push_back([](Driver::Json& r) {
        r["popupCount"] = Util::PopupCount();
        if (UIManagerBase* ui = FindObjectOfType<UIManagerBase>()) {
            r["isAnyActing"] = ui->IsAnyActing();
            r["popups"] = ui->OpenPopupNames();
            r["gameData"] = JsonUtility::ToJsonValue(ui->gameData);
        }
    });
    driver.busyChecks.push_back([] {
        UIManagerBase* ui = FindObjectOfType<UIManagerBase>();
        return ui && (ui->IsAnyActing() || ui->IsAnyPopupAnimating());
    });
    driver.Register("start", [](const Driver::Args&, Driver::Json&) -> std::string {
        if (!SceneManager::LoadSceneNow(StartSceneName())) return "no start scene";
        return "";
    });
}
