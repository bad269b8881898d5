// The scene manager's duties around the record: time away, the lives clock, the daily reset,
// saving, notifications, the reward queue, quitting and the cloud restore.
#include "game/UplinkFakes.h"
#include "game/player/PlayerFixture.h"

#include "core/Time.h"
#include "player/CloudSaveData.h"
#include "uiframework/IRoomRecords.h"
#include "common/PrefKeys.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace tn;
using playertest::kWednesday;
using playertest::PlayerTest;
using playertest::TestUIManager;

namespace {

// Drives the scene manager through starts, frames, pauses and quits on a settable clock, and
// compares its record with worked numbers. A test usually writes a GameData to the save file, sets
// the wall clock and only then creates the manager, which loads the record and accounts for the
// time since its dates. The record is `gameData`; `heartCount` and `heartInfiniteTime` on the
// manager are running copies that are checked beside it. Clock, preferences and save file outlive
// a manager, so loops over cases destroy it and step a frame before the next one.
class UIManagerBaseTest : public PlayerTest {
protected:
    // A record saved at kWednesday and a manager created `away` seconds later.
    TestUIManager* ReturnAfter(const GameData& saved, double away) {
        // Both dates are overwritten, so dates a caller puts in `saved` are lost. Tests about the
        // day of the last visit write their record themselves for that reason.
        GameData d = saved;
        d.lastDateTime = kWednesday.ToString();
        d.lastUserEnterDateTime = kWednesday.ToString();
        WriteRecord(d);
        // The clock has to be moved before the manager exists, because the time away is accounted
        // for while it starts. A negative `away` stands for a clock set back.
        Clock::Set(kWednesday.AddSeconds(away));
        return MakeManager();
    }

    std::vector<NotificationRequest> Scheduled() const { return notifications->Scheduled(); }
};

} // namespace

TEST_F(UIManagerBaseTest, FirstStartMakesANewRecordWithoutDailyResetOrFile) {
    // A value other than zero, so that a daily reset, which puts this count back to 0, would show.
    PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, 3);
    auto* manager = MakeManager();
    EXPECT_EQ(manager->gameData.heartCount, 5);
    EXPECT_EQ(manager->gameData.coin, 100);
    EXPECT_EQ(manager->heartCount, 5);
    EXPECT_EQ(manager->gameData.lastUserEnterDateTime, kWednesday.ToString());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::HeartNotiRepeatedCount), 3) << "no daily reset on a first start";
    EXPECT_FALSE(Files::Exists(SavePath())) << "written at the first pause, quit or scene change";
}

