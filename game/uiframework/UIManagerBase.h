#pragma once
// The common base of the scene UI managers (lobby and level). It owns the scene's live player
// record: loads it when the scene is created, accounts the time spent away (lives refill,
// unlimited lives and cooldowns run down), runs the lives clock every frame, applies the daily
// reset, saves on pause, quit and scene change and whenever a reward is queued, shown or granted,
// schedules local notifications while in the background, queues and grants rewards (keeping what
// is owed in the record until it is granted), and restores a cloud copy.
// Sections: fields | busy flag and scene set-up | record and time | rewards | cloud restore | hooks.
#include "core/Component.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "common/PackageData.h"
#include "common/eRewardType.h"
#include "player/GameData.h"
#include "services/INetworkConfirm.h"
#include "support/ISceneUI.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "core/Math.h"
#include "routine/Routine.h"
#include "uiframework/PopupScreen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct CloudSaveData;
class RewardParticleUI;

class UIManagerBase : public tn::Component, public ISceneUI, public INetworkConfirm {
public:
    // --- Fields (subclass fields follow these) ---
    // Where reward icons fly to.
    tn::Ref<tn::Transform> topBarCoinUITrm;
    tn::Ref<tn::Transform> topBarLifeUITrm;
    tn::Ref<tn::Transform> undoItemUITrm;
    tn::Ref<tn::Transform> shuffleItemUITrm;
    tn::Ref<tn::Transform> putDownItemUITrm;
    tn::Ref<tn::Transform> startBtnTrm;

    GameData gameData;              // the live player record of this scene
    int32_t heartCount = 0;         // lives as displayed, copied from the record
    float heartInfiniteTime = 0;    // running countdown of unlimited lives, seconds

protected:
    tn::Ref<tn::Transform> rootCvs;  // the scene's root canvas: parent of popups and reward flights

private:
    std::string heartNotificationTitle;
    std::string heartNotificationDesc;
    std::string pushNotiTitle;
    std::string pushNotiDesc_day_1;
    std::string pushNotiDesc_day_2;
    std::string pushNotiDesc_day_3;
    std::string pushNotiDesc_day_4;
    std::string pushNotiDesc_day_5;
    std::string pushNotiDesc_day_6;

protected:
    const std::string saveDataPath = "/GameData.txt";  // appended to the storage directory
    std::map<std::string, tn::Ref<PopupScreen>> popupDict;  // the scene's popups by name

public:
    std::map<eRewardType, int32_t> rewardDict;  // rewards waiting to be granted

private:
    tn::Ref<tn::Canvas> particleCvs;  // hosts UI particle effects

protected:
    bool isAnyActing = false;  // storage of the busy flag

private:
    std::string _isAnyActingBy;  // who set the busy flag last ("TileChecker::PutDown"); empty until a first set
    uint64_t _isAnyActingHold = 0;  // counts holds: a set on while off, or on by another writer

protected:

private:
    // Unscaled seconds since lastDateTime was last stamped that the frame clocks (lives, the coin
    // ad's cooldown) have already run down or held, so accounting does not count them twice.
    double _clockRunSeconds = 0;
    // The part of a second the coin ad's cooldown has run beyond its whole seconds.
    double _coinAdCoolDownRun = 0;

public:
    // Single handlers assigned by the widgets that show them (top bar, shop); empty ones are skipped.
    std::function<void(const std::string&)> UpdateCoinText;
    std::function<void(bool)> FocusLifeUI;
    std::function<void(bool)> FocusCoinUI;
    std::function<void(eRewardType, bool)> FocusItemUI;
    // Queues every line of a package; made by the creation step.
    std::function<void(const PackageData&)> StackPackageData;

private:
    std::function<void(eRewardType, int)> StackReward;
    // Owed by this scene's popups, shown but not queued yet; part of the record's debt.
    std::array<int32_t, GameData::kRewardTypeCount> _shownOwed{};

public:
    tn::Event<> OnPurchase;  // a purchase has been granted

