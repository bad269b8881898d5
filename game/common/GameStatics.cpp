/*
 * Keeps one mutex-guarded table of named reset functions. ResetAll and Names first pass through
 * RegisterListed, which fills the table once by calling the functions declared below; these come
 * back in through Register. ResetAll then copies the resets and runs the copies, so the table is
 * locked only while it is read or changed.
 */
#include "common/GameStatics.h"

#include <mutex>
#include <utility>

// Each defined next to the statics it resets. A new file with statics adds its function here.
void RegisterUtilStatics();
void RegisterPredefinedStatics();
void RegisterAnalyticsSystemStatics();
void RegisterTileBaseStatics();
void RegisterInGameUIManagerStatics();
void RegisterGameObjectPoolManagerStatics();
void RegisterGameDataFileStatics();
void RegisterAdManagerStatics();
void RegisterRoomBuildFileStatics();
void RegisterMetaBaseStatics();
void RegisterPiggyBankPopupStatics();
void RegisterLobbyUIManagerStatics();
void RegisterSettingUIStatics();
void RegisterGameClockStatics();
void RegisterUplinkStatics();
void RegisterTutorialStatics();

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

struct StaticsRegistry {
    // Recursive because RegisterListed holds it while the listed functions call Register, which
    // locks it again on the same thread; a plain mutex would deadlock there.
    std::recursive_mutex mutex;
    std::vector<Entry> entries;
    bool listed = false;
};

StaticsRegistry& TheRegistry() {
    static StaticsRegistry r;  // made on first use, whatever order the statics start in
    return r;
}

void RegisterListed() {
    StaticsRegistry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (r.listed) return;
    // Set before the calls, so a nested entry returns at once instead of running the list again.
    r.listed = true;
    RegisterUtilStatics();
    RegisterPredefinedStatics();
    RegisterAnalyticsSystemStatics();
    RegisterTileBaseStatics();
    RegisterInGameUIManagerStatics();
    RegisterGameObjectPoolManagerStatics();
    RegisterGameDataFileStatics();
    RegisterAdManagerStatics();
    RegisterRoomBuildFileStatics();
    RegisterMetaBaseStatics();
    RegisterPiggyBankPopupStatics();
    RegisterLobbyUIManagerStatics();
    RegisterSettingUIStatics();
    RegisterGameClockStatics();
    RegisterUplinkStatics();
    RegisterTutorialStatics();
}

} // namespace

void GameStatics::Register(const std::string& name, std::function<void()> reset) {
    StaticsRegistry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (Entry& e : r.entries)
        if (e.name == name) {
            // A known name keeps its place in the order; only its function changes.
            e.reset = std::move(reset);
            return;
        }
    r.entries.push_back({name, std::move(reset)});
}

void GameStatics::ResetAll() {
    RegisterListed();
    std::vector<std::function<void()>> resets;
    {
        StaticsRegistry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        for (const Entry& e : r.entries) resets.push_back(e.reset);
    }
    // Runs unlocked on the copies: a reset that registers another cannot disturb this loop, and
    // the newcomer first runs on the next ResetAll.
    for (const auto& reset : resets)
        if (reset) reset();
}

std::vector<std::string> GameStatics::Names() {
    RegisterListed();
    StaticsRegistry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const Entry& e : r.entries) names.push_back(e.name);
    return names;
}
