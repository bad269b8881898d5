#pragma once
// Who shows the interstitial due after a cleared stage. With nothing plugged into
// Uplink<IClearInterstitial> the ad manager shows it; a plugged one takes its place.
#include <string>

class IClearInterstitial {
public:
    virtual ~IClearInterstitial() = default;
    virtual void ShowInterstitial(const std::string& type) = 0;
};
