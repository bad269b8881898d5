// The scene loader with the real scenes: a change passes through "Loading", saves the record,
// runs its callback once and only after the overlay is hidden, and no tap or button press reaches
// either scene while the overlay is up.
#include "game/ResetWorld.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "ingame/InGameUIManager.h"
#include "input/Input.h"
#include "lobby/SceneLoader.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "scenes/InGameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/TitleScene.h"
#include "storage/PlayerPrefs.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace tn;

namespace {

class SceneLoaderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(PlayerPrefs::Open(data / "prefs.sqlite"));
        PlayerPrefs::SetInt("StageIndex", 2);  // a level without a lesson: taps go to the board
        Clock::SetVirtual(true);
        Clock::Set(DateTime::FromParts(2026, 1, 7, 9, 30, 15));
        Localization::SetLanguage("en");
        Network::SetReachable(true);
        Display::OpenNull();
        InGameScene::Register();
        LoadingScene::Register();
        LobbyScene::Register();
        sceneLog = SceneManager::sceneLoaded->Subscribe([this](const std::string& name) { scenes.push_back(name); });
    }
    void TearDown() override { tn::test::ResetWorld(); }

    static GameObject* FindByName(const std::string& name) {
        for (Scene* scene : SceneManager::loadedScenes()) {
            std::vector<Transform*> stack;
            for (GameObject* root : scene->GetRootGameObjects()) stack.push_back(root->transform());
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                if (t->gameObject()->name == name) return t->gameObject();
                for (Transform* child : t->children())
                    if (child) stack.push_back(child);
            }
        }
        return nullptr;
    }
    // The home page's play button (the daily page has one of the same name).
    static GameObject* HomePlayButton() {
        GameObject* entry = FindByName("InGameEnterUI");
        if (!entry) return nullptr;
        for (Transform* child : entry->transform()->children())
            if (child && child->gameObject()->name == "playBtn") return child->gameObject();
        return nullptr;
    }
    // A level on the board, idle, and a front tile's screen point.
    TileBase* PlayableLevel(Vector2& screen) {
        EXPECT_TRUE(SceneManager::LoadSceneNow("InGame"));
        EXPECT_TRUE(Engine::RunUntil(
            [] {
                UIManagerBase* ui = World::FindObjectOfType<UIManagerBase>();
                StageManager* sm = World::FindObjectOfType<StageManager>();
                GameManager* board = World::FindObjectOfType<GameManager>();
                return ui && sm && board && !board->tileList.empty() && !sm->IsLoading() && !ui->IsAnyActing();
            },
            600));
        GameManager* gm = World::FindObjectOfType<GameManager>();
        if (!gm) return nullptr;
        for (TileBase* t : gm->tileList) {
            if (!t || !t->IsFront() || !gm->IsOnBoard(t)) continue;
            Vector3 p = Camera::main()->WorldToScreenPoint(t->transform()->position());
            screen = {p.x, p.y};
            return t;
        }
        return nullptr;
    }
    static bool FinishChange() {
        return Engine::RunUntil([] { return !SceneLoader::Instance()->IsChanging(); }, 600);
    }

    test::TestDirectory data;
    test::LogCapture log;
    Subscription sceneLog;
    std::vector<std::string> scenes;
};

TEST_F(SceneLoaderFixture, TheCallbackRunsOnceAfterTheOverlayIsHidden) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    scenes.clear();
    SceneLoader* loader = SceneLoader::Instance();
    ASSERT_TRUE(loader->IsOverlayHidden()) << "made hidden";
    int runs = 0;
    bool hiddenAtCallback = false;
    std::string sceneAtCallback;
    loader->LoadScene(false, "", "InGame", [&] {
        ++runs;
        hiddenAtCallback = SceneLoader::Instance()->IsOverlayHidden();
        sceneAtCallback = SceneLoader::GetSceneName();
    });
    int frames = 0;
    bool sawShown = false;
    while (runs == 0 && frames < 600) {
        Engine::Step();
        ++frames;
        if (CanvasGroup* cvs = loader->loadingCvs.Get(); cvs && cvs->alpha() == 1 && cvs->blocksRaycasts) sawShown = true;
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sawShown);
    EXPECT_TRUE(hiddenAtCallback);
    EXPECT_EQ(sceneAtCallback, "InGame");
    // The overlay grows in for 0.4 s and fades for 0.5 s: the callback cannot come before both.
    EXPECT_GE(frames, static_cast<int>((SceneLoader::SHOW_SECONDS + SceneLoader::HIDE_SECONDS) * 60));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Loading", "InGame"})) << "the old scene goes before the new one";
    Engine::RunFrames(120);
    EXPECT_EQ(runs, 1) << "once";
    EXPECT_FALSE(loader->IsChanging());
}

