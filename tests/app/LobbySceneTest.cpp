// The lobby scene: its play button starts the level through the scene loader, the scene-change hook
// lower subsystems use reaches the same loader, and leaving a scene saves the record first. Its
// screens: a room replayed from the collection in full view, swipes that start on a button, and a
// page row that always comes to rest on a page.
#include "Scenario.h"
#include "game/uiframework/ShippedSceneFixture.h"
#include "game/UplinkFakes.h"
#include "game/ResetWorld.h"

#include "core/World.h"

#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "ingame/InGameUIManager.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "render/Display.h"
#include "scenes/InGameScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/LoadingScene.h"
#include "TestPaths.h"
#include "lobby/HomeUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SwipeUI.h"
#include "meta/MetaManager.h"
#include "meta/RoomSO.h"
#include "render/Sprite.h"
#include "resources/Resources.h"
#include "support/Util.h"
#include "lobby/SceneLoader.h"
#include "board/StageManager.h"
#include "storage/PlayerPrefs.h"
#include "common/PrefKeys.h"
#include "input/Input.h"
#include "ui/CanvasGroup.h"
#include "core/RectTransform.h"
#include "ui/EventSystem.h"
#include "ui/Text.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace tn;

namespace {

// The base for the tests below: shipped scenes on a null display, with the level, loading and
// lobby scenes registered so that they can be loaded by name. Its helpers find objects by path,
// wait for a scene change to end and read the saved record from disk.
class LobbySceneFixture : public scenetest::ShippedSceneTest {
protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns from that function alone; this macro makes it
        // end this set-up too.
        ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
        Display::OpenNull();
        InGameScene::Register();
        LoadingScene::Register();
        LobbyScene::Register();
    }
    // Frames until the change under way has run its caller's callback (at most 10 s).
    static bool FinishChange() {
        // The limit of 600 frames is 10 s at 60 frames a second. Callers assert the result, so a
        // change that never ends fails the test instead of hanging it.
        return Engine::RunUntil([] { return !SceneLoader::Instance()->IsChanging(); }, 600);
    }

    // Walks every loaded scene depth first and returns the first object whose path ends in the
    // given text, active or not. The match is on characters, not whole names, so a tail shared by
    // several objects needs a parent in front, as in InGameEnterUI/playBtn. The stack is taken
    // from its end, so the last sibling is visited first.
    static GameObject* Find(const std::string& tail) {
        for (Scene* scene : SceneManager::loadedScenes()) {
            std::vector<Transform*> stack;
            for (GameObject* root : scene->GetRootGameObjects()) stack.push_back(root->transform());
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                const std::string path = t->gameObject()->Path();
                // The length test has to come first: for a path shorter than the tail the
                // subtraction would wrap round to a huge position and compare would throw.
                if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
                    return t->gameObject();
                for (Transform* child : t->children())
                    if (child) stack.push_back(child);
            }
        }
        return nullptr;
    }
    // Reads the record as it is on disk at this moment, not the copy in memory. A file that does
    // not exist gives an empty string, so a search in it finds nothing.
    std::string SavedRecord() const {
        std::ifstream in(data / "GameData.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

};

// Two routes into a scene change are compared: the play button, which calls the loader directly,
// and the hook, which is wrapped here to note each scene asked for.
TEST_F(LobbySceneFixture, PlayStartsTheLevelThroughTheSceneChangeHook) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    // Set up as the scene change sets it up, so the level entry takes its taps.
    ASSERT_NE(LobbyUIManager::Instance(), nullptr);
    LobbyUIManager::Instance()->CloseLoadingScreenAfterInit(nullptr);
    Engine::RunFrames(120);

    std::vector<std::string> asked;
    // The installed loader is fetched before the wrapper is plugged in. Fetched afterwards, it
    // would be the wrapper itself, and forwarding would call it without end.
    ISceneLoader* installed = Uplink<ISceneLoader>::Get();
    ASSERT_TRUE(installed) << "registering the lobby fills the hook";
    tn::test::PlugSceneLoader([&](bool on, const std::string& key, const std::string& scene, std::function<void()> cb) {
        asked.push_back(scene);
        // The request is passed on unchanged, callback included, so the scene really changes and
        // the wrapper does no more than listen.
        installed->LoadScene(on, key, scene, std::move(cb));
    });
    ASSERT_TRUE(EventSystem::current()->Click(Find("playBtn")));
    EXPECT_TRUE(asked.empty()) << "the button goes to the loader itself";
    EXPECT_TRUE(SceneLoader::Instance()->IsChanging());
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(SceneManager::activeSceneName(), "InGame");
    InGameUIManager* ui = InGameUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->isInitialized()) << "the loader has the level scene set itself up";
    StageManager* sm = World::FindObjectOfType<StageManager>();
    ASSERT_NE(sm, nullptr);
    // The stage may still be loading or may already have its map texts when the change ends, so
    // either state counts as started.
    EXPECT_TRUE(sm->IsLoading() || !sm->mapDataTexts.empty()) << "the play button's callback starts the stage";

    // The hook that lower subsystems use goes through the same loader.
    Uplink<ISceneLoader>::Get()->LoadScene(true, "loading_script_load", "Lobby", nullptr);
    // Exactly one entry is expected: the earlier press on play added none, and this call through
    // the hook added Lobby.
    EXPECT_EQ(asked, std::vector<std::string>{"Lobby"});
    EXPECT_TRUE(SceneLoader::Instance()->IsChanging());
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
}

