// The top bar in the lobby and in the level: its clock texts (unlimited time, the lives clock,
// "full"), its two views, the life button (never when full or busy), the shop button (the
// network notice when offline), and in the lobby the counters lifted above everything while
// rewards fly to them.
#include "game/uiframework/TopBarFixture.h"

#include "core/RectTransform.h"
#include "resources/Resources.h"
#include "templates/Theme.h"
#include "ui/Image.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace tn;
using topbartest::TopBarTest;

namespace {

// Adds control over the two countdowns to the fixture. Without it the texts would depend on which
// frame the bar happens to update in.
class TopBarUITest : public TopBarTest {
protected:
    // Holds the two clocks at the given values for a little over a second of frames, so the bar's
    // once-a-second update reads them exactly: each frame's own step comes off before it reads.
    void HoldClocks(float unlimitedSeconds, float livesClockSeconds) {
        // One frame's length plus a small margin. A clock held at 75 is written as about 75.018,
        // loses 0.017 in the frame and is read as about 75.001; without the margin, rounding could
        // leave it just under 75 and the text would say 01:14.
        const float step = 1.0f / 60.0f + 0.001f;
        for (int f = 0; f < 62; ++f) {
            // Zero stays exactly zero, because even one added step would count as unlimited time
            // still running.
            ui->heartInfiniteTime = unlimitedSeconds > 0 ? unlimitedSeconds + step : 0;
            ui->gameData.curHeartCoolTime = livesClockSeconds + step;
            Engine::Step();
        }
    }
};

} // namespace

// The two formats part ways at an hour and in their padding. 3725 s is 1 h 2 min 5 s, so unlimited
// time reads "1:02:05" while the lives clock keeps counting minutes, "62:05". Under ten minutes
// only the lives clock pads: 75 s gives "1:15" and "01:15".
TEST(TopBarUITexts, TheClockTextsCountHoursOnlyFromAnHour) {
    struct Case {
        float seconds;
        const char* unlimited;
        const char* livesClock;
    };
    // 59.9 shows that fractions are cut off rather than rounded up to a minute, and 86400 that a
    // full day stays in hours, or in 1440 minutes, with no day part.
    const Case cases[] = {
        {1805, "30:05", "30:05"}, {3725, "1:02:05", "62:05"}, {75, "1:15", "01:15"},
        {3600, "1:00:00", "60:00"}, {59.9f, "0:59", "00:59"}, {86400, "24:00:00", "1440:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TopBarUI::InfiniteTimeText(c.seconds), c.unlimited);
        EXPECT_EQ(TopBarUI::CoolTimeText(c.seconds), c.livesClock);
    }
}

TEST_F(TopBarUITest, TheBarShowsUnlimitedTimeTheLivesClockOrFullInBothScenes) {
    struct Case {
        const char* name;
        int lives;
        float unlimited;
        float clock;
        const char* count;
        const char* time;
        bool infiniteView;
    };
    // The rows also fix which state wins. Unlimited time hides a lives clock standing at 600, and
    // five lives show "Full" although the clock is held at 75.
    const Case cases[] = {
        {"unlimited, under an hour", 2, 1805, 600, "\u221E", "30:05", true},
        {"unlimited, over an hour", 2, 3725, 600, "\u221E", "1:02:05", true},
        {"the lives clock", 3, 0, 75, "3", "01:15", false},
        {"full", 5, 0, 75, "5", "Full", false},
    };
    for (const bool lobby : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lobby ? "lobby: " : "level: ") + c.name);
            Build(lobby);
            SetWallet(c.lives, 100, c.unlimited);
            // Comes after SetWallet, which sets the lives and the unlimited time but not the lives
            // clock; the hold then lasts until the bar has read both values.
            HoldClocks(c.unlimited, c.clock);
            EXPECT_EQ(TextOf(bar->heartCountText), c.count);
            EXPECT_EQ(TextOf(bar->coolTimeText), c.time);
            EXPECT_EQ(Shown(bar->infiniteLifeUI), c.infiniteView);
            EXPECT_EQ(Shown(bar->normalLifeUI), !c.infiniteView);
            if (c.lives == 5) {
                // The hold has ended, so the clock is free to change. A little over one second
                // lets the next update put it from 75 back to 1800 s, which is 30 minutes.
                Engine::RunFrames(61);
                EXPECT_FLOAT_EQ(ui->gameData.curHeartCoolTime, 1800) << "the clock waits a whole refill period";
            }
            // Every row changes the lives, the clocks and the scene, so the next one starts from a
            // fresh world with the fixture's services set again.
            test::ResetWorld();
            SetUp();
        }
    }
}