TEST_F(UIManagerBaseTest, TimeAwayRefillsLivesWithTheExactArithmetic) {
    struct Case {
        const char* name;
        int hearts;
        float clock;
        double away;
        int heartsAfter;
        float clockAfter;
    };
    // A period is 1800 s. Whole periods give a life each and the rest runs the clock down: 4000 =
    // 2 x 1800 + 400, so 2 lives become 4 and the clock goes from 600 to 200. A rest larger than
    // the clock, 700 against 600, gives one more life and starts a full period; the 100 s left
    // over are not carried into it. At five lives the clock stands at 1800.
    const Case cases[] = {
        {"two cycles, rest within the clock", 2, 600, 4000, 4, 200},
        {"rest beyond the clock gives a life now", 2, 600, 700, 3, 1800},
        {"short time runs the clock down", 2, 600, 100, 2, 500},
        {"reaching the cap holds the clock", 4, 600, 700, 5, 1800},
        {"full lives hold the clock", 5, 1800, 100, 5, 1800},
        {"long away fills up; full lives hold the clock", 0, 1800, 100000, 5, 1800},
        {"clock set back: no time passed", 2, 600, -100, 2, 600},
        {"clock set back past whole periods: no life taken", 2, 600, -4000, 2, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData saved;
        saved.heartCount = c.hearts;
        saved.curHeartCoolTime = c.clock;
        auto* manager = ReturnAfter(saved, c.away);
        EXPECT_EQ(manager->gameData.heartCount, c.heartsAfter);
        EXPECT_FLOAT_EQ(manager->gameData.curHeartCoolTime, c.clockAfter);
        EXPECT_EQ(manager->heartCount, c.heartsAfter) << "the display follows the record";
        // With the clock set back, the record keeps the later date. Stamping the earlier one would
        // make the same stretch of time count again once the clock is right.
        EXPECT_EQ(manager->gameData.lastDateTime, std::max(Clock::Now(), kWednesday).ToString()) << "never moves back";
        // The next case needs a manager that starts from its own record, so this one goes first.
        Object::Destroy(manager->gameObject());
        Engine::Step();
    }
}

TEST_F(UIManagerBaseTest, TimeAwayRunsDownUnlimitedLivesAndTheCoinAdCooldownAndAClockSetBackRunsNothing) {
    struct Case {
        float infinite;
        int coolDown;
        double away;
        float infiniteAfter;
        int coolDownAfter;
    };
    // Unlimited time keeps fractions while the ad cooldown is a whole number: after 999.5 s the
    // first is 3600 - 999.5 = 2600.5, and the second loses 999 and stands at 1. Both stop at 0
    // when the time away is longer than they are.
    const Case cases[] = {
        {3600, 1000, 5000, 0, 0},      // unlimited lives run out
        {3600, 1000, 1000.75, 2599.25f, 0},
        {3600, 1000, 999.5, 2600.5f, 1},  // the cooldown counts whole seconds
        {3600, 1000, -100, 3600, 1000},   // clock set back: neither grows
        {0, 1000, -5000, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "away " << c.away);
        GameData saved;
        saved.heartInfiniteTime = c.infinite;
        saved.curCoinRewardAdCoolTime = c.coolDown;
        auto* manager = ReturnAfter(saved, c.away);
        EXPECT_FLOAT_EQ(manager->gameData.heartInfiniteTime, c.infiniteAfter);
        // The running copy has to start from the reduced value, since the next save writes it back
        // into the record.
        EXPECT_FLOAT_EQ(manager->heartInfiniteTime, c.infiniteAfter);
        EXPECT_EQ(manager->gameData.curCoinRewardAdCoolTime, c.coolDownAfter);
        Object::Destroy(manager->gameObject());
        Engine::Step();
    }
}

TEST_F(UIManagerBaseTest, DailyCountersResetOnANewDayOnly) {
    struct Case {
        const char* name;
        DateTime lastEnter;
        DateTime now;
        bool resets;
    };
    // What counts is the calendar date, not the hours between: one second across midnight resets,
    // fourteen hours within a day do not. The step from the 31st to the 1st guards against
    // comparing the day of the month alone, where 1 is less than 31. An earlier date differs too,
    // yet must not reset, or setting the clock back would renew the daily rewards.
    const Case cases[] = {
        {"31st to the 1st", DateTime::FromParts(2026, 1, 31, 22, 0, 0), DateTime::FromParts(2026, 2, 1, 8, 0, 0), true},
        {"just past midnight", DateTime::FromParts(2026, 1, 7, 23, 59, 59), DateTime::FromParts(2026, 1, 8, 0, 0, 0), true},
        {"same day", DateTime::FromParts(2026, 1, 31, 8, 0, 0), DateTime::FromParts(2026, 1, 31, 22, 0, 0), false},
        {"clock set back a day", DateTime::FromParts(2026, 1, 8, 8, 0, 0), DateTime::FromParts(2026, 1, 7, 8, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData saved;
        saved.dailySpinRewardedCount = saved.fillLifeRewardedCount = saved.addMoveRewardedCount =
            saved.shopCoinRewardedCount = 2;
        saved.lastUserEnterDateTime = saved.lastDateTime = c.lastEnter.ToString();
        WriteRecord(saved);
        // This count lives in the preferences, outside the record, and has to follow the same
        // reset.
        PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, 1);
        Clock::Set(c.now);

        auto* manager = MakeManager();
        const int expected = c.resets ? 0 : 2;
        EXPECT_EQ(manager->gameData.dailySpinRewardedCount, expected);
        EXPECT_EQ(manager->gameData.fillLifeRewardedCount, expected);
        EXPECT_EQ(manager->gameData.addMoveRewardedCount, expected);
        EXPECT_EQ(manager->gameData.shopCoinRewardedCount, expected);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::HeartNotiRepeatedCount), c.resets ? 0 : 1);
        EXPECT_EQ(manager->gameData.lastUserEnterDateTime, std::max(c.now, c.lastEnter).ToString()) << "never moves back";
        Object::Destroy(manager->gameObject());
        Engine::Step();
    }
}

