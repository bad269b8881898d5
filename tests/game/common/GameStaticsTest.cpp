// The game's own statics come back to a fresh run's values in one call.
#include "game/UplinkFakes.h"
#include "board/IReviewPrompt.h"
#include "board/IStageTutorial.h"
#include "common/Uplink.h"
#include "ingame/ILevelFailScreen.h"
#include "ingame/Tutorial.h"
#include "common/GameClock.h"
#include "common/GameStatics.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "economy/PiggyBankPopup.h"
#include "levelend/IBuildableRooms.h"
#include "levelend/LevelClearPopup.h"
#include "lobby/TitleUI.h"
#include "game/ResetWorld.h"
#include "player/GameData.h"
#include "player/GameDataFile.h"
#include "resources/Resources.h"
#include "services/AnalyticsSystem.h"
#include "services/Predefined.h"
#include "storage/Files.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "uiframework/IRoomRecords.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace {

using tn::test::TestDirectory;

// Checks that one GameStatics::ResetAll call undoes what a run leaves in the registered statics.
// Each row of Statics() pairs a registered name with a step that dirties some state and a check
// that reads it back. The main test dirties every row, resets once, then checks every row again,
// so all the leftovers exist side by side before the reset. A second test covers registering twice
// under one name. The stage writer numbers its folders from 1, so writing three after two adds
// only the third.
void WriteStages(const TestDirectory& root, int count) {
    for (int s = 1; s <= count; ++s) root.Write("StageData/Normal/Stage000" + std::to_string(s) + "/1.json", "{}");
}

// Served asks of the stage loader and the level screen, as a later round plugs them in.
struct GameStaticsAnswers : IStageTutorial, IReviewPrompt, ILevelFailScreen {
    bool PlayTutorial(int) override { return true; }
    bool OpenReviewPopup(int) override { return true; }
    PopupScreen* SetLevelFailPopup(eFailCase) override { return nullptr; }
};
// One object fills three slots. It lives as long as the program because a slot still points at it
// after the set step has returned, and the rows only ask whether a slot is filled.
GameStaticsAnswers gameStaticsAnswers;

// A registered static: `set` gives it a value a run would leave behind, `fresh` tells whether it
// reads as a fresh run's again.
struct GameStatic {
    // Has to match an entry of GameStatics::Names() exactly. Several rows share "Uplink slots"
    // because that single registration empties the slots of all interfaces.
    const char* registeredAs;
    // Returns void, which gtest's ASSERT macros need inside a lambda. A failed ASSERT leaves only
    // this step, and the test goes on with the next check.
    std::function<void(const TestDirectory&)> set;
    // Called twice per row: it must say false after set and true after ResetAll. A check that put
    // the state back itself would hide a missing reset.
    std::function<bool(const TestDirectory&)> fresh;
};

// Room answers a run leaves plugged in.
struct GameStaticsTestRooms final : IRoomRecords {
    void ResetRoomsAfterCloudLoad() override {}
    void RecordSaved() override {}
} gameStaticsTestRooms;
struct GameStaticsTestBuildable final : IBuildableRooms {
    // Has to answer true, because the row checks through LevelClearPopup::IsBuildableMetaExist().
    // With false, a filled slot would look the same as an empty one.
    bool IsBuildableMetaExist() const override { return true; }
} gameStaticsTestBuildable;

