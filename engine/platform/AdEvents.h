#pragma once
// What an ad service reports about one kind of ad. Every event names the ad unit it concerns; the
// failures also carry the provider's reason. Events arrive on the main loop.
#include "core/Event.h"

#include <string>

namespace tn {

struct AdEvents {
    Event<const std::string& /*unit*/> loaded;
    Event<const std::string& /*unit*/, const std::string& /*reason*/> loadFailed;
    Event<const std::string& /*unit*/> shown;
    Event<const std::string& /*unit*/, const std::string& /*reason*/> showFailed;
    Event<const std::string& /*unit*/> hidden;
    // Rewarded ads only: the player watched to the end. Raised before `hidden`.
    Event<const std::string& /*unit*/> rewardEarned;
};

} // namespace tn
