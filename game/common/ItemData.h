#pragma once
// One reward kind of the item table. Only `type` drives any rule; the two prices ride along.
#include "common/eRewardType.h"

struct ItemData {
    eRewardType type = eRewardType::Coin;
    float gemCost = 0;
    float realValue = 0;

    ItemData() = default;
    ItemData(eRewardType type_, float cost, float realValue_) : type(type_), gemCost(cost), realValue(realValue_) {}
};