TEST_F(LobbySceneFixture, FivePagesInOrderWithTheirWidgetsAndTheCurrentRoomsPicture) {
    // The root is set before the room data and the scene are loaded, so both come from the default
    // assets, and the backdrop compared at the end is the one that the current room names.
    Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
    Util::ForgetStageCounts();
    MetaManager::Instance()->SetDatas();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    LobbyUIManager* ui = LobbyUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->CloseLoadingScreenAfterInit(nullptr);
    Engine::RunFrames(2);

    GameObject* content = Find("middleContent");
    ASSERT_NE(content, nullptr);
    std::vector<std::string> pages;
    for (Transform* page : content->transform()->children()) pages.push_back(page->gameObject()->name);
    // The children are compared as a whole list, so a missing, extra or swapped page fails. Order
    // matters because other code addresses pages by index, with the collection at 0 and home at 2.
    EXPECT_EQ(pages, std::vector<std::string>(std::begin(LobbyScene::PAGE_NAMES), std::end(LobbyScene::PAGE_NAMES)));
    EXPECT_NE(Find("CollectionPage/CollectionUI"), nullptr) << "the collection on page 0";
    EXPECT_NE(Find("HomePage/InGameEnterUI"), nullptr) << "the level entry on home";
    EXPECT_NE(Find("InGameEnterUI/playBtn"), nullptr) << "its play button, the one the driver presses";
    auto* swipe = World::FindObjectOfType<SwipeUI>();
    ASSERT_NE(swipe, nullptr);
    EXPECT_EQ(swipe->currentPage, 2);
    EXPECT_EQ(swipe->maxPage, LobbyScene::PAGE_COUNT);
    EXPECT_EQ(swipe->smallContents.size(), static_cast<size_t>(LobbyScene::PAGE_COUNT));
    // Asserted because front() on an empty list is undefined.
    ASSERT_FALSE(ui->initUIs.empty());
    EXPECT_NE(dynamic_cast<HomeUI*>(ui->initUIs.front().Get()), nullptr) << "the home screen is set up first";
    EXPECT_NE(ui->GetUI("ShowBuildHistory"), nullptr);

    const RoomSO* room = MetaManager::Instance()->GetCurrentBuildingRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(ui->roomBackdrop.Get(), nullptr);
    // This compares pointers, not pixels: it holds because loading the same path again gives the
    // shared picture.
    EXPECT_EQ(ui->roomBackdrop->sprite, Sprite::Load(room->backdrop)) << "the current room's empty picture";
}

