// The lessons of stages 1, 4 and 14 on the shipped stage files: a tap where the finger points takes
// the tile there and moves the lesson on; a tap with no free tile under it changes nothing; the
// last step fades the overlay and releases play, and a replay shows the lesson again.
#include "game/board/BoardFixture.h"

#include "TestPaths.h"
#include "ingame/Tutorial.h"
#include "ui/CanvasGroup.h"
#include "core/RectTransform.h"
#include "render/RenderPipeline.h"

#include <cstdlib>
#include <filesystem>

using namespace tn;
using namespace boardtest;

namespace {

class TutorialTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The shipped stages, sprites and texts.
        Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
        Util::ForgetStageCounts();
        BuildScene();
        tut = Tutorial::Self.Get();
        ASSERT_NE(tut, nullptr);
        Uplink<IStageTutorial>::Plug(tut, tut);
    }

    // Loads a stage and steps until its lesson shows the finger over a fully faded-in overlay.
    bool StartLesson(int stage) {
        sm->SetStageIndex(stage);
        sm->LoadStage(false, nullptr);
        return Engine::RunUntil([this] { return !sm->IsLoading() && tut->fingerAnimObj->activeSelf() &&
                                                tut->cvsGroup->alpha() >= 1.0f; },
                                2000);
    }
    Vector2 Finger() const {
        const Vector3 p = tut->fingerAnimObj->transform()->position();
        return {p.x, p.y};
    }
    void TapScreen(Vector2 screen) {
        Input::QueueTap(screen);
        Engine::RunFrames(2);
    }
    static int ActiveCount(const std::vector<Ref<GameObject>>& panels) {
        int n = 0;
        for (const auto& p : panels) n += p->activeSelf();
        return n;
    }
    size_t Tray() const { return checker->gatheredTileList.size(); }

    Tutorial* tut = nullptr;
};

struct Lesson {
    int stage;
    const char* key;  // speech box text, or none
    std::vector<size_t> trayAfterTap;
    std::vector<Ref<GameObject>> Tutorial::*panels;
};

const std::vector<Lesson> kLessons{
    {1, nullptr, {1, 2, 3}, &Tutorial::panels_Basic},
    {4, "popup_tutorial_chain", {2, 4}, &Tutorial::panels_Chained},  // each tap takes a chained pair
    {14, "popup_tutorial_lock", {1}, &Tutorial::panels_Locked},
};

} // namespace

TEST_F(TutorialTest, EveryLessonEndsWhenEachTapLandsWhereTheFingerPoints) {
    for (const Lesson& c : kLessons) {
        SCOPED_TRACE(c.stage);
        ASSERT_TRUE(StartLesson(c.stage));
        const auto& panels = tut->*c.panels;
        EXPECT_TRUE(ui->IsAnyActing()) << "only the lesson's buttons act";
        for (size_t step = 0; step < c.trayAfterTap.size(); ++step) {
            SCOPED_TRACE(step);
            EXPECT_TRUE(panels[step]->activeSelf());
            EXPECT_EQ(ActiveCount(panels), 1);
            TapScreen(Finger());
            EXPECT_EQ(Tray(), c.trayAfterTap[step]) << "the tap took the tile under the finger";
        }
        EXPECT_FALSE(tut->fingerAnimObj->activeSelf());
        EXPECT_TRUE(ui->IsAnyActing()) << "busy until the overlay has faded";
        RunSeconds(Tutorial::kScreenOffTime + 0.05f);
        EXPECT_FALSE(ui->IsAnyActing()) << "play is released";
        EXPECT_EQ(ActiveCount(panels), 0);
        EXPECT_FALSE(tut->cvsGroup->blocksRaycasts);
        // Free play now: a tap on a free tile takes it through the board's own touch.
        const size_t before = Tray();
        TileBase* free = nullptr;
        for (TileBase* t : gm->tileList)
            if (t->IsTouchable() && t->tileData->eChar == eCharacteristic::None) free = t;
        ASSERT_NE(free, nullptr);
        Tap(free);
        EXPECT_EQ(Tray(), before + 1);
        RunSeconds(2);
    }
}

