// Every timer that counts down by wall time, against the wall clock moved while the game is away:
// back an hour and a day, forward an hour, a day and a year, and back a day then right again. A
// backward step is no time passed (time keeps running at real speed from the latest moment seen),
// a forward step keeps the usual arithmetic, and nothing is granted twice.
//
// One table: a row is one timer (how it is set up in the record, how it is read, what it reads
// after each move). A new timer adds a row; all rows share one record, so keep their fields apart.
#include "game/ResetWorld.h"

#include "common/GameClock.h"
#include "common/PrefKeys.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "engine/storage/TestDirectory.h"
#include "ingame/DailyLevelInfoUI.h"
#include "lobby/DailyBonusUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SceneLoader.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "player/GameData.h"
#include "player/GameDataFile.h"
#include "render/Display.h"
#include "scenes/InGameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/LobbyScene.h"
#include "services/Predefined.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tn;

namespace {

// A Wednesday morning; 2026-01-05 is that week's Monday.
const DateTime kClockMovesStart = DateTime::FromParts(2026, 1, 7, 9, 30, 15);
constexpr double kClockMovesHour = 3600;
constexpr double kClockMovesDay = 86400;
// Real time played after each start, in one-second frames.
constexpr int kClockMovesPlayedSeconds = 60;

struct ClockMove {
    const char* name;
    double seconds;           // how far the wall clock moves while the game is away
    bool thenRightAgain;      // after playing, away again and the clock set right
};

const ClockMove kClockMoves[] = {
    {"back an hour", -kClockMovesHour, false},
    {"back a day", -kClockMovesDay, false},
    {"forward an hour", kClockMovesHour, false},
    {"forward a day", kClockMovesDay, false},
    {"forward a year", 365 * kClockMovesDay, false},
    {"back a day, then right again", -kClockMovesDay, true},
};
constexpr size_t kClockMoveCount = std::size(kClockMoves);

struct ClockTimer {
    const char* name;
    std::function<void(GameData&)> prepare;           // its part of the record before the move
    std::function<std::string(LobbyUIManager&)> read;  // what the player would see after it
    std::array<const char*, kClockMoveCount> expected;  // one per move, in the order above
};

std::string ClockMovesLook(DailyLevelInfoUI::Look look) {
    switch (look) {
    case DailyLevelInfoUI::Look::Basic: return "open";
    case DailyLevelInfoUI::Look::Played: return "played";
    case DailyLevelInfoUI::Look::Skipped: return "skipped";
    case DailyLevelInfoUI::Look::After: return "later";
    case DailyLevelInfoUI::Look::None: break;
    }
    return "none";
}

const std::vector<ClockTimer>& ClockTimers() {
    static const std::vector<ClockTimer> timers = {
        {"lives clock",
         [](GameData& d) {
             d.heartCount = 2;
             d.curHeartCoolTime = 600;
         },
         [](LobbyUIManager& ui) {
             return fmt::format("{} lives, {} s", ui.gameData.heartCount, std::lround(ui.gameData.curHeartCoolTime));
         },
         {"2 lives, 540 s", "2 lives, 540 s", "4 lives, 540 s", "5 lives, 1800 s", "5 lives, 1800 s", "2 lives, 540 s"}},
        {"unlimited lives",
         [](GameData& d) { d.heartInfiniteTime = 3600; },
         [](LobbyUIManager& ui) { return fmt::format("{} s", std::lround(ui.heartInfiniteTime)); },
         {"3540 s", "3540 s", "0 s", "0 s", "0 s", "3540 s"}},
        {"coin ad cooldown",
         [](GameData& d) { d.curCoinRewardAdCoolTime = 1000; },
         [](LobbyUIManager& ui) { return fmt::format("{} s", ui.gameData.curCoinRewardAdCoolTime); },
         {"940 s", "940 s", "0 s", "0 s", "0 s", "940 s"}},
        {"rewarded ad's first offer, 30 s to go",
         [](GameData& d) {
             d.coin = 10;  // cannot pay for a spin
             d.lastStarterPackOpenedDateTime =
                 kClockMovesStart.AddSeconds(-(Predefined::Reward_DailySpin_Timer_FirstStock - 30)).ToString();
         },
         [](LobbyUIManager& ui) { return std::string(ui.gameData.CanProvideRewardAD("DailySpin") ? "offered" : "not yet"); },
         {"offered", "offered", "offered", "offered", "offered", "offered"}},
        {"rewarded ad stock and the life-full notice of the day",
         [](GameData& d) { d.fillLifeRewardedCount = Predefined::Reward_FillLife_StockCount; },
         [](LobbyUIManager& ui) {
             return fmt::format("{} watched, notice {}", ui.gameData.fillLifeRewardedCount,
                                PlayerPrefs::GetInt(PrefKeys::HeartNotiRepeatedCount) > 0 ? "sent" : "due");
         },
         {"2 watched, notice sent", "2 watched, notice sent", "2 watched, notice sent", "0 watched, notice due",
          "0 watched, notice due", "2 watched, notice sent"}},
        {"daily bonus days",
         [](GameData& d) {
             // Monday played, Tuesday skipped, today's (Wednesday's) level started.
             d.dailyBonusLevelPlayedDatas = {true, false, true, false, false, false, false};
             d.dailyBonusWeekStartDay = "2026-01-05";
         },
         [](LobbyUIManager& ui) {
             const DailyBonusUI* page = World::FindObjectOfType<DailyBonusUI>();
             if (!page) return std::string("no page");
             std::string cells;
             for (const auto& cell : page->infoUIs) cells += (cells.empty() ? "" : " ") + ClockMovesLook(cell->ShownLook());
             return fmt::format("set {}: {}; play {}", ui.gameData.dailyBonusLevelIndex, cells,
                                page->playBtn->interactable ? "open" : "closed");
         },
         {"set 1: played skipped played later later later later; play closed",
          "set 1: played skipped played later later later later; play closed",
          "set 1: played skipped played later later later later; play closed",
          "set 1: played skipped played open later later later; play open",
          "set 2: skipped skipped skipped open later later later; play open",
          "set 1: played skipped played later later later later; play closed"}},
    };
    return timers;
}

class ClockMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(PlayerPrefs::Open(data / "prefs.sqlite"));
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 2);  // past the first lessons
        PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, 1);  // today's life-full notice went out
        Clock::SetVirtual(true);
        Localization::SetLanguage("en");
        Network::SetReachable(false);  // no opening offers over the pages
        Display::OpenNull();
        InGameScene::Register();
        LoadingScene::Register();
        LobbyScene::Register();
        Predefined::Reward_DailySpin_Timer_FirstStock = 3600;
        Predefined::Reward_DailySpin_StockCount = 3;
        Predefined::Reward_FillLife_StockCount = 2;
    }
    void TearDown() override { test::ResetWorld(); }

    // The app started afresh: a new run knows nothing but the files.
    static LobbyUIManager& Start() {
        GameClock::Reset();
        EXPECT_TRUE(SceneManager::LoadSceneNow(LobbyScene::NAME));
        Engine::RunFrames(3);
        return *LobbyUIManager::Instance();
    }
    // Saved as the app goes, and nothing of this run left to save again.
    static void Quit(LobbyUIManager& ui) {
        ui.SaveData();
        EXPECT_TRUE(SceneManager::LoadSceneNow(SceneLoader::LOADING_SCENE));
        Engine::RunFrames(1);
    }
    static void Play(int seconds) { Engine::RunFrames(seconds, 1.0f); }

    static void ExpectWithinTheirRanges(const GameData& d) {
        EXPECT_GE(d.heartCount, 0);
        EXPECT_LE(d.heartCount, d.maxheartCount);
        EXPECT_GT(d.curHeartCoolTime, 0);
        EXPECT_LE(d.curHeartCoolTime, d.heartCooltime);
        EXPECT_GE(d.heartInfiniteTime, 0);
        EXPECT_LE(d.heartInfiniteTime, GameData::kMaxInfiniteSeconds);
        EXPECT_GE(d.curCoinRewardAdCoolTime, 0);
        EXPECT_LE(d.curCoinRewardAdCoolTime, d.coinRewardAdCoolTime);
    }

    test::TestDirectory data;
};

} // namespace

