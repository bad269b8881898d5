#pragma once
// Shows full-screen ads by placement type ("GameCleared", "RewardDouble", ...) through the platform's
// ad service, keeps one ad of each kind loaded, and reports the start and end of each to analytics.
// Survives scene changes. At most one ad shows at a time (`adPlay`).
#include "core/Event.h"
#include "core/Singleton.h"
#include "platform/AdKind.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tn {
class IAdService;
}

class AdManager : public tn::Singleton<AdManager> {
public:
    // Deployment setting; the house-ad provider needs none.
    static inline std::string SDK_KEY;
    std::string interstitialAdUnitId;
    std::string rewardAdUnitId;
    std::string type;     // placement type of the ad on screen
    bool adPlay = false;  // an ad was asked to show and has not ended
    int32_t interRetryAttempt = 0;
    int32_t rewardRetryAttempt = 0;
    std::function<void()> rewardCallback;
    // The first load of each kind has ended, loaded or failed (the title waits for both).
    bool isRewardAdsLoadProcessCompleted = false;
    bool isInterAdsLoadProcessCompleted = false;

    void ShowInterstitial(const std::string& type);
    // `rewardedCallback` runs only when the player has earned the reward.
    void ShowReward(const std::string& type, std::function<void()> rewardedCallback);
    void LoadInterstitial();
    void LoadRewardedAd();
    // Logs `eventName` with the placement type alone.
    void RewardAdsCustomEvent(const std::string& eventName, const std::string& type);

    bool IsInterstitialReady() const;
    bool IsRewardedAdReady() const;

    // Ad service events.
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized();
    void SetUpKind(tn::AdKind kind);
    // Subscribes to the service in use, again when it was replaced since.
    tn::IAdService& Service();

    std::vector<tn::Subscription> _subscriptions;
    uint64_t _serviceGeneration = 0;
    bool _subscribed = false;
    bool _kindsSetUp = false;
    bool _rewardPending = false;  // a rewarded ad shows and has not paid
};
