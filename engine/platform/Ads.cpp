#include "platform/Ads.h"

#include "core/EngineContext.h"
#include "platform/HouseAdService.h"

namespace tn {
namespace {
// The service lives in the engine context; the generation outlives resets, so a holder of an old
// service always sees that it changed.
uint64_t g_generation = 0;
struct AdsState {  // this file's part of the engine context
    AdsState() { ++g_generation; }  // a fresh context holds no service a caller may remember
    std::unique_ptr<IAdService> service;
};
AdsState& State() { return EngineContext::Current().Get<AdsState>(); }
} // namespace

IAdService& Ads::Get() {
    AdsState& s = State();
    if (!s.service) {
        s.service = std::make_unique<HouseAdService>();
        ++g_generation;
    }
    return *s.service;
}

void Ads::Set(std::unique_ptr<IAdService> service) {
    AdsState& s = State();
    s.service = std::move(service);
    ++g_generation;
}

void Ads::Reset() {
    AdsState& s = State();
    s.service.reset();
    ++g_generation;
}

uint64_t Ads::generation() { return g_generation; }

} // namespace tn
