/*
 * Runs ad loads and shows as a small state machine driven by the overlay's ticks. Load queues a
 * request, a later Tick turns it into a ready unit or a failure, and Show uses up the ready unit
 * and opens the overlay, which reports back through OnClosed. Results travel through the per-kind
 * events. The overlay reaches the service only through the shared Link.
 */
#include "platform/HouseAdService.h"

#include "core/Log.h"
#include "platform/HouseAdOverlay.h"

#include <cmath>

namespace tn {
namespace {
int Index(AdKind kind) { return kind == AdKind::Rewarded ? 1 : 0; }
} // namespace

HouseAdService::HouseAdService(uint64_t seed) : _rng(seed), _link(std::make_shared<Link>()) { _link->service = this; }

// The overlay shares ownership of the link and may outlive the service, so the pointer is cleared
// here for it to test.
HouseAdService::~HouseAdService() { _link->service = nullptr; }

void HouseAdService::SetFillRate(float rate) {
    // Not-a-number fails both comparisons below and would pass through the clamp unchanged.
    if (std::isnan(rate)) rate = 0;
    _fillRate = rate < 0 ? 0 : (rate > 1 ? 1 : rate);
}

void HouseAdService::Initialize() {
    if (!_initialized) Log::Info("house ads: ready (fill {}, load failures {})", _fillRate, _loadFailures ? "on" : "off");
    _initialized = true;
    // Raised on every call, also a repeated one; only the log line is limited to the first.
    initialized.Invoke();
}

void HouseAdService::Load(AdKind kind, const std::string& unit) {
    // Answered on the next frame, as a network answer would be.
    _held.push_back({kind, unit});
    // The overlay is what calls Tick, so without it a held request would never be answered.
    EnsureOverlay();
}

void HouseAdService::Tick() {
    if (_held.empty()) return;
    std::vector<Held> due;
    // Handlers may call Load again from inside the loop. The swap sends such requests to the
    // emptied queue for a later tick and keeps this iteration valid.
    due.swap(_held);
    for (const Held& h : due) {
        if (_loadFailures) {
            events(h.kind).loadFailed.Invoke(h.unit, "load failures are switched on");
            continue;
        }
        // Full and empty fill draw nothing, so the stream only moves when the rate matters.
        const bool filled = _fillRate >= 1 || (_fillRate > 0 && _rng.Value() < _fillRate);
        if (!filled) {
            events(h.kind).loadFailed.Invoke(h.unit, "no fill");
            continue;
        }
        // One slot per kind: a second fill replaces the unit that was ready before. It is set
        // ahead of the event so a handler can show the ad at once.
        _ready[Index(h.kind)] = h.unit;
        events(h.kind).loaded.Invoke(h.unit);
    }
}

bool HouseAdService::IsReady(AdKind kind, const std::string& unit) const {
    return !unit.empty() && _ready[Index(kind)] == unit;
}

HouseAdOverlay* HouseAdService::overlay() const { return _overlay.Get(); }

bool HouseAdService::IsShowing() const {
    HouseAdOverlay* o = _overlay.Get();
    return o && o->isOpen();
}

void HouseAdService::Show(AdKind kind, const std::string& unit, const std::string& placement) {
    // One overlay serves both kinds, so an open interstitial also blocks a rewarded ad.
    if (IsShowing()) {
        events(kind).showFailed.Invoke(unit, "an ad is already showing");
        return;
    }
    if (!IsReady(kind, unit)) {
        events(kind).showFailed.Invoke(unit, "no ad is ready");
        return;
    }
    // A loaded ad is good for one show; the next needs another Load.
    _ready[Index(kind)].clear();
    const float seconds = kind == AdKind::Rewarded ? rewardedSeconds : interstitialSeconds;
    EnsureOverlay().Open(kind, unit, placement, seconds);
    Log::Info("house ads: showing {} ad for '{}'", AdKindName(kind), placement);
    events(kind).shown.Invoke(unit);
}

void HouseAdService::OnClosed(AdKind kind, const std::string& unit, bool earned) {
    if (kind == AdKind::Rewarded && earned) events(kind).rewardEarned.Invoke(unit);
    events(kind).hidden.Invoke(unit);
}

HouseAdOverlay& HouseAdService::EnsureOverlay() {
    // An overlay already marked for destruction is replaced, not reused.
    if (HouseAdOverlay* o = _overlay.Get(); o && !o->IsDestroying()) return *o;
    HouseAdOverlay* made = HouseAdOverlay::Create(_link);
    _overlay = made;
    return *made;
}

} // namespace tn
