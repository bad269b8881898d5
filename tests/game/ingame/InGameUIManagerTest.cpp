// The level scene's manager: the zoom for the screen's shape, the room's picture covering the
// whole screen behind the board, the booster buttons refreshed at every stage load, the coins of a
// coin triple and of a coin burst counted up as their icons land, and normal time again once the
// scene is left.
#include "game/ingame/HudFixture.h"

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "ingame/ItemUI.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"

using namespace tn;
using hudtest::HudTest;

namespace {

// Adds to HudTest a measurement in world units, so the background test can compare what a camera
// really sees with where the picture really lies, besides checking the scale number.
class InGameUIManagerTest : public HudTest {
protected:
    // The backdrop camera's view of the room's picture, as world rectangles.
    struct Backdrop {
        Rect view;
        Rect picture;
    };
    // Finds the backdrop camera by what it draws: it renders the room picture's layer and is not
    // the main camera. If several match, the last one wins. With no camera or no picture the
    // result stays default-constructed, which is why the caller checks the view's width before
    // comparing edges.
    Backdrop BackdropNow() const {
        SpriteRenderer* room = ui->roomImg.Get();
        Camera* cam = nullptr;
        for (Camera* c : Camera::allCameras())
            if (room && c->DrawsLayer(room->gameObject()->layer) && c != Camera::main()) cam = c;
        Backdrop b;
        if (!cam || !room) return b;
        // orthographicSize is half the view's height, so it is doubled; the width follows from the
        // aspect.
        const float h = 2 * cam->orthographicSize, w = h * cam->aspect();
        const Vector3 at = cam->transform()->position();
        // The camera sits at the centre of its view, while Rect takes the minimum corner, hence
        // the half-size offsets.
        b.view = Rect(at.x - w / 2, at.y - h / 2, w, h);
        b.picture = room->bounds();
        return b;
    }
};

} // namespace

TEST_F(InGameUIManagerTest, TheBoardCamerasZoomOutOnlyOnScreensNarrowerThanNineBySixteen) {
    struct Case {
        int w, h;
        float zoom;
    };
    // 9 : 20 zooms by 0.5625 / 0.45; 3 : 4 and 9 : 16 keep the authored size.
    const Case cases[] = {{432, 960, 1.25f}, {720, 960, 1.0f}, {540, 960, 1.0f}, {1080, 1920, 1.0f}};
    WriteStages(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The cast comes before the division because both sizes are ints: 432 / 960 would
        // otherwise be 0 instead of 0.45.
        EXPECT_NEAR(InGameUIManager::ZoomForAspect(static_cast<float>(c.w) / c.h), c.zoom, 1e-5f);
        // The size is set before the scene is built, so the build already sees this case's screen;
        // the shutdown at the end of the loop lets the next case build afresh.
        Screen::SetSize(c.w, c.h);
        BuildScene();
        EXPECT_NEAR(Camera::main()->orthographicSize, InGameScene::BOARD_ORTHO_SIZE * c.zoom, 1e-4f);
        Engine::Shutdown();
    }
}

