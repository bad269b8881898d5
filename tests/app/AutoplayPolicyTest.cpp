/*
 * Checks the bot's decisions as plain tables, with no scene: which candidate to take for a given
 * tray, how many tiles stay unmatched after a take, and which refill button suits the coins in
 * hand.
 */
#include "autoplay/AutoplayPolicy.h"

#include <gtest/gtest.h>

TEST(AutoplayPolicy, PrefersTriplesThenPairsAndNeverFillsTheTray) {
    struct Case {
        const char* what;
        std::vector<AutoplayCandidate> candidates;
        std::map<int, int> tray;
        // An index into candidates, not a kind; -1 when there is nothing to take.
        int expected;
    };
    // In the seventh stray case the tray holds 2+1+1+1+1 = 6 tiles: kind 9 would make seven
    // unmatched, while kind 1 completes a triple and leaves four.
    const Case cases[] = {
        {"finish the triple", {{1}, {2}, {3}}, {{2, 2}, {3, 1}}, 1},
        {"make a pair rather than a stray", {{1}, {2}}, {{2, 1}}, 1},
        {"a kind with more in reach", {{1}, {2}, {2}}, {}, 1},
        {"avoid the seventh stray", {{9}, {1}}, {{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 1},
        {"a chained pair counts both tiles", {{1, 1}, {2}}, {{1, 1}}, 0},
        {"nothing to take", {}, {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoplayPolicy::Choose(c.candidates, c.tray), c.expected) << c.what;
}

TEST(AutoplayPolicy, UnmatchedCountsOnlyTilesOutsideTriples) {
    // Kind 1 goes from two to three and drops out, leaving the single 2.
    EXPECT_EQ(AutoplayPolicy::UnmatchedAfter({{1, 2}, {2, 1}}, {1}), 1);
    // Five alike are one triple and two over.
    EXPECT_EQ(AutoplayPolicy::UnmatchedAfter({{1, 5}}, {}), 2);
}

TEST(AutoplayPolicy, TheLifeShopRefillIsOneThePlayerCanAfford) {
    struct Case {
        const char* what;
        std::set<std::string> pressable;
        int coins;
        std::string expected;
    };
    const std::set<std::string> all{"freeFillLifeBtn", "fillLifeBtn", "fillLife_AdsBtn"};
    const Case cases[] = {
        {"the free first refill before anything", all, 5000, "freeFillLifeBtn"},
        {"coins when there are 400", {"fillLifeBtn", "fillLife_AdsBtn"}, 400, "fillLifeBtn"},
        {"an ad when coins are short", {"fillLifeBtn", "fillLife_AdsBtn"}, 399, "fillLife_AdsBtn"},
        {"nothing affordable: the clock runs", {"fillLifeBtn"}, 399, ""},
        {"an empty shop", {}, 1000, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoplayPolicy::RefillButton(c.pressable, c.coins), c.expected) << c.what;
}
