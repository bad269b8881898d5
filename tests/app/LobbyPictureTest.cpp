// The shipped lobby drawn headless at 540 x 960 and 1080 x 1920, as a player sees it: on the home
// page the play button and the room's progress stand clear of the room's pieces, the selected tab's
// name reads on its highlight, every progress bar fills gold, and the room page's rebuild badges are
// opaque and apart. Pictures are kept in
// TN_SCREENSHOT_DIR when it is set.
#include "Scenario.h"
#include "game/uiframework/ShippedSceneFixture.h"

#include "TestPaths.h"
#include "common/PrefKeys.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "lobby/HomeUI.h"
#include "lobby/InGameEnterUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SwipeBtn.h"
#include "lobby/SwipeUI.h"
#include "meta/CollectionUI.h"
#include "meta/MetaManager.h"
#include "meta/RoomUI.h"
#include "meta/SelectMetaPopup.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "scenes/InGameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/LobbyScene.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "ui/Slider.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tn;

namespace {

// Relative luminance of an 8-bit sRGB colour, and the contrast ratio of two.
double LobbyPictureLuminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double LobbyPictureContrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The shipped lobby on the open display, set up as a scene change leaves it and settled until it can
// act; the daily page's own first turn is already taken, so the row stays where a test puts it.
void LobbyPictureOpen(LobbyUIManager*& ui, SwipeUI*& swipe) {
    InGameScene::Register();
    LoadingScene::Register();
    LobbyScene::Register();
    Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
    Util::ForgetStageCounts();
    PlayerPrefs::SetInt(PrefKeys::DailyBonusFocusedCount, 1);
    MetaManager::Instance()->SetDatas();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    ui = LobbyUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->CloseLoadingScreenAfterInit(nullptr);
    swipe = World::FindObjectOfType<SwipeUI>();
    ASSERT_NE(swipe, nullptr);
    Engine::RunFrames(4 * 60);
    LobbyUIManager* lobby = ui;
    ASSERT_TRUE(Engine::RunUntil([lobby] { return lobby->CanAct(); }, 600));
}

class LobbyPictureTest : public scenetest::ShippedSceneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
        w = GetParam();
        h = w * 16 / 9;
        if (!Display::OpenOffscreen(w, h)) GTEST_SKIP() << "no offscreen drawing";
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 30);
        // The first room started with every spot but the last built: the most pieces it stands with
        // while it still has something to build.
        data.Write("RoomBuildData/Liam's room.txt", scenario::FirstRoomBuildFile(11));
        data.Write("GameData.txt", R"({"roomIndex":1,"builtCountInRoom":11})");
        ASSERT_NO_FATAL_FAILURE(LobbyPictureOpen(ui, swipe));
        entry = World::FindObjectOfType<InGameEnterUI>();
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(swipe->currentPage, SwipeUI::HOME_PAGE);
    }

    std::vector<uint32_t> Take(const std::string& name) {
        RenderPipeline::RenderFrame();
        std::vector<uint32_t> px;
        int rw = 0, rh = 0;
        EXPECT_TRUE(RenderPipeline::ReadPixels(px, rw, rh));
        EXPECT_EQ(rw, w);
        const char* keep = std::getenv("TN_SCREENSHOT_DIR");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((keep ? std::string(keep) : data.Path()) + "/lobby " + name + " " +
                                                   std::to_string(w) + ".png"));
        return px;
    }
    // Window pixel (x, y), y up; channels in either order.
    std::array<int, 3> At(const std::vector<uint32_t>& px, float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(static_cast<int>(y), 0, h - 1);
        const uint32_t c = px[static_cast<size_t>(h - 1 - iy) * static_cast<size_t>(w) + static_cast<size_t>(ix)];
        return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
    }
    static Rect RectOf(Component* c) { return c->gameObject()->rectTransform()->worldRect(); }
    static bool Overlap(const Rect& a, const Rect& b, float slack) {
        return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() && a.yMin() + slack < b.yMax() &&
               b.yMin() + slack < a.yMax();
    }
    void TurnTo(int page) {
        ASSERT_TRUE(EventSystem::current()->Click(swipe->smallContents.at(static_cast<size_t>(page))->swipeBtn->gameObject()));
        Engine::RunFrames(90);
        ASSERT_EQ(swipe->currentPage, page);
    }
    // The screen rectangles of the room's standing pieces.
    std::vector<std::pair<std::string, Rect>> Pieces() const {
        std::vector<std::pair<std::string, Rect>> out;
        Camera* cam = ui->roomCam.Get();
        for (Transform* parent : {ui->roomTrm.Get(), ui->defaultSettingRoomTrm.Get()})
            for (SpriteRenderer* sr : parent->gameObject()->GetComponentsInChildren<SpriteRenderer>()) {
                if (!sr->sprite || !sr->gameObject()->activeInHierarchy()) continue;
                const Rect b = sr->bounds();
                const Vector3 lo = cam->WorldToScreenPoint({b.xMin(), b.yMin(), 0});
                const Vector3 hi = cam->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
                out.emplace_back(sr->gameObject()->name, Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
            }
        return out;
    }

    int w = 0, h = 0;
    LobbyUIManager* ui = nullptr;
    SwipeUI* swipe = nullptr;
    InGameEnterUI* entry = nullptr;
};