// Pictures are shared, and a nine-slice border belongs to the picture: a
// template that wants smaller corners draws them smaller instead of changing everyone's border.
TEST_F(LobbySceneFixture, SharedPanelPicturesKeepTheirOwnBorderWhateverIsBuilt) {
    Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
    Util::ForgetStageCounts();
    MetaManager::Instance()->SetDatas();
    struct Case {
        const char* sprite;
        float border;
    };
    // Each number is the border expected on all four sides, so one template that slices a picture
    // differently shows up as a mismatch on that picture.
    const Case cases[] = {{"Sprites/Popup/Panel", 64}, {"Sprites/UI/Panel", 32}, {"Sprites/LevelClear/ProgressBar", 28}};
    // The assertion inside returns from this lambda alone, and the caller goes on with the next
    // check. The two traces name the moment and the picture in a failure message.
    auto expectBorders = [&cases](const char* when) {
        SCOPED_TRACE(when);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sprite);
            std::shared_ptr<Sprite> sprite = Sprite::Load(c.sprite);
            ASSERT_NE(sprite, nullptr);
            // A zero border is passed over for this call only; the same picture is looked at again
            // after the popups are built and in the next scene.
            if (sprite->border.IsZero()) continue;  // nothing sliced it yet
            EXPECT_EQ(sprite->border.left, c.border);
            EXPECT_EQ(sprite->border.top, c.border);
            EXPECT_EQ(sprite->border.right, c.border);
            EXPECT_EQ(sprite->border.bottom, c.border);
        }
    };
    // The borders are checked four times, after the build and after the set-up of each scene. The
    // pictures outlive a scene, so a border changed by the lobby would also be seen in the level.
    for (const char* scene : {"Lobby", "InGame"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        expectBorders("the scene built");
        // The loop serves both scenes, so each manager is set up only if it exists.
        if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->CloseLoadingScreenAfterInit(nullptr);
        if (InGameUIManager* level = InGameUIManager::Instance()) level->CloseLoadingScreenAfterInit(nullptr);
        Engine::RunFrames(2);
        expectBorders("its popups built");
    }
}

// The run count is read at three points: right after the request, once the new scene is active,
// and after the change has ended. The callback itself notes the active scene and whether the level
// was set up, since both could look right later even if it had run too early.
TEST_F(LobbySceneFixture, TheCallbackRunsOnceAfterTheNewSceneIsSetUp) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    int runs = 0;
    bool levelWasSetUp = false;
    std::string sceneAtCallback;
    Uplink<ISceneLoader>::Get()->LoadScene(true, "loading_script_load", "InGame", [&] {
        ++runs;
        sceneAtCallback = SceneManager::activeSceneName();
        InGameUIManager* ui = InGameUIManager::Instance();
        levelWasSetUp = ui && ui->isInitialized();
    });
    EXPECT_EQ(runs, 0) << "not before the switch";
    ASSERT_TRUE(Engine::RunUntil([] { return SceneManager::activeSceneName() == "InGame"; }, 120));
    EXPECT_EQ(runs, 0) << "not while the overlay still covers the new scene";
    ASSERT_TRUE(FinishChange());
    // Half a second more of frames gives a second, unwanted call the chance to show itself.
    Engine::RunFrames(30);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sceneAtCallback, "InGame");
    EXPECT_TRUE(levelWasSetUp);
}

TEST_F(LobbySceneFixture, LeavingTheLevelSavesTheRecordFirst) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("InGame"));
    Engine::RunFrames(2);
    InGameUIManager* ui = InGameUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    // The coins are changed in memory alone, to a value easy to find in the file, so the text can
    // reach the disk only through a save made during the change.
    ui->gameData.coin = 4321;
    Uplink<ISceneLoader>::Get()->LoadScene(true, "loading_script_load", "Lobby", nullptr);
    // Stops at the first frame on which the level is no longer the active scene, before the change
    // is over. Waiting for the end would let a later save in the lobby hide a missing one here.
    ASSERT_TRUE(Engine::RunUntil([] { return SceneManager::activeSceneName() != "InGame"; }, 120));
    EXPECT_NE(SavedRecord().find("\"coin\":4321"), std::string::npos) << "saved before the level scene went";
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
}

