#pragma once
// The level scene as it ships (real assets, English texts) with its popups built, a temporary
// data directory and virtual time; the drawing backend is null unless a test opens an offscreen one.
#include "game/UplinkFakes.h"
#include "game/uiframework/ShippedSceneFixture.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "ingame/InGameUIManager.h"
#include "render/Display.h"
#include "render/Sprite.h"
#include "scenes/InGameScene.h"
#include "services/Predefined.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "ui/EventSystem.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace popuptest {

class ScenePopupTest : public scenetest::ShippedSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
        tn::test::HearSounds([this](const std::string& name) { sounds.push_back(name); });
    }

    // The scene set up as a scene change leaves it, without starting a level.
    void BuildScene() {
        if (!tn::Display::isOpen()) tn::Display::OpenNull();
        InGameScene::Register();
        ui = InGameScene::Build(false);
        ui->CloseLoadingScreenAfterInit(nullptr);
    }

    // The active object whose path ends with "/<tail>", as the driver finds what it presses.
    static tn::GameObject* FindByTail(const std::string& tail) {
        const std::string suffix = "/" + tail;
        tn::GameObject* found = nullptr;
        int matches = 0;
        for (tn::Scene* scene : tn::SceneManager::loadedScenes()) {
            std::vector<tn::Transform*> stack;
            for (tn::GameObject* root : scene->GetRootGameObjects()) stack.push_back(root->transform());
            while (!stack.empty()) {
                tn::Transform* t = stack.back();
                stack.pop_back();
                tn::GameObject* go = t->gameObject();
                if (!go->activeInHierarchy()) continue;
                const std::string path = go->Path();
                if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    found = go;
                    ++matches;
                }
                for (tn::Transform* child : t->children())
                    if (child) stack.push_back(child);
            }
        }
        return matches == 1 ? found : nullptr;  // the driver needs it unique
    }

    // A press through the event system, then the frame that follows.
    static bool Press(const std::string& tail) {
        tn::GameObject* go = FindByTail(tail);
        tn::EventSystem* es = tn::EventSystem::current();
        const bool clicked = go && es && es->Click(go);
        tn::Engine::Step();
        return clicked;
    }

    // The text of the label at that path tail.
    static std::string Label(const std::string& tail) {
        tn::GameObject* go = FindByTail(tail);
        tn::Text* text = go ? go->GetComponent<tn::Text>() : nullptr;
        return text ? text->text() : "<no label at " + tail + ">";
    }

    std::vector<std::string> sounds;
    InGameUIManager* ui = nullptr;
};

} // namespace popuptest