// The reset must also move the date of the last visit forward. If the file still said 31 January,
// the second start on 1 February would reset again and hand out the day's ads twice.
TEST_F(UIManagerBaseTest, SecondStartOnTheResetDayKeepsTodaysCounters) {
    GameData saved;
    saved.lastUserEnterDateTime = saved.lastDateTime = DateTime::FromParts(2026, 1, 31, 22, 0, 0).ToString();
    saved.fillLifeRewardedCount = 2;
    WriteRecord(saved);
    Clock::Set(DateTime::FromParts(2026, 2, 1, 8, 0, 0));
    auto* first = MakeManager();
    EXPECT_EQ(first->gameData.fillLifeRewardedCount, 0);
    first->gameData.fillLifeRewardedCount = 1;  // an ad watched today
    // Puts the new count and the new date of the visit into the file that the second manager
    // reads.
    first->SaveData();
    Object::Destroy(first->gameObject());
    Engine::Step();

    Clock::Set(DateTime::FromParts(2026, 2, 1, 20, 0, 0));
    EXPECT_EQ(MakeManager()->gameData.fillLifeRewardedCount, 1);
}

TEST_F(UIManagerBaseTest, SaveWritesTheRunningUnlimitedTimeTheSoundSwitchesAndTheDates) {
    auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // Switched off on the sound manager's data only, so the `false` read back from the file shows
    // that saving collects the switches from there.
    sound->gameData.isSfxOn = false;
    auto* manager = MakeManager();
    // Set on the running copy and not on the record, which SaveData has to bring up to date before
    // writing.
    manager->heartInfiniteTime = 42.5f;
    Clock::Set(DateTime::FromParts(2026, 1, 8, 7, 15, 0));
    manager->SaveData();

    const GameData saved = ReadRecord();
    EXPECT_FLOAT_EQ(saved.heartInfiniteTime, 42.5f);
    EXPECT_TRUE(saved.isBgmOn);
    EXPECT_FALSE(saved.isSfxOn);
    EXPECT_EQ(saved.lastDateTime, "2026-01-08 07:15:00");
    // `lastDay` holds the same date cut to midnight, while `lastDateTime` keeps the time of day.
    EXPECT_EQ(saved.lastDay, "2026-01-08 00:00:00");
    // The backup is compared as bytes, so it has to be the same save and not the one before it.
    EXPECT_EQ(Files::ReadAll(BackupPath()), Files::ReadAll(SavePath()));
}

TEST_F(UIManagerBaseTest, LivesClockRunsOnUnscaledTimeAndUnlimitedLivesOnGameTime) {
    GameData saved;
    saved.heartCount = 3;
    saved.curHeartCoolTime = 100;
    saved.heartInfiniteTime = 10;
    auto* manager = ReturnAfter(saved, 0);
    // At half speed, 60 frames are one real second and half a second of game time. The lives clock
    // therefore loses 1 (100 to 99) and unlimited lives lose 0.5 (10 to 9.5).
    Time::SetTimeScale(0.5f);
    Engine::RunFrames(60);
    EXPECT_NEAR(manager->gameData.curHeartCoolTime, 99, 1e-3);
    EXPECT_NEAR(manager->heartInfiniteTime, 9.5, 1e-3);
    EXPECT_FLOAT_EQ(manager->gameData.heartInfiniteTime, 10) << "the record gets it at the next save";
}

