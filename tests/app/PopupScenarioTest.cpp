// The scene's popups through the real game and its driver: addressed by "<popup>/<field>", closed
// ones press nothing, and the dump lists what is open.
#include "Scenario.h"

using scenario::ScenarioTest;

using PopupScenario = ScenarioTest;

TEST_F(PopupScenario, ClosedPopupsAreFoundByNameAndPressNothing) {
    auto r = Run(
        "start\n"
        "idle\n"
        "dump\n"                           // 2
        "press Confirm/confirmBtn\n"       // 3
        "press LevelClear/continueBtn\n"   // 4
        "press Shop/exitBtn\n"             // 5
        "press NoSuchPopup/exitBtn\n"      // 6: not there
        "idle\n"
        "dump\n"                           // 8
        "quit\n");
    ASSERT_EQ(r.replies.size(), 10u) << r.log;
    for (size_t i = 0; i < r.replies.size(); ++i) {
        if (i == 6) continue;
        EXPECT_TRUE(r.replies[i]["ok"].get<bool>()) << i << ": " << r.replies[i].dump();
    }
    EXPECT_FALSE(r.replies[6]["ok"].get<bool>());
    for (size_t i : {3u, 4u, 5u}) EXPECT_FALSE(r.replies[i]["clicked"].get<bool>()) << i << ": a closed popup takes no press";
    for (size_t i : {2u, 8u}) {
        EXPECT_EQ(r.replies[i]["popups"], nlohmann::json::array()) << i;
        EXPECT_EQ(r.replies[i]["popupCount"], 0) << i;
    }
}