    // --- Busy flag and scene set-up ---
    // One flag for the scene, the last writer wins; every set names its writer (class::operation).
    virtual bool IsAnyActing() const { return isAnyActing; }
    virtual void SetIsAnyActing(bool on, std::string_view writer);
    const std::string& IsAnyActingBy() const { return _isAnyActingBy; }
    // Changes whenever a new hold begins, so a watch can tell it from the one before.
    uint64_t IsAnyActingHold() const { return _isAnyActingHold; }
    // Finishes the scene's UI set-up, then runs `callback`.
    virtual void CloseLoadingScreenAfterInit(std::function<void()> callback) = 0;

    tn::Transform* RootCvs() const { return rootCvs.Get(); }
    tn::Canvas* ParticleCvs() const { return particleCvs.Get(); }
    int MaxHeartCount() const override { return gameData.maxheartCount; }
    tn::Transform* EffectParent() const override {
        if (tn::Canvas* canvas = ParticleCvs()) return canvas->transform();
        return RootCvs();  // a scene without a canvas of its own for effects
    }
    // A rewarded ad asked for offline tells the player why nothing happens.
    void ShowNetworkConfirm() override;

    // --- Popups ---
    // Builds the scene's popups from every template of the folder "Popup", in `layer` order (equal
    // layers in the loader's order) under the root canvas, so a higher layer draws above.
    void SetPopupDict();
    // The popup of that name, or null when there is none.
    PopupScreen* GetUI(const std::string& key) const;
    // The popup of that name as its class, or null.
    template <typename T> T* GetUI(const std::string& key) const { return dynamic_cast<T*>(GetUI(key)); }
    // FadeOnly on every popup; `callback` (may be empty) runs once, fadeTime + 0.05 s later (game time).
    void FadePopups(bool on, float fadeTime, std::function<void()> callback);
    // On the next frame closes every popup at once; afterwards the popup count is the number of
    // popups still showing, and the game time runs at normal speed.
    void CloseAllPopup();
    // The automatic no-ads offer. True only when the once-only offer opened; `callback` runs when
    // the offer closes, or at once when none is shown.
    bool ExposeNoAdsPopup(std::function<void()> callback);
    // The names of the popups showing, in the order they were opened.
    std::vector<std::string> OpenPopupNames() const;
    // Some popup is opening, closing or fading.
    bool IsAnyPopupAnimating() const;

    // --- Record and time ---
    // Writes the record (with the running unlimited-lives time and the sound switches) to the file.
    virtual void SaveData();
    // Applies the time since the record's lastDateTime: unlimited lives, the coin ad cooldown and
    // the lives clock; then lastDateTime = now. Time is the game's clock (GameClock): a clock set
    // back counts as no time, and lastDateTime never moves back.
    void CalculateFlowedTime();
    // CalculateFlowedTime, then the displayed lives and the running unlimited time from the record.
    void UpdateHeartUIData();

    // --- Rewards ---
    // Everything queued, shown or paid for is owed in the record (gameData.owedRewardAmounts) until
    // it is granted, and the record is saved whenever that changes: queueing a package, owing one,
    // and every grant. A crash or quit before the grant leaves the debt on disk for the lobby.
    // Grants everything queued at once, without animation, and empties the queue.
    void GainRewardSimply();
    // Grants everything queued and flies it from the screen centre to its counters; `callback`
    // (may be empty) runs when the flights are over. The queue is emptied at once: rewards queued
    // during the flight wait for the next grant.
    void GainReward(std::function<void()> callback);
    // A package shown to the player (or paid for) before it is queued: owed from now, saved now.
    void OweReward(const PackageData& package);
    // Queues a package of which this scene has already owed (part of) with OweReward: that part
    // moves from shown to queued, only the rest is owed anew.
    void StackOwedPackageData(const PackageData& package);
    // What the record owes beyond this scene's queue and what it has shown itself: left by an
    // earlier run or scene. Lines of positive amounts only.
    PackageData CarriedDebt() const;
    // Takes the carried debt on as shown by this scene (a popup is about to show it) and returns it.
    PackageData TakeCarriedDebt();
    // What this scene has shown and not queued yet, by eRewardType value.
    const std::array<int32_t, GameData::kRewardTypeCount>& ShownOwed() const { return _shownOwed; }
    // Launches one flying icon of `type` (its amount from the queue) from `startPoint` (screen
    // pixels) to `target`; false when the amount is not positive or there is no target.
    bool MakeRewardParticle(tn::Vector2 startPoint, tn::Transform* target, eRewardType type, float duration);
    // The scene's manager for offers and rewards: the lobby's when there is one, else the level's.
    static UIManagerBase* SceneUIManager();
    // The lobby answers true; the lobby's boosters fly to its play button.
    virtual bool IsLobbyScene() const { return false; }
    // The lobby's building canvas group, which stops blocking touches while rewards fly; none elsewhere.
    virtual tn::CanvasGroup* LobbyBuildingCanvasGroup() const { return nullptr; }
    // Booster types in the order they fly.
    static constexpr eRewardType kBoosterFlightOrder[] = {eRewardType::Undo, eRewardType::Shuffle, eRewardType::PutDown};
    static constexpr eRewardType kInfiniteLifeTypes[] = {eRewardType::OneDayLife, eRewardType::OneHourLife,
                                                         eRewardType::FiveMinLife};

