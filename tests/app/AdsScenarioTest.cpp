// The house-ad driver scenario (tests/scenarios/HouseAds.txt) against the real game: every reply is
// checked, the tagged ones for what they say, and the screenshot of the ad for what a player sees.
#include "Scenario.h"
#include "TestPaths.h"

#include "render/ImageFile.h"

#include <algorithm>
#include <map>
#include <regex>

using scenario::ScenarioTest;

namespace {

// commands and fails grow together, so one index serves both of them and the replies.
struct Script {
    std::string text;
    std::vector<std::string> commands;         // one per reply, in order
    std::vector<bool> fails;                   // the reply must be ok:false
    std::map<std::string, size_t> tags;        // "@name" -> reply index
};

// A file that cannot be opened gives an empty Script, which the test's first assertion catches.
// Since every search for {dir} starts at the line's beginning, dir must not contain that text
// itself.
Script LoadScript(const std::string& name, const std::string& dir) {
    std::ifstream in(std::string(TN_TEST_DATA_DIR) + "/scenarios/" + name);
    Script s;
    static const std::regex tag(R"(@(\w+))");
    for (std::string line; std::getline(in, line);) {
        for (size_t at; (at = line.find("{dir}")) != std::string::npos;) line.replace(at, 5, dir);
        s.text += line + "\n";
        const std::string command = line.substr(0, line.find('#'));
        // Blank and comment-only lines stay in text but get no entry, because the indices must
        // match the replies. A tag on such a line is dropped.
        if (command.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string comment = line.find('#') == std::string::npos ? "" : line.substr(line.find('#'));
        std::smatch m;
        // Taken before the push below, the size is this command's own index: a tag on the third
        // command stores 2. A repeated tag keeps the later one.
        if (std::regex_search(comment, m, tag)) s.tags[m[1]] = s.commands.size();
        s.fails.push_back(comment.find("fails") != std::string::npos);
        s.commands.push_back(command);
    }
    return s;
}

} // namespace

using AdsScenario = ScenarioTest;

// The whole script runs once, and the checks then look up its replies by tag: an ad closed early,
// a failed load and its retry, a collected reward, then an interstitial.
TEST_F(AdsScenario, FillFailuresRetryAndTheCloseButton) {
    const Script script = LoadScript("HouseAds.txt", root.string());
    ASSERT_FALSE(script.commands.empty());
    auto r = Run(script.text);
    // Must hold before any lookup, since one reply too many or too few would shift every tag after
    // it.
    ASSERT_EQ(r.replies.size(), script.commands.size()) << r.log;
    for (size_t i = 0; i < r.replies.size(); ++i)
        EXPECT_EQ(r.replies[i]["ok"], !script.fails[i]) << script.commands[i] << " -> " << r.replies[i].dump();
    EXPECT_EQ(r.exitCode, 1) << "the script has failing commands on purpose";
    // at() throws on a tag the script lacks, which fails the test. The written return types
    // matter: with plain auto, R would return a copy and Ads a reference into that dead temporary.
    auto R = [&](const std::string& tag) -> const nlohmann::json& { return r.replies.at(script.tags.at(tag)); };
    auto Ads = [&](const std::string& tag) -> const nlohmann::json& { return R(tag)["ads"]; };
    // Returns a copy of the button's entry, or null when it is not listed; reading a field of that
    // null gives null, so the comparison fails without stopping the test.
    auto Close = [&](const std::string& tag) {
        for (const auto& b : R(tag)["buttons"])
            if (b["path"] == "HouseAd/HouseAdPanel/closeBtn") return b;
        return nlohmann::json();
    };

    EXPECT_TRUE(Close("noAd").is_null()) << "no ad up, no close button";
    EXPECT_EQ(Ads("loadedAtStart")["interstitialReady"], true);
    EXPECT_EQ(Ads("loadedAtStart")["rewardReady"], true);

    EXPECT_EQ(Ads("fillSet")["fill"], 0.3) << "the rate as given";
    EXPECT_EQ(Ads("earlyShow")["showing"], true);
    EXPECT_EQ(Ads("earlyShow")["adPlay"], true);
    // The ad covers every screen: it is the last popup of the dump while it shows, and only then.
    const nlohmann::json& shown = R("earlyDump")["popups"];
    // back() below needs a non-empty list, hence an assertion that stops here.
    ASSERT_FALSE(shown.empty()) << R("earlyDump").dump();
    EXPECT_EQ(shown.back(), "HouseAd");
    EXPECT_EQ(R("earlyDump")["popupCount"], shown.size());
    const nlohmann::json& closed = R("closedDump")["popups"];
    EXPECT_EQ(std::count(closed.begin(), closed.end(), "HouseAd"), 0) << R("closedDump").dump();
    EXPECT_EQ(R("closedDump")["popupCount"], closed.size());
    EXPECT_EQ(Close("earlyButtons")["label"], "Close");
    EXPECT_EQ(Close("earlyButtons")["interactable"], true);
    EXPECT_EQ(R("earlyClose")["clicked"], true);
    EXPECT_EQ(Ads("afterEarly")["rewardsPaid"], 0) << "closed early: no reward";
    EXPECT_EQ(Ads("afterEarly")["adPlay"], false);
    EXPECT_EQ(Ads("afterEarly")["rewardReady"], false) << "fill 0: the next load found no ad";
    EXPECT_EQ(Ads("nothingReady")["showing"], false);

    EXPECT_EQ(Ads("failedLoad")["fail"], true);
    EXPECT_EQ(Ads("failedLoad")["rewardReady"], false);
    EXPECT_EQ(Ads("retried")["rewardReady"], true);

    EXPECT_EQ(Close("collectButtons")["label"], "Collect");
    EXPECT_EQ(R("collect")["clicked"], true);
    EXPECT_EQ(Ads("paid")["rewardsPaid"], 1);
    EXPECT_EQ(Ads("paid")["showing"], false);

    EXPECT_EQ(Ads("interstitial")["type"], "GameCleared");
    // While locked, the button is listed but not interactable, and a press on it answers clicked
    // false; the later press goes through.
    EXPECT_EQ(Close("lockedButtons")["interactable"], false);
    EXPECT_EQ(R("tooEarly")["clicked"], false);
    EXPECT_EQ(R("interstitialClose")["clicked"], true);
    EXPECT_EQ(R("count")["value"], 1);
    EXPECT_EQ(Ads("end")["adPlay"], false);
    // The count runs over the whole script, so still 1 here means the interstitial paid nothing.
    EXPECT_EQ(Ads("end")["rewardsPaid"], 1);

    // The picture: the promo card is cream, and the close button
    // of a rewarded ad still counting down is the pink-red "leave with a loss" colour.
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(tn::ImageFile::Load((root / "house-ad-rewarded.png").string(), w, h, px));
    // The pixel positions below are fixed for this size, and the lookup has no bounds check.
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // Pixels lie row by row: at(270, 640) reads index 640 * 540 + 270 = 345870.
    auto at = [&](int x, int yFromTop) { return px[static_cast<size_t>(yFromTop) * w + x]; };
    using tn::ImageFile;
    const uint32_t card = at(270, 640);
    EXPECT_GT(ImageFile::R(card), 230);
    EXPECT_GT(ImageFile::G(card), 220);
    const uint32_t button = at(120, 870);
    EXPECT_GT(ImageFile::R(button), 200);
    // Green separates the two colours: the card must exceed 220, the button stay below 150, while
    // red is high in both.
    EXPECT_LT(ImageFile::G(button), 150);
}
