#include "scenes/SceneRegistry.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "driver/Driver.h"
#include "gallery/GalleryScene.h"

using namespace tn;

void RegisterScenes() {
    // Until the title start-up exists, a launch opens an empty "Title" scene.
    SceneManager::Register("Title", [](Scene&) { GameObject::Create("Title"); });
    SceneManager::Register("Loading", [](Scene&) {});
    RegisterGalleryScene();
}

std::string StartSceneName() { return "Title"; }

void RegisterGameCommands(Driver& driver) {
    driver.Register("start", [](const Driver::Args&, Driver::Json&) -> std::string {
        if (!SceneManager::LoadSceneNow(StartSceneName())) return "no start scene";
        return "";
    });
}