TEST_F(UIManagerBaseTest, LivesClockHoldsWithFullLivesAndRefillsInARunningScene) {
    // Lives are left at the default, which is the cap of five, so a second of frames must not move
    // the clock.
    GameData full;
    full.curHeartCoolTime = 1800;
    auto* manager = ReturnAfter(full, 0);
    Engine::RunFrames(60);
    EXPECT_FLOAT_EQ(manager->gameData.curHeartCoolTime, 1800);
    Object::Destroy(manager->gameObject());
    Engine::Step();

    GameData four;
    four.heartCount = 4;
    four.curHeartCoolTime = 0.5f;
    manager = ReturnAfter(four, 0);
    // 40 frames are about 0.67 s, enough to pass the 0.5 s on the clock. The life reaches the cap,
    // so the clock stops at exactly 1800 and the remainder is not taken off it.
    Engine::RunFrames(40);
    EXPECT_EQ(manager->gameData.heartCount, 5);
    EXPECT_EQ(manager->heartCount, 5) << "the record's event refreshes the display";
    EXPECT_FLOAT_EQ(manager->gameData.curHeartCoolTime, 1800);
}

// A new record has five lives, so there is no refill to announce and only the reminders for days 1
// to 6 are left.
TEST_F(UIManagerBaseTest, GoingToTheBackgroundWithFullLivesSchedulesOnlyTheSixReminders) {
    auto* manager = MakeManager();
    Engine::Step();  // first frame: the notification texts
    Application::SetPaused(true);
    ASSERT_TRUE(Files::Exists(SavePath())) << "saved on the way out";
    const auto scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 6u);
    for (int d = 1; d <= 6; ++d) {
        const NotificationRequest& n = scheduled[static_cast<size_t>(d - 1)];
        EXPECT_DOUBLE_EQ(n.delaySeconds, d * 86400.0);
        EXPECT_EQ(n.title, Localization::Get("push_title"));
        EXPECT_EQ(n.text, Localization::Get("push_description_day_" + std::to_string(d)));
        // The check against Localization::Get would pass for an absent text as well, so the text
        // must also differ from its own key.
        EXPECT_NE(n.text, "push_description_day_" + std::to_string(d)) << "the text exists";
        EXPECT_EQ(n.smallIcon, NotificationIcon::Bell);
        EXPECT_EQ(n.accent, Color(1, 0, 0, 1));
    }
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::HeartNotiRepeatedCount), 0);
    EXPECT_EQ(manager->gameData.heartCount, 5);
}

// The count in the preferences is what limits the life notification: the first pause raises it to
// 1, and the second pause, at the same three lives, then schedules the reminders alone. The daily
// reset puts it back to 0.
TEST_F(UIManagerBaseTest, LifeFullNotificationIsScheduledOncePerDay) {
    GameData saved;
    saved.heartCount = 3;
    saved.curHeartCoolTime = 600;
    auto* manager = ReturnAfter(saved, 0);
    Engine::Step();

    Application::SetPaused(true);
    auto scheduled = Scheduled();
    // One life notification, placed first, and the six reminders. Its delay counts the missing
    // lives only, so the 600 s left on the running clock do not shorten it.
    ASSERT_EQ(scheduled.size(), 7u);
    EXPECT_DOUBLE_EQ(scheduled[0].delaySeconds, 3600) << "whole periods: 1800 x (5 - 3)";
    EXPECT_EQ(scheduled[0].smallIcon, NotificationIcon::Heart);
    EXPECT_EQ(scheduled[0].title, Localization::Get("push_heart_title"));
    EXPECT_EQ(scheduled[0].text, Localization::Get("push_heart_description"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::HeartNotiRepeatedCount), 1);

    Application::SetPaused(false);
    EXPECT_TRUE(Scheduled().empty()) << "coming back cancels them";
    Application::SetPaused(true);
    scheduled = Scheduled();
    EXPECT_EQ(scheduled.size(), 6u);
    EXPECT_TRUE(std::none_of(scheduled.begin(), scheduled.end(),
                             [](const NotificationRequest& n) { return n.smallIcon == NotificationIcon::Heart; }));
    EXPECT_EQ(manager->gameData.heartCount, 3);
}