// The rows are built on the first call and kept, so both loops of the test walk the same table in
// the same order.
const std::vector<GameStatic>& Statics() {
    static const std::vector<GameStatic> all = {
        {"Util", [](const TestDirectory& root) {
             Util::SetPopupCount(2);
             tn::Resources::SetRoot(root.Path());
             WriteStages(root, 2);
             // This call is what makes Util remember a count of 2. Without it the first count
             // would happen in the check, find three stages and look fresh before any reset.
             ASSERT_EQ(Util::GetMapCount(), 2);
             WriteStages(root, 3);  // a count kept from before does not see the third
         },
         [](const TestDirectory&) { return Util::PopupCount() == 0 && Util::GetMapCount() == 3; }},
        {"Predefined", [](const TestDirectory&) {
             // Each value differs from its fresh one (false, 0 and empty), and the check asks for
             // all three to be back.
             Predefined::Review_Enabled = true;
             Predefined::Interstitial_Clear_PlayableLevel = 12;
             Predefined::Notice_Desc = "closed for repairs";
         },
         [](const TestDirectory&) {
             return !Predefined::Review_Enabled && Predefined::Interstitial_Clear_PlayableLevel == 0 &&
                    Predefined::Notice_Desc.empty();
         }},
        {"AnalyticsSystem", [](const TestDirectory&) {
             AnalyticsSystem::UUID = "an-installation";
             AnalyticsSystem::parameters.emplace_back("half", "built");
         },
         [](const TestDirectory&) { return AnalyticsSystem::UUID.empty() && AnalyticsSystem::parameters.empty(); }},
        {"Uplink slots", [](const TestDirectory&) { tn::test::HearSounds([](const std::string&) {}); },
         [](const TestDirectory&) { return !Uplink<ISoundListener>::Get(); }},
        {"Uplink slots", [](const TestDirectory&) {
             Uplink<IStageTutorial>::Plug(&gameStaticsAnswers);
             Uplink<IReviewPrompt>::Plug(&gameStaticsAnswers);
             Uplink<ILevelFailScreen>::Plug(&gameStaticsAnswers);
         },
         [](const TestDirectory&) {
             return !Uplink<IStageTutorial>::Get() && !Uplink<IReviewPrompt>::Get() &&
                    !Uplink<ILevelFailScreen>::Get();
         }},
        {"Tutorial::Self", [](const TestDirectory&) {
             // The scene's overlay, left behind alive (a run that never tore its scene down).
             tn::GameObject::Create("Tutorial")->AddComponent<Tutorial>();
         },
         [](const TestDirectory&) { return !Tutorial::Self; }},
        {"Uplink slots", [](const TestDirectory&) {
             Uplink<IRoomRecords>::Plug(&gameStaticsTestRooms);
             // Fills a second slot in the same row, so the row passes only when both the room
             // records and the scene loader are gone.
             tn::test::PlugSceneLoader([](bool, const std::string&, const std::string&, std::function<void()>) {});
         },
         [](const TestDirectory&) { return !Uplink<IRoomRecords>::Get() && !Uplink<ISceneLoader>::Get(); }},
        {"Uplink slots", [](const TestDirectory&) { tn::test::PlugTitlePlatform([] { return false; }); },
         [](const TestDirectory&) { return !Uplink<ITitlePlatform>::Get(); }},
        {"PiggyBankPopup thresholds", [](const TestDirectory&) { PiggyBankPopup::amounts = {10, 20}; },
         [](const TestDirectory&) { return PiggyBankPopup::amounts[0] == 250 && PiggyBankPopup::amounts[1] == 500; }},
        {"Uplink slots", [](const TestDirectory&) { Uplink<IBuildableRooms>::Plug(&gameStaticsTestBuildable); },
         [](const TestDirectory&) { return !LevelClearPopup::IsBuildableMetaExist(); }},
        {"GameClock latest moment", [](const TestDirectory&) { GameClock::Observe(tn::DateTime::FromParts(9000, 1, 1)); },
         [](const TestDirectory&) { return GameClock::Now() < tn::DateTime::FromParts(9000, 1, 1); }},
        {"GameDataFile unreadable files", [](const TestDirectory& dir) {
             const std::string path = dir.Write("GameData.txt", "{}");
             // Fails reads of this one path and lets others through. The path is captured by value
             // because the handler is kept after this statement.
             tn::Files::SetReadFault([path](const std::string& p) { return p == path ? EIO : 0; });
             GameDataFile::Load(path);
             // The fault goes away before the check runs, so a refused Save can only come from
             // what Load remembered about the file, not from a read that still fails.
             tn::Files::SetReadFault(nullptr);
         },
         [](const TestDirectory& dir) {
             // A file that could not be read this run is never saved over; a fresh run reads it again.
             return GameDataFile::Save(dir / "GameData.txt", GameData{});
         }},
    };
    return all;
}

class GameStaticsTest : public ::testing::Test {
protected:
    // Cleans up what ResetAll does not cover, such as the Tutorial object left alive above. It
    // runs before the fixture's members are destroyed, so the test directory still exists at that
    // point.
    void TearDown() override { tn::test::ResetWorld(); }
    TestDirectory dir;
    tn::test::LogCapture log;
};

TEST_F(GameStaticsTest, ResetAllPutsEveryRegisteredStaticBack) {
    const std::vector<std::string> names = GameStatics::Names();
    for (const GameStatic& s : Statics()) {
        SCOPED_TRACE(s.registeredAs);
        EXPECT_NE(std::find(names.begin(), names.end(), s.registeredAs), names.end()) << "registered";
        // The steps pile up without a reset in between, so a new row must not touch state that an
        // earlier row checks.
        s.set(dir);
        EXPECT_FALSE(s.fresh(dir)) << "the value a run left shows";
    }
    GameStatics::ResetAll();
    // Starts only after every static has been reset, so a reset that dirtied another row's state
    // would show here too.
    for (const GameStatic& s : Statics()) {
        SCOPED_TRACE(s.registeredAs);
        EXPECT_TRUE(s.fresh(dir)) << "back after ResetAll";
    }
}

TEST_F(GameStaticsTest, RegisteringAgainUnderOneNameReplacesTheReset) {
    int first = 0, second = 0;
    GameStatics::Register("test: replaced", [&] { ++first; });
    // The second registration takes the place of the first, so one ResetAll leaves first at 0 and
    // second at 1. Had both been kept, first would read 1 and the name would be listed twice.
    GameStatics::Register("test: replaced", [&] { ++second; });
    GameStatics::ResetAll();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const std::vector<std::string> names = GameStatics::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test: replaced"), 1);
    GameStatics::Register("test: replaced", nullptr);  // the locals above go with this test
}

} // namespace
