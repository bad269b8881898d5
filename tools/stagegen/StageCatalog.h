#pragma once
// The difficulty curve: what every normal stage and every daily bonus stage should be like.
#include "StagePlan.h"

#include <cstdint>

class StageCatalog {
public:
    static constexpr int DEFAULT_NORMAL_STAGES = 170;  // enough stages for all five rooms
    static constexpr int DAILY_SETS = 2;

    static StagePlan Normal(int stage, uint64_t seed);
    static StagePlan Daily(int set, int day, uint64_t seed);  // day 0 = Sunday
    static const char* DayName(int day);
};