TEST_F(InGameUIManagerTest, TheRoomPictureCoversTallAndWideScreensEdgeToEdge) {
    // The cover scale: the shorter way fits exactly, the longer way runs past the edges.
    EXPECT_FLOAT_EQ(InGameUIManager::CoverScale({864, 1920}, {1080, 1920}), 1.0f);
    // The larger of the two ratios wins: 2560 / 1080 is about 2.37 against 1920 / 1920 = 1. In the
    // line above, 864 / 1080 = 0.8 loses to 1.
    EXPECT_FLOAT_EQ(InGameUIManager::CoverScale({2560, 1920}, {1080, 1920}), 2560.0f / 1080.0f);
    EXPECT_FLOAT_EQ(InGameUIManager::CoverScale({1080, 1920}, {540, 1920}), 2.0f);

    // A picture of the room's own, at another shape than the screen's.
    stages.Write("Sprites/RoomSprites/IngameBack/Liam's room.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1600\" viewBox=\"0 0 1000 1600\">"
                 "<rect width=\"1000\" height=\"1600\" fill=\"#8FB8DE\"/></svg>");
    WriteStages(1);
    struct Case {
        int w, h;
        float scale;
    };
    // Each screen scaled to a height of 1920 is set against the 1000 x 1600 picture. 432x960
    // becomes 864x1920, so max(0.864, 1.2) = 1.2; 1280x960 becomes 2560x1920, so max(2.56, 1.2) =
    // 2.56; 540x960 becomes 1080x1920, so max(1.08, 1.2) = 1.2.
    const Case cases[] = {{432, 960, 1.2f}, {1280, 960, 2.56f}, {540, 960, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::SetSize(c.w, c.h);
        BuildScene();
        ASSERT_NE(ui->roomImg->sprite, nullptr);
        EXPECT_EQ(ui->roomImg->sprite->name(), "Sprites/RoomSprites/IngameBack/Liam's room");
        // The scale is read from the picture's parent, not from the picture's own transform.
        EXPECT_NEAR(ui->roomImg->transform()->parent()->localScale().x, c.scale, 1e-4f);
        const Backdrop b = BackdropNow();
        ASSERT_GT(b.view.width, 0);
        // Covering means the picture starts at or before the view on both axes and ends at or
        // after it; 0.01 absorbs float rounding.
        EXPECT_LE(b.picture.x, b.view.x + 0.01f);
        EXPECT_LE(b.picture.y, b.view.y + 0.01f);
        EXPECT_GE(b.picture.xMax(), b.view.xMax() - 0.01f);
        EXPECT_GE(b.picture.yMax(), b.view.yMax() - 0.01f);
        // The board's own camera draws over the picture and never clears it away.
        EXPECT_EQ(Camera::main()->clearFlags, CameraClearFlags::Nothing);
        EXPECT_FALSE(Camera::main()->DrawsLayer(ui->roomImg->gameObject()->layer));
        Engine::Shutdown();
    }
}

TEST_F(InGameUIManagerTest, ThePictureIsTheCurrentRoomsAndAMissingOneFallsBackWithALogLine) {
    struct Case {
        int roomIndex;
        const char* room;
    };
    // roomIndex counts from 1; out of range it is clamped into the room list.
    const Case cases[] = {{1, "Liam's room"}, {2, "Noah's room"}, {5, "Linda's Room"}, {0, "Liam's room"}, {99, "Linda's Room"}};
    WriteStages(1);
    stages.Write(std::string(InGameUIManager::ROOM_BACK_FALLBACK) + ".svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"1600\"><rect width=\"900\" height=\"1600\"/></svg>");
    // Noah's room is the one room given its own picture here, so the other rooms in the table must
    // take the fallback written above.
    stages.Write("Sprites/RoomSprites/IngameBack/Noah's room.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\"><rect width=\"1080\" height=\"1920\"/></svg>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomIndex);
        // Cleared for each case, or the missing-picture line logged for the first room would still
        // be found when Noah's room is checked.
        log.Clear();
        ui = InGameScene::Build(false);
        // The index is changed between the build and CloseLoadingScreenAfterInit, so the picture
        // checked below has to follow this value.
        ui->gameData.roomIndex = c.roomIndex;
        EXPECT_EQ(ui->CurrentRoomName(), c.room);
        ui->CloseLoadingScreenAfterInit(nullptr);
        const bool shipped = std::string(c.room) == "Noah's room";
        ASSERT_NE(ui->roomImg->sprite, nullptr) << "a picture in any case";
        EXPECT_EQ(ui->roomImg->sprite->name(),
                  shipped ? std::string("Sprites/RoomSprites/IngameBack/") + c.room : InGameUIManager::ROOM_BACK_FALLBACK);
        // Checked both ways: the line must appear when the fallback is used and must be absent
        // when the room has its own picture.
        EXPECT_EQ(boardtest::LogMentions(log, "level background: no picture"), !shipped);
        Engine::Shutdown();
    }
}

TEST_F(InGameUIManagerTest, TheBoosterButtonsShowTheRecordsCountsAtEveryStageLoad) {
    WriteStage(1, {Row(3, 1), Row(3, 1)});
    BuildScene();
    ASSERT_EQ(ui->itemUIList.size(), 3u);
    const eRewardType order[] = {eRewardType::PutDown, eRewardType::Shuffle, eRewardType::Undo};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ui->itemUIList[i]->ItemType(), order[i]);
    // Changed after the scene is built and before the level starts, so the texts below can match
    // only if the stage load reads the record again.
    ui->gameData.putDownItemCount = 4;
    ui->gameData.shuffleItemCount = 0;
    ui->gameData.undoItemCount = 7;
    StartLevel();
    EXPECT_EQ(ui->itemUIList[0]->countText->text(), "4");
    EXPECT_TRUE(ui->itemUIList[1]->countUI->gameObject()->activeSelf()) << "a badge at zero too";
    EXPECT_EQ(ui->itemUIList[1]->countText->text(), "+") << "what a press will do";
    EXPECT_EQ(ui->itemUIList[2]->countText->text(), "7");
    ui->gameData.undoItemCount = 2;
    ClearBoardByKind();
    // The load must be seen to begin before waiting for a playable board, so that the count is
    // read on the second sub-stage and not on the first.
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(sm->subStageIndex, 2);
    EXPECT_EQ(ui->itemUIList[2]->countText->text(), "2") << "the next sub-stage refreshes them too";
}

