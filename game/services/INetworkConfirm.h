#pragma once
// What the ad manager asks of the showing scene's UI when a rewarded ad is asked for offline: the
// "Network" notice. The scene's UI manager serves it while it lives; without it the request only logs.
class INetworkConfirm {
public:
    virtual ~INetworkConfirm() = default;
    virtual void ShowNetworkConfirm() = 0;
};
