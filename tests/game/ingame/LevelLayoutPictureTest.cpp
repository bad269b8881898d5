// The level as a new player sees it, drawn headless on a phone-shaped, a tall, a wide and a full
// size window: the room's picture reaches every edge (no black bars), the top bar is opaque, the
// heads-up pieces sit inside the window without overlapping, and no tile or the tray hides under
// a bar. With TRIPLENEST_POPUP_SHOTS set to a directory the pictures are written there as
// "level-<width>x<height>.png".
#include "game/uiframework/ScenePopupFixture.h"
#include "game/uiframework/ScenePicture.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "common/PrefKeys.h"
#include "common/eStageType.h"
#include "core/RectTransform.h"
#include "ingame/IngameUIController.h"
#include "render/Camera.h"
#include "render/RenderPipeline.h"
#include "render/SpriteRenderer.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

using namespace tn;
using popuptest::ScenePicture;
using popuptest::ScenePopupTest;

namespace {

// A screen rectangle of an interface object (pixels, y up).
Rect LevelLayoutRectOf(const std::string& tail, const std::function<GameObject*(const std::string&)>& find) {
    GameObject* go = find(tail);
    if (!go || !go->rectTransform()) return {};
    return go->rectTransform()->worldRect();
}

bool LevelLayoutInside(Rect inner, Rect outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

bool LevelLayoutOverlap(Rect a, Rect b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

} // namespace

class LevelLayoutPictureTest : public ScenePopupTest {};

TEST_F(LevelLayoutPictureTest, TheRoomReachesEveryEdgeAndTheBarsFrameTheBoardOnEveryWindowShape) {
    const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS");
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{540, 960}, {432, 960}, {1280, 960}, {1080, 1920}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size.w, size.h));
        ASSERT_TRUE(Display::OpenOffscreen(size.w, size.h));
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 2);  // a level without a lesson over it
        BuildScene();
        StageManager* sm = StageManager::Instance();
        sm->LoadStage(false, nullptr);
        IngameUIController* hud = ui->RootCvs()->GetComponent<IngameUIController>();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(Engine::RunUntil([&] { return !sm->IsLoading() && !ui->IsAnyActing() && !hud->IsAnimating(); }, 600));
        RenderPipeline::RenderFrame();
        ScenePicture p;
        ASSERT_TRUE(RenderPipeline::ReadPixels(p.px, p.w, p.h));
        if (shots) {
            std::filesystem::create_directories(shots);
            EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/level-{}x{}.png", shots, size.w, size.h)));
        }

        // Picture, not black bars, down both sides and in the corners below the top bar.
        for (int y : {p.h / 3, p.h / 2, 2 * p.h / 3}) {
            EXPECT_GT(p.Luma(2, y), 60) << "left edge at " << y;
            EXPECT_GT(p.Luma(p.w - 3, y), 60) << "right edge at " << y;
        }
        // The top bar is opaque cream across the whole width.
        for (int x : {2, p.w / 2, p.w - 3}) {
            EXPECT_GT(p.R(x, 3), 235);
            EXPECT_GT(p.G(x, 3), 225);
        }

        const Rect screen(0, 0, static_cast<float>(p.w), static_cast<float>(p.h));
        const auto find = [](const std::string& tail) { return FindByTail(tail); };
        const Rect top = LevelLayoutRectOf("TopBar", find), bottom = LevelLayoutRectOf("BottomBar", find);
        const Rect pause = LevelLayoutRectOf("optionBtn", find), label = LevelLayoutRectOf("StageText", find);
        const Rect coins = LevelLayoutRectOf("CoinCounter", find), line = LevelLayoutRectOf("StageProgress", find);
        for (const auto& [name, r] : std::vector<std::pair<const char*, Rect>>{
                 {"pause", pause}, {"label", label}, {"coins", coins}, {"line", line}}) {
            SCOPED_TRACE(name);
            EXPECT_GT(r.width, 0);
            EXPECT_TRUE(LevelLayoutInside(r, top)) << "on the top bar";
            EXPECT_TRUE(LevelLayoutInside(r, screen));
        }
        EXPECT_FALSE(LevelLayoutOverlap(pause, label));
        EXPECT_FALSE(LevelLayoutOverlap(label, coins));
        EXPECT_FALSE(LevelLayoutOverlap(line, coins));
        for (const char* booster : {"PutDownItem", "ShuffleItem", "UndoItem"}) {
            const Rect r = LevelLayoutRectOf(booster, find);
            EXPECT_TRUE(LevelLayoutInside(r, screen)) << booster;
            EXPECT_TRUE(LevelLayoutOverlap(r, bottom)) << booster << " on the bottom bar";
        }

        // Every tile and the tray lie between the bars.
        Camera* cam = Camera::main();
        for (TileBase* t : GameManager::Instance()->tileList) {
            const Rect b = t->GetComponent<SpriteRenderer>()->bounds();
            const float topEdge = cam->WorldToScreenPoint({b.x, b.yMax(), 0}).y;
            const float bottomEdge = cam->WorldToScreenPoint({b.x, b.y, 0}).y;
            EXPECT_LT(topEdge, top.y) << "a tile under the top bar";
            EXPECT_GT(bottomEdge, bottom.yMax());
        }
        SpriteRenderer* tray = nullptr;
        for (SpriteRenderer* sr : FindObjectsOfType<SpriteRenderer>())
            if (sr->gameObject()->name == "Tray") tray = sr;
        ASSERT_NE(tray, nullptr);
        const Rect trayBounds = tray->bounds();
        EXPECT_GT(cam->WorldToScreenPoint({0, trayBounds.y, 0}).y, bottom.yMax()) << "the tray stays above the boosters' bar";

        // A timed level's clock sits on the top bar too, clear of the coins and the line.
        sm->stageType = eStageType::DailyBonus;
        hud->SetUIByStageType();
        Engine::RunFrames(2);
        const Rect clock = LevelLayoutRectOf("levelUI", find);
        EXPECT_GT(clock.width, 0);
        EXPECT_TRUE(LevelLayoutInside(clock, top));
        EXPECT_TRUE(LevelLayoutInside(clock, screen));
        EXPECT_FALSE(LevelLayoutOverlap(clock, coins));
        EXPECT_FALSE(LevelLayoutOverlap(clock, line));
        EXPECT_FALSE(LevelLayoutOverlap(clock, label));
        if (shots) {
            RenderPipeline::RenderFrame();
            EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/level-timed-{}x{}.png", shots, size.w, size.h)));
        }
        Engine::Shutdown();
        Display::Close();
    }
}