TEST_F(InGameUIManagerTest, ACoinTripleFliesThreeIconsAndCountsUpOneByOneAsTheyLand) {
    WriteStage(1, {{Coin(-3, -3), Coin(-2, -3), Coin(-1, -3), Tile(0, -3, 0, eTile::Tile_01), Tile(1, -3, 0, eTile::Tile_01),
                    Tile(2, -3, 0, eTile::Tile_01)}});
    BuildScene();
    StartLevel();
    std::vector<TileBase*> coins;
    for (TileBase* t : gm->tileList)
        if (t->tileData->eSpecialType == eSpecialTile::Coin) coins.push_back(t);
    ASSERT_EQ(coins.size(), 3u);
    ui->ingameCoinText->SetText("6");
    ui->MakeReward_OnTileMatched(6, coins, 0.05f);
    // Long enough for all three icons to be flying, short enough that none has landed.
    Engine::RunFrames(12);
    EXPECT_EQ(CoinsInFlight(), 3);
    EXPECT_EQ(ui->ingameCoinText->text(), "6") << "the counter waits for the icons";
    // CounterOver lists every change of text, so two icons counted in one frame would leave a
    // number out and fail here.
    EXPECT_EQ(CounterOver(180), (std::vector<std::string>{"6", "7", "8", "9"}));
    EXPECT_EQ(CoinsInFlight(), 0) << "every icon went back to its pool";
}

TEST_F(InGameUIManagerTest, ACoinBurstSendsAtMostSevenIconsAndCountsInEvenSteps) {
    WriteStages(1);
    BuildScene();
    Transform* target = ui->ingameCoinUITrm.Get();
    ui->ingameCoinText->SetText("100");
    ui->PlayIngameCoinAnim(100, 20, {270, 480}, target, true);
    int most = 0;
    std::vector<std::string> shown{"100"};
    // The peak is sampled after every frame because icons that start or land at different times
    // could be missed by a single look.
    for (int f = 0; f < 240; ++f) {
        Engine::Step();
        most = std::max(most, CoinsInFlight());
        if (ui->ingameCoinText->text() != shown.back()) shown.push_back(ui->ingameCoinText->text());
    }
    EXPECT_EQ(most, 7);
    // Seven icons share 20 coins, and the n-th landing shows 100 + 20n / 7 rounded to the nearest:
    // 2.86 gives 103, 8.57 gives 109, 11.43 gives 111, and the seventh lands exactly on 120. The
    // steps are therefore 3 or 2, with no remainder left over.
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "103", "106", "109", "111", "114", "117", "120"}));

    // Fewer coins than seven: one icon each; without the text update the counter stays.
    ui->PlayIngameCoinAnim(120, 3, {270, 480}, target, false);
    most = 0;
    for (int f = 0; f < 240; ++f) {
        Engine::Step();
        most = std::max(most, CoinsInFlight());
    }
    EXPECT_EQ(most, 3);
    // It would read 123 had the three coins been counted into the text.
    EXPECT_EQ(ui->ingameCoinText->text(), "120");
}

TEST_F(InGameUIManagerTest, LeavingTheSceneWhilePausedGivesTheNextSceneNormalTime) {
    WriteStages(1);
    // The next scene is empty, so nothing in its own setup can restore the time scale.
    SceneManager::Register("Elsewhere", [](Scene&) {});
    // BuildHud rather than BuildScene, because hud stays null until it runs.
    BuildHud();
    StartLevel();
    ASSERT_TRUE(hud->OnClickOption());
    Engine::RunFrames(20);
    // Confirms that the pause really stopped time; without this the final check could pass on a
    // scale that had never changed.
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Elsewhere"));
    Engine::Step();
    EXPECT_EQ(InGameUIManager::Instance(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}
