// The reward queue and its two grants: what is queued, what the record gains, which icons fly
// where, how the coin counter counts up, and when the caller hears that the flights are over.
#include "game/uiframework/RewardFixture.h"

#include "core/Application.h"
#include "tween/TweenManager.h"

#include <algorithm>

using namespace tn;
using rewardtest::RewardTest;

namespace {

// Queues packages on a manager with StackPackageData, pays them out with GainReward, which flies
// icons, or GainRewardSimply, and compares the queue, the record and what the fixture's recorders
// saw. GainReward changes the record within the call, while labels and highlights follow as the
// icons fly and land. Looping tests build a new manager for each case, destroy it and step a frame
// so that it is gone before the next one. The record's amounts can carry over between managers, so
// gains are measured from a value read beforehand, and recorder lists are cleared where a case
// would otherwise see the last one's entries.
PackageData Package(std::vector<std::pair<eRewardType, int>> lines) {
    std::vector<ItemData> items;
    std::vector<int32_t> amounts;
    for (auto [type, amount] : lines) {
        items.emplace_back(type, 0.0f, 0.0f);
        // Items and amounts are matched by index, so both lists must grow together.
        amounts.push_back(amount);
    }
    return PackageData("Test", "", std::move(items), std::move(amounts), 0, 0, 0);
}

// A missing key and a key holding 0 both read as 0, so a test that needs to tell them apart asks
// rewardDict.count. Using find also keeps the lookup from adding a key.
int Queued(const UIManagerBase& m, eRewardType type) {
    auto it = m.rewardDict.find(type);
    return it == m.rewardDict.end() ? 0 : it->second;
}

} // namespace