TEST_F(TopBarUITest, UnlimitedLivesRunningOutSwitchBackToTheHeartAndItsCount) {
    Build(true);
    SetWallet(2, 100, 1.5f);
    HoldClocks(1.5f, 300);
    ASSERT_TRUE(Shown(bar->infiniteLifeUI));
    // 125 frames are about 2.08 s: past the 1.5 s of unlimited time, and long enough for another
    // once-a-second update to notice it has run out.
    Engine::RunFrames(125);
    EXPECT_FALSE(Shown(bar->infiniteLifeUI));
    EXPECT_TRUE(Shown(bar->normalLifeUI));
    EXPECT_EQ(TextOf(bar->heartCountText), "2");
}

// A refusal does not disable the button: the press succeeds and the click sound plays in every
// row, and only the popup fails to open.
TEST_F(TopBarUITest, TheLifeButtonOpensTheRefillUnlessLivesAreFullOrTheSceneIsBusy) {
    struct Case {
        const char* name;
        bool lobby;
        int lives;
        bool busy;
        bool opens;
    };
    const Case cases[] = {
        {"lobby, 3 lives", true, 3, false, true},   {"lobby, full", true, 5, false, false},
        {"lobby, busy", true, 3, true, false},      {"level, 3 lives", false, 3, false, true},
        {"level, full", false, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.lobby);
        SetWallet(c.lives, 100);
        ui->SetIsAnyActing(c.busy, "TopBarUITest");
        // Drops whatever was heard while the scene was built, so that the list holds this press
        // alone.
        sounds.clear();
        ASSERT_TRUE(Press(bar->openHeartPurchasePopupBtn.Get()));
        Engine::RunFrames(20);
        EXPECT_EQ(sounds, std::vector<std::string>{"Button"});
        EXPECT_EQ(Open(), c.opens ? std::vector<std::string>{"HeartPay"} : std::vector<std::string>{});
        test::ResetWorld();
        SetUp();
    }
}