TEST_F(TutorialTest, ATapWithNoFreeTileUnderItKeepsTheStep) {
    ASSERT_TRUE(StartLesson(1));
    // The marked tile has already left the board: the button is hit, the board has nothing to give.
    Input::QueuePointerMove(Finger());
    Engine::Step();
    TileBase* marked = gm->GetFrontTile();
    ASSERT_NE(marked, nullptr);
    gm->TakeTile(marked);
    ASSERT_EQ(Tray(), 1u);
    TapScreen(Finger());
    EXPECT_EQ(Tray(), 1u);
    EXPECT_TRUE(tut->panels_Basic[0]->activeSelf()) << "the step stays";
    EXPECT_FALSE(tut->panels_Basic[1]->activeSelf());
    // A tap on the dimmed screen away from the buttons takes nothing either, not even a free tile.
    TileBase* other = TileAt(0, 0, 3);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->IsTouchable());
    Tap(other);
    EXPECT_EQ(Tray(), 1u);
    EXPECT_TRUE(ui->IsAnyActing());
    EXPECT_TRUE(tut->fingerAnimObj->activeSelf());
}

TEST_F(TutorialTest, SpeechBoxTypesTheLessonTextOut) {
    for (const Lesson& c : kLessons) {
        if (!c.key) continue;
        SCOPED_TRACE(c.stage);
        ASSERT_TRUE(StartLesson(c.stage));
        const std::string want = Util::GetText_Localized(c.key);
        ASSERT_FALSE(want.empty());
        Engine::RunUntil([this] { return !tut->descText->text().empty(); }, 120);
        EXPECT_EQ(tut->descText->text(), want);
        const int count = tut->descText->GetCharacterCount();
        EXPECT_LT(tut->descText->GetVisibleCharacters(), count) << "still typing";
        RunSeconds(static_cast<float>(count) * Tutorial::kTypeTimePerChar + 0.1f);
        EXPECT_EQ(tut->descText->GetVisibleCharacters(), count);
        EXPECT_NEAR(tut->descImgTrm->localScale().x, 1.0f, 1e-4f);
        while (ui->IsAnyActing() && tut->fingerAnimObj->activeSelf()) TapScreen(Finger());
        RunSeconds(1);
        EXPECT_FALSE(ui->IsAnyActing());
    }
}

TEST_F(TutorialTest, ReplayingStageOneShowsTheLessonAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(StartLesson(1));
        EXPECT_TRUE(tut->panelObj_Basic->activeSelf());
        EXPECT_TRUE(tut->panels_Basic[0]->activeSelf());
        EXPECT_EQ(tut->descImgTrm->localScale().x, 0.0f) << "the basic lesson has no speech box";
        for (int tap = 0; tap < 3; ++tap) TapScreen(Finger());
        RunSeconds(0.5f);
        EXPECT_FALSE(ui->IsAnyActing());
        EXPECT_EQ(ActiveCount(tut->panels_Basic), 0);
    }
}

TEST_F(TutorialTest, OtherStagesAndTypesStartNoLesson) {
    for (int stage : {2, 3, 5, 13, 15}) {
        SCOPED_TRACE(stage);
        sm->SetStageIndex(stage);
        sm->LoadStage(false, nullptr);
        ASSERT_TRUE(RunUntilPlayable());
        EXPECT_FALSE(tut->fingerAnimObj->activeSelf());
        EXPECT_FALSE(tut->panelObj_Basic->activeSelf());
    }
}

// A stage 1 board whose tiles do not lie under the lesson's buttons (a stage file other than the
// one the overlay was laid out for) starts free play with a log line instead of a lesson that
// could never end.
TEST_F(TutorialTest, ALessonThatDoesNotFitItsBoardStartsFreePlay) {
    WriteStage(1, {{Tile(-3, 3, 0, eTile::Tile_01), Tile(-2, 3, 0, eTile::Tile_01), Tile(-1, 3, 0, eTile::Tile_01)}});
    Resources::AddOverlay(stages.Path());
    Util::ForgetStageCounts();
    sm->SetStageIndex(1);
    sm->LoadStage(false, nullptr);
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_FALSE(tut->fingerAnimObj->activeSelf());
    EXPECT_FALSE(tut->panelObj_Basic->activeSelf());
    EXPECT_TRUE(LogMentions(log, "lesson of stage 1"));
    Tap(TileAt(0, -3, 3));
    EXPECT_EQ(Tray(), 1u);
}

