// Stage folders by stage number, type and weekday; the number of normal stages counted from the
// stage files and kept; the number of rooms that follows from it.
#include "common/eStageType.h"
#include "core/Clock.h"
#include "engine/storage/TestDirectory.h"
#include "game/ResetWorld.h"
#include "resources/Resources.h"
#include "support/Util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tn;

namespace {

// Every test here gets its own resource root and a virtual clock standing on a Wednesday, so
// weekday folders and stage counts depend only on what the test itself sets or writes. Util
// remembers the stage count between calls. SetUp therefore forgets it after switching the root, or
// a count from an earlier test's files would still be answered.
class StagePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::SetVirtual(true);
        Clock::Set(DateTime::FromParts(2026, 1, 7, 9, 0, 0));  // a Wednesday
        Resources::SetRoot(root.Path());
        Util::ForgetStageCounts();
    }
    void TearDown() override { tn::test::ResetWorld(); }
    test::TestDirectory root;
};

} // namespace

TEST_F(StagePathsTest, FolderOfEachStageType) {
    struct Case {
        int stage;
        eStageType type;
        int dailyIndex;
        const char* path;
    };
    // The stage number is padded to at least four digits and never cut: 7 gives Stage0007, 12345
    // gives Stage12345. Stage 5 leaves no trace in the last two paths: a daily bonus is found by
    // index and weekday, and the Before folder by neither, with its slash kept.
    const Case cases[] = {
        {1, eStageType::Normal, 1, "StageData/Normal/Stage0001"},
        {7, eStageType::Normal, 1, "StageData/Normal/Stage0007"},
        {123, eStageType::Normal, 1, "StageData/Normal/Stage0123"},
        {10000, eStageType::Normal, 1, "StageData/Normal/Stage10000"},
        {12345, eStageType::Normal, 1, "StageData/Normal/Stage12345"},
        {5, eStageType::DailyBonus, 2, "StageData/DailyBonus/2/Wednesday"},
        {5, eStageType::Before, 2, "StageData/Before/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Util::GetStageDataPath(c.stage, c.type, c.dailyIndex), c.path);
    }
    Clock::Set(DateTime::FromParts(2026, 1, 11, 23, 59, 59));
    EXPECT_EQ(Util::GetStageDataPath(1, eStageType::DailyBonus, 1), "StageData/DailyBonus/1/Sunday")
        << "the weekday is read at each call";
}

TEST_F(StagePathsTest, RoomsFollowTheNumberOfStages) {
    struct Case {
        int maps;
        int rooms;
    };
    // The later rows stand in pairs on both sides of a step: 50 and 51, 129 and 130, 169 and 170.
    // No stages still give one room, and 1000 stages give no more than 170 do.
    const Case cases[] = {{0, 1}, {50, 2}, {51, 3}, {129, 3}, {130, 4}, {169, 4}, {170, 5}, {1000, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maps);
        EXPECT_EQ(Util::RoomCountFor(c.maps), c.rooms);
    }
}

TEST_F(StagePathsTest, StagesAreCountedByTheirFirstSubStageOnceAndKept) {
    root.Write("StageData/Normal/Stage0001/1.json", "{}");
    root.Write("StageData/Normal/Stage0001/2.json", "{}");
    // The extension does not matter: a .txt or .csv first sub-stage makes a stage as a .json one
    // does.
    root.Write("StageData/Normal/Stage0002/1.txt", "{}");
    root.Write("StageData/Normal/Stage0003/1.csv", "{}");
    root.Write("StageData/Normal/Stage0004/2.json", "{}");  // no first sub-stage: not a stage
    root.Write("StageData/DailyBonus/1/Monday/1.json", "{}");
    // Stages 1, 2 and 3 count, the two files of stage 1 as one; the daily bonus file lies outside
    // the Normal folder and adds nothing.
    EXPECT_EQ(Util::GetMapCount(), 3);
    EXPECT_EQ(Util::GetRoomCount(), 1);

    root.Write("StageData/Normal/Stage0005/1.json", "{}");
    EXPECT_EQ(Util::GetMapCount(), 3) << "kept from the first count";
    Util::ForgetStageCounts();
    EXPECT_EQ(Util::GetMapCount(), 4);
}
