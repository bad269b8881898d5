// The lobby's daily bonus page in the real lobby scene: the week's reset (once per new week,
// whatever saved in between, and never on the first day), the day cells' looks and texts, the
// play label and badge, and the play button that marks today played at once and starts today's
// daily stage in the level scene.
#include "game/ResetWorld.h"

#include "board/StageManager.h"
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
#include "serialize/JsonUtility.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "ui/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>
#include <optional>
#include <string>

using namespace tn;

namespace {

using DailyLook = DailyLevelInfoUI::Look;

// 2026-03-02 and 2026-03-09 are Mondays.
DateTime DailyAt(int month, int day, int hour = 10) { return DateTime::FromParts(2026, month, day, hour, 0, 0); }

// Each test writes a record file, opens the real lobby on a chosen virtual day and reads what the
// lobby made of it. The usual order is RecordMadeOn, Save, OpenLobbyOn, checks through Live() and
// the page, then LeaveLobby before another record is written. The record and the prefs live in
// this fixture's own test directory.
class DailyBonusFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(PlayerPrefs::Open(data / "prefs.sqlite"));
        PlayerPrefs::SetInt("StageIndex", 2);  // past the first lessons
        Clock::SetVirtual(true);
        Localization::SetLanguage("en");
        Network::SetReachable(false);  // no opening offers over the page
        Display::OpenNull();
        InGameScene::Register();
        LoadingScene::Register();
        LobbyScene::Register();
    }
    void TearDown() override { tn::test::ResetWorld(); }

    // A record as the game makes it on `created`, with the first launch on `installed`.
    static GameData RecordMadeOn(DateTime created, DateTime installed) {
        // The clock must be set before the record is constructed, because a new record takes its
        // week start from the current day: made on 12 March it holds "2026-03-09". The clock stays
        // at this moment until OpenLobbyOn moves it.
        Clock::Set(created);
        GameData d;
        // The install day is set apart from the creation day, so a case can pair any two dates,
        // even a record made before the install day.
        d.firstEncountDateTime = installed.ToString();
        return d;
    }
    static void Save(const GameData& d) { ASSERT_TRUE(GameDataFile::Save(RecordPath(), d)); }
    static std::string RecordPath() { return GameDataFile::PathInStorage("/GameData.txt"); }

    // The lobby scene on `day`; its daily page has started.
    DailyBonusUI* OpenLobbyOn(DateTime day) {
        // The day has to be set before the scene loads, since the weekly check and the cells'
        // looks are worked out from the clock as the page starts.
        Clock::Set(day);
        EXPECT_TRUE(SceneManager::LoadSceneNow("Lobby"));
        Engine::RunFrames(3);
        return World::FindObjectOfType<DailyBonusUI>();
    }
    // An empty scene in between, so no lobby is left to save over the next record.
    static void LeaveLobby() {
        EXPECT_TRUE(SceneManager::LoadSceneNow(SceneLoader::LOADING_SCENE));
        Engine::RunFrames(1);
    }
    // The lobby's own record, not a copy, so use it only while a lobby is open. Save(Live())
    // writes back what the lobby changed.
    static GameData& Live() { return LobbyUIManager::Instance()->gameData; }
    // Reads at most seven cells and stops early if the page has fewer; a cell that isn't there
    // keeps the enum's zero value in the result.
    static std::array<DailyLook, 7> Looks(const DailyBonusUI* page) {
        std::array<DailyLook, 7> looks{};
        for (size_t i = 0; i < 7 && i < page->infoUIs.size(); ++i) looks[i] = page->infoUIs[i]->ShownLook();
        return looks;
    }

    test::TestDirectory data;
};

constexpr std::array<bool, 7> kDailyNone{};
// Index 0 is Monday and index 6 is Sunday, here and in the record's flags and coin amounts.
constexpr std::array<bool, 7> kDailyMondayOnly{true, false, false, false, false, false, false};

// One history of a record up to the opening of the page. The dates decide whether that opening
// falls in a new week; the flag picks whether the check can use the noted week or has to go by
// lastDay.
struct DailyWeekCase {
    const char* name;
    DateTime installed;
    DateTime lastSave;     // the record as the last weekly check left it
    std::optional<DateTime> laterSave;  // a save after that, before the page opens (it moves lastDay)
    bool fileFromBeforeTheWeekField;
    // The test opens the page a second time one hour later, so keep this before 23:00 or the
    // second opening lands on the next day.
    DateTime opened;
    // True expects set 2 with flags and coins cleared; false expects set 1 with Monday's flag and
    // its 120 coins kept.
    bool resets;
};

