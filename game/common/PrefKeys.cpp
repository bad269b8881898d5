#include "common/PrefKeys.h"

#include "core/Log.h"
#include "storage/PlayerPrefs.h"

#include <algorithm>
#include <climits>

std::optional<int> PrefKeys::RepairStageIndex(int lastStage) {
    using tn::PlayerPrefs;
    if (!PlayerPrefs::HasKey(StageIndex)) return std::nullopt;
    // An int entry reads back the same whatever the default; any other kind reads as the default.
    const int low = PlayerPrefs::GetInt(StageIndex, INT_MIN);
    if (low == INT_MIN && PlayerPrefs::GetInt(StageIndex, INT_MAX) == INT_MAX) {
        tn::Log::Warning("\"{}\" '{}' is not a whole number; removed, as if never written", StageIndex,
                         PlayerPrefs::GetString(StageIndex, ""));
        PlayerPrefs::DeleteKey(StageIndex);
        return std::nullopt;
    }
    // With no stages found (a broken install) there is no last stage to hold the progress to.
    const int top = lastStage >= 1 ? lastStage + 1 : INT_MAX;
    const int repaired = std::clamp(low, 1, top);
    if (repaired != low) {
        tn::Log::Warning("\"{}\" {} is out of range; using {}", StageIndex, low, repaired);
        PlayerPrefs::SetInt(StageIndex, repaired);
    }
    return repaired;
}