// Only the step the finger is on acts: a tile marked for a later step is free from the start, yet a
// tap on it takes nothing and the lesson stays where it is.
TEST_F(TutorialTest, ALaterStepsTileTakesNothingWhileAnEarlierStepWaits) {
    struct Case {
        int stage;
        std::vector<Ref<Button>> Tutorial::*buttons;
        size_t later;
        std::vector<Ref<GameObject>> Tutorial::*panels;
    };
    const std::vector<Case> cases{
        {1, &Tutorial::tileBtns_Basic, 1, &Tutorial::panels_Basic},
        {1, &Tutorial::tileBtns_Basic, 2, &Tutorial::panels_Basic},  // would end the lesson at once
        {4, &Tutorial::tileBtns_Chained, 1, &Tutorial::panels_Chained},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << " button " << c.later);
        ASSERT_TRUE(StartLesson(c.stage));
        const size_t tray = Tray();
        const Vector3 later = (tut->*c.buttons)[c.later]->transform()->position();
        TapScreen({later.x, later.y});
        EXPECT_EQ(Tray(), tray);
        EXPECT_TRUE(((tut->*c.panels)[0])->activeSelf());
        EXPECT_TRUE(tut->fingerAnimObj->activeSelf());
        // The lesson still ends the ordinary way.
        while (tut->fingerAnimObj->activeSelf()) TapScreen(Finger());
        RunSeconds(Tutorial::kScreenOffTime + 0.05f);
        EXPECT_FALSE(ui->IsAnyActing());
        RunSeconds(2);
    }
}

// A lesson after another (stage 1, then 4, then 14) shows its own dim only: the earlier lesson's
// dimmed panel stays off, so the screen is not darkened twice over.
TEST_F(TutorialTest, ALaterLessonShowsOnlyItsOwnDim) {
    std::vector<GameObject*> played;
    for (const Lesson& c : kLessons) {
        SCOPED_TRACE(c.stage);
        ASSERT_TRUE(StartLesson(c.stage));
        GameObject* own = c.stage == 1 ? tut->panelObj_Basic.Get() : c.stage == 4 ? tut->panelObj_Chained.Get() : tut->panelObj_Locked.Get();
        EXPECT_TRUE(own->activeSelf());
        for (GameObject* earlier : played) EXPECT_FALSE(earlier->activeSelf()) << earlier->name;
        int shown = 0;
        for (const auto* steps : {&tut->panels_Basic, &tut->panels_Chained, &tut->panels_Locked}) shown += ActiveCount(*steps);
        EXPECT_EQ(shown, 1) << "one step on the screen";
        while (ui->IsAnyActing() && tut->fingerAnimObj->activeSelf()) TapScreen(Finger());
        RunSeconds(1);
        played.push_back(own);
    }
}

