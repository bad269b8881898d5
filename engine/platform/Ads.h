#pragma once
// The ad service the game uses. The app plugs in the house-ad provider; tests install a scripted
// fake. Without one, a house-ad provider with full fill is made on first use.
#include "platform/IAdService.h"

#include <cstdint>
#include <memory>

namespace tn {

class Ads {
public:
    static IAdService& Get();
    static void Set(std::unique_ptr<IAdService> service);
    static void Reset();
    // Moves on each Set and Reset, so a holder of events can tell its service was replaced.
    static uint64_t generation();
};

} // namespace tn
