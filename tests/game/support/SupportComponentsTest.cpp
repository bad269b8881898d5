// The small components beside Util: the progress bar, the frame-rate label and the lobby layout fit.
#include "engine/EngineFixture.h"

#include "core/GameObject.h"
#include "core/Time.h"
#include "support/Fps.h"
#include "support/ProgressBar.h"
#include "support/ResolutionController.h"
#include "ui/GridLayoutGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {
// Adds nothing to EngineTest; it only gives the tests below a suite name of their own.
class SupportComponentsTest : public EngineTest {};
} // namespace

TEST_F(SupportComponentsTest, ProgressBarShowsCountAndFill) {
    auto* go = GameObject::CreateUI("Bar");
    auto* bar = go->AddComponent<ProgressBar>();
    bar->fillImage = GameObject::CreateUI("Fill", go->transform())->AddComponent<Image>();
    bar->progressText = GameObject::CreateUI("Label", go->transform())->AddComponent<Text>();
    bar->Set(3, 10);
    EXPECT_EQ(bar->progressText->text(), "3/10");
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.3f);
    // A total of zero has no ratio to show. The fill must read 0 here, not the NaN that 0 / 0
    // would give.
    bar->Set(0, 0);
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.0f);

    bar->progressText = nullptr;  // the label is optional
    // Half full differs from the 0 left by the call before, so the check shows that Set still
    // reaches the image when there is no label to write.
    bar->Set(5, 10);
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.5f);
}

TEST_F(SupportComponentsTest, FpsLabelAveragesEachIntervalAndTurnsYellowBelowThirty) {
    auto* fps = GameObject::CreateUI("Fps")->AddComponent<Fps>();
    fps->label_fps = fps->gameObject()->AddComponent<Text>();
    Engine::RunFrames(30, 1.0f / 60.0f);  // 0.5 s
    EXPECT_EQ(fps->label_fps->text(), "60.00 FPS");
    EXPECT_EQ(fps->label_fps->color(), Color(0, 1, 0));
    // Ten frames of 0.05 s make another half second, and 10 / 0.5 = 20. Were the first 30 frames
    // still counted, the label would read 40 / 1.0 = 40.
    Engine::RunFrames(10, 1.0f / 20.0f);
    EXPECT_EQ(fps->label_fps->text(), "20.00 FPS");
    // The yellow is 235/255 green and 4/255 blue, not a plain (1, 1, 0).
    EXPECT_EQ(fps->label_fps->color(), Color(1, 0.92156863f, 0.015686275f));
}

TEST_F(SupportComponentsTest, ResolutionControllerFitsPagesToTheCanvas) {
    auto* root = GameObject::CreateUI("Canvas");
    root->rectTransform()->SetRootSize({1080, 2400});
    auto makeGrid = [&](const char* name, Transform* parent, Vector2 cell) {
        auto* grid = GameObject::CreateUI(name, parent)->AddComponent<GridLayoutGroup>();
        grid->cellSize = cell;
        return grid;
    };
    auto* top = makeGrid("Top", root->transform(), {500, 200});
    auto* middle = makeGrid("Middle", root->transform(), {1080, 1600});
    auto* bottomBar = GameObject::CreateUI("BottomBar", root->transform());
    // The controller is handed only the bottom bar, so it has to find this grid beneath it by
    // itself.
    auto* tabs = makeGrid("Tabs", bottomBar->transform(), {100, 150});

    auto* controller = root->AddComponent<ResolutionController>();
    // The references are set by hand and must all be in place before ControllUiSize, which works
    // from them.
    controller->rootCvs = root->rectTransform();
    controller->topContent = top->gameObject()->rectTransform();
    controller->middleContent = middle->gameObject()->rectTransform();
    controller->bottomBar = bottomBar->rectTransform();
    controller->ControllUiSize();

    // The width goes from 500 to the canvas's 1080, while the height of 200 stays.
    EXPECT_EQ(top->cellSize, Vector2(1080, 200));
    // This cell already has the full width, so only its height changes, from 1600 to 2000 on the
    // 2400 high canvas.
    EXPECT_EQ(middle->cellSize, Vector2(1080, 2000));
    // Each tab gets a fifth of the width, 1080 / 5 = 216, and keeps its height.
    EXPECT_EQ(tabs->cellSize, Vector2(216, 150));
}