// A request for a scene that does not exist must keep the lobby active, leave the callback unrun
// and log a problem that names the scene.
TEST_F(LobbySceneFixture, AnUnknownSceneLeavesEverythingAsItIs) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    bool ran = false;
    Uplink<ISceneLoader>::Get()->LoadScene(true, "loading_script_load", "Nowhere", [&] { ran = true; });
    Engine::RunFrames(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
    EXPECT_FALSE(ran);
    ASSERT_FALSE(log.Problems().empty());
    EXPECT_NE(log.Problems().back().find("Nowhere"), std::string::npos);
}

// The lobby of the shipped rooms set up as a scene change sets it up, its opening (the next room's
// preview) played out, on the home page; the first room finished and the second current.
class LobbyScreensFixture : public LobbySceneFixture {
protected:
    // The order counts: the preference and both saved files have to be in place before SetDatas
    // and the scene load read them. Twelve pieces in the first room's file and a record that
    // points to room 2 with nothing built make the first room finished and the second current.
    void SetUp() override {
        LobbySceneFixture::SetUp();
        Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
        Util::ForgetStageCounts();
        PlayerPrefs::SetInt(PrefKeys::DailyBonusFocusedCount, 1);  // no page turn of its own
        data.Write("RoomBuildData/Liam's room.txt", scenario::FirstRoomBuildFile(12));
        data.Write("GameData.txt", R"({"roomIndex":2,"builtCountInRoom":0})");
        MetaManager::Instance()->SetDatas();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
        ui = LobbyUIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ui->CloseLoadingScreenAfterInit(nullptr);
        swipe = World::FindObjectOfType<SwipeUI>();
        ASSERT_NE(swipe, nullptr);
        // Four seconds are 241 frames, well past the 162 or so of the preview. The wait for CanAct
        // after it covers whatever else still holds the lobby, so that tests start with input
        // accepted.
        Seconds(4.0f);  // the opening: the second room's preview holds the lobby for 2.7 s
        ASSERT_TRUE(Engine::RunUntil([this] { return ui->CanAct(); }, 600));
        ASSERT_EQ(swipe->currentPage, SwipeUI::HOME_PAGE);
    }

    // The cast drops any part of a frame and the added one makes up for it, so the wait is never
    // short: 1.5 s gives 91 frames.
    void Seconds(float s) { Engine::RunFrames(static_cast<int>(s * 60) + 1); }
    // As the driver presses: the active object whose path ends so (cards share their inner names).
    static GameObject* FindActive(const std::string& tail) {
        std::vector<Transform*> stack;
        for (Scene* scene : SceneManager::loadedScenes())
            for (GameObject* root : scene->GetRootGameObjects()) stack.push_back(root->transform());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // An inactive object is dropped together with everything under it, as its children are
            // never pushed. This is what sets the search apart from Find, which could return the
            // same button on a hidden card.
            if (!t->gameObject()->activeInHierarchy()) continue;
            if (t->gameObject()->Path().ends_with(tail)) return t->gameObject();
            for (Transform* child : t->children())
                if (child) stack.push_back(child);
        }
        return nullptr;
    }
    // The click is sent straight to the object and involves no pointer position, so it cannot show
    // what a finger at that place would hit; Drag and QueueTap are used for that.
    static bool Press(const std::string& tail) { return EventSystem::current()->Click(FindActive(tail)); }
    // Turns the middle of the object's own rectangle into world coordinates, which the tests hand
    // on as a pointer position. An object that is missing or has no RectTransform gives 0, 0.
    static Vector2 CenterOf(const std::string& tail) {
        GameObject* go = Find(tail);
        RectTransform* rt = go ? go->rectTransform() : nullptr;
        if (!rt) return {};
        const Vector3 center = rt->TransformPoint(rt->rect().center());
        return {center.x, center.y};
    }
    // A finger down at `from`, moved `by` over ten frames with `midway` run half-way, lifted there.
    static void Drag(Vector2 from, Vector2 by, const std::function<void()>& midway = nullptr) {
        // Every queued event gets a frame of its own, so press, moves and release are handled one
        // after another as from a real finger.
        Input::QueuePointerDown(from);
        Engine::Step();
        for (int i = 1; i <= 10; ++i) {
            // The callback runs before the sixth move, when the finger has covered five tenths of
            // the way: for a drag of -250 it stands at -125.
            if (i == 6 && midway) midway();
            Input::QueuePointerMove(from + by * (static_cast<float>(i) / 10.0f));
            Engine::Step();
        }
        Input::QueuePointerUp(from + by);
        Engine::Step();
    }
    // The place of the row at which the given page is at rest. Tests compare it exactly with
    // RowValue, so a row left a little beside its page fails; at() throws on a page that does not
    // exist.
    float PageValue(int page) const { return swipe->scrollPageValues.at(static_cast<size_t>(page)); }
    // Asks for the resolved alpha rather than a group's own value, so an object faded through a
    // parent's group counts as faded.
    static float Shown(const std::string& tail) { return CanvasGroup::Resolve(Find(tail)).alpha; }

    // Both objects belong to the loaded lobby and are found again in each set-up. They hold only
    // as long as that scene does, so a test that leaves the lobby must not use them afterwards.
    LobbyUIManager* ui = nullptr;
    SwipeUI* swipe = nullptr;
};