TEST_F(RewardTest, QueueFoldsRefillsIntoLivesAndGrantingStopsAtTheCap) {
    struct Case {
        const char* name;
        std::vector<std::pair<eRewardType, int>> lines;
        int heartsBefore;
        int queuedLife;
        int heartsAfter;
    };
    // A refill is worth five lives: the first case queues 1 * 5 + 2 = 7, and 1 + 7 = 8 hearts are
    // cut to the cap of 5. The second stays under the cap with 1 + 2 = 3.
    const Case cases[] = {
        {"refill x1 and two lives", {{eRewardType::FillLife, 1}, {eRewardType::Life, 2}}, 1, 7, 5},
        {"two lives on one", {{eRewardType::Life, 2}}, 1, 2, 3},
        {"a refill on none", {{eRewardType::FillLife, 1}}, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = MakeRewardManager();
        m->gameData.heartCount = c.heartsBefore;
        m->StackPackageData(Package(c.lines));
        EXPECT_EQ(Queued(*m, eRewardType::Life), c.queuedLife);
        EXPECT_EQ(m->rewardDict.count(eRewardType::FillLife), 0u) << "a refill is queued as lives";
        m->GainRewardSimply();
        EXPECT_EQ(m->gameData.heartCount, c.heartsAfter);
        // The manager keeps its own heart count beside the record's, and a grant must leave the
        // two equal.
        EXPECT_EQ(m->heartCount, c.heartsAfter);
        EXPECT_EQ(Queued(*m, eRewardType::Life), 0) << "the key stays, its value goes back to 0";
        EXPECT_EQ(m->rewardDict.count(eRewardType::Life), 1u);
        Object::Destroy(m->gameObject());
        Engine::Step();
    }
}

TEST_F(RewardTest, CoinShowerCountsTheLabelUpInAtMostSevenStepsAndEndsOnTheRecord) {
    struct Case {
        int amount;
        int coins;
        std::vector<int> steps;  // what each arrival adds to the old total
    };
    // One coin flies per unit up to seven. Each step is the rounded running share, 100 * k / 7,
    // giving 14.3 as 14, 28.6 as 29 and so on to exactly 100; adding a rounded 14 seven times
    // would stop at 98.
    const Case cases[] = {
        {100, 7, {14, 29, 43, 57, 71, 86, 100}},
        {3, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        auto* m = MakeRewardManager();
        const int before = m->gameData.coin;
        // Cleared after the manager is made, so the first label in the list comes from the grant.
        coinLabels.clear();
        launched.clear();
        m->StackPackageData(PackageData(c.amount));
        m->GainReward(nullptr);
        EXPECT_EQ(m->gameData.coin, before + c.amount) << "granted at once";
        ASSERT_FALSE(coinLabels.empty());
        EXPECT_EQ(coinLabels.front(), std::to_string(before)) << "the counter starts from the old total";
        Advance(4);
        EXPECT_EQ(LaunchedOf(eRewardType::Coin), c.coins);
        // The old total, one step per landing coin, then the record's total once all have landed.
        std::vector<std::string> expected{std::to_string(before)};
        for (int step : c.steps) expected.push_back(std::to_string(before + step));
        // The last landing coin already shows the full total, so that number is expected twice:
        // for 3 coins the labels are +0, +1, +2, +3, +3.
        expected.push_back(std::to_string(m->gameData.coin));
        EXPECT_EQ(coinLabels, expected);
        // The highlight goes on once for the whole shower, not once per coin.
        EXPECT_EQ(std::count(focus.begin(), focus.end(), "coin on"), 1);
        EXPECT_EQ(focus.back(), "coin off");
        focus.clear();
        Object::Destroy(m->gameObject());
        Engine::Step();
    }
}

TEST_F(RewardTest, CallerHearsTheEndOneSecondAfterAnEmptyGrantAndLaterAfterAFullOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<eRewardType, int>> lines;
        float notYet;  // seconds after which the callback has not run
        float by;      // ...and by which it has
    };
    // Each pair of times brackets the moment of the callback. Advance rounds to whole frames, so
    // in the coin case 2.45 s is 147 frames and the remaining 0.15 s is 9 more, with the expected
    // 2.5 s, frame 150, in between.
    const Case cases[] = {
        {"nothing queued", {}, 0.95f, 1.05f},
        {"coins: half a second, then two", {{eRewardType::Coin, 10}}, 2.45f, 2.6f},
        {"coins and lives", {{eRewardType::Coin, 10}, {eRewardType::Life, 1}}, 2.8f, 2.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = MakeRewardManager();
        m->StackPackageData(Package(c.lines));
        int done = 0;
        m->GainReward([&done] { ++done; });
        // The manager is busy even when nothing was queued, and stays so until the callback has
        // run.
        EXPECT_TRUE(m->IsAnyActing());
        Advance(c.notYet);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(m->IsAnyActing());
        Advance(c.by - c.notYet);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(m->IsAnyActing());
        Advance(2);
        EXPECT_EQ(done, 1) << "once";
        Object::Destroy(m->gameObject());
        Engine::Step();
    }
}

TEST_F(RewardTest, BoostersFlyToTheirOwnCountersInALevelAndToThePlayButtonInTheLobby) {
    for (bool lobby : {false, true}) {
        SCOPED_TRACE(lobby ? "lobby" : "level");
        auto* m = MakeRewardManager(lobby);
        auto* building = GameObject::CreateUI("Building", root)->AddComponent<CanvasGroup>();
        m->building = building;
        boosterLanding.clear();
        launched.clear();
        const int undoBefore = m->gameData.undoItemCount;  // the level's grant is saved, and the lobby reads it
        // Queued in another order than the icons fly, so the order checked at the end cannot come
        // from the package.
        m->StackPackageData(Package({{eRewardType::PutDown, 1}, {eRewardType::Undo, 2}, {eRewardType::Shuffle, 3}}));
        m->GainReward(nullptr);
        // In a level the manager hands out no building group, so this one keeps blocking raycasts.
        EXPECT_EQ(building->blocksRaycasts, !lobby) << "the lobby's building lets touches through while rewards fly";
        float largest = 0;
        // Goes frame by frame for 4 s because the largest scale is a passing peak that a longer
        // step would miss.
        for (int f = 0; f < 240; ++f) {
            for (RewardParticleUI* p : Flying()) largest = std::max(largest, p->transform()->localScale().x);
            Advance(1.0f / 60);
        }
        EXPECT_TRUE(building->blocksRaycasts);
        const std::map<eRewardType, std::string> own = {{eRewardType::Undo, "UndoCounter"},
                                                        {eRewardType::Shuffle, "ShuffleCounter"},
                                                        {eRewardType::PutDown, "PutDownCounter"}};
        // Must hold before the lookups below, since indexing a map with a missing type would add a
        // landing point of 0, 0. The points are recorded when an icon's highlight is switched off,
        // while the icon is still active.
        ASSERT_EQ(boosterLanding.size(), 3u);
        for (const auto& [type, counter] : own) {
            SCOPED_TRACE(EnumName(type));
            const Vector2 expected = Flat(counters[lobby ? "PlayButton" : counter]->position());
            EXPECT_NEAR(boosterLanding[type].x, expected.x, 0.01f);
            EXPECT_NEAR(boosterLanding[type].y, expected.y, 0.01f);
            // The amounts were 1, 2 and 3, yet each booster type flies a single icon; the amount
            // goes into the record.
            EXPECT_EQ(LaunchedOf(type), 1);
        }
        // In a level a booster swells before its shot; in the lobby it does not.
        if (lobby) {
            EXPECT_LE(largest, 1.2f);
        } else {
            EXPECT_GT(largest, 2.5f);
        }
        // Flight order: Undo, Shuffle, PutDown.
        std::vector<std::string> on;
        // The length test comes first because size() is unsigned: with a shorter string, size() -
        // 3 would wrap round and compare would throw.
        for (const std::string& f : focus)
            if (f.size() > 3 && f.compare(f.size() - 3, 3, " on") == 0) on.push_back(f);
        EXPECT_EQ(on, (std::vector<std::string>{"Undo on", "Shuffle on", "PutDown on"}));
        EXPECT_EQ(m->gameData.undoItemCount, undoBefore + 2);
        focus.clear();
        Object::Destroy(m->gameObject());
        Engine::Step();
    }
}

TEST_F(RewardTest, AnHourOfUnlimitedLivesFliesOneIconAndAddsThreeThousandSixHundredSeconds) {
    auto* m = MakeRewardManager();
    const int hearts = m->gameData.heartCount;
    m->StackPackageData(Package({{eRewardType::OneHourLife, 1}}));
    EXPECT_EQ(Queued(*m, eRewardType::OneHourLife), 60) << "minutes once the package is built";
    m->GainReward(nullptr);
    EXPECT_FLOAT_EQ(m->gameData.heartInfiniteTime, 3600);
    Advance(3);
    // The hour flies under the FiveMinLife type although it was queued as OneHourLife, so a search
    // for the queued type would find no icon.
    EXPECT_EQ(LaunchedOf(eRewardType::FiveMinLife), 1);
    EXPECT_EQ(launched.size(), 1u) << "nothing else flies";
    // The running countdown took the record's value when the icon landed (it was 0 before): an
    // hour less the 3 s that have run since the grant.
    EXPECT_NEAR(m->heartInfiniteTime, 3600 - 3, 0.1f);
    EXPECT_EQ(m->gameData.heartCount, hearts);
    EXPECT_EQ(focus, (std::vector<std::string>{"life on", "life off"}));
}

// The grant has to take its amounts out of the queue when it starts. Resetting the queue when the
// flight ends would lose the 30 coins added at 0.5 s, and leaving the first 50 in would make it
// 80.
TEST_F(RewardTest, RewardsQueuedDuringAFlightAreKeptForTheNextGrant) {
    auto* m = MakeRewardManager();
    const int before = m->gameData.coin;
    m->StackPackageData(PackageData(50));
    m->GainReward(nullptr);
    Advance(0.5f);
    m->StackPackageData(PackageData(30));  // e.g. a shop purchase while the coins fly
    Advance(3);
    ASSERT_FALSE(m->IsAnyActing());
    EXPECT_EQ(Queued(*m, eRewardType::Coin), 30);
    m->GainRewardSimply();
    EXPECT_EQ(m->gameData.coin, before + 80);
}

TEST_F(RewardTest, QuittingDuringAFlightDoesNotPayThePackageTwice) {
    auto* m = MakeRewardManager();
    const int before = m->gameData.coin;
    const int undo = m->gameData.undoItemCount;
    m->StackPackageData(Package({{eRewardType::Coin, 50}, {eRewardType::Undo, 1}}));
    m->GainReward(nullptr);
    Advance(0.3f);
    // The quit comes while icons are still out. The package was paid when the grant began, so a
    // second payment here would show as 100 coins and two undos.
    World::BroadcastQuit();
    EXPECT_EQ(m->gameData.coin, before + 50);
    EXPECT_EQ(m->gameData.undoItemCount, undo + 1);
    EXPECT_EQ(ReadRecord().coin, before + 50) << "the saved record holds one payment";
}

TEST_F(RewardTest, NoIconForAZeroAmountOrAMissingTarget) {
    auto* m = MakeRewardManager();
    m->StackPackageData(PackageData(5));
    EXPECT_FALSE(m->MakeRewardParticle({270, 480}, nullptr, eRewardType::Coin, 1));
    // The target exists this time, but the queue holds coins and no Undo, so the amount is zero
    // and no icon is made.
    EXPECT_FALSE(m->MakeRewardParticle({270, 480}, m->undoItemUITrm.Get(), eRewardType::Undo, 1));
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(m->MakeRewardParticle({270, 480}, m->topBarCoinUITrm.Get(), eRewardType::Coin, 1));
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0]->transform()->parent(), root) << "flies on the root canvas";
    // The refused Undo left no highlight behind, so a refusal happens before the counter is
    // touched.
    EXPECT_EQ(focus, (std::vector<std::string>{"coin on"}));
    Advance(2);
    EXPECT_TRUE(Flying().empty()) << "back in the pool";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Button"), 1);
}
