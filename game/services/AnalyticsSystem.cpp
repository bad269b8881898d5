/*
 * Turns a flat list of keys and values into one analytics event stamped with the installation id.
 * An event must pass the network check and the pair check before it goes, first to the attribution
 * logger, then to the analytics service. The parameter list and the cached id are static and
 * shared by all calls without a lock, so calls must not overlap.
 */
#include "services/AnalyticsSystem.h"

#include "common/GameStatics.h"
#include "core/Log.h"
#include "core/Random.h"
#include "common/PrefKeys.h"
#include "services/AttributionLogger.h"
#include "storage/PlayerPrefs.h"
#include "platform/Network.h"

#include <fmt/format.h>

#include <chrono>
#include <random>

using namespace tn;

namespace {

// A version 4 GUID in its 36-character text form. Its own generator, so the game's random stream
// (and with it every replay) stays the same whether an id was made or not.
std::string NewGuid() {
    // Seeded once, when the first id is made: two device draws cover both halves of the seed, and
    // the clock is mixed in.
    static Rng rng([] {
        std::random_device device;
        const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return (static_cast<uint64_t>(device()) << 32) ^ device() ^ now;
    }());
    uint64_t hi = rng.NextU64(), lo = rng.NextU64();
    // Bits 12 to 15 become 4, so low bits 0xABCD turn into 0x4BCD and the third group starts with
    // 4.
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 1
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                       lo & 0xFFFFFFFFFFFFULL);
}

} // namespace

AnalyticsSystem::Value::Value(float v) : text(fmt::format("{}", v)) {}
AnalyticsSystem::Value::Value(double v) : text(fmt::format("{}", v)) {}

void AnalyticsSystem::EventLog(const std::string& eventName, const std::vector<Value>& param) {
    if (!Network::IsReachable()) return;
    if (param.size() % 2 != 0) {
        Log::Warning("EventLog '{}': {} parameter items, not key/value pairs; dropped", eventName, param.size());
        return;
    }
    // Gets the caller's own pairs, before the id and device are added below.
    if (eventName != "PlayerFunnel") AttributionLogger::Instance()->LogEvent(eventName, param);

    parameters.clear();
    for (size_t i = 0; i + 1 < param.size(); i += 2) parameters.emplace_back(param[i].text, param[i + 1].text);

    if (UUID.empty()) {
        // A stored id is never replaced; a new one is written first and then read back.
        if (!PlayerPrefs::HasKey(PrefKeys::UUID)) PlayerPrefs::SetString(PrefKeys::UUID, NewGuid());
        UUID = PlayerPrefs::GetString(PrefKeys::UUID);
    }
    parameters.emplace_back("Id", UUID);
    parameters.emplace_back("device", "google");

    Analytics::Get().LogEvent(eventName, parameters);
    parameters.clear();
}

// Clears only memory: the stored id stays, so the next event reads it again.
void AnalyticsSystem::Reset() {
    parameters.clear();
    UUID.clear();
}

void RegisterAnalyticsSystemStatics() { GameStatics::Register("AnalyticsSystem", [] { AnalyticsSystem::Reset(); }); }
