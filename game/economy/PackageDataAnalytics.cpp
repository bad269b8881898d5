// PackageData's coin analytics. The record lives with the shared records, which may not reach the
// analytics facade; the one operation that logs is therefore defined here, above both.
#include "common/PackageData.h"
#include "common/PrefKeys.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"

#include <algorithm>

void PackageData::CheckLogGainCoin(const std::string& eventKey) const {
    const size_t lines = std::min(items.size(), amounts.size());
    for (size_t i = 0; i < lines; ++i) {
        if (items[i].type != eRewardType::Coin) continue;
        // Only the first coin line counts, even when a later one pays.
        if (amounts[i] <= 0) return;
        const int level = tn::PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForAnalytics);
        AnalyticsSystem::EventLog("CoinEarned", {"CoinEarned_Level", level, "CoinEarned_By", eventKey,
                                                 "CoinEarned_Currency", amounts[i]});
        return;
    }
}
