#pragma once
// A reward package: reward lines (an item kind with an amount) plus its name and prices.
// Every grant of coins, boosters and lives is one.
#include "common/ItemData.h"

#include <cstdint>
#include <string>
#include <vector>

struct PackageData {
    std::string name;                // the table's "Name"; picks the shop view
    std::string productId;           // empty: a free package; else bought with money
    std::vector<ItemData> items;     // one per reward line
    std::vector<int32_t> amounts;    // parallel to items
    std::vector<int32_t> counts;     // see Counts()
    int32_t gem = 0;                 // price in coins
    float dollar = 0;                // price in money
    int32_t sale = 0;                // sale percentage; no rule reads it

    // The per-type accumulator: nine lines, one per eRewardType in value order, all amounts 0.
    PackageData();
    // A coin package: one Coin line of `amount`.
    explicit PackageData(int32_t amount);
    // A catalogue package. The unlimited-life lines are turned into minutes (FiveMinLife x5,
    // OneHourLife x60, OneDayLife x1440, clamped to 0..86400); other lines keep their amount.
    PackageData(std::string name, std::string productId, std::vector<ItemData> items, std::vector<int32_t> amounts,
                int32_t gem, float dollar, int32_t sale);

    // In a catalogue package `counts` is the amounts list itself (writing one shows in the
    // other); in the other two kinds it is a list of its own.
    std::vector<int32_t>& Counts() { return _countsAreAmounts ? amounts : counts; }
    const std::vector<int32_t>& Counts() const { return _countsAreAmounts ? amounts : counts; }

private:
    bool _countsAreAmounts = false;
};