// Resuming must use the same arithmetic as a fresh start: 4000 s away with 600 on the clock again
// give two lives and leave 200.
TEST_F(UIManagerBaseTest, ComingBackAppliesTheTimeSpentInTheBackground) {
    GameData saved;
    saved.heartCount = 2;
    saved.curHeartCoolTime = 600;
    auto* manager = ReturnAfter(saved, 0);
    Application::SetPaused(true);
    // Moves the wall clock without running frames, as time passes for a paused game.
    Clock::Advance(4000);
    Application::SetPaused(false);
    EXPECT_EQ(manager->heartCount, 4);
    EXPECT_FLOAT_EQ(manager->gameData.curHeartCoolTime, 200);
}

TEST_F(UIManagerBaseTest, QueuedRefillAndLivesAddUpAndTheGrantEmptiesTheQueue) {
    GameData saved;
    saved.heartCount = 1;
    auto* manager = ReturnAfter(saved, 0);
    std::vector<std::string> coinTexts;
    manager->UpdateCoinText = [&](const std::string& t) { coinTexts.push_back(t); };

    // The second list holds the amounts, matched to the rewards by position. A refill is queued as
    // five lives, the whole cap and not the four missing, so together with the two single lives
    // the queue holds 7. It gets no entry of its own.
    manager->StackPackageData(PackageData("", "", {{eRewardType::FillLife, 0, 0}, {eRewardType::Life, 0, 0}}, {1, 2}, 0, 0, 0));
    manager->StackPackageData(PackageData(30));
    EXPECT_EQ(manager->rewardDict, (std::map<eRewardType, int32_t>{{eRewardType::Coin, 30}, {eRewardType::Life, 7}}));
    EXPECT_EQ(manager->gameData.coin, 100) << "queued, not granted";

    // 1 + 7 lives are cut to the cap of 5, and 100 + 30 coins make 130. The entries stay in the
    // queue with an amount of 0, which is what makes a second grant harmless.
    manager->GainRewardSimply();
    EXPECT_EQ(manager->gameData.heartCount, 5) << "at most the cap";
    EXPECT_EQ(manager->heartCount, 5);
    EXPECT_EQ(manager->gameData.coin, 130);
    EXPECT_EQ(coinTexts.back(), "130");
    EXPECT_EQ(manager->rewardDict, (std::map<eRewardType, int32_t>{{eRewardType::Coin, 0}, {eRewardType::Life, 0}}));

    manager->GainRewardSimply();
    EXPECT_EQ(manager->gameData.coin, 130) << "nothing is granted twice";
}

// The values are read from the file, not from the manager, so they prove the order: rewards
// granted after the save would be lost with the process. 100 + 250 coins give 350, and one hour of
// lives gives 3600 s.
TEST_F(UIManagerBaseTest, QuittingGrantsQueuedRewardsBeforeSaving) {
    auto* manager = MakeManager();
    manager->StackPackageData(PackageData("", "", {{eRewardType::Coin, 0, 0}, {eRewardType::Undo, 0, 0}, {eRewardType::OneHourLife, 0, 0}},
                                          {250, 2, 1}, 0, 0, 0));
    Application::Quit();
    const GameData saved = ReadRecord();
    EXPECT_EQ(saved.coin, 350);
    EXPECT_EQ(saved.undoItemCount, 3);
    EXPECT_FLOAT_EQ(saved.heartInfiniteTime, 3600);
    EXPECT_EQ(manager->rewardDict.at(eRewardType::Coin), 0);
}

