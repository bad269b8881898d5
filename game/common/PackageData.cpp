/*
 * Builds reward packages and reads or sets their amounts by reward type. Copying and assigning
 * take care to preserve whether amounts and counts are one list or two, since a write through one
 * name then shows in the other.
 */
#include "common/PackageData.h"

#include "core/Log.h"

#include <algorithm>
#include <utility>

namespace {

// A result of 1 also marks a line that the catalogue constructor leaves unscaled.
int64_t MinutesPerUnit(eRewardType type) {
    switch (type) {
    case eRewardType::FiveMinLife: return 5;
    case eRewardType::OneHourLife: return 60;
    case eRewardType::OneDayLife: return 1440;
    default: return 1;
    }
}

// Equals 60 days: 61 OneDayLife units make 87840 minutes and are cut to 86400.
constexpr int64_t kMaxUnlimitedMinutes = 86400;

// Needs the enum values to run from 0 without gaps. On failure `out` is untouched.
bool RewardTypeNamed(std::string_view name, eRewardType& out) {
    for (int i = 0; i < EnumLength(eRewardType{}); ++i) {
        const auto type = static_cast<eRewardType>(i);
        if (EnumName(type) == name) {
            out = type;
            return true;
        }
    }
    return false;
}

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
      sale(sale_) {
    // From here both names see the scaling below: 2 units of OneHourLife read 120 in either.
    counts.Share(amounts);
    const size_t lines = std::min(items.size(), amounts.size());
    for (size_t i = 0; i < lines; ++i) {
        const int64_t perUnit = MinutesPerUnit(items[i].type);
        if (perUnit == 1) continue;
        // The product is 64-bit, so a large amount cannot overflow before the clamp; a negative
        // one becomes 0.
        amounts[i] = static_cast<int32_t>(std::clamp<int64_t>(amounts[i] * perUnit, 0, kMaxUnlimitedMinutes));
    }
}

// Skipping an unknown name adds to neither list, which keeps items and amounts parallel. Here
// counts stays empty.
PackageData::PackageData(const NamedCountList& named, int) {
    for (const auto& [kindName, count] : named) {
        eRewardType type{};
        if (!RewardTypeNamed(kindName, type)) {
            tn::Log::Warning("special tile '{}' has no reward type of its name; not paid", kindName);
            continue;
        }
        items.emplace_back(type, 0.0f, 0.0f);
        amounts.push_back(count);
    }
}

PackageData::PackageData(const PackageData& o)
    : name(o.name),
      productId(o.productId),
      items(o.items),
      amounts(o.amounts),
      counts(o.counts),
      gem(o.gem),
      dollar(o.dollar),
      sale(o.sale) {
    // Copying an IntList always makes a separate list, so the link has to be restored by hand.
    if (o.counts.SharesWith(o.amounts)) counts.Share(amounts);
}

PackageData& PackageData::operator=(const PackageData& o) {
    if (this != &o) {
        // Assigning field by field would write into the target's lists and keep its old sharing;
        // swapping with a full copy replaces both.
        PackageData copy(o);
        Swap(copy);
    }
    return *this;
}

// The source ends up with this package's former contents, not empty.
PackageData& PackageData::operator=(PackageData&& o) noexcept {
    Swap(o);
    return *this;
}

void PackageData::Swap(PackageData& o) noexcept {
    name.swap(o.name);
    productId.swap(o.productId);
    items.swap(o.items);
    // Exchanges the list pointers, so the sharing travels with them.
    amounts.Swap(o.amounts);
    counts.Swap(o.counts);
    std::swap(gem, o.gem);
    std::swap(dollar, o.dollar);
    std::swap(sale, o.sale);
}

int32_t PackageData::GetRewardAmount(eRewardType type) const {
    const size_t lines = std::min(items.size(), amounts.size());
    for (size_t i = 0; i < lines; ++i)
        if (items[i].type == type) return amounts[i];
    return 0;
}

// Without a line of this type nothing changes; none is added.
void PackageData::SetRewardAmount(eRewardType type, int32_t amount) {
    const size_t lines = std::min(items.size(), amounts.size());
    for (size_t i = 0; i < lines; ++i)
        if (items[i].type == type) amounts[i] = amount;
}
