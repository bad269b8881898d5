#include "common/PackageData.h"

#include <algorithm>
#include <utility>

namespace {

int64_t MinutesPerUnit(eRewardType type) {
    switch (type) {
    case eRewardType::FiveMinLife: return 5;
    case eRewardType::OneHourLife: return 60;
    case eRewardType::OneDayLife: return 1440;
    default: return 1;
    }
}

constexpr int64_t kMaxUnlimitedMinutes = 86400;

} // namespace

PackageData::PackageData() {
    constexpr int kTypes = EnumLength(eRewardType{});
    items.reserve(kTypes);
    for (int i = 0; i < kTypes; ++i) items.emplace_back(static_cast<eRewardType>(i), 0.0f, 0.0f);
    amounts.assign(kTypes, 0);
    counts.assign(kTypes, 0);
}

PackageData::PackageData(int32_t amount)
    : items{ItemData(eRewardType::Coin, 0.0f, 0.0f)}, amounts{amount}, counts{amount} {}

PackageData::PackageData(std::string name_, std::string productId_, std::vector<ItemData> items_,
                         std::vector<int32_t> amounts_, int32_t gem_, float dollar_, int32_t sale_)
    : name(std::move(name_)),
      productId(std::move(productId_)),
      items(std::move(items_)),
      amounts(std::move(amounts_)),
      gem(gem_),
      dollar(dollar_),
      sale(sale_),
      _countsAreAmounts(true) {
    const size_t lines = std::min(items.size(), amounts.size());
    for (size_t i = 0; i < lines; ++i) {
        const int64_t perUnit = MinutesPerUnit(items[i].type);
        if (perUnit == 1) continue;
        amounts[i] = static_cast<int32_t>(std::clamp<int64_t>(amounts[i] * perUnit, 0, kMaxUnlimitedMinutes));
    }
}