TEST_F(UIManagerBaseTest, SpendingCoinsRefreshesTheCoinTextThroughTheRecordsEvent) {
    auto* manager = MakeManager();
    std::string shown;
    manager->UpdateCoinText = [&](const std::string& t) { shown = t; };
    // Called on the record itself, so the text can change only if the manager listens to the
    // record's event: 100 - 40 = 60.
    manager->gameData.LoseCurrency(40);
    EXPECT_EQ(shown, "60");
}

// A restore takes the room progress and the level from the cloud copy but keeps the coins of this
// device. The room files are replaced as a set, then the rooms are told to reset, and the lobby is
// loaded once.
TEST_F(UIManagerBaseTest, CloudRestoreRollsBackReplacesRoomFilesAndReloadsTheLobby) {
    ASSERT_TRUE(Files::CreateDirectories(dir / "RoomBuildData"));
    // A file no restored room owns. The exact list of files checked below fails if it survives.
    ASSERT_TRUE(Files::WriteAtomic(dir / "RoomBuildData/Stale.txt", "old"));
    auto* manager = MakeManager();

    int metaResets = 0;
    struct SceneCall {
        bool on;
        std::string key, scene;
        bool hasCallback;
    };
    std::vector<SceneCall> sceneCalls;
    struct CloudRooms final : IRoomRecords {
        std::function<void()> reset;
        void ResetRoomsAfterCloudLoad() override { reset(); }
        void RecordSaved() override {}
    } rooms;
    // The check sits inside the callback because only there can the order be seen: a reset that
    // came before the files were written would read the old rooms.
    rooms.reset = [&] {
        ++metaResets;
        EXPECT_TRUE(Files::Exists(dir / "RoomBuildData/Noah's room.txt")) << "rooms are written before the reset";
    };
    Uplink<IRoomRecords>::Plug(&rooms);
    tn::test::PlugSceneLoader([&](bool on, const std::string& key, const std::string& scene, std::function<void()> cb) {
        sceneCalls.push_back({on, key, scene, static_cast<bool>(cb)});
    });

    CloudSaveData copy;
    copy.gameData.roomIndex = 2;
    copy.gameData.builtCountInRoom = 3;
    copy.gameData.coin = 5;
    copy.metaBuildDatas = Serialization<std::string>({"{\"room\":1}", "{\"room\":2}"});
    copy.myLevel = 37;
    // Differs from the 5 coins in the copy, so it shows which side wins.
    manager->gameData.coin = 800;
    manager->SetDatasWithLoadedData(copy);

    EXPECT_EQ(manager->gameData.roomIndex, 2);
    EXPECT_EQ(manager->gameData.builtCountInRoom, 3);
    EXPECT_EQ(manager->gameData.coin, 800);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 37);
    // Texts are matched to rooms by position. Two texts give two files, the first for the first
    // room and the second for the next.
    EXPECT_EQ(Files::ListFiles(dir / "RoomBuildData"), (std::vector<std::string>{"Liam's room.txt", "Noah's room.txt"}));
    EXPECT_EQ(Files::ReadAll(dir / "RoomBuildData/Noah's room.txt").value_or(""), "{\"room\":2}");
    EXPECT_EQ(metaResets, 1);
    ASSERT_EQ(sceneCalls.size(), 1u);
    EXPECT_TRUE(sceneCalls[0].on);
    EXPECT_EQ(sceneCalls[0].key, "loading_script_load");
    EXPECT_EQ(sceneCalls[0].scene, "Lobby");
    EXPECT_FALSE(sceneCalls[0].hasCallback);
}

