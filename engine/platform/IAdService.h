#pragma once
// What the game shows full-screen advertisements through: initialize once, then per kind load an
// ad, ask whether one is ready and show it under a placement name. A shown ad ends with `hidden`;
// a rewarded one raises `rewardEarned` first when, and only when, it was watched to the end.
#include "platform/AdEvents.h"
#include "platform/AdKind.h"

#include <string>

namespace tn {

class IAdService {
public:
    virtual ~IAdService() = default;

    // Raises `initialized` once the service can load ads (possibly before this returns).
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Asks for one ad of the kind; the answer is `loaded` or `loadFailed` of that kind.
    virtual void Load(AdKind kind, const std::string& unit) = 0;
    virtual bool IsReady(AdKind kind, const std::string& unit) const = 0;
    // Shows the loaded ad: `shown`, then `hidden` when it closes; `showFailed` when none is ready.
    virtual void Show(AdKind kind, const std::string& unit, const std::string& placement) = 0;
    // An ad is on screen.
    virtual bool IsShowing() const = 0;

    Event<> initialized;
    AdEvents& events(AdKind kind) { return kind == AdKind::Rewarded ? rewarded : interstitial; }
    AdEvents interstitial;
    AdEvents rewarded;
};

} // namespace tn