TEST_F(DailyBonusFixture, TheWeekResetsOncePerNewWeekWhateverSavedInBetween) {
    // In the Monday save case the record is made on Sunday 8 March, so its week starts on 2 March,
    // and the later save moves only lastDay to 9 March. Going by lastDay, the opening on the 9th
    // would look like the same day, but the noted week still differs and the reset happens. In the
    // install case the record's week is also an old one, yet nothing resets because install and
    // opening share a date.
    const DailyWeekCase cases[] = {
        {"last save Sunday, opened Monday", DailyAt(2, 1), DailyAt(3, 8), {}, false, DailyAt(3, 9), true},
        {"Tuesday to the next Tuesday", DailyAt(2, 1), DailyAt(3, 3), {}, false, DailyAt(3, 10), true},
        {"Monday morning to Monday night", DailyAt(2, 1), DailyAt(3, 9, 8), {}, false, DailyAt(3, 9, 21), false},
        {"Saturday to Sunday of one week", DailyAt(2, 1), DailyAt(3, 7), {}, false, DailyAt(3, 8), false},
        {"a save on Monday before the page opened", DailyAt(2, 1), DailyAt(3, 8), DailyAt(3, 9, 7), false,
         DailyAt(3, 9, 9), true},
        {"a save on Wednesday, last week's flags", DailyAt(2, 1), DailyAt(3, 6), DailyAt(3, 11, 7), false,
         DailyAt(3, 11, 9), true},
        {"the first day after install", DailyAt(3, 9, 8), DailyAt(3, 1), {}, false, DailyAt(3, 9, 20), false},
        {"an old file: Sunday to Monday by its last day", DailyAt(2, 1), DailyAt(3, 8), {}, true, DailyAt(3, 9), true},
        {"an old file: same Monday by its last day", DailyAt(2, 1), DailyAt(3, 9, 8), {}, true, DailyAt(3, 9, 20), false},
    };
    for (const DailyWeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameData d = RecordMadeOn(c.lastSave, c.installed);
        // Monday's flag and its 120 coins give a reset something to clear and a missing reset
        // something to keep.
        d.dailyBonusLevelPlayedDatas = kDailyMondayOnly;
        d.dailyBonusLevelUsedCoinAmounts = {120, 0, 0, 0, 0, 0, 0};
        // Only lastDay moves; the week start stays as lastSave left it, which is the state a save
        // without a weekly check leaves behind.
        if (c.laterSave) d.lastDay = c.laterSave->Date().ToString();  // every save writes lastDay
        std::string text = GameDataFile::ToText(d);
        if (c.fileFromBeforeTheWeekField) {
            // The field is taken out of the finished text because a GameData would write it out
            // again.
            Json json = *JsonUtility::ParseText(text);
            json.erase("dailyBonusWeekStartDay");
            text = JsonUtility::Dump(json);
        }
        ASSERT_TRUE(Files::WriteAtomic(RecordPath(), text));

        DailyBonusUI* page = OpenLobbyOn(c.opened);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Live().dailyBonusLevelIndex, c.resets ? 2 : 1);
        EXPECT_EQ(Live().dailyBonusLevelPlayedDatas, c.resets ? kDailyNone : kDailyMondayOnly);
        EXPECT_EQ(Live().dailyBonusLevelUsedCoinAmounts[0], c.resets ? 0 : 120);
        // Left out only for the install day case, the one row whose install and opening dates
        // match.
        if (c.installed.Date() != c.opened.Date()) {
            EXPECT_EQ(Live().dailyBonusWeekStartDay, GameData::WeekStartDayOf(c.opened)) << "the flags' week is noted";
        }

        // The page opened again later that day (after the scene change saved) resets nothing more.
        Save(Live());
        // Still the same date, so the week noted by the first opening has to hold the second one
        // back; a second reset would turn set 2 into set 1 again.
        OpenLobbyOn(c.opened.AddHours(1));
        EXPECT_EQ(Live().dailyBonusLevelIndex, c.resets ? 2 : 1) << "the set switches once";
        EXPECT_EQ(Live().dailyBonusLevelPlayedDatas, c.resets ? kDailyNone : kDailyMondayOnly);
        LeaveLobby();
    }
}

