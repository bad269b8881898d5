// The driver scenarios of tests/scenarios/<Name>.txt against the real game, each on hand-made stage
// files of its own (tests/scenarios/<Name>/, layered over the shipped assets). Every reply is checked
// for `ok` (a line whose comment says "fails" must answer ok:false); tagged lines ("@name") are then
// checked for what they say.
#include "Scenario.h"
#include "TestPaths.h"

#include <map>
#include <regex>

using scenario::ScenarioTest;

namespace {

struct FlowScript {
    std::string text;
    std::vector<std::string> commands;   // one per reply, in order
    std::vector<bool> fails;             // the reply must be ok:false
    std::map<std::string, size_t> tags;  // "@name" -> reply index
};

std::filesystem::path FlowScenarioDir() { return std::filesystem::path(TN_TEST_DATA_DIR) / "scenarios"; }

FlowScript LoadFlowScript(const std::string& name) {
    std::ifstream in(FlowScenarioDir() / (name + ".txt"));
    FlowScript s;
    static const std::regex tag(R"(@(\w+))");
    for (std::string line; std::getline(in, line);) {
        s.text += line + "\n";
        const std::string command = line.substr(0, line.find('#'));
        if (command.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string comment = line.find('#') == std::string::npos ? "" : line.substr(line.find('#'));
        std::smatch m;
        if (std::regex_search(comment, m, tag)) s.tags[m[1]] = s.commands.size();
        s.fails.push_back(comment.find("fails") != std::string::npos);
        s.commands.push_back(command);
    }
    return s;
}

std::vector<std::string> FlowTypes(const nlohmann::json& tiles) {
    std::vector<std::string> out;
    for (const auto& t : tiles) out.push_back(t["type"]);
    return out;
}

// The board tile at (x, y) of file layer 0, or null.
nlohmann::json FlowBoardTile(const nlohmann::json& dump, float x, float y) {
    for (const auto& t : dump["board"])
        if (t["layer"] == 0 && t["x"] == x && t["y"] == y) return t;
    return nullptr;
}

class FlowScenario : public ScenarioTest {
protected:
    // Runs the named scenario on its own stage files; every reply's `ok` is checked here.
    void RunFlow(const std::string& name, const std::string& extraArgs = "") {
        script = LoadFlowScript(name);
        ASSERT_FALSE(script.commands.empty()) << name;
        std::string args = extraArgs;
        if (std::filesystem::exists(FlowScenarioDir() / name))
            args += " --assets-overlay '" + (FlowScenarioDir() / name).string() + "'";
        result = Run(script.text, args);
        ASSERT_EQ(result.replies.size(), script.commands.size()) << result.log;
        bool anyFails = false;
        for (size_t i = 0; i < result.replies.size(); ++i) {
            EXPECT_EQ(result.replies[i]["ok"], !script.fails[i]) << script.commands[i] << " -> " << result.replies[i].dump();
            anyFails = anyFails || script.fails[i];
        }
        EXPECT_EQ(result.exitCode, anyFails ? 1 : 0);
    }
    const nlohmann::json& R(const std::string& tag) const { return result.replies.at(script.tags.at(tag)); }
    const nlohmann::json& Record(const std::string& tag) const { return R(tag)["gameData"]; }

    FlowScript script;
    scenario::Result result;
};

using V = std::vector<std::string>;

} // namespace

TEST_F(FlowScenario, TheBasicLessonWaitsForItsThreeTapsAndIdleSettlesMeanwhile) {
    RunFlow("BasicLesson");
    // The lesson holds the busy flag while it waits: `idle` answers as soon as nothing moves.
    EXPECT_EQ(R("waits")["idle"], true);
    EXPECT_EQ(R("waits")["waiting"], "lesson");
    EXPECT_LT(R("waits")["frames"].get<int>(), 300) << "not the whole 30 s";
    EXPECT_EQ(R("held")["isAnyActing"], true);

    EXPECT_EQ(R("noTouch")["clicked"], true) << "the marked tile's button takes the press";
    EXPECT_TRUE(R("stepKept")["tray"].empty()) << "but no tile lies under a touch: nothing is taken";
    EXPECT_EQ(R("stepKept")["board"].size(), 6u);
    EXPECT_EQ(R("secondStep")["waiting"], "lesson") << "one tap is one step";

    EXPECT_EQ(R("released")["idle"], true);
    EXPECT_EQ(R("released")["waiting"], nullptr);
    EXPECT_EQ(R("played")["isAnyActing"], false);
    EXPECT_TRUE(R("played")["tray"].empty()) << "the three marked tiles matched";
    EXPECT_EQ(R("played")["board"].size(), 3u);
    EXPECT_EQ(FlowTypes(R("freePlay")["tray"]), V{"Tile_02"}) << "play is free after the lesson";
}

TEST_F(FlowScenario, UndoReturnsTheLastTileAndPutDownMovesTheFirstThree) {
    RunFlow("Boosters");
    EXPECT_EQ(R("undo")["clicked"], true);
    EXPECT_EQ(FlowTypes(R("afterUndo")["tray"]), V{"Tile_01"}) << "X stays, Y comes back";
    const auto y = FlowBoardTile(R("afterUndo"), -2, 3);
    ASSERT_FALSE(y.is_null()) << R("afterUndo").dump();
    EXPECT_EQ(y["type"], "Tile_02");
    EXPECT_EQ(y["touchable"], true);
    EXPECT_EQ(Record("afterUndo")["undoItemCount"], 1);

    EXPECT_EQ(FlowTypes(R("beforePutDown")["tray"]), (V{"Tile_01", "Tile_01", "Tile_02", "Tile_03"}));
    EXPECT_EQ(R("putDown")["clicked"], true);
    EXPECT_EQ(FlowTypes(R("afterPutDown")["putDown"]), (V{"Tile_01", "Tile_01", "Tile_02"}));
    EXPECT_EQ(FlowTypes(R("afterPutDown")["tray"]), V{"Tile_03"});
    EXPECT_EQ(Record("afterPutDown")["putDownItemCount"], 0);
    EXPECT_EQ(R("afterPutDown")["isAnyActing"], false);
}

TEST_F(FlowScenario, BoostersDoNothingWhileTheBoardDropsInOrAfterTheLoss) {
    RunFlow("BoostersBlocked");
    EXPECT_EQ(R("dropping")["isAnyActing"], true) << "the press came while the board dropped in";
    EXPECT_EQ(Record("dropped")["shuffleItemCount"], 1);
    EXPECT_EQ(FlowTypes(R("dropped")["board"]), FlowTypes(R("dropping")["board"])) << "not shuffled";

    EXPECT_EQ(R("lost")["gameOver"], true);
    EXPECT_TRUE(R("lost")["popups"].empty()) << "the presses came before the fail screen";
    EXPECT_EQ(R("lost")["tray"].size(), 7u);
    EXPECT_TRUE(R("lost")["putDown"].empty());
    for (const char* count : {"putDownItemCount", "undoItemCount", "shuffleItemCount"}) {
        EXPECT_EQ(Record("lost")[count], 1) << count;
    }
    // FLOW-PENDING: the fail screen
}

TEST_F(FlowScenario, RecordSetWritesTheLiveRecordByTheFieldsOwnType) {
    RunFlow("Record");
    EXPECT_EQ(R("coin")["value"], 400);
    EXPECT_EQ(R("coinGet")["value"], 400);
    EXPECT_EQ(Record("dump")["coin"], 400) << "the dump reads the same record";
    EXPECT_EQ(R("lives")["value"], 0);
    EXPECT_EQ(R("flag")["value"], true);
    EXPECT_DOUBLE_EQ(R("float")["value"].get<double>(), 12.5);
    EXPECT_EQ(R("text")["value"], "2026-01-01 00:00:00");
    EXPECT_EQ(R("unchanged")["value"], 400) << "refused values leave the field alone";
    bool listed = false;
    for (const auto& c : R("help")["commands"])
        if (c["name"] == "record") listed = c["usage"].get<std::string>().find("record set FIELD VALUE") != std::string::npos;
    EXPECT_TRUE(listed) << R("help").dump();
}
