#include "platform/Ads.h"

#include "platform/HouseAdService.h"

namespace tn {
namespace {
// The ad service's only process-wide state.
struct AdsState {
    std::unique_ptr<IAdService> service;
    uint64_t generation = 0;
};
AdsState& State() {
    static AdsState s;
    return s;
}
} // namespace

IAdService& Ads::Get() {
    AdsState& s = State();
    if (!s.service) {
        s.service = std::make_unique<HouseAdService>();
        ++s.generation;
    }
    return *s.service;
}

void Ads::Set(std::unique_ptr<IAdService> service) {
    AdsState& s = State();
    s.service = std::move(service);
    ++s.generation;
}

void Ads::Reset() {
    AdsState& s = State();
    s.service.reset();
    ++s.generation;
}

uint64_t Ads::generation() { return State().generation; }

} // namespace tn