TEST_F(DailyBonusFixture, TheSetAlternatesWeekByWeek) {
    GameData d = RecordMadeOn(DailyAt(3, 1), DailyAt(2, 1));
    d.dailyBonusLevelIndex = 2;
    Save(d);
    OpenLobbyOn(DailyAt(3, 2));
    EXPECT_EQ(Live().dailyBonusLevelIndex, 1) << "2 -> 1";
    // The new index and week start must be in the file before the lobby goes, since the next
    // opening reads them from there.
    Save(Live());
    LeaveLobby();
    OpenLobbyOn(DailyAt(3, 23));  // two weeks later: one switch per opening of a new week
    EXPECT_EQ(Live().dailyBonusLevelIndex, 2);
}

TEST_F(DailyBonusFixture, AThursdayShowsTheWeekSoFarAndTodaysOpenLevel) {
    GameData d = RecordMadeOn(DailyAt(3, 9), DailyAt(2, 1));  // made on Monday: nothing played yet
    // Monday and Wednesday played, Tuesday missed. The record is from Monday of the same week, so
    // opening on Thursday keeps these flags.
    d.dailyBonusLevelPlayedDatas = {true, false, true, false, false, false, false};
    Save(d);
    DailyBonusUI* page = OpenLobbyOn(DailyAt(3, 12));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->infoUIs.size(), 7u);
    EXPECT_EQ(Looks(page), (std::array<DailyLook, 7>{DailyLook::Played, DailyLook::Skipped, DailyLook::Played,
                                                     DailyLook::Basic, DailyLook::After, DailyLook::After,
                                                     DailyLook::After}));
    const DailyLevelInfoUI* thursday = page->infoUIs[3].Get();
    EXPECT_EQ(thursday->dayDescText->text(), "DAY 4");
    EXPECT_EQ(thursday->dayText->text(), "DAY\r\n<size=66>4</size>");
    // The text key runs two ahead of the cell's index: Thursday is index 3 and uses 5, Sunday is
    // index 6 and uses 8.
    EXPECT_EQ(thursday->descText->text(), Localization::Get("daily_bonus_desc_5"));
    EXPECT_NE(thursday->descText->text().find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(page->infoUIs[6]->descText->text(), Localization::Get("daily_bonus_desc_8")) << "Sunday's line";
    EXPECT_EQ(page->infoUIs[6]->dayDescText->text(), "DAY 7") << "a later day has its texts too";

    // Counts the played flags, not the days gone by, so the skipped Tuesday is not in it.
    EXPECT_EQ(page->playedCount, 2);
    EXPECT_EQ(page->playBtnText->text(), Localization::Get("public_word_play") + " 2/7");
    EXPECT_EQ(page->playBtnText->text(), "Play 2/7");
    EXPECT_TRUE(page->markObj->activeSelf());
    EXPECT_TRUE(page->playBtn->interactable);

    // The play button wiggles to 8 degrees and back four times, 0.12 s a swing, rests 2.5 s, and
    // starts again.
    std::vector<float> angles;
    // 240 steps are four seconds at 60 a second, enough for the end of one wiggle, the whole rest
    // and the next start.
    for (int f = 0; f < 4 * 60; ++f) {
        Engine::Step();
        // Euler angles come back as 0 to 360, so a swing to the other side reads as 352 and is
        // turned into -8.
        const float z = page->playBtn->transform()->localEulerAngles().z;
        angles.push_back(z > 180 ? z - 360 : z);
    }
    EXPECT_NEAR(*std::max_element(angles.begin(), angles.begin() + 60), 8.0f, 0.3f);
    EXPECT_NEAR(*std::min_element(angles.begin(), angles.begin() + 60), -8.0f, 0.3f);
    int longestRest = 0;
    // Finds the longest run of samples within 0.01 degrees of zero. Swings that pass through zero
    // make only short runs, so the longest is the rest: 2.5 s at 60 steps a second is 150.
    for (size_t i = 0, run = 0; i < angles.size(); ++i) {
        run = std::abs(angles[i]) < 0.01f ? run + 1 : 0;
        longestRest = std::max(longestRest, static_cast<int>(run));
    }
    EXPECT_NEAR(longestRest, 150, 3) << "the rest between two wiggles";
    int wiggles = 0;
    for (size_t i = 1; i < angles.size(); ++i) wiggles += std::abs(angles[i - 1]) < 0.01f && std::abs(angles[i]) >= 0.01f;
    EXPECT_EQ(wiggles, 1) << "a second wiggle after the rest (the first began before the samples)";
}

