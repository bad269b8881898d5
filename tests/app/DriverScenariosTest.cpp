// The driver scenarios of tests/scenarios/<Name>.txt against the real game, each on hand-made stage
// files of its own (tests/scenarios/<Name>/, layered over the shipped assets). Every reply is checked
// for `ok` (a line whose comment says "fails" must answer ok:false); tagged lines ("@name") are then
// checked for what they say.
#include "Scenario.h"
#include "TestPaths.h"

#include <algorithm>
#include <map>
#include <regex>
#include <tuple>

using scenario::ScenarioTest;

namespace {

// `commands` and `fails` run in parallel, and the replies of the game share their index, so a tag
// leads to its reply directly. This holds only while each command gives exactly one reply.
struct FlowScript {
    std::string text;
    std::vector<std::string> commands;   // one per reply, in order
    std::vector<bool> fails;             // the reply must be ok:false
    std::map<std::string, size_t> tags;  // "@name" -> reply index
};

std::filesystem::path FlowScenarioDir() { return std::filesystem::path(TN_TEST_DATA_DIR) / "scenarios"; }

// Keeps the whole text for the game and, beside it, an index of the lines that get a reply. A line
// such as "dump # @lost fails" gives the command "dump ", the tag "lost" and an expected failure.
// A missing file gives an empty script, which RunFlow rejects.
FlowScript LoadFlowScript(const std::string& name) {
    std::ifstream in(FlowScenarioDir() / (name + ".txt"));
    FlowScript s;
    // Compiled once for all scripts. Only the first tag on a line is used.
    static const std::regex tag(R"(@(\w+))");
    for (std::string line; std::getline(in, line);) {
        s.text += line + "\n";
        const std::string command = line.substr(0, line.find('#'));
        // Blank lines and lines holding only a comment get no reply, so counting them would shift
        // every later index.
        if (command.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string comment = line.find('#') == std::string::npos ? "" : line.substr(line.find('#'));
        std::smatch m;
        // The command isn't stored yet, so the current size is the index it is about to get. A tag
        // used twice points to its last line.
        if (std::regex_search(comment, m, tag)) s.tags[m[1]] = s.commands.size();
        // A plain substring search: the word "fails" anywhere in a comment, even in ordinary
        // prose, makes the line expect ok:false.
        s.fails.push_back(comment.find("fails") != std::string::npos);
        s.commands.push_back(command);
    }
    return s;
}

// Keeps the order of the dump, so comparing two results checks positions as well as contents.
std::vector<std::string> FlowTypes(const nlohmann::json& tiles) {
    std::vector<std::string> out;
    for (const auto& t : tiles) out.push_back(t["type"]);
    return out;
}

// The board tile at (x, y) of file layer 0, or null.
nlohmann::json FlowBoardTile(const nlohmann::json& dump, float x, float y) {
    // Coordinates are compared exactly, which works for values a float holds without rounding,
    // such as the whole numbers used here.
    for (const auto& t : dump["board"])
        if (t["layer"] == 0 && t["x"] == x && t["y"] == y) return t;
    return nullptr;
}

// A test calls RunFlow first, then reads the tagged replies through R and Record. The game has
// already finished by then, so the checks look at recorded replies and their order doesn't
// influence the run.
class FlowScenario : public ScenarioTest {
protected:
    // Runs the named scenario on the stage files of `stages` (its own name when empty); every
    // reply's `ok` is checked here.
    void RunFlow(const std::string& name, const std::string& stages = "", const std::string& extraArgs = "") {
        // Script and result are both replaced, so one test may call RunFlow several times, but
        // must check the replies of one run before starting the next.
        script = LoadFlowScript(name);
        ASSERT_FALSE(script.commands.empty()) << name;
        std::string args = extraArgs;
        const std::filesystem::path overlayDir = FlowScenarioDir() / (stages.empty() ? name : stages);
        // A scenario without a stage directory runs on the shipped assets alone.
        if (std::filesystem::exists(overlayDir)) args += " --assets-overlay '" + overlayDir.string() + "'";
        result = Run(script.text, args);
        // Must hold before the loop pairs replies with commands. An assertion here leaves only
        // this helper, though: the calling test goes on.
        ASSERT_EQ(result.replies.size(), script.commands.size()) << result.log;
        bool anyFails = false;
        for (size_t i = 0; i < result.replies.size(); ++i) {
            EXPECT_EQ(result.replies[i]["ok"], !script.fails[i]) << script.commands[i] << " -> " << result.replies[i].dump();
            anyFails = anyFails || script.fails[i];
        }
        // A single refused command turns the exit code to 1 even when the script expects it, so
        // the expected code depends on the marks in the script.
        EXPECT_EQ(result.exitCode, anyFails ? 1 : 0);
    }
    // Both lookups use at(), so a misspelt tag or a run cut short throws and fails the test
    // instead of reading some other reply. The result is const, so [] on it needs a key that
    // exists.
    const nlohmann::json& R(const std::string& tag) const { return result.replies.at(script.tags.at(tag)); }
    // The player's record as one dump saw it, so two tags give the values before and after a step.
    const nlohmann::json& Record(const std::string& tag) const { return R(tag)["gameData"]; }

    FlowScript script;
    scenario::Result result;
};

using FlowKinds = std::vector<std::string>;

} // namespace

TEST_F(FlowScenario, TheBasicLessonWaitsForItsThreeTapsAndIdleSettlesMeanwhile) {
    RunFlow("BasicLesson");
    // The lesson holds the busy flag while it waits: `idle` answers as soon as nothing moves.
    EXPECT_EQ(R("waits")["idle"], true);
    EXPECT_EQ(R("waits")["waiting"], "lesson");
    // The frame count shows that `idle` returned because it recognised the wait, not because its
    // time ran out.
    EXPECT_LT(R("waits")["frames"].get<int>(), 300) << "not the whole 30 s";
    EXPECT_EQ(R("held")["isAnyActing"], true);
    EXPECT_NE(R("noStage")["error"].get<std::string>().find("lesson"), std::string::npos) << R("noStage").dump();

    EXPECT_EQ(R("noTouch")["clicked"], true) << "the marked tile's button takes the press";
    EXPECT_TRUE(R("stepKept")["tray"].empty()) << "but no tile lies under a touch: nothing is taken";
    // The tray and the board are checked together: a tile taken by mistake would be missing here
    // even if it never reached the tray.
    EXPECT_EQ(R("stepKept")["board"].size(), 6u);
    EXPECT_EQ(R("secondStep")["waiting"], "lesson") << "one tap is one step";

    EXPECT_EQ(R("released")["idle"], true);
    EXPECT_EQ(R("released")["waiting"], nullptr);
    EXPECT_EQ(R("played")["isAnyActing"], false);
    EXPECT_TRUE(R("played")["tray"].empty()) << "the three marked tiles matched";
    // Six tiles less the three matched ones.
    EXPECT_EQ(R("played")["board"].size(), 3u);
    EXPECT_EQ(FlowTypes(R("freePlay")["tray"]), FlowKinds{"Tile_02"}) << "play is free after the lesson";
}

TEST_F(FlowScenario, UndoReturnsTheLastTileAndPutDownMovesTheFirstThree) {
    RunFlow("Boosters");
    EXPECT_EQ(R("undo")["clicked"], true);
    EXPECT_EQ(FlowTypes(R("afterUndo")["tray"]), FlowKinds{"Tile_01"}) << "X stays, Y comes back";
    // Looked up by its coordinates, which shows that the tile went back to that place and not just
    // somewhere on the board. The assertion comes before its fields are read.
    const auto y = FlowBoardTile(R("afterUndo"), -2, 3);
    ASSERT_FALSE(y.is_null()) << R("afterUndo").dump();
    EXPECT_EQ(y["type"], "Tile_02");
    EXPECT_EQ(y["touchable"], true);
    EXPECT_EQ(Record("afterUndo")["undoItemCount"], 1);

    // The tray before the booster, in order. The next checks split this list: its first three
    // entries move to the put-down row and the fourth stays.
    EXPECT_EQ(FlowTypes(R("beforePutDown")["tray"]), (FlowKinds{"Tile_01", "Tile_01", "Tile_02", "Tile_03"}));
    EXPECT_EQ(R("putDown")["clicked"], true);
    EXPECT_EQ(FlowTypes(R("afterPutDown")["putDown"]), (FlowKinds{"Tile_01", "Tile_01", "Tile_02"}));
    EXPECT_EQ(FlowTypes(R("afterPutDown")["tray"]), FlowKinds{"Tile_03"});
    EXPECT_EQ(Record("afterPutDown")["putDownItemCount"], 0);
    // The booster must give the busy flag back when it is done, or the board would take no more
    // input.
    EXPECT_EQ(R("afterPutDown")["isAnyActing"], false);
}

TEST_F(FlowScenario, BoostersDoNothingWhileTheBoardDropsInOrAfterTheLoss) {
    RunFlow("BoostersBlocked");
    EXPECT_EQ(R("dropping")["isAnyActing"], true) << "the press came while the board dropped in";
    // The count shows that the blocked press didn't use up the item, and the next line that it had
    // no effect on the board.
    EXPECT_EQ(Record("dropped")["shuffleItemCount"], 1);
    EXPECT_EQ(FlowTypes(R("dropped")["board"]), FlowTypes(R("dropping")["board"])) << "not shuffled";

    EXPECT_EQ(R("lost")["gameOver"], true);
    EXPECT_TRUE(R("lost")["popups"].empty()) << "the presses came before the fail screen";
    EXPECT_EQ(R("lost")["tray"].size(), 7u);
    EXPECT_TRUE(R("lost")["putDown"].empty());
    // Each booster is counted twice, at the loss and again with the fail screen up, so a press
    // that was held back and carried out late would show in the second reading.
    for (const char* count : {"putDownItemCount", "undoItemCount", "shuffleItemCount"}) {
        EXPECT_EQ(Record("lost")[count], 1) << count;
        EXPECT_EQ(Record("failScreen")[count], 1) << count;
    }
    EXPECT_EQ(R("failPutDown")["clicked"], false) << "the fail screen covers the boosters";
    EXPECT_EQ(R("failScreen")["gameOver"], true);
    EXPECT_EQ(R("failScreen")["tray"].size(), 7u);
    EXPECT_EQ(R("failScreen")["popups"], nlohmann::json::array({"LevelFail"}));
}

TEST_F(FlowScenario, RecordSetWritesTheLiveRecordByTheFieldsOwnType) {
    RunFlow("Record");
    // The tags go through the value types in turn: whole numbers, a flag, a fraction and a text,
    // each read back as the JSON type of its field.
    EXPECT_EQ(R("coin")["value"], 400);
    EXPECT_EQ(R("coinGet")["value"], 400);
    EXPECT_EQ(Record("dump")["coin"], 400) << "the dump reads the same record";
    EXPECT_EQ(R("lives")["value"], 0);
    EXPECT_EQ(R("flag")["value"], true);
    EXPECT_DOUBLE_EQ(R("float")["value"].get<double>(), 12.5);
    EXPECT_EQ(R("text")["value"], "2026-01-01 00:00:00");
    EXPECT_EQ(R("unchanged")["value"], 400) << "refused values leave the field alone";
    // Stays false both when the command is missing from the help and when its usage text lacks the
    // `set` form.
    bool listed = false;
    for (const auto& c : R("help")["commands"])
        if (c["name"] == "record") listed = c["usage"].get<std::string>().find("record set FIELD VALUE") != std::string::npos;
    EXPECT_TRUE(listed) << R("help").dump();
}

TEST_F(FlowScenario, ClearingStageTenFillsTheBoxAndTheChestPaysThirty) {
    RunFlow("ClearStage10", "LevelClear");
    EXPECT_EQ(R("opened")["popups"], nlohmann::json::array({"LevelClear"}));
    EXPECT_EQ(R("progress")["text"], "10 / 10");
    // Popups are listed in the order they opened, so the reward lies on top of the clear screen.
    EXPECT_EQ(R("chest")["popups"], nlohmann::json::array({"LevelClear", "Reward"}));
    EXPECT_EQ(R("emptied")["text"], "0 / 10") << "the box starts over once the chest has opened";
    // The coins go from 100 to 110 with the clear and to 140 with the chest. The clear is paid
    // before the chest shows its reward, and continuing must not pay it again.
    EXPECT_EQ(Record("chest")["coin"], 110) << "the chest grants the clear's 10 coins first";
    EXPECT_EQ(R("claim")["clicked"], true);
    EXPECT_EQ(Record("granted")["coin"], 140) << "and then flies its own 30";
    EXPECT_EQ(R("continue")["clicked"], true);
    EXPECT_EQ(R("next")["popups"], nlohmann::json::array());
    EXPECT_EQ(R("next")["stage"]["index"], 11);
    EXPECT_EQ(Record("next")["coin"], 140) << "nothing is paid twice";
    EXPECT_EQ(R("stored")["value"], 11);
}

TEST_F(FlowScenario, ClearingStageTwentyOneOffersTheStarterPackBeforeThePayout) {
    RunFlow("ClearStarterPack", "LevelClear");
    // The offer lies over the clear screen, so it has to be closed before the continue button can
    // be pressed.
    EXPECT_EQ(R("offer")["popups"], nlohmann::json::array({"LevelClear", "StarterPack"}));
    EXPECT_EQ(R("closeOffer")["clicked"], true);
    EXPECT_EQ(R("afterOffer")["popups"], nlohmann::json::array({"LevelClear"}));
    EXPECT_EQ(R("continue")["clicked"], true);
    EXPECT_EQ(Record("paid")["coin"], 105) << "5 coins from stage 21";
    EXPECT_EQ(R("paid")["stage"]["index"], 22);
}

// One wallet runs through the whole script: 110 at the chest of stage 20, 140 after its 30 coins,
// 145 after stage 22 and 146 after the replay. A wrong payout anywhere shifts every later number.
TEST_F(FlowScenario, AClearPaysTenUpToStageTwentyThenFiveAndOneOnceEveryStageIsCleared) {
    RunFlow("ClearPayouts", "LevelClear");
    EXPECT_EQ(Record("chest20")["coin"], 110);
    EXPECT_EQ(R("continue20")["clicked"], true);
    EXPECT_EQ(Record("after20")["coin"], 140) << "10 for the clear and the chest's 30";
    EXPECT_EQ(R("continue22")["clicked"], true);
    EXPECT_EQ(Record("after22")["coin"], 145);
    EXPECT_EQ(R("stored22")["value"], 23);
    EXPECT_EQ(R("replay")["stage"]["subCount"], 3) << "the scenario's stage 170 is replayed";
    EXPECT_EQ(R("continueReplay")["clicked"], true);
    EXPECT_EQ(Record("afterReplay")["coin"], 146);
    EXPECT_EQ(R("storedReplay")["value"], 9999) << "a replay advances nothing";
}

TEST_F(FlowScenario, AFullTrayOpensTheFailScreenAndItsContinuesGiveTilesBack) {
    // The fixed date decides which weekday folder the daily level is loaded from, so the Wednesday
    // expected below depends on it.
    RunFlow("LevelFailContinues", "LevelFail", "--now \"2026-01-07 10:00:00\"");
    EXPECT_EQ(R("failed")["popups"], nlohmann::json::array({"LevelFail"}));
    EXPECT_EQ(R("failed")["gameOver"], true);
    EXPECT_EQ(R("reason")["text"], "The tray is full!");

    EXPECT_EQ(R("coinContinue")["clicked"], true);
    EXPECT_EQ(Record("coinContinued")["coin"], 0) << "400 coins paid";
    EXPECT_EQ(R("coinContinued")["putDown"].size(), 3u) << "three tiles back out of the tray";
    // A full tray holds seven tiles: the paid continue leaves 7 - 3 = 4, and the ad continue
    // further down leaves 7 - 2 = 5.
    EXPECT_EQ(R("coinContinued")["tray"].size(), 4u);
    EXPECT_EQ(R("coinContinued")["gameOver"], false);
    EXPECT_EQ(R("coinContinued")["popups"], nlohmann::json::array());

    EXPECT_EQ(R("daily")["folder"], "StageData/DailyBonus/1/Wednesday");
    EXPECT_EQ(R("dailyFailed")["popups"], nlohmann::json::array({"LevelFail"}));
    EXPECT_EQ(R("adShowing")["ads"]["type"], "AddMove");
    EXPECT_EQ(R("adShowing")["ads"]["showing"], true);
    EXPECT_EQ(R("collect")["clicked"], true);
    EXPECT_EQ(R("adContinued")["putDown"].size(), 2u) << "two tiles back after an ad";
    EXPECT_EQ(R("adContinued")["tray"].size(), 5u);
    EXPECT_EQ(Record("adContinued")["coin"], 0) << "an ad continue costs nothing";
    EXPECT_EQ(Record("adContinued")["addMoveRewardedCount"], 1);
    // The clock runs on between the two dumps, so the gain is a little under 10 seconds. The lower
    // bound allows for less than one second of play.
    const double before = R("dailyFailed")["timer"], after = R("adContinued")["timer"];
    EXPECT_GT(after, before + 9.0) << "10 more seconds on the daily clock";
    EXPECT_LE(after, before + 10.0);

    EXPECT_EQ(R("short")["clicked"], true);
    // 399 is one coin short of the price of 400. The press must neither take coins nor free tiles,
    // and the lost level stays underneath the shop.
    EXPECT_EQ(R("shop")["popups"], nlohmann::json::array({"LevelFail", "Shop"})) << "399 coins: the shop instead";
    EXPECT_EQ(Record("shop")["coin"], 399);
    EXPECT_EQ(R("shop")["tray"].size(), 7u);
    EXPECT_EQ(R("shop")["gameOver"], true);
}

TEST_F(FlowScenario, TheBotPlaysThroughTheLevelEndScreensAndHandsTheGameBackSettled) {
    RunFlow("Autoplay");
    const auto& levels = R("bot")["levels"];
    // Asserted because the lines below index the three levels directly.
    ASSERT_EQ(levels.size(), 3u) << R("bot").dump();
    const char* expected[] = {"clear", "fail", "fail"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(levels[i]["result"], expected[i]) << levels[i].dump();
    EXPECT_EQ(levels[0]["taps"], 3) << "the lesson takes three tiles by taps where its finger points, the bot the other three";
    // The same stage number as the level before it shows that the bot retried instead of moving
    // on.
    EXPECT_EQ(levels[2]["stage"], 2) << "a retry of the lost stage";
    EXPECT_EQ(R("bot")["cleared"], 1);

    EXPECT_EQ(R("after")["isAnyActing"], false) << "never left busy";
    EXPECT_EQ(R("after")["popups"], nlohmann::json::array());
    EXPECT_EQ(R("after")["gameOver"], false);
    // A full board after the last loss shows that the bot pressed retry before it returned, and
    // didn't stop at the fail screen.
    EXPECT_EQ(R("after")["board"].size(), 21u) << "the next try is on the board";
    EXPECT_EQ(Record("after")["coin"], 110) << "the clear's 10 coins";
    // One life left: the first retry spends it, the second refills to five and spends one.
    EXPECT_EQ(Record("after")["heartCount"], 4);
    EXPECT_EQ(R("settled")["idle"], true);
    EXPECT_LT(R("settled")["frames"].get<int>(), 60);
}

// The lobby's page row: a short flick, a mostly vertical drag, the two ends and an open popup
// leave the page; a real swipe turns it, also one that starts on a button (which it does not press);
// the back key returns home from the daily page only.
TEST_F(FlowScenario, LobbyPagesTurnOnlyForAFullHorizontalSwipeWithNothingOpen) {
    RunFlow("LobbySwipes");
    // Each tag is paired with the page expected after its gesture. Pages run from 0 to 4 and home
    // is 2. A left swipe leads to 3 and the back key returns from there to 2, while at page 0 the
    // same key changes nothing. The swipes at 0 and 4 must not run past the ends.
    const std::pair<const char*, int> pages[] = {{"flick", 2},  {"vertical", 2}, {"left", 3}, {"back3", 2},
                                                 {"backHome", 2}, {"edge0", 0},  {"back0", 0}, {"edge4", 4},
                                                 {"fromButton", 1}, {"popup", 2}};
    for (const auto& [tag, page] : pages) EXPECT_EQ(R(tag)["lobbyPage"], page) << tag;
    EXPECT_EQ(R("fromButton")["popups"], nlohmann::json::array()) << "the gifts button was not pressed";
    // The open popup must survive the swipe, so the gesture neither turns the page nor closes what
    // lies on top.
    EXPECT_EQ(R("popup")["popups"], nlohmann::json::array({"NoAds"}));
}

TEST_F(FlowScenario, PlaySpendsOneLifeAndLoadsTheStoredStage) {
    RunFlow("LobbyPlay");
    EXPECT_EQ(R("lobby")["scene"], "Lobby");
    EXPECT_EQ(R("play")["clicked"], true);
    EXPECT_EQ(R("level")["scene"], "InGame");
    EXPECT_EQ(R("level")["stage"]["index"], 7);
    // Compared with the count read in the lobby, so the check doesn't depend on how many lives the
    // scenario starts with.
    EXPECT_EQ(Record("level")["heartCount"], Record("lobby")["heartCount"].get<int>() - 1);
}

TEST_F(FlowScenario, PlayWithoutALifeOpensTheLifeShopAndStaysInTheLobby) {
    RunFlow("LobbyNoLife");
    EXPECT_EQ(R("play")["clicked"], true);
    EXPECT_EQ(R("shop")["scene"], "Lobby");
    EXPECT_EQ(R("shop")["popups"], nlohmann::json::array({"HeartPay"}));
    // The count must stay at zero and not go below it.
    EXPECT_EQ(Record("shop")["heartCount"], 0);
}

TEST_F(FlowScenario, TheRefillFromThePlayButtonOnlyRefillsAndTheNextPressPlays) {
    RunFlow("LobbyRefill");
    EXPECT_EQ(R("offer")["popups"], nlohmann::json::array({"HeartPay"}));
    EXPECT_EQ(R("refill")["clicked"], true);
    EXPECT_EQ(R("refilled")["scene"], "Lobby") << "no level starts by itself";
    EXPECT_EQ(R("refilled")["popups"], nlohmann::json::array());
    EXPECT_EQ(Record("refilled")["heartCount"], 5) << "every refilled life is there";
    EXPECT_EQ(R("playAgain")["clicked"], true);
    EXPECT_EQ(R("level")["scene"], "InGame");
    // Five refilled lives less the one spent on entering the level. Had the refill itself spent
    // one, the count of 5 above would already fail.
    EXPECT_EQ(Record("level")["heartCount"], 4);
}

TEST_F(FlowScenario, AClockSetBackInTheLobbyTakesAndGivesNothingAndSettingItRightGivesNothingEither) {
    RunFlow("LobbyClockBack");
    // The record must look the same with the clock set back and with it set right again: two lives
    // and no infinite time. The cooldown may not exceed 600, as it would if the jump in time were
    // added to it.
    for (const char* tag : {"back", "right"}) {
        SCOPED_TRACE(tag);
        const auto& gd = Record(tag);
        EXPECT_EQ(gd["heartCount"], 2);
        EXPECT_EQ(gd["heartInfiniteTime"], 0);
        EXPECT_LE(gd["curHeartCoolTime"].get<double>(), 600);
    }
    // The two half minutes played, each counted once.
    EXPECT_NEAR(Record("back")["curHeartCoolTime"].get<double>(), 570, 2);
    EXPECT_NEAR(Record("right")["curHeartCoolTime"].get<double>(), 540, 2);
    EXPECT_NEAR(Record("right")["curCoinRewardAdCoolTime"].get<int>(), 940, 2);
}

// The scenario's catalogue gates the desk at 9 and the bed at 10 with "StageIndex" 10.
TEST_F(FlowScenario, TheSpotListOpensSpotsBelowTheNextLevelAndTheVariantPopupWaitsForTheChoice) {
    RunFlow("LobbyBuild");
    EXPECT_EQ(R("started")["popups"], nlohmann::json::array({"SelectMeta"}));
    EXPECT_EQ(R("started")["room"]["started"], true);
    // The variant popup holds the lobby busy while the player chooses: `idle` answers at once.
    EXPECT_EQ(R("choice")["idle"], true);
    EXPECT_EQ(R("choice")["waiting"], "choice");
    // As in the lesson, a low frame count tells a recognised wait from a timeout.
    EXPECT_LT(R("choice")["frames"].get<int>(), 200) << "not the whole limit";
    EXPECT_EQ(R("variantPopup")["isAnyActing"], true);
    EXPECT_EQ(R("variantPopup")["popups"], nlohmann::json::array({"BuildMeta"}));
    EXPECT_EQ(R("build")["clicked"], true);
    EXPECT_EQ(R("built")["waiting"], nullptr) << "the building moment is no wait for the player";
    EXPECT_EQ(R("listAgain")["room"]["built"], 1);
    EXPECT_EQ(R("listAgain")["popups"], nlohmann::json::array({"SelectMeta"}));

    // Keyed by path, with a missing label turned into an empty text so that the cards can be
    // compared as plain pairs.
    std::map<std::string, std::pair<bool, std::string>> cards;
    for (const auto& b : R("cards")["buttons"])
        if (b["path"].get<std::string>().find("/MetaUI") != std::string::npos)
            cards[b["path"]] = {b["interactable"], b["label"].is_string() ? b["label"].get<std::string>() : ""};
    std::vector<std::pair<bool, std::string>> seen;
    for (const auto& [path, card] : cards) seen.push_back(card);
    // Paths say nothing about which card matters, so only the states are kept, in sorted order.
    // False sorts before true, which puts the locked card first. The comparison also fixes the
    // number of cards at two.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::string>>{{false, "Level 10"}, {true, "Build"}})) << R("cards").dump();

    // An unknown key gives a null value, so the comparison that follows fails and the test doesn't
    // stop at a bad lookup.
    auto spot = [&](const std::string& tag, const std::string& key) {
        for (const auto& s : R(tag)["spots"])
            if (s["key"] == key) return s;
        return nlohmann::json();
    };
    // The rug is followed through three choices: the first build gives Rug_2, the rebuild Rug_1,
    // and the cancelled rebuild must leave Rug_1 standing.
    EXPECT_EQ(spot("afterBuild", "Rug")["built"], "Rug_2");
    EXPECT_EQ(spot("afterBuild", "Desk")["canBuild"], true) << "the rug unlocks its children";
    EXPECT_EQ(R("rebuild")["clicked"], true);
    EXPECT_EQ(R("rebuildChoice")["waiting"], "choice");
    EXPECT_EQ(spot("rebuilt", "Rug")["built"], "Rug_1");
    EXPECT_EQ(R("cancel")["clicked"], true);
    EXPECT_EQ(spot("cancelled", "Rug")["built"], "Rug_1") << "the variant that stood there comes back";
    EXPECT_EQ(R("cancelled")["standing"], nlohmann::json::array({"Rug"}));
    // Still 1 after a rebuild and a cancelled one: the number counts spots that are built, not the
    // times the player built.
    EXPECT_EQ(R("end")["room"]["built"], 1) << "rebuilds count nothing";
    EXPECT_EQ(R("end")["isAnyActing"], false);
}

TEST_F(FlowScenario, BuildingTheLastSpotPlaysTheHistoryPaysFiftyAndShowsTheNextRoomUnstarted) {
    // Every spot of the first room built but the last, all unlocked.
    WriteFile(dataDir / "RoomBuildData" / "Liam's room.txt", scenario::FirstRoomBuildFile(11));
    RunFlow("LobbyLastSpot");
    EXPECT_EQ(R("history")["waiting"], "choice") << "the reward waits for its press";
    EXPECT_EQ(R("reward")["popups"], nlohmann::json::array({"ShowBuildHistory", "Reward"}));
    // The room number is already 2 although the first room is still on show, so the index alone
    // doesn't tell which room is standing.
    EXPECT_EQ(R("reward")["room"]["index"], 2) << "the room number moves on while the history shows";
    EXPECT_EQ(R("exitShown")["popups"], nlohmann::json::array({"ShowBuildHistory"}));
    EXPECT_EQ(R("close")["clicked"], true);
    EXPECT_EQ(Record("next")["coin"], 150) << "the room's 50 coins";
    // The whole object is compared, so neither progress nor the started mark of the finished room
    // may carry over.
    EXPECT_EQ(R("next")["room"], (nlohmann::json{{"index", 2}, {"built", 0}, {"started", false}}));
    EXPECT_EQ(R("next")["popups"], nlohmann::json::array());
    EXPECT_EQ(R("next")["isAnyActing"], false);
    EXPECT_EQ(R("nextRoom")["room"], "Noah's room");
    EXPECT_FALSE(R("nextRoom")["standing"].empty()) << "the next room's preview stands";
    const std::string saved = ReadFile(dataDir / "RoomBuildData" / "Liam's room.txt");
    // The saved list is flat, one entry per variant. The twelve spots have 2, 3, 3, 3 and then
    // eight times 2 variants, 27 in all, so the last spot owns entries 25 and 26, and 25 is its
    // first variant.
    EXPECT_EQ(nlohmann::json::parse(saved)["metaBuildDataList"]["target"][25]["isBuilt"], true) << saved;
}

// Sunday's level with the rest of the week played: the weekly boxes open before the clear screen,
// the free box pays, and the day is spent.
TEST_F(FlowScenario, SundaysLevelOfAFullWeekOpensTheWeeklyBoxesBeforeTheClear) {
    RunFlow("DailyWeek", "", "--now \"2026-12-27 10:00:00\"");
    EXPECT_EQ(R("label")["text"], "Play 6/7");
    EXPECT_EQ(R("play")["clicked"], true);
    EXPECT_EQ(R("level")["stage"]["type"], "DailyBonus");
    EXPECT_EQ(Record("level")["dailyBonusLevelPlayedDatas"], nlohmann::json::array({true, true, true, true, true, true, true}))
        << "a started level counts as played";
    // Read after the level has started and before the bot plays, so the difference at home is what
    // this one level and its boxes paid.
    const int before = Record("level")["coin"];
    const auto& bot = R("bot");
    EXPECT_EQ(bot["error"], nullptr) << bot.dump();
    ASSERT_EQ(bot["levels"].size(), 1u);
    EXPECT_EQ(bot["levels"][0]["result"], "clear");
    EXPECT_EQ(bot["levels"][0]["home"], true) << "a daily clear leads home";
    // Stays at -1 when no event reports the boxes, which fails the check below just as zero boxes
    // would.
    int boxes = -1;
    for (const auto& e : bot["events"])
        if (e.contains("weeklyBoxes")) boxes = e["weeklyBoxes"];
    EXPECT_GE(boxes, 1) << "the free box opened: " << bot["events"].dump();
    // Only a lower bound, because the level pays its own reward on top of the box coins.
    EXPECT_GE(Record("home")["coin"].get<int>(), before + boxes) << "the box coins join the level's reward";
    EXPECT_EQ(R("home")["scene"], "Lobby");
    EXPECT_EQ(R("home")["isAnyActing"], false);
    EXPECT_EQ(R("labelAfter")["text"], "Play 7/7");
    // The label already reads 7/7, but the button itself must refuse too, as the label is only
    // text.
    EXPECT_EQ(R("playAgain")["clicked"], false) << "one daily level a day";
}

// A fresh install, the bot with building: through the whole first room (its last spot opens after
// stage 32) and into the second, the game never left busy for long.
TEST_F(FlowScenario, TheBotBuildsTheWholeFirstRoomFromAFreshInstall) {
    // The commands are given here directly, so there are no tags. Replies are read by position: 0
    // start, 1 autoplay, 2 dump, 3 idle, 4 quit.
    result = Run("start\nautoplay 36 build\ndump\nidle 1\nquit\n");
    ASSERT_EQ(result.replies.size(), 5u) << result.log;
    // Replies are cut to 400 characters in the failure text, since a bot run of 36 levels can
    // report a great deal.
    for (const auto& reply : result.replies) EXPECT_EQ(reply["ok"], true) << reply.dump().substr(0, 400);
    const auto& bot = result.replies[1];
    EXPECT_EQ(bot["error"], nullptr) << bot["events"].dump();
    EXPECT_EQ(bot["played"], 36);
    // The last spot needs stage 32 cleared, so the bot has to get past it. With 36 levels played,
    // up to three may be lost.
    EXPECT_GE(bot["cleared"].get<int>(), 33);
    EXPECT_GE(bot["built"].get<int>(), 12);
    EXPECT_GE(bot["roomsCompleted"].get<int>(), 1);
    // Below the 30 seconds after which the busy watch would log a warning.
    EXPECT_LT(bot["longestBusySeconds"].get<double>(), 30.0);
    const auto& after = result.replies[2];
    // The stored room number and the room on show are separate values and must agree once the move
    // to the second room is complete.
    EXPECT_EQ(after["gameData"]["roomIndex"], 2);
    EXPECT_EQ(after["room"]["index"], 2);
    EXPECT_EQ(after["isAnyActing"], false);
    EXPECT_EQ(result.replies[3]["idle"], true);
    // With exceptions switched off, a damaged file parses to a discarded value. That is no object,
    // so the next line reports it as a failure.
    const auto liam = nlohmann::json::parse(ReadFile(dataDir / "RoomBuildData" / "Liam's room.txt"), nullptr, false);
    ASSERT_TRUE(liam.is_object());
    // Variants per spot in the order of the saved list, which holds nothing that marks where one
    // spot ends.
    const int variants[] = {2, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2};
    // Runs on across all spots and is never reset: spot 0 reads entries 0 and 1, spot 1 reads 2 to
    // 4, and so on up to 26.
    size_t p = 0;
    for (int spot = 0; spot < 12; ++spot) {
        int built = 0;
        for (int v = 0; v < variants[spot]; ++v) built += liam["metaBuildDataList"]["target"][p++]["isBuilt"].get<bool>();
        // Adding up the flags catches both errors: 0 means the spot was never built, 2 or more
        // that a variant wasn't cleared when another was chosen.
        EXPECT_EQ(built, 1) << "spot " << spot;
    }
}

namespace {

// The buttons of `reply` whose path holds `part`, by path: whether each takes a press.
std::map<std::string, bool> FlowButtonsUnder(const nlohmann::json& reply, const std::string& part) {
    // Sorted by path, so two replies compare equal whatever order the game listed the buttons in.
    // Buttons that share a path fall together into one entry, of which the last counts.
    std::map<std::string, bool> out;
    for (const auto& b : reply["buttons"])
        if (b["path"].get<std::string>().find(part) != std::string::npos) out[b["path"]] = b["interactable"];
    return out;
}

// The check for an empty map is needed because all_of is true for an empty range: a path that
// matches no button would otherwise pass.
bool FlowAllPressable(const std::map<std::string, bool>& buttons) {
    return !buttons.empty() && std::all_of(buttons.begin(), buttons.end(), [](const auto& b) { return b.second; });
}

} // namespace

// ---------------------------------------------------------------- one outcome per level
// On the stages of tests/scenarios/LevelEnd: 171 (a coin triple and a triple), 172 after it, 31 (two
// parts of one triple each), 173 (a loss whose last triple pops as the retry comes), and a daily
// level of one triple.

namespace {

// A level that has ended: one screen, nothing busy, nothing left on the board or in the tray.
void LevelEndExpectSettledOn(const nlohmann::json& dump, const std::string& screen) {
    // The list must hold this screen and no other, so a fail screen or a second clear screen
    // beside it is caught too.
    EXPECT_EQ(dump["popups"], nlohmann::json::array({screen}));
    EXPECT_EQ(dump["isAnyActing"], false);
    EXPECT_EQ(dump["gameOver"], false);
    EXPECT_TRUE(dump["board"].empty());
    EXPECT_TRUE(dump["tray"].empty());
}

} // namespace

TEST_F(FlowScenario, IdleWaitsForTheClearScreenToCountItsCoinsAndShowEveryButton) {
    RunFlow("IdleClearScreen", "LevelClear");
    EXPECT_EQ(R("settled")["idle"], true);
    EXPECT_EQ(R("count")["text"], "105") << "the clear's 5 coins counted in";
    // Equal texts in two readings show that the count had ended. The right amount alone could be a
    // number caught in passing.
    EXPECT_EQ(R("countLater")["text"], R("count")["text"]) << "nothing counts on after idle";
    const auto buttons = FlowButtonsUnder(R("buttons"), "/LevelClear/");
    EXPECT_EQ(buttons.size(), 3u) << R("buttons").dump();
    EXPECT_TRUE(FlowAllPressable(buttons)) << R("buttons").dump();
    // The whole map is compared with the later one, so a button that appears or changes its state
    // after `idle` has answered fails here.
    EXPECT_EQ(FlowButtonsUnder(R("buttonsLater"), "/LevelClear/"), buttons) << "every button was already up";
}

TEST_F(FlowScenario, IdleWaitsForTheWeeklyBoxesToGrowInAndForTheirScreenToClose) {
    RunFlow("IdleWeeklyReward", "WeeklyReward", "--now \"2026-12-27 10:00:00\"");
    EXPECT_EQ(R("boxesIn")["idle"], true);
    const auto boxes = FlowButtonsUnder(R("boxes"), "/DailyLevelReward/");
    // The number is checked as well as the state, since a box that hasn't appeared yet would
    // simply be missing from the map.
    EXPECT_EQ(boxes.size(), 4u) << "three boxes and the exit: " << R("boxes").dump();
    EXPECT_TRUE(FlowAllPressable(boxes)) << "grown in: " << R("boxes").dump();
    EXPECT_EQ(R("free")["clicked"], true);
    EXPECT_EQ(R("leave")["clicked"], true);
    EXPECT_EQ(R("left")["idle"], true);
    EXPECT_EQ(R("clear")["popups"], nlohmann::json::array({"LevelClear"})) << "the weekly screen has closed itself";
    EXPECT_TRUE(FlowAllPressable(FlowButtonsUnder(R("clearButtons"), "/LevelClear/homeBtn"))) << R("clearButtons").dump();
    // The second look confirms that the clear screen was the final state: no further popup opened
    // and no coins came in after `idle`.
    EXPECT_EQ(R("clearLater")["popups"], R("clear")["popups"]);
    EXPECT_EQ(Record("clearLater")["coin"], Record("clear")["coin"]);
}

TEST_F(FlowScenario, IdleWaitsForAHistoryReplayedFromTheCollection) {
    // Every spot of the first room built but the last, all unlocked.
    WriteFile(dataDir / "RoomBuildData" / "Liam's room.txt", scenario::FirstRoomBuildFile(11));
    RunFlow("IdleHistoryReplay");
    EXPECT_EQ(R("replay")["clicked"], true);
    EXPECT_EQ(R("replayed")["idle"], true);
    EXPECT_EQ(R("history")["popups"], nlohmann::json::array({"ShowBuildHistory"}));
    // Because the flag is down during a replay, `idle` can't rely on it here and has to notice the
    // replay in some other way.
    EXPECT_EQ(R("history")["isAnyActing"], false) << "a replay holds no busy flag";
    EXPECT_EQ(R("standing")["standing"].size(), 12u) << "the whole room stands again: " << R("standing").dump();
    EXPECT_TRUE(FlowAllPressable(FlowButtonsUnder(R("exit"), "ShowBuildHistory/exitBtn"))) << R("exit").dump();
    EXPECT_EQ(R("close")["clicked"], true);
    EXPECT_EQ(R("closed")["popups"], nlohmann::json::array());
}

TEST_F(FlowScenario, TheBotHandsTheBoardBackIdleSoAPauseRightAfterSettlesAtOnce) {
    RunFlow("AutoplayPause", "Autoplay");
    EXPECT_EQ(R("bot")["error"], nullptr) << R("bot").dump();
    EXPECT_EQ(R("bot")["played"], 3);
    EXPECT_EQ(R("atOnce")["idle"], true) << "nothing was still moving when the bot returned";
    // A single frame means that `idle` found nothing to wait for. The same is asked again with the
    // game paused.
    EXPECT_EQ(R("atOnce")["frames"], 1);
    EXPECT_EQ(R("paused")["idle"], true);
    EXPECT_EQ(R("paused")["frames"], 1);
}

TEST_F(FlowScenario, ClearsNearTheCoinLimitFillTheWalletToTheLimitAndNoFurther) {
    RunFlow("ClearAtTheCoinLimit", "LevelClear");
    EXPECT_EQ(R("continue")["clicked"], true);
    // The largest value of a signed 32-bit int. Adding a payout without a limit would overflow it,
    // so the wallet has to stop exactly here.
    EXPECT_EQ(Record("paid")["coin"], 2147483647);
    EXPECT_EQ(R("again")["clicked"], true);
    EXPECT_EQ(Record("full")["coin"], 2147483647);
    // Only the coins stand still at the limit; the stage number goes on as usual.
    EXPECT_EQ(R("full")["stage"]["index"], 23);
    EXPECT_EQ(R("chest")["clicked"], true);
    EXPECT_EQ(R("afterChest")["clicked"], true);
    EXPECT_EQ(Record("chestPaid")["coin"], 2147483647) << "the chest's 30 and the clear's 10 fill no further";
}

TEST_F(FlowScenario, APauseWhileTheLastTripleFliesOpensNothingAndTheClearFollowsOnce) {
    RunFlow("LevelEndLastTriplePaused", "LevelEnd");
    EXPECT_EQ(R("settled")["idle"], true) << "the level's end settles";
    EXPECT_EQ(R("pause")["clicked"], true) << "the button takes the press";
    // The buttons of the later popups are pressed as well: being refused shows that those popups
    // were not there.
    EXPECT_EQ(R("quit")["clicked"], false) << "but the pause never opened";
    EXPECT_EQ(R("buy")["clicked"], false) << "nor the last chance behind it";
    EXPECT_EQ(R("flying")["popups"], nlohmann::json::array());
    // Three tiles in the tray prove that the presses really came before the triple had popped,
    // which is the moment under test.
    EXPECT_EQ(R("flying")["tray"].size(), 3u) << "the last triple still on its way";

    LevelEndExpectSettledOn(R("cleared"), "LevelClear");
    EXPECT_EQ(R("cleared")["stage"]["index"], 172);
    // The stage number has already moved on to 172 while the coins are still unpaid, so progress
    // is stored before the payout. The 100 coins here become 108 on continuing.
    EXPECT_EQ(Record("cleared")["coin"], 100) << "the clear is queued, not yet paid";
    EXPECT_EQ(Record("cleared")["isPaidLastChangePack"], false) << "nothing bought";
    EXPECT_EQ(R("continue")["clicked"], true);
    EXPECT_EQ(R("next")["popups"], nlohmann::json::array());
    EXPECT_EQ(R("next")["stage"]["index"], 172);
    EXPECT_EQ(R("next")["board"].size(), 6u) << "the next level is on the board";
    EXPECT_EQ(Record("next")["coin"], 108) << "5 for the clear and 3 from the coin tiles";
    EXPECT_EQ(Record("next")["heartCount"], Record("cleared")["heartCount"]) << "going on costs no life";
}

TEST_F(FlowScenario, ARetryInTheWaitBeforeTheNextPartReloadsTheFirstPartAndNothingOfTheOldBoardFollows) {
    RunFlow("LevelEndPausedBeforeNextPart", "LevelEnd");
    EXPECT_EQ(R("settled")["idle"], true) << "the level's end settles";
    EXPECT_TRUE(R("waiting")["board"].empty());
    // The board is empty but the part number is still 1, which places the pause between the two
    // parts.
    EXPECT_EQ(R("waiting")["stage"]["sub"], 1) << "paused in the wait, before the next part";
    EXPECT_EQ(R("offer")["popups"], nlohmann::json::array({"TemptAddMove"}));
    EXPECT_EQ(R("retry")["clicked"], true);
    // Read before the retry, so that the cost of one life can be checked at every later point.
    const int lives = Record("waiting")["heartCount"];
    // Looks twice, right after the retry and again later. If the wait of the old board were still
    // running, it would bring the second part or a popup by the second look.
    for (const char* tag : {"retried", "stillFirst"}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(R(tag)["stage"]["sub"], 1) << "the first part again";
        EXPECT_EQ(FlowTypes(R(tag)["board"]), (FlowKinds{"Tile_01", "Tile_01", "Tile_01"}));
        EXPECT_EQ(R(tag)["popups"], nlohmann::json::array());
        EXPECT_EQ(Record(tag)["heartCount"], lives - 1) << "the retry spends one life";
    }
    EXPECT_EQ(R("secondPart")["stage"]["sub"], 2) << "played through, the next part comes";
    EXPECT_EQ(R("lastPause")["clicked"], true);
    LevelEndExpectSettledOn(R("cleared"), "LevelClear");
    EXPECT_EQ(R("cleared")["stage"]["index"], 32);
    // Still one life less than before the retry, so moving on to the second part and clearing the
    // level cost nothing more.
    EXPECT_EQ(Record("cleared")["heartCount"], lives - 1);
    EXPECT_EQ(R("next")["stage"]["index"], 32);
    EXPECT_EQ(R("next")["popups"], nlohmann::json::array());
    EXPECT_EQ(Record("next")["coin"], 105);
}

TEST_F(FlowScenario, ADailyLevelWonByItsLastTapIsNeverLostToTheClockWhileItsTripleFlies) {
    RunFlow("LevelEndDailyClockOnLastTriple", "LevelEnd", "--now \"2026-01-07 10:00:00\"");
    EXPECT_EQ(R("settled")["idle"], true) << "the level's end settles";
    EXPECT_EQ(R("daily")["folder"], "StageData/DailyBonus/1/Wednesday");
    // The window is checked at both ends: under 0.5 the clock would run out during the flight if
    // it kept going, and above 0.3 it hadn't run out before the last tap.
    const double late = R("late")["timer"];
    EXPECT_GT(late, 0.3);
    EXPECT_LT(late, 0.5) << "less time left than the triple takes to fly and pop";
    EXPECT_EQ(R("popped")["popups"], nlohmann::json::array()) << "no fail screen";
    EXPECT_EQ(R("popped")["gameOver"], false);
    // More than 0.3 is still left once the triple has popped, so the time of the flight wasn't
    // taken off.
    EXPECT_GT(R("popped")["timer"].get<double>(), 0.3) << "the clock stopped at the last tap";
    LevelEndExpectSettledOn(R("cleared"), "LevelClear");
    EXPECT_EQ(R("home")["clicked"], true);
    EXPECT_EQ(R("lobby")["scene"], "Lobby");
    EXPECT_EQ(Record("lobby")["coin"], 100) << "no coin continue spent";
    EXPECT_EQ(Record("lobby")["heartCount"], Record("late")["heartCount"]);
    // The daily level leaves the stored stage at 31, as it is no part of the numbered stages.
    EXPECT_EQ(R("stored")["value"], 31) << "a daily clear leaves the stage alone";
}

TEST_F(FlowScenario, ALossRetriedWhileATripleStillPopsReloadsAWholeBoardThatCanBeCleared) {
    RunFlow("LevelEndRetryDuringPop", "LevelEnd");
    EXPECT_EQ(R("settled")["idle"], true) << "the level's end settles";
    EXPECT_EQ(R("lost")["popups"], nlohmann::json::array({"LevelFail"}));
    EXPECT_EQ(R("lost")["gameOver"], true);
    EXPECT_EQ(R("popping")["popups"], nlohmann::json::array({"LevelFail", "TemptAddMove"}));
    // The triple is still at the front of the tray, so the retry that follows really comes in the
    // middle of the pop.
    EXPECT_EQ(FlowTypes(R("popping")["tray"]).front(), "Tile_01") << "the last triple has not popped yet";
    EXPECT_EQ(R("retry")["clicked"], true);
    // The full number of tiles: the pop that was under way may not take any from the new board.
    EXPECT_EQ(R("retried")["board"].size(), 24u);
    EXPECT_EQ(Record("retried")["heartCount"], Record("lost")["heartCount"].get<int>() - 1);
    // Every tile of the reloaded board lies on the screen where a finger can take it.
    for (int i = 1; i <= 24; ++i) {
        // The script tags its taps t1 to t24, one for each tile of the board, and a missing tag
        // makes the lookup throw.
        const auto& tap = R("t" + std::to_string(i));
        SCOPED_TRACE(tap.dump());
        // The limits are those of a 1080 by 1920 screen. A tile left outside it by the interrupted
        // pop could never be tapped, and the level could not be finished.
        EXPECT_GE(tap["x"].get<double>(), 0.0);
        EXPECT_LE(tap["x"].get<double>(), 1080.0);
        EXPECT_GE(tap["y"].get<double>(), 0.0);
        EXPECT_LE(tap["y"].get<double>(), 1920.0);
    }
    LevelEndExpectSettledOn(R("end"), "LevelClear");
    // One past stage 173, so the reloaded board was cleared as a normal level.
    EXPECT_EQ(R("end")["stage"]["index"], 174);
}

TEST_F(FlowScenario, TheCoinTilesCoinsArePaidWithTheClearDoubledWithItAndTheNextCounterStartsAtZero) {
    RunFlow("ClearPaysCoinTiles", "LevelEnd");
    EXPECT_EQ(R("settled")["idle"], true) << "the level's end settles";
    // The counter belongs to the level and shows its coin tiles only; the wallet gets them with
    // the clear.
    EXPECT_EQ(R("counter")["text"], "3") << "the coin triple flew into the level's counter";
    LevelEndExpectSettledOn(R("cleared"), "LevelClear");
    EXPECT_EQ(R("adShowing")["ads"]["type"], "DoubleCoin");
    EXPECT_EQ(R("collect")["clicked"], true);
    // The double is granted as a second payment of the same 5 + 3 = 8 coins: 100 becomes 108 when
    // the ad is collected and 116 on continuing.
    EXPECT_EQ(Record("doubled")["coin"], 108) << "the clear's 5 and the tiles' 3 granted at the double";
    EXPECT_EQ(R("continue")["clicked"], true);
    EXPECT_EQ(Record("next")["coin"], 116) << "and the same 8 again";
    EXPECT_EQ(R("next")["stage"]["index"], 172);
    EXPECT_EQ(R("nextCounter")["text"], "0") << "a new level's counter starts at 0";
}

TEST_F(FlowScenario, DumpAndIdleNameWhoSetTheBusyFlagLast) {
    struct Case {
        const char* script;
        const char* stages;
        // The two nulls mean different things: for the flag, that the reply doesn't carry it and
        // it isn't checked; for the writer, that the reply must say null because nothing has set
        // the flag yet.
        std::vector<std::tuple<const char*, nlohmann::json, nlohmann::json>> replies;  // tag, isAnyActing, writer
    };
    // The writer is the last one to touch the flag, whether it set or cleared it. That is why a
    // lowered flag still has a name, such as Tutorial::End.
    const std::vector<Case> cases = {
        {"BusyLessonWait",
         "BasicLesson",
         {{"title", nullptr, nullptr},
          {"waits", nullptr, "Tutorial::Begin"},
          {"held", true, "Tutorial::Begin"},
          {"released", nullptr, "Tutorial::End"},
          {"played", false, "Tutorial::End"}}},
        {"BusyBoosterWriters",
         "Boosters",
         {{"dropped", nullptr, "StageManager::CheckTutorialStage"},
          {"undoing", true, "TileChecker::Undo"},
          {"undone", false, "TileChecker::OnTileUndo"},
          {"puttingDown", true, "TileChecker::PutDown"},
          {"putDown", nullptr, "TileChecker::CoPutDown"},
          {"afterPutDown", false, "TileChecker::CoPutDown"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::filesystem::remove_all(dataDir);  // each script on a fresh install
        // remove_all takes the directory away as well, so it is created again for the next run.
        std::filesystem::create_directories(dataDir);
        RunFlow(c.script, c.stages);
        for (const auto& [tag, acting, writer] : c.replies) {
            SCOPED_TRACE(tag);
            // A dump carries the flag and its writer; an idle only the writer.
            if (!acting.is_null()) {
                EXPECT_EQ(R(tag)["isAnyActing"], acting);
            }
            // Asserted first because the replies are const, where [] needs an existing key. It
            // also tells a writer of null from a reply without the field.
            ASSERT_TRUE(R(tag).contains("isAnyActingBy")) << R(tag).dump();
            EXPECT_EQ(R(tag)["isAnyActingBy"], writer);
        }
    }
}

TEST_F(FlowScenario, ALessonWaitingOverThirtySecondsForItsTapIsNoFlagLeftUp) {
    RunFlow("BusyLessonWait", "BasicLesson");
    // The lesson holds the flag longer than the 30 seconds of the busy watch, but as a wait for
    // the player, so it must not be reported.
    EXPECT_EQ(R("stillWaits")["waiting"], "lesson") << "still the same wait after 40 s";
    EXPECT_EQ(R("stillWaits")["isAnyActingBy"], "Tutorial::Begin");
    // Searches the log of the whole run for the wording of the watch's warning. If that wording
    // changes, this check has to change with it, or it would pass without testing anything.
    EXPECT_EQ(result.log.find("busy for"), std::string::npos) << result.log;
}