namespace {

// The lessons drawn headless at both phone sizes.
class TutorialPictureTest : public BoardTest {
protected:
    struct Picture {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        double Luma(int x, int y) const {
            const uint32_t p = px[static_cast<size_t>(h - 1 - y) * w + x];  // y up, as rects are
            return 0.2126 * (p & 0xFF) + 0.7152 * ((p >> 8) & 0xFF) + 0.0722 * ((p >> 16) & 0xFF);
        }
        // Mean luma over the middle `share` of a screen rectangle.
        double Mean(Rect r, float share = 0.8f) const {
            const float mx = r.width * (1 - share) / 2, my = r.height * (1 - share) / 2;
            double sum = 0;
            int n = 0;
            for (int y = static_cast<int>(r.y + my); y < static_cast<int>(r.yMax() - my); ++y)
                for (int x = static_cast<int>(r.x + mx); x < static_cast<int>(r.xMax() - mx); ++x)
                    if (x >= 0 && y >= 0 && x < w && y < h) sum += Luma(x, y), ++n;
            return n ? sum / n : 0;
        }
    };
    Picture Draw() {
        RenderPipeline::RenderFrame();
        Picture p;
        EXPECT_TRUE(RenderPipeline::ReadPixels(p.px, p.w, p.h));
        return p;
    }
    // A tile's box on the screen (pixels, y up).
    static Rect ScreenBox(const TileBase* t) {
        Camera* cam = Camera::main();
        const Vector3 a = cam->WorldToScreenPoint({t->tileData->pos.x - 0.5f, t->tileData->pos.y - 0.5f, 0});
        const Vector3 b = cam->WorldToScreenPoint({t->tileData->pos.x + 0.5f, t->tileData->pos.y + 0.5f, 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    static bool Overlap(Rect a, Rect b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }
};

} // namespace

TEST_F(TutorialPictureTest, TheLessonsTileIsTheBrightestOnTheBoardAndNothingCoversItsPicture) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 1920}}) {
        for (const Lesson& c : kLessons) {
            SCOPED_TRACE(fmt::format("{}x{} stage {}", size.w, size.h, c.stage));
            ASSERT_TRUE(Display::OpenOffscreen(size.w, size.h));
            Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
            Util::ForgetStageCounts();
            BuildScene();
            Tutorial* tut = Tutorial::Self.Get();
            ASSERT_NE(tut, nullptr);
            Uplink<IStageTutorial>::Plug(tut, tut);
            sm->SetStageIndex(c.stage);
            sm->LoadStage(false, nullptr);
            ASSERT_TRUE(Engine::RunUntil([&] { return !sm->IsLoading(); }, 2000));
            const Picture before = Draw();  // the board as it lies, the overlay not faded in yet
            ASSERT_TRUE(Engine::RunUntil([&] { return tut->fingerAnimObj->activeSelf() && tut->cvsGroup->alpha() >= 1.0f; }, 600));
            RunSeconds(Tutorial::kDescGrowTime + 0.1f);
            const Picture lesson = Draw();
            if (const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS")) {
                std::filesystem::create_directories(shots);
                EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/lesson{}-{}x{}.png", shots, c.stage, size.w, size.h)));
            }

            // The step's tiles: those under its lit pictures.
            const GameObject* step = nullptr;
            for (const Ref<GameObject>& p : tut->*c.panels)
                if (p->activeSelf()) step = p.Get();
            ASSERT_NE(step, nullptr);
            std::vector<Rect> lit;
            std::vector<const TileBase*> targets;
            for (int i = 0; i < step->transform()->childCount(); ++i) {
                const GameObject* child = step->transform()->GetChild(i)->gameObject();
                if (!child->name.starts_with(Tutorial::kLitName) || !child->activeInHierarchy()) continue;
                lit.push_back(child->rectTransform()->worldRect());
            }
            ASSERT_FALSE(lit.empty()) << "the lesson's tile is drawn above the dim";
            for (TileBase* t : gm->tileList) {
                const Rect box = ScreenBox(t);
                const Vector2 mid{box.x + box.width / 2, box.y + box.height / 2};
                for (const Rect& l : lit)
                    if (l.Contains(mid) && t->IsFront()) targets.push_back(t);
            }
            ASSERT_EQ(targets.size(), lit.size()) << "each lit picture lies over a free tile";
            double dimmest = 1e9;
            for (const TileBase* t : targets) {
                const double now = lesson.Mean(ScreenBox(t)), was = before.Mean(ScreenBox(t));
                EXPECT_GE(now, 0.95 * was) << "the lesson's tile at full light, not washed out or dimmed";
                dimmest = std::min(dimmest, now);
            }
            for (TileBase* t : gm->tileList) {
                if (std::find(targets.begin(), targets.end(), t) != targets.end() || !t->IsFront()) continue;
                bool near = false;  // boxes that share pixels with a target read its light too
                for (const TileBase* g : targets) near = near || Overlap(ScreenBox(t), ScreenBox(g));
                if (near) continue;
                EXPECT_LT(lesson.Mean(ScreenBox(t)), 0.85 * dimmest)
                    << "a free tile elsewhere as bright as the lesson's, at " << t->tileData->pos.x << "," << t->tileData->pos.y;
            }

            // The caption: inside the screen and clear of the lesson's tiles.
            if (c.key) {
                const Rect caption = tut->descImgTrm->gameObject()->rectTransform()->worldRect();
                EXPECT_GE(caption.x, 0.02f * size.w);
                EXPECT_LE(caption.xMax(), 0.98f * size.w);
                EXPECT_GE(caption.y, 0);
                EXPECT_LE(caption.yMax(), static_cast<float>(size.h));
                for (const Rect& l : lit) EXPECT_FALSE(Overlap(caption, l)) << "the caption covers the lesson's tile";
                EXPECT_EQ(tut->descText->text().find('\n'), std::string::npos) << "one line";
                EXPECT_LE(tut->descText->preferredWidth(), tut->descText->gameObject()->rectTransform()->sizeDelta().x)
                    << "one line at its full size";
            }

            // The finger: its tip on the tile (a tap there takes it), its hand off the tile's picture.
            const Vector3 tip = tut->fingerAnimObj->transform()->position();
            const Rect hand = tut->fingerAnimObj->transform()->GetChild(0)->gameObject()->rectTransform()->worldRect();
            bool onTile = false;
            for (const TileBase* t : targets) {
                const Rect box = ScreenBox(t);
                const Rect picture{box.x + 0.2f * box.width, box.y + 0.2f * box.height, 0.6f * box.width, 0.6f * box.height};
                if (box.Contains({tip.x, tip.y})) {
                    onTile = true;
                    EXPECT_FALSE(Overlap(hand, picture)) << "the hand hides the picture it points at";
                }
            }
            EXPECT_TRUE(onTile) << "the tip lies on the lesson's tile";
            tn::test::ResetWorld();
            SetUp();
        }
    }
}