TEST_F(SceneLoaderFixture, NoButtonReachesTheLobbyWhileItIsBeingReplaced) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    GameObject* play = HomePlayButton();
    ASSERT_NE(play, nullptr);
    int clicks = 0;
    play->GetComponent<Button>()->onClick += [&] { ++clicks; };
    RectTransform* rt = play->rectTransform();
    const Vector2 at = rt->TransformPoint(rt->rect().center());

    SceneLoader::Instance()->LoadScene(false, "", "InGame", nullptr);
    // On the first frames the overlay's picture is still tiny; the whole window is blocked anyway.
    Input::QueueTap(at);
    Engine::RunFrames(2);
    EXPECT_FALSE(EventSystem::current()->Click(play)) << "covered";
    Engine::Step();
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(SceneManager::activeSceneName(), "InGame");

    // The same tap with no change under way presses the button: it was aimed right.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    play = HomePlayButton();
    ASSERT_NE(play, nullptr);
    play->GetComponent<Button>()->onClick += [&] { ++clicks; };
    Input::QueueTap(at);
    Engine::RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneLoaderFixture, NoTapReachesTheBoardWhileTheLevelIsBeingLeft) {
    Vector2 screen;
    TileBase* tile = PlayableLevel(screen);
    ASSERT_NE(tile, nullptr);
    GameManager* gm = World::FindObjectOfType<GameManager>();

    SceneLoader::Instance()->LoadScene(false, "", "Lobby", nullptr);
    Engine::Step();
    Input::QueueTap(screen);
    Engine::RunFrames(2);
    EXPECT_TRUE(gm->IsOnBoard(tile)) << "the tap was kept from the board";
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");

    // The same tap with no change under way takes the tile: it was aimed right.
    tile = PlayableLevel(screen);
    ASSERT_NE(tile, nullptr);
    gm = World::FindObjectOfType<GameManager>();
    Input::QueueTap(screen);
    Engine::RunFrames(2);
    EXPECT_FALSE(gm->IsOnBoard(tile));
}

TEST_F(SceneLoaderFixture, AnUnknownSceneShowsNoOverlayAndRunsNoCallback) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    bool ran = false;
    SceneLoader::Instance()->LoadScene(false, "", "Nowhere", [&] { ran = true; });
    EXPECT_FALSE(SceneLoader::Instance()->IsChanging());
    Engine::RunFrames(120);
    EXPECT_TRUE(SceneLoader::Instance()->IsOverlayHidden());
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
    EXPECT_FALSE(ran);
}

TEST_F(SceneLoaderFixture, TheOverlayLentAsABusyScreenAnimatesInAndOutWithItsCallbacks) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    SceneLoader* loader = SceneLoader::Instance();
    std::vector<std::string> steps;
    loader->ActivateCvs(true, [&] { steps.push_back("shown"); });
    Engine::RunFrames(static_cast<int>(SceneLoader::SHOW_SECONDS * 60) - 2);
    EXPECT_TRUE(steps.empty()) << "still growing";
    Engine::RunFrames(4);
    EXPECT_EQ(steps, std::vector<std::string>{"shown"});
    EXPECT_FALSE(loader->IsOverlayHidden());
    loader->ActivateCvs(false, [&] { steps.push_back("hidden"); });
    Engine::RunFrames(static_cast<int>(SceneLoader::HIDE_SECONDS * 60) + 2);
    EXPECT_EQ(steps, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_TRUE(loader->IsOverlayHidden());
}

// What a player sees of the start-up: the title with its logo, then the loading overlay over the
// scene it leaves. Pictures are kept in TN_SCREENSHOT_DIR when it is set.
TEST_F(SceneLoaderFixture, TheTitleAndTheLoadingOverlayFillTheWindow) {
    Display::Close();
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    TitleScene::Register();
    // The share of the window's pixels that differ from its top-left one: a blank frame has none.
    auto drawn = [this](const std::string& name) {
        RenderPipeline::RenderFrame();
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(RenderPipeline::ReadPixels(px, w, h));
        const char* keep = std::getenv("TN_SCREENSHOT_DIR");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((keep ? std::string(keep) : data.Path()) + "/" + name + ".png"));
        int differ = 0;
        for (uint32_t p : px) differ += p != px.front() ? 1 : 0;
        return px.empty() ? 0.0 : static_cast<double>(differ) / static_cast<double>(px.size());
    };
    ASSERT_TRUE(SceneManager::LoadSceneNow("Title"));
    Engine::RunFrames(1);  // the start-up moves on as soon as its first scene has loaded
    ASSERT_EQ(SceneLoader::GetSceneName(), "Title");
    EXPECT_GT(drawn("title"), 0.3) << "the backdrop and the logo, not a flat fill";

    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    Engine::RunFrames(2);
    SceneLoader::Instance()->ActivateCvs(true, nullptr);
    Engine::RunFrames(static_cast<int>(SceneLoader::SHOW_SECONDS * 60) + 4);
    EXPECT_FALSE(SceneLoader::Instance()->IsOverlayHidden());
    EXPECT_GT(drawn("loading"), 0.05) << "the overlay with its mark";
    Display::Close();
}

}  // namespace
