#include "scenes/SceneRegistry.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "driver/Driver.h"
#include "gallery/GalleryScene.h"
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
}

std::string StartSceneName() { return "Title"; }

void RegisterGameCommands(Driver& driver) {
    // The scene's UI manager owns the live record and the busy flag.
    driver.dumpers.push_back([](Driver::Json& r) {
        r["popupCount"] = Util::PopupCount();
        if (UIManagerBase* ui = FindObjectOfType<UIManagerBase>()) {
            r["isAnyActing"] = ui->IsAnyActing();
            r["gameData"] = JsonUtility::ToJsonValue(ui->gameData);
        }
    });
    driver.busyChecks.push_back([] {
        UIManagerBase* ui = FindObjectOfType<UIManagerBase>();
        return ui && ui->IsAnyActing();
    });
    driver.Register("start", [](const Driver::Args&, Driver::Json&) -> std::string {
        if (!SceneManager::LoadSceneNow(StartSceneName())) return "no start scene";
        return "";
    });
}
