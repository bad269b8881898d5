// The lobby's page row: swipes that turn a page and those that do not, the row's ends, an open
// popup, the bottom bar's buttons and highlight, and the back key on the daily bonus page.
#include "game/lobby/LobbyFixture.h"

#include "core/World.h"
#include "input/Input.h"
#include "lobby/SwipeBtn.h"
#include "lobby/SwipeUI.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Scrollbar.h"

#include <fmt/format.h>

using namespace tn;
using lobbytest::LobbyTest;

namespace {

// Builds a lobby canvas in code with a row of five pages, a bar of five tabs and two scrollbars,
// and hands them to one SwipeUI. The tests drive it by queued finger and key input, by clicks
// through the event system or by calling OnSwipe, then run frames until the turn has ended and
// read currentPage and RowValue. Each test steps a frame before it reads or turns the row. The
// popup count is shared state outside the fixture, so a test that raises it sets it back to 0.
class SwipeUITest : public LobbyTest {
protected:
    static constexpr int kPages = 5;
    // At 60 frames a second, 70 frames are about 1.17 s, which leaves some ten frames after the
    // end of a turn.
    static constexpr int kSettleFrames = 70;  // a turn lasts swipeTime (1 s)

    void SetUp() override {
        LobbyTest::SetUp();
        lobby = MakeLobby();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Stays open until SetUp returns, so the components are added and their fields assigned
        // inside it.
        BuildScope scope;
        GameObject* canvas = GameObject::CreateUI("SwipeCanvas");
        canvas->AddComponent<Canvas>();
        GameObject* content = GameObject::CreateUI("middleContent", canvas->transform());
        for (int i = 0; i < kPages; ++i) GameObject::CreateUI(fmt::format("Page{}", i), content->transform());
        GameObject* bar = GameObject::CreateUI("Bar", canvas->transform());
        for (int i = 0; i < kPages; ++i) {
            GameObject* tab = GameObject::CreateUI(fmt::format("Tab{}", i), bar->transform());
            // Centres run from -400 to 400 in steps of 200, so tabs 180 wide leave gaps of 20 and
            // do not overlap.
            tab->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {static_cast<float>(i) * 200 - 400, -800}, {180, 180});
            tab->AddComponent<Image>();
            auto* btn = tab->AddComponent<SwipeBtn>();
            btn->swipeBtn = tab->AddComponent<Button>();
            btn->focuesdBg = GameObject::CreateUI("Focus", tab->transform());
            // No tab is told its page number here; the tests rely on tab i belonging to page i.
            tabs.push_back(btn);
        }
        swipe = GameObject::CreateUI("Swiper", canvas->transform())->AddComponent<SwipeUI>();
        swipe->middleContent = content->rectTransform();
        swipe->middleScrollBar = GameObject::CreateUI("Middle", canvas->transform())->AddComponent<Scrollbar>();
        swipe->topScrollBar = GameObject::CreateUI("Top", canvas->transform())->AddComponent<Scrollbar>();
        swipe->smallContentParent = bar->rectTransform();
        swipe->canvas = canvas->GetComponent<Canvas>();
    }

    void Settle() { Engine::RunFrames(kSettleFrames); }
    // Starts a turn without the input path, so a test can begin on a chosen page. A failed ASSERT
    // leaves only this helper, not the calling test.
    void GoTo(int page) {
        swipe->OnSwipe(page, false);
        Settle();
        ASSERT_EQ(swipe->currentPage, page);
    }
    // A finger from `from` by (dx, dy) screen pixels over a few frames; returns the row's value
    // just before the finger lifts.
    float Drag(Vector2 from, float dx, float dy) {
        Input::QueuePointerDown(from);
        Engine::Step();
        // The finger is seen at a quarter, half and three quarters of the way; the last quarter
        // comes with the lift. From x = 270 with dx = -200 that is 220, 170 and 120, then 70.
        for (int i = 1; i <= 3; ++i) {
            Input::QueuePointerMove({from.x + dx * static_cast<float>(i) / 4, from.y + dy * static_cast<float>(i) / 4});
            Engine::Step();
        }
        // Read before the lift is queued, so it shows the drag alone and nothing of the turn that
        // may follow.
        const float held = swipe->RowValue();
        Input::QueuePointerUp({from.x + dx, from.y + dy});
        Engine::Step();
        return held;
    }
    // The first page rests at 0 and the last at 1, so five pages have four gaps: page 2 is 2 / 4 =
    // 0.5.
    float PageValue(int page) const { return static_cast<float>(page) / static_cast<float>(kPages - 1); }

    LobbyUIManager* lobby = nullptr;
    SwipeUI* swipe = nullptr;
    std::vector<SwipeBtn*> tabs;
};

TEST_F(SwipeUITest, TheRowOpensOnHomeWithItsButtonHighlighted) {
    Engine::Step();
    EXPECT_EQ(swipe->maxPage, kPages);
    EXPECT_EQ(swipe->currentPage, SwipeUI::HOME_PAGE);
    EXPECT_FLOAT_EQ(swipe->RowValue(), 0.5f);
    EXPECT_FLOAT_EQ(swipe->middleValueDistance, 0.25f);
    for (int i = 0; i < kPages; ++i) EXPECT_EQ(tabs[static_cast<size_t>(i)]->IsFocused(), i == 2) << i;
    EXPECT_TRUE(static_cast<bool>(lobby->SwipePage)) << "the lobby turns pages through the swiper";
}

