#include "services/AdManager.h"

#include "common/GameStatics.h"
#include "common/PrefKeys.h"
#include "common/Uplink.h"
#include "core/Log.h"
#include "platform/Ads.h"
#include "platform/Network.h"
#include "services/AnalyticsSystem.h"
#include "services/INetworkConfirm.h"
#include "storage/PlayerPrefs.h"

using namespace tn;

namespace {

int StageIndex() { return PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForAnalytics); }

} // namespace

void AdManager::Awake() {
    interstitialAdUnitId = "3f9c2a71d0e84b56";
    rewardAdUnitId = "a47e1b09c6d35f28";
    if (!RegisterPersistent()) return;
    adPlay = false;
    Service();
}

void AdManager::OnDestroy() { _subscriptions.clear(); }

IAdService& AdManager::Service() {
    IAdService& service = Ads::Get();
    if (_subscribed && _serviceGeneration == Ads::generation()) return service;
    // A new service (first use, or a test or the app plugged another in): listen to it from now on.
    // An ad of the old one never reports its end, so it no longer counts as playing.
    if (_subscribed) {
        adPlay = false;
        _rewardPending = false;
        rewardCallback = nullptr;
    }
    _subscriptions.clear();
    _subscribed = true;
    _kindsSetUp = false;
    _serviceGeneration = Ads::generation();
    _subscriptions.push_back(service.initialized.Subscribe([this] { OnSdkInitialized(); }));
    if (service.IsInitialized()) OnSdkInitialized();
    else service.Initialize();
    return service;
}

void AdManager::OnSdkInitialized() {
    if (_kindsSetUp) return;
    _kindsSetUp = true;
    SetUpKind(AdKind::Interstitial);
    SetUpKind(AdKind::Rewarded);
    // Remote configuration starts here once it exists; the attribution logger makes itself on first use.
}

void AdManager::SetUpKind(AdKind kind) {
    IAdService& service = Ads::Get();
    AdEvents& e = service.events(kind);
    const std::string& unit = kind == AdKind::Rewarded ? rewardAdUnitId : interstitialAdUnitId;
    // Events of another unit (another listener's ads) are not ours.
    auto mine = [this, kind](const std::string& u) {
        return u == (kind == AdKind::Rewarded ? rewardAdUnitId : interstitialAdUnitId);
    };
    if (kind == AdKind::Interstitial) {
        _subscriptions.push_back(e.loaded.Subscribe([this, mine](const std::string& u) { if (mine(u)) OnInterstitialLoadedEvent(u); }));
        _subscriptions.push_back(e.loadFailed.Subscribe([this, mine](const std::string& u, const std::string& why) { if (mine(u)) OnInterstitialLoadFailedEvent(u, why); }));
        _subscriptions.push_back(e.shown.Subscribe([this, mine](const std::string& u) { if (mine(u)) OnInterstitialDisplayedEvent(u); }));
        _subscriptions.push_back(e.showFailed.Subscribe([this, mine](const std::string& u, const std::string& why) { if (mine(u)) OnInterstitialAdFailedToDisplayEvent(u, why); }));
        _subscriptions.push_back(e.hidden.Subscribe([this, mine](const std::string& u) { if (mine(u)) OnInterstitialHiddenEvent(u); }));
    } else {
        _subscriptions.push_back(e.loaded.Subscribe([this, mine](const std::string& u) { if (mine(u)) OnRewardedAdLoadedEvent(u); }));
        _subscriptions.push_back(e.loadFailed.Subscribe([this, mine](const std::string& u, const std::string& why) { if (mine(u)) OnRewardedAdLoadFailedEvent(u, why); }));
        _subscriptions.push_back(e.shown.Subscribe([this, mine](const std::string& u) { if (mine(u)) OnRewardedAdDisplayedEvent(u); }));
        _subscriptions.push_back(e.showFailed.Subscribe([this, mine](const std::string& u, const std::string& why) { if (mine(u)) OnRewardedAdFailedToDisplayEvent(u, why); }));
        _subscriptions.push_back(e.hidden.Subscribe([this, mine](const std::string& u) { if (mine(u)) OnRewardedAdHiddenEvent(u); }));
        _subscriptions.push_back(e.rewardEarned.Subscribe([this, mine](const std::string& u) { if (mine(u)) OnRewardedAdReceivedRewardEvent(u); }));
    }
    if (!service.IsReady(kind, unit)) service.Load(kind, unit);
    else if (kind == AdKind::Rewarded) isRewardAdsLoadProcessCompleted = true;
    else isInterAdsLoadProcessCompleted = true;
}

void AdManager::LoadInterstitial() { Service().Load(AdKind::Interstitial, interstitialAdUnitId); }

void AdManager::LoadRewardedAd() { Service().Load(AdKind::Rewarded, rewardAdUnitId); }

bool AdManager::IsInterstitialReady() const { return Ads::Get().IsReady(AdKind::Interstitial, interstitialAdUnitId); }

bool AdManager::IsRewardedAdReady() const { return Ads::Get().IsReady(AdKind::Rewarded, rewardAdUnitId); }

