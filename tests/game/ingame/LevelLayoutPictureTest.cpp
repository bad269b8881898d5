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
#include "templates/Theme.h"
#include "ui/Text.h"
#include "uiframework/TopBarUI.h"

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

// Where a label's letters are drawn (screen pixels, y up): its lines' extent inside its rectangle.
Rect LevelLayoutInkOf(const Text* label) {
    const auto* rt = label ? label->gameObject()->rectTransform() : nullptr;
    if (!rt || label->layout().lines.empty()) return {};
    const Rect box = rt->worldRect();
    const float scale = rt->rect().width > 0 ? box.width / rt->rect().width : 1;
    float x0 = 1e9f, x1 = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& line : label->layout().lines) {
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
        top = std::min(top, line.top);
        bottom = std::max(bottom, line.top + line.height);
    }
    return {box.x + x0 * scale, box.yMax() - bottom * scale, (x1 - x0) * scale, (bottom - top) * scale};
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

// The level's top bar as a player reads it at both phone sizes: the pause button, the level's name,
// the lives and the coins share one centre line; the longest names stay clear of the lives pill;
// the unlimited-life time fits its pill at a readable size; empty progress pips read darker than
// the bar they sit on.
TEST_F(LevelLayoutPictureTest, TheTopBarKeepsItsPiecesOnOneLineAndTheLongestTextsClearOfEachOther) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{540, 960}, {1080, 1920}, {432, 960}};
    const char* names[] = {"Level 30   1/3", "Daily bonus   1/2", "Level 1000   3/3", "Daily bonus   2/2"};
    for (const Size& size : sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size.w, size.h));
        ASSERT_TRUE(Display::OpenOffscreen(size.w, size.h));
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 2);
        BuildScene();
        StageManager* sm = StageManager::Instance();
        sm->LoadStage(false, nullptr);
        IngameUIController* hud = ui->RootCvs()->GetComponent<IngameUIController>();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(Engine::RunUntil([&] { return !sm->IsLoading() && !ui->IsAnyActing() && !hud->IsAnimating(); }, 600));
        // Unlimited lives with the longest time left, and three sub-stages of empty pips.
        ui->heartInfiniteTime = 86399.5f;
        ui->gameData.heartInfiniteTime = 86399.5f;
        sm->subStageCount = 3;
        sm->subStageIndex = 1;
        hud->SetLineImage();
        Engine::RunFrames(70);
        ui->heartInfiniteTime = 86399.5f;
        Engine::RunFrames(2);

        const auto find = [](const std::string& tail) { return FindByTail(tail); };
        const Rect top = LevelLayoutRectOf("TopBar", find);
        const Rect pause = LevelLayoutRectOf("optionBtn", find), lives = LevelLayoutRectOf("lifeUI", find);
        const Rect coins = LevelLayoutRectOf("CoinCounter", find), title = LevelLayoutRectOf("StageText", find);
        const float line = pause.y + pause.height / 2;
        for (const auto& [name, r] : std::vector<std::pair<const char*, Rect>>{
                 {"title", title}, {"lives", lives}, {"coins", coins}}) {
            SCOPED_TRACE(name);
            EXPECT_NEAR(r.y + r.height / 2, line, top.height * 0.02f) << "on the pause button's centre line";
        }
        EXPECT_FALSE(LevelLayoutOverlap(pause, title));
        EXPECT_FALSE(LevelLayoutOverlap(lives, coins));
        const Rect screen(0, 0, static_cast<float>(size.w), static_cast<float>(size.h));
        for (const Rect& r : {pause, lives, coins, title}) EXPECT_TRUE(LevelLayoutInside(r, screen));

        for (const char* text : names) {
            SCOPED_TRACE(text);
            ui->stageText->SetText(text);
            const Rect ink = LevelLayoutInkOf(ui->stageText.Get());
            EXPECT_GT(ink.width, 0);
            EXPECT_LT(ink.xMax(), lives.x - 4) << "the name touches the lives pill";
            EXPECT_GT(ink.x, pause.xMax()) << "the name runs under the pause button";
            EXPECT_GE(ui->stageText->shownFontSize(), Theme::SmallestTextSize) << "still reads";
        }

        auto* bar = FindByTail("lifeUI")->GetComponentInParent<TopBarUI>();
        ASSERT_NE(bar, nullptr);
        Text* clock = bar->coolTimeText.Get();
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->text().rfind("23:59:5", 0), 0u) << clock->text();
        const Rect clockInk = LevelLayoutInkOf(clock);
        EXPECT_TRUE(LevelLayoutInside(clockInk, lives)) << "the unlimited time fits its pill";
        EXPECT_FALSE(LevelLayoutOverlap(clockInk, LevelLayoutRectOf("infiniteLifeUI", find))) << "clear of the heart";
        EXPECT_GE(clock->shownFontSize(), clock->fontSize() * 0.85f) << "without shrinking to a whisper";

        RenderPipeline::RenderFrame();
        ScenePicture p;
        ASSERT_TRUE(RenderPipeline::ReadPixels(p.px, p.w, p.h));
        const Rect pip = LevelLayoutRectOf("bgImage0", find), pips = LevelLayoutRectOf("StageProgress", find);
        ASSERT_GT(pip.width, 0);
        const auto lumaAt = [&](float x, float y) {
            return p.Luma(std::clamp(static_cast<int>(x), 0, p.w - 1), std::clamp(p.h - 1 - static_cast<int>(y), 0, p.h - 1));
        };
        const float midY = pip.y + pip.height / 2;
        const int empty = lumaAt(pip.x + pip.width / 2, midY);
        const int cream = lumaAt(pips.xMax() - 4, midY);  // the bar beside the last shown pip
        EXPECT_LT(empty, cream - 25) << "an empty pip reads darker than the bar";
        Engine::Shutdown();
        Display::Close();
    }
}