TEST_P(LobbyPictureTest, OnTheHomePageThePlayButtonAndTheRoomsProgressStandClearOfItsPieces) {
    Take("home");
    const auto pieces = Pieces();
    ASSERT_GE(pieces.size(), 8u) << "the room stands furnished";
    Component* sign = entry->levelText->transform()->parent()->gameObject()->rectTransform();
    const std::pair<const char*, Component*> widgets[] = {
        {"play button", entry->playBtn.Get()},          {"level sign", sign},
        {"build button", entry->selectMetaBtn.Get()},   {"progress bar", entry->slider.Get()},
        {"room name", entry->roomNameText.Get()},
    };
    const float slack = static_cast<float>(w) / 540.0f * 2;  // anti-aliased edges
    for (const auto& [what, widget] : widgets) {
        SCOPED_TRACE(what);
        const Rect r = RectOf(widget);
        EXPECT_GT(r.xMin(), 0.0f);
        EXPECT_LT(r.xMax(), static_cast<float>(w));
        EXPECT_GT(r.yMin(), 0.0f);
        for (const auto& [name, piece] : pieces)
            EXPECT_FALSE(Overlap(r, piece, slack)) << "covers " << name << " (" << piece.x << ", " << piece.y << ", "
                                                   << piece.width << " x " << piece.height << ")";
    }
    EXPECT_FALSE(Overlap(RectOf(entry->playBtn.Get()), RectOf(entry->slider.Get()), 0)) << "play and progress apart";
}

// Contrast of the selected tab's name to what is drawn behind it, the name hidden to see it.
TEST_P(LobbyPictureTest, TheSelectedTabsNameReadsOnItsHighlightOnEveryPage) {
    for (int page = 0; page < LobbyScene::PAGE_COUNT; ++page) {
        SCOPED_TRACE(page);
        ASSERT_NO_FATAL_FAILURE(TurnTo(page));
        SwipeBtn* tab = swipe->smallContents.at(static_cast<size_t>(page)).Get();
        ASSERT_TRUE(tab->IsFocused());
        Text* label = tab->label.Get();
        ASSERT_NE(label, nullptr);
        const Rect r = RectOf(label);
        label->gameObject()->SetActive(false);
        const std::vector<uint32_t> behind = Take("tab " + std::to_string(page) + " behind its name");
        label->gameObject()->SetActive(true);
        const Color c = label->color();
        const double text = LobbyPictureLuminance(c.r * 255, c.g * 255, c.b * 255);
        double worst = 100;
        for (const float fx : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f})
            for (const float fy : {0.3f, 0.5f, 0.7f}) {
                const auto p = At(behind, r.xMin() + fx * r.width, r.yMin() + fy * r.height);
                worst = std::min(worst, LobbyPictureContrast(text, LobbyPictureLuminance(p[0], p[1], p[2])));
            }
        EXPECT_GE(worst, 4.5) << "the selected tab's name against its highlight";
        Take("tab " + std::to_string(page));
    }
}