TEST_F(DailyBonusFixture, StartingTodaysLevelMarksItPlayedAtOnceAndLoadsTheDailyStage) {
    GameData d = RecordMadeOn(DailyAt(3, 9), DailyAt(2, 1));
    Save(d);
    DailyBonusUI* page = OpenLobbyOn(DailyAt(3, 12));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(EventSystem::current()->Click(page->playBtn->gameObject()));
    // No frame has run since the click, so the flag is set by the click itself and not by the
    // level's loading or end.
    EXPECT_TRUE(Live().dailyBonusLevelPlayedDatas[3]) << "a started level counts as played at once";
    EXPECT_FALSE(page->playBtn->interactable);
    EXPECT_FALSE(page->markObj->activeSelf());

    // All the conditions are needed: the scene can be active before its StageManager exists, and
    // the folder can be known while the stage is still loading.
    ASSERT_TRUE(Engine::RunUntil(
        [] {
            const StageManager* sm = World::FindObjectOfType<StageManager>();
            return SceneManager::activeSceneName() == "InGame" && sm && !sm->loadedStageFolder().empty() &&
                   !sm->IsLoading();
        },
        900));
    const StageManager* sm = World::FindObjectOfType<StageManager>();
    EXPECT_EQ(sm->stageType, eStageType::DailyBonus);
    // The folder is made of the set's index, 1 here, and the weekday's name.
    EXPECT_EQ(sm->loadedStageFolder(), "StageData/DailyBonus/1/Thursday");

    // Left unfinished: back in the lobby the play button stays off until tomorrow.
    SceneLoader::Instance()->LoadScene(false, "", "Lobby", nullptr);
    ASSERT_TRUE(Engine::RunUntil([] { return SceneManager::activeSceneName() == "Lobby" && !SceneLoader::Instance()->IsChanging(); }, 900));
    // The earlier pointer belonged to the lobby that was left, so the page has to be looked up
    // again.
    page = World::FindObjectOfType<DailyBonusUI>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->playBtn->interactable);
    EXPECT_FALSE(page->markObj->activeSelf());
    EXPECT_FALSE(page->IsWiggling());
    EXPECT_EQ(page->playBtnText->text(), "Play 1/7");
    EXPECT_EQ(Looks(page)[3], DailyLook::Played);

    Save(Live());
    LeaveLobby();
    // Friday of the same week, so no reset comes in and Thursday's flag is still there.
    page = OpenLobbyOn(DailyAt(3, 13));
    EXPECT_TRUE(page->playBtn->interactable) << "tomorrow's level is open";
    EXPECT_EQ(Looks(page)[3], DailyLook::Played);
}

// Needs no lobby or files, so it does without the fixture and has to set up the virtual clock and
// reset the world itself.
TEST(DailyBonusRecordTest, AFileFromBeforeTheWeekFieldLoadsWithoutIt) {
    Clock::SetVirtual(true);
    Clock::Set(DailyAt(3, 12));
    GameData made;
    EXPECT_EQ(made.dailyBonusWeekStartDay, "2026-03-09") << "a new record's flags are this week's";
    made.coin = 777;
    Json json = JsonUtility::ToJsonValue(made);
    // The second key from the end, so one newer field follows it. This relies on the JSON keeping
    // its keys in the order they were written.
    EXPECT_EQ(std::prev(json.end(), 2).key(), "dailyBonusWeekStartDay") << "appended after every older field";
    json.erase("dailyBonusWeekStartDay");
    json.erase("owedRewardAmounts");
    GameData loaded;
    ASSERT_TRUE(GameDataFile::Parse(JsonUtility::Dump(json), loaded, nullptr, nullptr));
    EXPECT_EQ(loaded.coin, 777);
    // The constructor had already filled this with the current week's start, so the check shows
    // that parsing replaces that default when the key is absent. Keeping it would make old flags
    // pass for this week's.
    EXPECT_EQ(loaded.dailyBonusWeekStartDay, "") << "unknown: the check goes by lastDay";
    tn::test::ResetWorld();
}

} // namespace
