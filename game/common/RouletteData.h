#pragma once
// One slot of a daily-spin wheel: its weight, its prize and its place on the wheel.
#include "common/PackageData.h"

#include <cstdint>
#include <memory>
#include <utility>

struct RouletteData {
    int32_t percent = 0;                       // weight of the slot in a draw
    std::shared_ptr<PackageData> packageData;  // the catalogue's own package
    int32_t myRouletteIndex = 0;               // 0-based slot on its wheel, written by each draw

    RouletteData() = default;
    RouletteData(int32_t percent_, std::shared_ptr<PackageData> packageData_)
        : percent(percent_), packageData(std::move(packageData_)) {}
};