// Six texts meet five rooms: the fifth still reaches the last room, the sixth has no name to be
// stored under and is dropped with a log entry instead of reading past the end of the names.
TEST_F(UIManagerBaseTest, CloudRestoreWithMoreRoomTextsThanRoomsWritesOnlyTheRooms) {
    auto* manager = MakeManager();
    CloudSaveData copy;
    copy.metaBuildDatas = Serialization<std::string>({"1", "2", "3", "4", "5", "6"});
    manager->SetDatasWithLoadedData(copy);
    EXPECT_EQ(Files::ListFiles(dir / "RoomBuildData").size(), Util::GetRoomNameArray().size());
    EXPECT_EQ(Files::ReadAll(dir / "RoomBuildData/Linda's Room.txt").value_or(""), "5");
    EXPECT_FALSE(log.Problems().empty());
}

// The lives clock of a running scene and the accounting of time away must count each second once.
TEST_F(UIManagerBaseTest, ARefillInARunningSceneGivesOneLife) {
    GameData saved;
    saved.heartCount = 2;
    saved.curHeartCoolTime = 5;
    auto* manager = ReturnAfter(saved, 0);
    // Six seconds against a clock of 5: the life comes after five, and in a running scene the
    // second left over counts towards the next period, hence 1799.
    Engine::RunFrames(6 * 60);  // one second past the clock
    EXPECT_EQ(manager->gameData.heartCount, 3);
    EXPECT_EQ(manager->heartCount, 3);
    EXPECT_NEAR(manager->gameData.curHeartCoolTime, 1799, 0.05);
    // The next period gives the next life, and only one.
    Engine::RunFrames(1800, 1.0f);
    // 1800 s are one full period, so one life is added and the clock returns to where it was.
    // Counting the seconds both by frames and by dates would give two.
    EXPECT_EQ(manager->gameData.heartCount, 4);
    EXPECT_NEAR(manager->gameData.curHeartCoolTime, 1799, 1.05);
}