TEST_F(ClockMovesTest, EveryWallClockTimerCountsABackwardStepAsNoTimeAndGrantsNothingTwice) {
    for (size_t m = 0; m < kClockMoveCount; ++m) {
        const ClockMove& move = kClockMoves[m];
        SCOPED_TRACE(move.name);
        Clock::Set(kClockMovesStart);
        GameData record;  // as a run that entered and saved just now left it
        record.lastUserEnterDateTime = kClockMovesStart.ToString();
        for (const ClockTimer& timer : ClockTimers()) timer.prepare(record);
        ASSERT_TRUE(Files::WriteAtomic(GameDataFile::PathInStorage("/GameData.txt"), GameDataFile::ToText(record)));
        PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, 1);

        ASSERT_TRUE(Clock::Advance(move.seconds));
        LobbyUIManager* ui = &Start();
        Play(kClockMovesPlayedSeconds);
        if (move.thenRightAgain) {
            // Saved while the clock was back, started again, then the clock set right.
            Quit(*ui);
            ui = &Start();
            Quit(*ui);
            ASSERT_TRUE(Clock::Advance(-move.seconds));
            ui = &Start();
        }
        ExpectWithinTheirRanges(ui->gameData);
        for (const ClockTimer& timer : ClockTimers()) EXPECT_EQ(timer.read(*ui), timer.expected[m]) << timer.name;

        // Saving holds the latest moment seen, never an earlier one.
        Quit(*ui);
        GameData saved;
        ASSERT_TRUE(GameDataFile::Parse(*Files::ReadAll(GameDataFile::PathInStorage("/GameData.txt")), saved));
        EXPECT_GE(*DateTime::Parse(saved.lastDateTime), kClockMovesStart);
        EXPECT_GE(*DateTime::Parse(saved.lastUserEnterDateTime), kClockMovesStart);
    }
}