    // --- Cloud restore ---
    // Puts a cloud copy into the running game and reloads the lobby.
    void SetDatasWithLoadedData(const CloudSaveData& loadedCloudData);

protected:
    // Creation step: load the record, hook its events, copy the lives, make the queueing handlers.
    void Awake() override;
    // First-frame step: fetch the notification texts.
    void Start() override;
    // The lives clock and the coin ad's cooldown.
    void Update() override;
    // Background: save and schedule notifications; back: cancel them and apply the time away.
    void OnApplicationPause(bool pause) override;
    // Grant what is still queued, then save.
    void OnApplicationQuit() override;
    // Lets go of what this manager plugged in for the subsystems below it.
    void OnDestroy() override;

    void LoadData();
    // The level scene's manager says yes: the no-ads offer also follows the count of interstitials.
    virtual bool IsLevelScene() const { return false; }

private:
    tn::Routine CoCloseAllPopup();
    tn::Routine CoAfterFade(float seconds, std::function<void()> callback);
    void CheckDateChanged();
    // lastDateTime = now: time is accounted up to now.
    void StampAccountedTime(tn::DateTime now);
    void GetLocalizePushTexts();
    void ScheduleLifeFullNotification();
    void SendNotification();
    PackageData CollectRewardsStacked() const;
    void ClearRewardsStacked();
    // A granted package leaves the debt, and the record is saved.
    void PayOffDebt(const PackageData& paid);

    // The flight reads its own copy of what was queued when it began.
    using RewardQueue = std::map<eRewardType, int32_t>;
    tn::Routine CoGainRewardAnim(std::function<void()> callback, RewardQueue queued);
    tn::Routine CoPlayCoinAnim(int amount, tn::Vector2 startPoint, tn::Ref<tn::Transform> target,
                               std::function<void()> callback);
    bool MakeRewardParticle(tn::Vector2 startPoint, tn::Transform* target, eRewardType type, float duration,
                            const RewardQueue& queued);
    // Booster types of `queued` with a positive value, in flight order.
    static std::vector<eRewardType> GetAddItemTypeList(const RewardQueue& queued);
    std::vector<eRewardType> GetAddItemTypeList() const { return GetAddItemTypeList(rewardDict); }
    // FillLife: the life cap; the unlimited-life types: 1 (one icon); others: the queued value.
    int GetRewardAmount(eRewardType type, const RewardQueue& queued) const;
    int GetRewardAmount(eRewardType type) const { return GetRewardAmount(type, rewardDict); }
    static bool IsPlayNormalLifeAddAnimation(const RewardQueue& queued);
    bool IsPlayNormalLifeAddAnimation() const { return IsPlayNormalLifeAddAnimation(rewardDict); }
    static bool IsPlayInfiniteLifeAddAnimation(const RewardQueue& queued);
    bool IsPlayInfiniteLifeAddAnimation() const { return IsPlayInfiniteLifeAddAnimation(rewardDict); }
    // Highlights the counter that `type` flies to.
    void FocusUI(eRewardType type);

protected:
    // A pooled flying icon under the root canvas at `startPoint`; null when there is none.
    RewardParticleUI* TakeRewardParticle(tn::Vector2 startPoint);
    // A flying icon reached its counter: sound, pop effect, un-highlight, refresh, punch.
    void OnRewardParticleArrvied(eRewardType type, tn::Transform* target);
};