TEST_F(TopBarUITest, TheShopButtonOpensTheShopOnlineAndTheNetworkNoticeOffline) {
    struct Case {
        const char* name;
        bool online;
        bool busy;
        std::vector<std::string> open;
    };
    // "Confirm" is the popup that carries the network notice, so offline the press still opens
    // something. Only the busy row must open nothing.
    const Case cases[] = {
        {"online", true, false, {"Shop"}},
        {"online, busy", true, true, {}},
        {"offline", false, false, {"Confirm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(true);
        Network::SetReachable(c.online);
        ui->SetIsAnyActing(c.busy, "TopBarUITest");
        ASSERT_TRUE(Press(bar->openShopBtn.Get()));
        Engine::RunFrames(20);
        EXPECT_EQ(Open(), c.open);
        test::ResetWorld();
        SetUp();
    }
}

TEST_F(TopBarUITest, InTheLobbyTheCountersRiseAboveThePopupsWhileRewardsFlyAndGoBackAfter) {
    Build(true);
    EXPECT_EQ(TextOf(bar->coinText), "100") << "the record's coins from the first frame";
    SetWallet(3, 250);
    // Checked before use, since calling an empty std::function throws. The flight target must be
    // the bar's own point, or the coins would land elsewhere.
    ASSERT_TRUE(ui->UpdateCoinText && ui->FocusCoinUI && ui->FocusLifeUI);
    EXPECT_EQ(ui->topBarCoinUITrm.Get(), bar->coinTargetPoint.Get());

    struct Counter {
        const char* name;
        Ref<Transform> counter;
        std::function<void(bool)> focus;
    };
    OpenHearts();  // a popup is up: the counter must still be seen above it
    for (const Counter& c : {Counter{"coins", bar->coinUI, ui->FocusCoinUI}, Counter{"lives", bar->lifeUI, ui->FocusLifeUI}}) {
        SCOPED_TRACE(c.name);
        // Parent, index and position are noted before the lift, because lifting changes the first
        // two and going back must restore them exactly.
        Transform* home = c.counter->parent();
        const int index = c.counter->GetSiblingIndex();
        const Vector3 at = c.counter->position();
        // Changes the record without touching the label. Lifting the coins must then refresh it to
        // 260, which is checked after the loop.
        ui->gameData.coin = 260;
        c.focus(true);
        EXPECT_EQ(c.counter->parent(), ui->RootCvs());
        EXPECT_EQ(c.counter->GetSiblingIndex(), ui->RootCvs()->childCount() - 1) << "drawn last";
        // Moving to another parent must not shift the counter on screen, so the positions compared
        // are in world space.
        EXPECT_NEAR(c.counter->position().x, at.x, 0.01f);
        EXPECT_NEAR(c.counter->position().y, at.y, 0.01f);
        c.focus(false);
        EXPECT_EQ(c.counter->parent(), home);
        EXPECT_EQ(c.counter->GetSiblingIndex(), index);
        EXPECT_NEAR(c.counter->position().y, at.y, 0.01f);
    }
    EXPECT_EQ(TextOf(bar->coinText), "260") << "lifting the coins shows the record's coins";
    // The label takes the given text as it is, even when it differs from the record's 260, so a
    // count can run on screen apart from the stored coins.
    ui->UpdateCoinText("1234");
    EXPECT_EQ(TextOf(bar->coinText), "1234");
}

TEST_F(TopBarUITest, InTheLevelTheBarTakesNoPartInRewardFlights) {
    Build(false);
    Transform* home = bar->lifeUI->parent();
    // The hook may be empty in this scene. If something else has set it, calling it must still
    // leave the bar's lives where they are.
    if (ui->FocusLifeUI) ui->FocusLifeUI(true);
    EXPECT_EQ(bar->lifeUI->parent(), home) << "the level's lives fly to the level clear screen";
    EXPECT_FALSE(bar->coinUI) << "the heads-up keeps its own coins";
    EXPECT_NE(ui->topBarLifeUITrm.Get(), bar->lifeTargetPoint.Get());
}

namespace {

// The file a sprite resource draws from, as text ("" when it has none).
std::string TopBarPictureOf(const std::string& sprite) {
    const std::string file = Resources::ResolveFile(sprite, {".svg", ".png"});
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Price labels whose coin size their own builders set, outside the bar's files, still at a size of
// their own: app/templates/popups/DailyLevelRewardTemplate.cpp:67 and game/uiframework/RewardBoxUI.cpp:42
// ("btnText"), app/templates/popups/HeartPayTemplate.cpp:107 ("fillLifeText"),
// game/levelend/TemptAddMovePopup.h:26 ("continueText"). Their coin picture is checked all the same.
bool TopBarEndsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the subtraction is unsigned and would wrap for a short
    // string. "ItemIcons/Coin" has 14 characters and "/Coin" 5, so the comparison starts at 9 and
    // matches.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// Compares the contents of the files and not their paths, so copies may exist under several names
// as long as they are identical.
TEST(TopBarOneOfEach, EveryCoinAndHeartResourceIsTheOnePicture) {
    struct Case {
        const char* one;
        std::vector<std::string> copies;
    };
    const Case cases[] = {
        {Theme::CoinSprite, {"Sprites/InlineIcons/Coin", "ItemIcons/Coin"}},
        {Theme::HeartSprite, {"Sprites/InlineIcons/Heart", "ItemIcons/Life", "Sprites/TopBar/Heart"}},
    };
    for (const Case& c : cases) {
        const std::string one = TopBarPictureOf(c.one);
        // Without this, a missing original and a missing copy would both read as "" and pass as
        // equal.
        ASSERT_FALSE(one.empty()) << c.one;
        for (const std::string& copy : c.copies) EXPECT_EQ(TopBarPictureOf(copy), one) << copy << " differs from " << c.one;
    }
    ASSERT_FALSE(Text::DefaultSpriteSheet().empty());
    ASSERT_TRUE(Text::DefaultSpriteSheet()[0]);
    EXPECT_EQ(TopBarPictureOf(Text::DefaultSpriteSheet()[0]->name()), TopBarPictureOf(Theme::CoinSprite))
        << "a price label's inline coin";
}

// Over the lobby and the level with all their popups built: every coin or heart picture is the one,
// and a price label's inline coin stands at the one share of its text's size.
TEST_F(TopBarUITest, EveryPriceLabelAndCounterOnEveryScreenShowsTheOneCoinAtTheOneShare) {
    const std::string coin = TopBarPictureOf(Theme::CoinSprite), heart = TopBarPictureOf(Theme::HeartSprite);
    for (bool lobby : {true, false}) {
        SCOPED_TRACE(lobby ? "lobby" : "level");
        Build(lobby);
        int prices = 0, coins = 0;
        for (Image* img : World::FindObjectsOfType<Image>(true)) {
            if (!img->sprite) continue;
            const std::string& name = img->sprite->name();
            // The tile sprite also ends in "/Coin" but is left out by name, so it may have a
            // picture of its own. In the heart check below, "ItemIcons/Life" is named because its
            // ending does not match.
            if (TopBarEndsWith(name, "/Coin") && name != "Sprites/TileSprites/Coin") {
                ++coins;
                EXPECT_EQ(TopBarPictureOf(name), coin) << img->gameObject()->name << " shows " << name;
            }
            if (TopBarEndsWith(name, "/Heart") || name == "ItemIcons/Life") {
                EXPECT_EQ(TopBarPictureOf(name), heart) << img->gameObject()->name << " shows " << name;
            }
        }
        for (Text* label : World::FindObjectsOfType<Text>(true)) {
            // The tag stands for the first sprite of the label's sheet, which is why sheet[0] is
            // the picture compared below.
            if (label->text().find("<sprite=0>") == std::string::npos) continue;
            SCOPED_TRACE(label->gameObject()->name + ": " + label->text());
            ++prices;
            const auto& sheet = label->spriteSheet();
            ASSERT_FALSE(sheet.empty());
            EXPECT_EQ(TopBarPictureOf(sheet[0]->name()), coin) << "the price's coin";
            const auto& layout = label->layout();
            for (const auto& q : layout.quads) {
                // Only the quads that draw the inline coin are measured; the others in the layout
                // are passed over.
                if (q.sprite != 0) continue;
                // The tolerance grows with the text: at a font size of 50 the coin may be off by 2
                // either way.
                EXPECT_NEAR(q.rect.height, label->shownFontSize() * Theme::PriceCoinShare, label->shownFontSize() * 0.04f)
                    << "the coin's size against its text";
            }
        }
        // The loops above would pass with nothing to look at, so each scene must have shown at
        // least one coin and one price label.
        EXPECT_GT(coins, 0) << "the counters' coins";
        EXPECT_GT(prices, 0) << "the built screens have price labels";
        Engine::Shutdown();
        ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
    }
}
