// The driver's board commands in process, on a level of the test's own.
#include "game/board/BoardFixture.h"

#include "driver/BoardCommands.h"
#include "driver/Driver.h"

#include <limits>
#include <sstream>

using namespace tn;
using namespace boardtest;

namespace {

class BoardCommandsTest : public BoardTest {
protected:
    nlohmann::json Run(const std::string& line) {
        out.str("");
        driver.ExecuteLine(line);
        return nlohmann::json::parse(out.str());
    }
    std::ostringstream out;
    Driver driver{out};
};

} // namespace

TEST_F(BoardCommandsTest, TapTileAnswersOnlyForATileItCanReallyTap) {
    RegisterBoardCommands(driver);
    WriteStage(1, {Row(6, 2)});
    BuildScene();
    StartLevel();
    struct Case {
        const char* line;
        bool ok;
        const char* error;  // part of the error text
    };
    const Case cases[] = {
        {"tap-tile 0 -3 -3", true, ""},
        {"tap-tile 0 -3 -3", false, "already taken"},
        {"tap-tile 0 9 9", false, "no tile"},
        {"tap-tile 0 nan -3", false, "no tile"},
        {"tap-tile x -3 -3", false, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = Run(c.line);
        EXPECT_EQ(r["ok"], c.ok) << r.dump();
        if (!c.ok) {
            EXPECT_NE(r["error"].get<std::string>().find(c.error), std::string::npos) << r.dump();
        }
    }
    // A camera lost in space gives the tile no screen point: refused, not a tap at nulls.
    Camera::main()->transform()->SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, -10});
    auto r = Run("tap-tile 0 -2 -3");
    EXPECT_EQ(r["ok"], false) << r.dump();
    EXPECT_NE(r.value("error", std::string()).find("no screen point"), std::string::npos) << r.dump();
    EXPECT_EQ(checker->gatheredTileList.size(), 1u) << "only the first tap took a tile";
}
