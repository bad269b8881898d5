/*
 * Registers a scene whose builder adds no objects to it.
 */
#include "scenes/LoadingScene.h"

#include "core/Scene.h"
#include "core/SceneManager.h"

void LoadingScene::Register() {
    tn::SceneManager::Register(NAME, [](tn::Scene&) {});
}