// The replay borrows the lobby's one backdrop and room container, so the test looks at them
// before, during and after: the second room's picture, then the first room's with its pieces, then
// the second's again.
TEST_F(LobbyScreensFixture, ReplayingAFinishedRoomFromTheCollectionShowsThatRoomAloneAndBringsTheListBack) {
    ASSERT_TRUE(Press("SwipeBtn0"));
    Seconds(1.5f);
    ASSERT_EQ(swipe->currentPage, SwipeUI::COLLECTION_PAGE);
    EXPECT_EQ(Shown("CollectionUI/ScrollView"), 1.0f);
    const RoomSO* liam = MetaManager::Instance()->GetRoom(1);
    const RoomSO* noah = MetaManager::Instance()->GetRoom(2);
    ASSERT_TRUE(liam && noah);
    EXPECT_EQ(ui->roomBackdrop->sprite, Sprite::Load(noah->backdrop));

    ASSERT_TRUE(Press("buildCompleteUI/showBuildProgressBtn"));
    Seconds(2.0f);
    PopupScreen* history = ui->GetUI("ShowBuildHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->IsShown());
    // The list, the page behind it and the bars step aside: the room rebuilds in full view.
    for (const char* part : {"CollectionUI/ScrollView", "CollectionPage/Background", "BarUI/BottomBar"})
        EXPECT_EQ(Shown(part), 0.0f) << part;
    // Checked apart from the alpha because a group at alpha 0 can still catch touches, and an
    // invisible list would then take them from the replay.
    EXPECT_FALSE(CanvasGroup::Resolve(Find("CollectionUI/ScrollView")).blocksRaycasts) << "the list takes no touches";
    EXPECT_EQ(ui->roomBackdrop->sprite, Sprite::Load(liam->backdrop)) << "the replayed room's own picture";
    int standing = 0;
    // Pieces on their way out remain children until they are really destroyed, so they are left
    // out of the count. How many have come back by now depends on timing, hence the check for more
    // than none.
    for (Transform* piece : ui->roomTrm->children()) standing += piece->gameObject()->IsDestroying() ? 0 : 1;
    EXPECT_GT(standing, 0) << "its pieces come back one by one";

    Seconds(6.0f);
    ASSERT_TRUE(Press("ShowBuildHistory/exitBtn"));
    Seconds(2.0f);
    EXPECT_FALSE(history->IsShown());
    EXPECT_EQ(swipe->currentPage, SwipeUI::COLLECTION_PAGE);
    // The same three parts that were hidden must be back at full alpha, so a part that closing
    // forgets to restore is named in the failure.
    for (const char* part : {"CollectionUI/ScrollView", "CollectionPage/Background", "BarUI/BottomBar"})
        EXPECT_EQ(Shown(part), 1.0f) << part;
    EXPECT_TRUE(CanvasGroup::Resolve(Find("CollectionUI/ScrollView")).blocksRaycasts);
    EXPECT_EQ(ui->roomBackdrop->sprite, Sprite::Load(noah->backdrop)) << "the current room's picture again";
}

// A press on a home-page button that moves on as a swipe turns the page and presses nothing; the
// same button tapped still opens its popup.
TEST_F(LobbyScreensFixture, ADragThatStartsOnAHomePageButtonTurnsThePageAndOpensNothing) {
    struct Case {
        const char* button;
        float dx;
        int page;
    };
    // The row follows the finger: 300 to the right brings in the page before home, 300 to the left
    // the daily bonus page after it. Each case starts on a different button, so each would have
    // its own effect if the press went through.
    for (const Case& c : {Case{"endlessGiftBtn", 300, SwipeUI::REBUILD_PAGE}, Case{"playBtn", -300, SwipeUI::DAILY_BONUS_PAGE},
                          Case{"noAdsBtn", 300, SwipeUI::REBUILD_PAGE}}) {
        SCOPED_TRACE(c.button);
        // The case before has left the row on another page, so each one first returns home, where
        // these buttons are.
        ASSERT_TRUE(Press("SwipeBtn2"));
        Seconds(1.5f);
        ASSERT_EQ(swipe->currentPage, SwipeUI::HOME_PAGE);
        Drag(CenterOf(c.button), {c.dx, 0});
        Seconds(1.5f);
        EXPECT_EQ(ui->OpenPopupNames(), std::vector<std::string>{});
        // For playBtn this is the telling check, as a press there would start a level rather than
        // open a popup.
        EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
        EXPECT_EQ(swipe->currentPage, c.page);
        EXPECT_EQ(swipe->RowValue(), PageValue(c.page));
    }
    ASSERT_TRUE(Press("SwipeBtn2"));
    Seconds(1.5f);
    // The tap goes through the pointer input at the same spot where the first drag began, so the
    // difference in outcome comes from the movement alone.
    Input::QueueTap(CenterOf("endlessGiftBtn"));
    Seconds(1.0f);
    EXPECT_EQ(ui->OpenPopupNames(), std::vector<std::string>{"EndlessGift"}) << "a tap is still a press";
}

// Whatever cuts a drag short (a popup opening under the finger, the lobby turning busy), the row
// ends on a page, and is still there once that is over.
TEST_F(LobbyScreensFixture, ARowCutShortMidDragSettlesBackOnItsPage) {
    struct Case {
        const char* name;
        std::function<void(LobbyUIManager*)> cut;
    };
    // One cut puts a popup over the lobby and the other blocks input for a second; both come while
    // the finger is down and the row is off its page.
    const Case cases[] = {
        {"a popup opens", [](LobbyUIManager* m) { m->GetUI("NoAds")->ScreenOn(true, 0.25f); }},
        {"the lobby turns busy", [](LobbyUIManager* m) { m->BlockAllInteractForSeconds(1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ui->CanAct());
        LobbyUIManager* m = ui;
        float midway = -1;
        Drag({270, 300}, {-250, 0}, [&] {
            // The row is read before the cut, as the cut itself may already move it. The value
            // must differ from home's, or the drag never moved the row and settling back would
            // prove nothing.
            midway = swipe->RowValue();
            c.cut(m);
        });
        EXPECT_NE(midway, PageValue(SwipeUI::HOME_PAGE)) << "the row followed the finger";
        // At 91 frames this outlasts the one-second block, so by now the busy case is over while
        // the popup of the other case is still open.
        Seconds(1.5f);
        EXPECT_EQ(swipe->currentPage, SwipeUI::HOME_PAGE);
        EXPECT_EQ(swipe->RowValue(), PageValue(SwipeUI::HOME_PAGE));
        // This applies to the first case, whose popup is closed here. The row is then read once
        // more, because the end of the interruption must not set it moving again.
        if (PopupScreen* offer = ui->GetUI("NoAds"); offer && offer->IsShown()) offer->ScreenOn(false, 0.25f);
        Seconds(1.5f);
        EXPECT_EQ(swipe->RowValue(), PageValue(SwipeUI::HOME_PAGE));
        // The next case needs a lobby that takes input, or its drag would be ignored.
        ASSERT_TRUE(ui->CanAct());
    }
}

} // namespace
