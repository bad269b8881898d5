// Every shipped sub-stage passes the same check the game runs when it loads one, so bad content
// is refused here instead of on a player's board.
#include "game/content/ContentTest.h"

#include "board/StageRecordValidator.h"
#include "serialize/JsonUtility.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

using StageRecordCheckTest = ContentTest;

TEST_F(StageRecordCheckTest, EveryShippedSubStageIsAcceptedWithoutWarnings) {
    const fs::path root = Assets() / "StageData";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), Assets()).string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const std::optional<tn::Json> parsed = tn::JsonUtility::ParseText(text.str(), &error);
        ASSERT_TRUE(parsed) << error;
        const StageRecordValidator::Report report = StageRecordValidator::Check(*parsed, name);
        EXPECT_TRUE(report.accepted()) << *report.refusal;
        EXPECT_TRUE(report.warnings.empty()) << ::testing::PrintToString(report.warnings);
        ++files;
    }
    EXPECT_GT(files, 0);
}