TEST_F(UIManagerBaseTest, ALevelStartedLateInASceneSpendsOneLife) {
    struct Case {
        const char* name;
        int hearts;
        float clock;
        int heartsAfter;
        float clockAfter;
    };
    // HasHeart spends a life as well as answering. Twenty minutes are 1200 s: 1800 - 1200 leaves
    // 600, and 3 lives become 2. At the cap nothing runs, so the clock is still at 1800 when the
    // life goes. With 200 on the clock a life arrives first (3 to 4), then 1800 - 1000 leaves 800
    // and one life is spent.
    const Case cases[] = {
        {"clock running", 3, 1800, 2, 600},
        {"full lives: the clock starts when the life is spent", 5, 1800, 4, 1800},
        {"one refill on the way", 3, 200, 3, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData saved;
        saved.heartCount = c.hearts;
        saved.curHeartCoolTime = c.clock;
        auto* manager = ReturnAfter(saved, 0);
        // Long enough for double counting to show when the life is spent or at the pause below:
        // another 1200 s would pass the 600 left in the first case and give a life too many.
        Engine::RunFrames(20 * 60, 1.0f);  // 20 minutes, at one second a frame
        ASSERT_TRUE(manager->gameData.HasHeart());
        EXPECT_EQ(manager->gameData.heartCount, c.heartsAfter);
        EXPECT_EQ(manager->heartCount, c.heartsAfter);
        EXPECT_NEAR(manager->gameData.curHeartCoolTime, c.clockAfter, 0.5);
        // Time in the background after that is still accounted in full.
        Application::SetPaused(true);
        Clock::Advance(1800);
        Application::SetPaused(false);
        // The 1800 s in the background are exactly one period, so one life is due whatever the
        // clock shows.
        EXPECT_EQ(manager->gameData.heartCount, std::min(5, c.heartsAfter + 1));
        Object::Destroy(manager->gameObject());
        Engine::Step();
    }
}

TEST_F(UIManagerBaseTest, FullLivesHoldTheClockAndUnlimitedTimeStaysWithinADay) {
    struct Case {
        const char* name;
        int hearts;
        float clock;
        float infinite;
        double away;
        int heartsAfter;
        float clockAfter;
        float infiniteAfter;
    };
    // A day is 48 periods, so the cap has to hold against far more lives than fit, and the clock
    // must end at 1800 whatever was left on it. In the last case, subtracting a negative time away
    // would raise unlimited time to 86380 + 60 = 86440, more than the 86400 s of a day; it has to
    // stay as it was.
    const Case cases[] = {
        {"a day away at full lives", 5, 1800, 0, 86400, 5, 1800, 0},
        {"a day away, full on the way", 4, 600, 0, 86400.5, 5, 1800, 0},
        {"a partly run clock and a day away", 3, 1799.97f, 0, 87000, 5, 1800, 0},
        {"clock back a year", 5, 1800, 100, -365.0 * 86400, 5, 1800, 100},
        {"clock back a minute", 5, 1800, 86380, -60, 5, 1800, 86380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData saved;
        saved.heartCount = c.hearts;
        saved.curHeartCoolTime = c.clock;
        saved.heartInfiniteTime = c.infinite;
        auto* manager = ReturnAfter(saved, c.away);
        EXPECT_EQ(manager->gameData.heartCount, c.heartsAfter);
        EXPECT_FLOAT_EQ(manager->gameData.curHeartCoolTime, c.clockAfter);
        EXPECT_FLOAT_EQ(manager->gameData.heartInfiniteTime, c.infiniteAfter);
        EXPECT_FLOAT_EQ(manager->heartInfiniteTime, c.infiniteAfter);
        Object::Destroy(manager->gameObject());
        Engine::Step();
    }
}

// A clock moved back while the scene runs: the frames run on at real speed, the accounting adds
// nothing for the step, and setting the clock right again adds nothing either.
TEST_F(UIManagerBaseTest, AClockMovedBackInARunningSceneHoldsTheTimersAndSettingItRightGivesNothing) {
    GameData saved;
    saved.heartCount = 2;
    saved.curHeartCoolTime = 600;
    saved.heartInfiniteTime = 3600;
    saved.curCoinRewardAdCoolTime = 1000;
    auto* manager = ReturnAfter(saved, 0);
    const std::string stamped = manager->gameData.lastDateTime;
    // Ten hours are 20 periods. If the date stamped under the set-back clock were simply compared
    // after the correction, those hours would fill the lives and use up both timers.
    for (const double step : {-36000.0, 36000.0}) {
        SCOPED_TRACE(step < 0 ? "ten hours back" : "set right again");
        Engine::RunFrames(60, 1.0f);
        ASSERT_TRUE(Clock::Advance(step));
        Engine::RunFrames(60, 1.0f);
        // Accounts for the time after each step, so the backward and the forward jump are each met
        // by the accounting and do not cancel out unseen.
        manager->UpdateHeartUIData();  // as a life change accounts the time
    }
    // Four minutes of frames in all, each second counted once.
    EXPECT_EQ(manager->gameData.heartCount, 2);
    EXPECT_NEAR(manager->gameData.curHeartCoolTime, 600 - 240, 1);
    EXPECT_NEAR(manager->heartInfiniteTime, 3600 - 240, 1);
    EXPECT_NEAR(manager->gameData.curCoinRewardAdCoolTime, 1000 - 240, 1);
    // The stamp has to follow the four minutes of frames once the clock is right again. The dates
    // are parsed and compared as times, with a second of tolerance.
    EXPECT_GE(*DateTime::Parse(manager->gameData.lastDateTime), *DateTime::Parse(stamped) + TimeSpan::FromSeconds(239));
}
