#pragma once
// The local ad provider: house ads shown as a full-screen overlay above every scene (HouseAdOverlay).
// A load is answered on the next frame: filled with probability `fillRate` (drawn from its own
// seeded generator, so the game's random stream is untouched), or failed while load failures are
// switched on. A rewarded ad pays only when its countdown has run out and the player collects;
// closing it earlier pays nothing. Countdowns run on unscaled time, so they run while the game is
// paused.
#include "core/Random.h"
#include "core/Ref.h"
#include "platform/IAdService.h"

#include <memory>
#include <string>
#include <vector>

namespace tn {

class HouseAdOverlay;

class HouseAdService : public IAdService {
public:
    explicit HouseAdService(uint64_t seed = 1);
    ~HouseAdService() override;

    // 0..1; values outside are clamped (not-a-number reads as 0).
    void SetFillRate(float rate);
    float fillRate() const { return _fillRate; }
    void SetLoadFailures(bool on) { _loadFailures = on; }
    bool loadFailures() const { return _loadFailures; }
    // Countdown lengths in seconds.
    float interstitialSeconds = 5;
    float rewardedSeconds = 15;

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    void Load(AdKind kind, const std::string& unit) override;
    bool IsReady(AdKind kind, const std::string& unit) const override;
    void Show(AdKind kind, const std::string& unit, const std::string& placement) override;
    bool IsShowing() const override;

    // The overlay while it exists (it is made by the first load or show).
    HouseAdOverlay* overlay() const;

    // Called by the overlay: once per frame, and when the player closes the ad.
    void Tick();
    void OnClosed(AdKind kind, const std::string& unit, bool earned);

    // Ties the overlay to its service without the service touching engine objects when it goes.
    struct Link {
        HouseAdService* service = nullptr;
    };

private:
    HouseAdOverlay& EnsureOverlay();
    struct Held {
        AdKind kind;
        std::string unit;
    };

    float _fillRate = 1;
    bool _loadFailures = false;
    Rng _rng;
    bool _initialized = false;
    std::string _ready[2];  // unit of the loaded ad per kind; empty: none
    std::vector<Held> _held;
    std::shared_ptr<Link> _link;
    Ref<HouseAdOverlay> _overlay;
};

} // namespace tn