TEST_F(SwipeUITest, OnlyALongMostlyHorizontalSwipeTurnsOnePageWithinTheRow) {
    struct Case {
        const char* what;
        int from;
        float dx, dy;
        bool popup;
        int to;
    };
    // A finger moving left raises the page number. 200 px across turns a page with 30 px of drift
    // but not with 250 px, and the end pages stay where they are.
    for (const Case& c : {Case{"a 40 px flick", 2, -40, 0, false, 2},
                          Case{"more vertical than horizontal", 2, 200, 250, false, 2},
                          Case{"left", 2, -200, 30, false, 3},
                          Case{"right", 2, 200, -30, false, 1},
                          Case{"right on the first page", 0, 200, 0, false, 0},
                          Case{"left on the last page", 4, -200, 0, false, 4},
                          Case{"with a popup open", 2, -200, 0, true, 2}}) {
        SCOPED_TRACE(c.what);
        Engine::Step();
        // The cases share one swiper, so each first moves it to its own start, while the popup
        // count is still 0.
        GoTo(c.from);
        Util::SetPopupCount(c.popup ? 1 : 0);
        const float held = Drag({270, 480}, c.dx, c.dy);
        // Covers the short flick and the steep drag too: the row moves under the finger even when
        // the lift turns no page. The end pages are left out, as they are pulled towards a side
        // without a page.
        if (!c.popup && c.from == 2) {
            EXPECT_NE(held, PageValue(2)) << "the row follows the finger";
        }
        if (c.popup) {
            EXPECT_FLOAT_EQ(held, PageValue(2)) << "nor does it move";
        }
        Settle();
        EXPECT_EQ(swipe->currentPage, c.to);
        // The page number alone would not show a row left between two pages after a swipe that
        // turns nothing.
        EXPECT_NEAR(swipe->RowValue(), PageValue(c.to), 1e-4f) << "settled on the page";
        Util::SetPopupCount(0);
    }
}

TEST_F(SwipeUITest, BarButtonsTurnToTheirPageAndTheHighlightFollowsTheRow) {
    Engine::Step();
    ASSERT_TRUE(EventSystem::current()->Click(tabs[4]->gameObject()));
    Engine::RunFrames(3);
    // Three frames are 0.05 s of a 1 s turn: the page number changes when the turn starts, not
    // when it ends.
    EXPECT_EQ(swipe->currentPage, 4);
    EXPECT_TRUE(swipe->curSwipeTween) << "a turn is animating";
    Settle();
    EXPECT_FLOAT_EQ(swipe->RowValue(), 1.0f);
    EXPECT_FLOAT_EQ(swipe->topScrollBar->value(), 1.0f) << "the top row moves in step";
    for (int i = 0; i < kPages; ++i) EXPECT_EQ(tabs[static_cast<size_t>(i)]->IsFocused(), i == 4) << i;

    // While the lobby is busy the buttons turn nothing.
    lobby->SetIsAnyActing(true, "SwipeUITest");
    // The click itself still succeeds; it is the turn behind it that must not happen.
    ASSERT_TRUE(EventSystem::current()->Click(tabs[0]->gameObject()));
    Settle();
    EXPECT_EQ(swipe->currentPage, 4);
    lobby->SetIsAnyActing(false, "SwipeUITest");
}

TEST_F(SwipeUITest, TheBackKeyReturnsHomeOnlyFromTheDailyBonusPage) {
    Engine::Step();
    GoTo(SwipeUI::DAILY_BONUS_PAGE);
    Input::QueueKey(KeyCode::Back);
    Engine::Step();
    Settle();
    EXPECT_EQ(swipe->currentPage, SwipeUI::HOME_PAGE);

    // A page that is neither home nor the daily bonus, where the key changes nothing.
    GoTo(1);
    Input::QueueKey(KeyCode::Back);
    Engine::Step();
    Settle();
    EXPECT_EQ(swipe->currentPage, 1);

    // Nor while a popup is open.
    GoTo(SwipeUI::DAILY_BONUS_PAGE);
    // Raised after the row has settled, so it can affect only the key press.
    Util::SetPopupCount(1);
    Input::QueueKey(KeyCode::Back);
    Engine::Step();
    Settle();
    EXPECT_EQ(swipe->currentPage, SwipeUI::DAILY_BONUS_PAGE);
    Util::SetPopupCount(0);
}

TEST_F(SwipeUITest, ANewTurnCompletesTheRunningOneFirst) {
    Engine::Step();
    swipe->OnSwipe(4, true);
    Engine::RunFrames(5);
    swipe->OnSwipe(0, true);
    // No frame runs between the second OnSwipe and this check, so the first turn has to be
    // completed inside that call. Five frames into it, the row would otherwise still be on its way
    // to page 4.
    EXPECT_FLOAT_EQ(swipe->RowValue(), 1.0f) << "the turn to page 4 jumped to its end";
    Settle();
    EXPECT_EQ(swipe->currentPage, 0);
    EXPECT_FLOAT_EQ(swipe->RowValue(), 0.0f);
    EXPECT_FALSE(swipe->curSwipeTween);
}

} // namespace