// One fill for every bar: the home page's, a collection card's and the spot list's, each full.
TEST_P(LobbyPictureTest, EveryProgressBarFillsGold) {
    struct Bar {
        const char* name;
        int page;
        bool list;  // the spot list's, over the home page
    };
    for (const Bar& bar : {Bar{"home", SwipeUI::HOME_PAGE, false}, Bar{"collection card", 0, false},
                           Bar{"spot list", SwipeUI::HOME_PAGE, true}}) {
        SCOPED_TRACE(bar.name);
        ASSERT_NO_FATAL_FAILURE(TurnTo(bar.page));
        Slider* slider = nullptr;
        if (bar.list) {
            ASSERT_TRUE(EventSystem::current()->Click(entry->selectMetaBtn->gameObject()));
            Engine::RunFrames(120);
            auto* list = World::FindObjectOfType<SelectMetaPopup>();
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(list->IsShown());
            slider = list->slider.Get();
        } else if (bar.page == 0) {
            auto* collection = World::FindObjectOfType<CollectionUI>();
            ASSERT_NE(collection, nullptr);
            ASSERT_FALSE(collection->roomList.empty());
            slider = collection->roomList.front()->slider.Get();
        } else {
            slider = entry->slider.Get();
        }
        ASSERT_NE(slider, nullptr);
        slider->SetValueWithoutNotify(1);
        Engine::RunFrames(2);
        const std::vector<uint32_t> px = Take(std::string("bar ") + bar.name);
        const Rect fill = slider->fillRect->worldRect();
        ASSERT_GT(fill.width, 0.0f);
        // Near the bar's left end, clear of the count over its middle.
        const auto p = At(px, fill.xMin() + 0.12f * fill.width, fill.yMin() + 0.6f * fill.height);
        const int hi = std::max(p[0], p[2]), lo = std::min(p[0], p[2]);
        EXPECT_GT(hi, 225) << p[0] << " " << p[1] << " " << p[2];
        EXPECT_GT(p[1], 170);
        EXPECT_LT(p[1], hi);
        EXPECT_LT(lo, 170) << "gold, not cream or grey";
        if (bar.list) {
            World::FindObjectOfType<SelectMetaPopup>()->ScreenOn(false, 0.25f);
            Engine::RunFrames(60);
        }
    }
}

// On the room page every built piece has its badge, drawn opaque whether or not it takes a press
// at the moment (a popup opening over the lobby makes it wait), none covering another.
TEST_P(LobbyPictureTest, RebuildBadgesAreOpaqueAndApartOnTheRoomPage) {
    ASSERT_NO_FATAL_FAILURE(TurnTo(SwipeUI::REBUILD_PAGE));
    Engine::RunFrames(90);  // grown in
    auto* home = World::FindObjectOfType<HomeUI>();
    ASSERT_NE(home, nullptr);
    std::vector<Button*> badges;
    for (const Ref<Button>& b : home->reBuildBtnList)
        if (b && b->gameObject()->activeInHierarchy()) badges.push_back(b.Get());
    ASSERT_GE(badges.size(), 8u) << "one for each built piece";
    const std::vector<uint32_t> ready = Take("room page");
    for (Button* b : badges) b->interactable = false;
    Engine::RunFrames(2);
    const std::vector<uint32_t> waiting = Take("room page, badges waiting");
    for (Button* b : badges) b->interactable = true;
    for (size_t i = 0; i < badges.size(); ++i) {
        SCOPED_TRACE(i);
        const Rect r = RectOf(badges[i]);
        const auto a = At(ready, r.center().x, r.center().y + 0.3f * r.height);
        const auto b = At(waiting, r.center().x, r.center().y + 0.3f * r.height);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 3) << "the same picture when it waits";
        for (size_t j = i + 1; j < badges.size(); ++j)
            EXPECT_FALSE(Overlap(r, RectOf(badges[j]), 0)) << "badges " << i << " and " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, LobbyPictureTest, ::testing::Values(540, 1080),
                         [](const ::testing::TestParamInfo<int>& info) { return "Width" + std::to_string(info.param); });

// The pages are as wide as the window, whatever its shape: each page the row turns to covers the
// screen exactly, so nothing of it sits off to one side (a window wider than 9:16 once showed half
// of the home page and half of the next).
class LobbyWindowShapeTest : public scenetest::ShippedSceneTest,
                             public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LobbyWindowShapeTest, EveryPageTheRowTurnsToCoversTheScreen) {
    ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
    const auto [w, h] = GetParam();
    if (!Display::OpenOffscreen(w, h)) GTEST_SKIP() << "no offscreen drawing";
    LobbyUIManager* ui = nullptr;
    SwipeUI* swipe = nullptr;
    ASSERT_NO_FATAL_FAILURE(LobbyPictureOpen(ui, swipe));
    for (int page = 0; page < LobbyScene::PAGE_COUNT; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(EventSystem::current()->Click(swipe->smallContents.at(static_cast<size_t>(page))->swipeBtn->gameObject()));
        Engine::RunFrames(90);
        ASSERT_EQ(swipe->currentPage, page);
        Transform* shown = swipe->middleContent->GetChild(page);
        ASSERT_NE(shown, nullptr);
        const Rect r = shown->gameObject()->rectTransform()->worldRect();
        EXPECT_NEAR(r.xMin(), 0.0f, 1.0f) << "the page's left edge on the screen's";
        EXPECT_NEAR(r.xMax(), static_cast<float>(w), 1.0f) << "the page's right edge on the screen's";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyWindowShapeTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{720, 960}, std::pair{1280, 720},
                                           std::pair{432, 960}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