void AdManager::ShowInterstitial(const std::string& adType) {
    // Whether an after-clear interstitial is due (the clear pacing, no-ads purchase) is the
    // caller's to decide before it asks; not checked here.
    IAdService& service = Service();
    if (!service.IsReady(AdKind::Interstitial, interstitialAdUnitId) || adPlay) return;
    type = adType;
    adPlay = true;
    AnalyticsSystem::EventLog("InterstitialStart", {"InterstitialStart_Level", StageIndex() - 1, "Type", type});
    service.Show(AdKind::Interstitial, interstitialAdUnitId, type);
    PlayerPrefs::SetInt(PrefKeys::ISPlayedCount,
                        PlayerPrefs::GetInt(PrefKeys::ISPlayedCount, PrefKeys::ISPlayedCountDefault) + 1);
}

void AdManager::ShowReward(const std::string& adType, std::function<void()> rewardedCallback) {
    if (!Network::IsReachable()) {
        // The "Network" notice comes from the showing scene's UI; without one the request only logs.
        if (INetworkConfirm* confirm = Uplink<INetworkConfirm>::Get()) confirm->ShowNetworkConfirm();
        else Log::Warning("rewarded ad '{}' asked for offline, and nothing opens the network notice", adType);
        return;
    }
    // The per-type switch (Util.IsTargetAdEnabled) joins here with the remote settings; the daily
    // stocks (CanProvideRewardAD) are the offering screen's rule, not checked here.
    IAdService& service = Service();
    if (!service.IsReady(AdKind::Rewarded, rewardAdUnitId) || adPlay) return;
    adPlay = true;
    _rewardPending = true;
    rewardCallback = std::move(rewardedCallback);
    type = adType;
    AnalyticsSystem::EventLog("RewardADStart", {"RewardADStart_Level", StageIndex(), "Type", type});
    service.Show(AdKind::Rewarded, rewardAdUnitId, type);
}

void AdManager::RewardAdsCustomEvent(const std::string& eventName, const std::string& adType) {
    AnalyticsSystem::EventLog(eventName, {"Type", adType});
}

void AdManager::OnInterstitialLoadedEvent(const std::string&) {
    interRetryAttempt = 0;
    isInterAdsLoadProcessCompleted = true;
}

void AdManager::OnInterstitialLoadFailedEvent(const std::string&, const std::string& error) {
    ++interRetryAttempt;
    isInterAdsLoadProcessCompleted = true;  // a failed first load has ended too
    // The delayed reload (2^min(6, n) s) joins here with the ad pacing; until then a load is asked
    // again only when an ad closes or LoadInterstitial is called.
    Log::Info("interstitial failed to load ({}), {} in a row", error, interRetryAttempt);
}

void AdManager::OnInterstitialDisplayedEvent(const std::string&) {}

void AdManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const std::string& error) {
    Log::Info("interstitial failed to show: {}", error);
    LoadInterstitial();
    adPlay = false;
}

void AdManager::OnInterstitialHiddenEvent(const std::string&) {
    LoadInterstitial();
    AnalyticsSystem::EventLog("InterstitialCompleted", {"InterstitialCompleted_Level", StageIndex() - 1, "Type", type});
    adPlay = false;
}

void AdManager::OnRewardedAdLoadedEvent(const std::string&) {
    rewardRetryAttempt = 0;
    isRewardAdsLoadProcessCompleted = true;
}

void AdManager::OnRewardedAdLoadFailedEvent(const std::string&, const std::string& error) {
    ++rewardRetryAttempt;
    isRewardAdsLoadProcessCompleted = true;
    // The delayed reload joins here too (see the interstitial's).
    Log::Info("rewarded ad failed to load ({}), {} in a row", error, rewardRetryAttempt);
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string&) {}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const std::string& error) {
    Log::Info("rewarded ad failed to show: {}", error);
    LoadRewardedAd();
    adPlay = false;
    _rewardPending = false;
}

void AdManager::OnRewardedAdHiddenEvent(const std::string&) {
    adPlay = false;
    _rewardPending = false;
    rewardCallback = nullptr;  // closed early: it never pays
    LoadRewardedAd();
}

void AdManager::OnRewardedAdReceivedRewardEvent(const std::string&) {
    // One reward per ad asked for: a repeated or stray event pays and logs nothing.
    if (!_rewardPending) {
        Log::Info("rewarded ad: a reward event with no rewarded ad showing; ignored");
        return;
    }
    _rewardPending = false;
    std::function<void()> callback = std::move(rewardCallback);
    rewardCallback = nullptr;
    if (callback) callback();
    adPlay = false;
    AnalyticsSystem::EventLog("RewardADCompleted", {"RewardADCompleted_Level", StageIndex(), "Type", type});
    RewardAdsCustomEvent("RewardADCompleted", type);
}

void RegisterAdManagerStatics() {
    GameStatics::Register("AdManager SDK key", [] { AdManager::SDK_KEY.clear(); });
}
