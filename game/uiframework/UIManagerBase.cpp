#include "uiframework/UIManagerBase.h"

#include "common/GameClock.h"
#include "common/Uplink.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/World.h"
#include "platform/Notifications.h"
#include "player/CloudSaveData.h"
#include "player/GameDataFile.h"
#include "common/PrefKeys.h"
#include "resources/Templates.h"
#include "services/AdManager.h"
#include "services/Predefined.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "support/EffectManager.h"
#include "support/GameObjectPoolManager.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Screen.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/ConfirmPopup.h"
#include "uiframework/IRoomRecords.h"
#include "uiframework/ISceneLoader.h"
#include "uiframework/RewardParticleUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <exception>
#include <optional>
#include <utility>

using namespace tn;

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Reward flights.
constexpr float kCoinStepPause = 0.5f;
constexpr float kIconStepPause = 0.35f;
constexpr float kShotDuration = 0.5f;  // the straight shot at the end of every hop
constexpr int kMaxShowerCoins = 7;
constexpr float kShowerCoinGap = 0.11f;
constexpr float kShowerSettle = 1.2f;
constexpr float kArrivalPunch = 0.2f;
constexpr float kArrivalPunchDuration = 0.2f;
const Color kNotificationAccent{1, 0, 0, 1};

// A queue of rewards near the integer limit fills to the limit rather than wrapping round.
void UIManagerBaseAddQueued(int32_t& queued, int amount) {
    const int64_t sum = int64_t{queued} + amount;
    queued = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// A refill is queued as five lives each, so it adds up with plain lives.
void UIManagerBaseQueuedForm(eRewardType& type, int& amount) {
    if (type != eRewardType::FillLife) return;
    type = eRewardType::Life;
    amount *= 5;
}

// Each line of `package` in the queue's form (a refill as lives), for positive amounts of known
// reward types only.
template <typename Fn> void UIManagerBaseForEachOwedLine(const PackageData& package, Fn&& fn) {
    const size_t lines = std::min(package.items.size(), package.amounts.size());
    for (size_t i = 0; i < lines; ++i) {
        eRewardType type = package.items[i].type;
        int amount = package.amounts[i];
        UIManagerBaseQueuedForm(type, amount);
        if (amount <= 0 || static_cast<size_t>(type) >= GameData::kRewardTypeCount) continue;
        fn(type, amount);
    }
}

} // namespace

// ---------------------------------------------------------------- creation and first frame

void UIManagerBase::Awake() {
    // The shared helpers below reach the showing scene's manager: this one from now on.
    Uplink<ISceneUI>::Plug(this, this);
    LoadData();
    gameData.OnChangeCurrency = [this] {
        if (UpdateCoinText) UpdateCoinText(std::to_string(gameData.coin));
    };
    gameData.OnChangeHeartCount = [this] { UpdateHeartUIData(); };
    heartCount = gameData.heartCount;
    heartInfiniteTime = gameData.heartInfiniteTime;

    StackReward = [this](eRewardType type, int amount) {
        UIManagerBaseQueuedForm(type, amount);
        UIManagerBaseAddQueued(rewardDict[type], amount);
        // Queued is owed: the record carries it until the grant.
        gameData.AddOwed(type, amount);
    };
    StackPackageData = [this](const PackageData& package) {
        const size_t lines = std::min(package.items.size(), package.amounts.size());
        for (size_t i = 0; i < lines; ++i) StackReward(package.items[i].type, package.amounts[i]);
        if (lines > 0) SaveData();
    };
    // A rewarded ad asked for offline tells the player why nothing happens.
    Uplink<INetworkConfirm>::Plug(this, this);
}

void UIManagerBase::ShowNetworkConfirm() {
    if (auto* confirm = GetUI<ConfirmPopup>("Confirm"))
        confirm->Set(eConfirmRequiredType::Network, nullptr)->ScreenOn(true, 0.25f);
}

void UIManagerBase::OnDestroy() {
    Uplink<INetworkConfirm>::Unplug(this);
    Uplink<ISceneUI>::Unplug(this);
}

void UIManagerBase::Start() { GetLocalizePushTexts(); }

void UIManagerBase::GetLocalizePushTexts() {
    heartNotificationTitle = Util::GetText_Localized("push_heart_title");
    heartNotificationDesc = Util::GetText_Localized("push_heart_description");
    pushNotiTitle = Util::GetText_Localized("push_title");
    pushNotiDesc_day_1 = Util::GetText_Localized("push_description_day_1");
    pushNotiDesc_day_2 = Util::GetText_Localized("push_description_day_2");
    pushNotiDesc_day_3 = Util::GetText_Localized("push_description_day_3");
    pushNotiDesc_day_4 = Util::GetText_Localized("push_description_day_4");
    pushNotiDesc_day_5 = Util::GetText_Localized("push_description_day_5");
    pushNotiDesc_day_6 = Util::GetText_Localized("push_description_day_6");
}

// ---------------------------------------------------------------- popups

void UIManagerBase::SetPopupDict() {
    popupDict.clear();
    struct Built {
        PopupScreen* popup;
        std::string name;
    };
    std::vector<Built> built;
    {
        // Every builder runs first and the creation steps after, as instances of saved templates.
        BuildScope scope;
        for (const TemplateInfo& info : Templates::LoadAll("Popup")) {
            GameObject* go = Templates::Instantiate(info.path, rootCvs.Get());
            if (!go) continue;
            auto* popup = go->GetComponent<PopupScreen>();
            if (!popup) {
                Log::Warning("template '{}' has no popup component; left out", info.path);
                Object::Destroy(go);
                continue;
            }
            // A copy may carry a suffix in parentheses after the template's name.
            built.push_back({popup, go->name.substr(0, go->name.find('('))});
        }
        std::stable_sort(built.begin(), built.end(),
                         [](const Built& a, const Built& b) { return a.popup->layer < b.popup->layer; });
        // Sibling order is drawing order: a higher layer above a lower one.
        for (const Built& b : built) b.popup->transform()->SetAsLastSibling();
    }
    for (const Built& b : built) {
        if (popupDict.count(b.name)) Log::Warning("two popups are named '{}'; the later one is kept", b.name);
        popupDict[b.name] = b.popup;
    }
}

PopupScreen* UIManagerBase::GetUI(const std::string& key) const {
    const auto it = popupDict.find(key);
    return it == popupDict.end() ? nullptr : it->second.Get();
}

void UIManagerBase::FadePopups(bool on, float fadeTime, std::function<void()> callback) {
    for (auto& [name, ref] : popupDict)
        if (PopupScreen* popup = ref.Get()) popup->FadeOnly(on, fadeTime);
    StartRoutine(CoAfterFade(fadeTime + 0.05f, std::move(callback)));
}

Routine UIManagerBase::CoAfterFade(float seconds, std::function<void()> callback) {
    co_await WaitForSeconds(seconds);
    if (callback) callback();
}

void UIManagerBase::CloseAllPopup() { StartRoutine(CoCloseAllPopup()); }

Routine UIManagerBase::CoCloseAllPopup() {
    co_await NextFrame();
    std::vector<Ref<PopupScreen>> popups;
    for (auto& [name, ref] : popupDict) popups.push_back(ref);
    // An animation still running would make the popup ignore the close: it ends first, so every
    // popup really closes.
    for (auto& ref : popups)
        if (PopupScreen* popup = ref.Get(); popup && popup->IsFading()) popup->FinishAnimation();
    // Closed ones run their close handling again (OnClose and any pending callback).
    for (auto& ref : popups)
        if (PopupScreen* popup = ref.Get()) popup->ScreenOn(false, 0);
    // What still shows (a close callback that opened the next popup) keeps its count.
    int showing = 0;
    for (auto& ref : popups)
        if (PopupScreen* popup = ref.Get(); popup && popup->IsShown()) ++showing;
    Util::SetPopupCount(showing);
    Time::SetTimeScale(1);
}

bool UIManagerBase::ExposeNoAdsPopup(std::function<void()> callback) {
    PopupScreen* popup = GetUI("NoAds");
    if (!popup) {
        Log::Warning("no popup 'NoAds'; the no-ads offer is skipped");
        if (callback) callback();
        return false;
    }
    auto openWith = [popup](std::function<void()> then) {
        popup->callback = [then = std::move(then)] {
            if (then) then();
        };
        popup->ScreenOn(true, 0.25f);
    };
    const int stageIndex = PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForNoAds);
    if (!gameData.isNoAdsPopupExposed && stageIndex - 1 == Predefined::Interstitial_Clear_PlayableLevel &&
        Util::IsNetworkConnected()) {
        gameData.isNoAdsPopupExposed = true;
        openWith(std::move(callback));
        return true;
    }
    if (IsLevelScene() && PlayerPrefs::GetInt(PrefKeys::ISPlayedCount, PrefKeys::ISPlayedCountDefault) >= 20 &&
        Util::IsNetworkConnected()) {
        PlayerPrefs::SetInt(PrefKeys::ISPlayedCount, 0);
        openWith(std::move(callback));
        return false;
    }
    if (callback) callback();
    return false;
}

std::vector<std::string> UIManagerBase::OpenPopupNames() const {
    std::vector<std::pair<uint64_t, std::string>> shown;
    for (const auto& [name, ref] : popupDict)
        if (const PopupScreen* popup = ref.Get(); popup && popup->IsShown()) shown.emplace_back(popup->OpenedOrder(), name);
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (auto& entry : shown) names.push_back(std::move(entry.second));
    return names;
}

bool UIManagerBase::IsAnyPopupAnimating() const {
    for (const auto& [name, ref] : popupDict)
        if (const PopupScreen* popup = ref.Get(); popup && popup->IsFading()) return true;
    return false;
}

// ---------------------------------------------------------------- loading and the daily reset

void UIManagerBase::LoadData() {
    const std::string path = GameDataFile::PathInStorage(saveDataPath);
    GameDataFile::LoadResult loaded = path.empty() ? GameDataFile::LoadResult{} : GameDataFile::Load(path);

    // Whoever hooked the record's events keeps them across a reload.
    auto onCurrency = std::move(gameData.OnChangeCurrency);
    auto onHearts = std::move(gameData.OnChangeHeartCount);
    gameData = std::move(loaded.data);
    gameData.OnChangeCurrency = std::move(onCurrency);
    gameData.OnChangeHeartCount = std::move(onHearts);

    // The record holds the latest moment the game has seen: a clock set back since then, even
    // across a restart, holds the game's time there instead of running it backwards.
    if (const std::optional<DateTime> accounted = DateTime::Parse(gameData.lastDateTime)) GameClock::Anchor(*accounted);
    if (const std::optional<DateTime> entered = DateTime::Parse(gameData.lastUserEnterDateTime)) GameClock::Observe(*entered);
    _clockRunSeconds = 0;

    // The daily reset only applies to a record that was read from storage.
    if (loaded.source == GameDataFile::Source::File || loaded.source == GameDataFile::Source::Backup)
        CheckDateChanged();
    gameData.lastUserEnterDateTime = GameClock::Now().ToString();
    CalculateFlowedTime();
}

void UIManagerBase::CheckDateChanged() {
    const std::optional<DateTime> lastEnter = DateTime::Parse(gameData.lastUserEnterDateTime);
    if (!lastEnter) {
        Log::Warning("lastUserEnterDateTime '{}' is not a date-time; no daily reset", gameData.lastUserEnterDateTime);
        return;
    }
    if (lastEnter->Date() >= GameClock::Today()) return;  // a clock set back is no new day
    PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, 0);
    gameData.dailySpinRewardedCount = 0;
    gameData.fillLifeRewardedCount = 0;
    gameData.addMoveRewardedCount = 0;
    gameData.shopCoinRewardedCount = 0;
}

// ---------------------------------------------------------------- time away and the lives clock

void UIManagerBase::CalculateFlowedTime() {
    GameData& d = gameData;
    const std::optional<DateTime> last = DateTime::Parse(d.lastDateTime);
    if (!last) {
        Log::Warning("lastDateTime '{}' is not a date-time; no time away accounted", d.lastDateTime);
        StampAccountedTime(GameClock::Now());
        return;
    }
    // A stamp later than the wall clock stays the reference: the clock went back since. The game's
    // clock never runs backwards, so the elapsed time is never negative.
    GameClock::Observe(*last);
    const DateTime now = GameClock::Now();
    // Seconds since the last accounting as a 32-bit float.
    const float e = static_cast<float>(std::max(0.0, (now - *last).TotalSeconds()));

    // Unlimited lives never exceed their day.
    d.heartInfiniteTime = std::clamp(d.heartInfiniteTime - e, 0.0f, static_cast<float>(GameData::kMaxInfiniteSeconds));

    // The frames of a running scene already ran the lives clock and the coin ad's cooldown for part
    // of that time; only the rest (time in the background, or the clock moved on) counts here.
    const double away = std::max(0.0, static_cast<double>(e) - _clockRunSeconds);
    const float livesE = static_cast<float>(away);

    const double wholeSeconds = std::trunc(away);
    d.curCoinRewardAdCoolTime = static_cast<int32_t>(std::clamp(static_cast<double>(d.curCoinRewardAdCoolTime) - wholeSeconds,
                                                                0.0, static_cast<double>(std::max(0, d.coinRewardAdCoolTime))));

    // A record saved while the clock ran backwards may hold more than one period on its clock.
    d.curHeartCoolTime = std::clamp(d.curHeartCoolTime, 0.0f, static_cast<float>(std::max(0, d.heartCooltime)));

    int64_t cycles = 0;
    float rest = 0;
    if (d.heartCooltime > 0) {
        const float cooltime = static_cast<float>(d.heartCooltime);
        cycles = static_cast<int64_t>(std::trunc(livesE / cooltime));
        rest = std::fmod(livesE, cooltime);
    } else {
        Log::Warning("heartCooltime is {}; lives do not refill", d.heartCooltime);
    }

    int64_t h = d.heartCount;
    if (rest > d.curHeartCoolTime) {
        // The part of a period left over is longer than the clock: one more life now.
        d.curHeartCoolTime = static_cast<float>(d.heartCooltime);
        h = int64_t{d.heartCount} + 1;
        d.heartCount = static_cast<int32_t>(h);
    } else {
        d.curHeartCoolTime -= std::trunc(rest);
    }
    d.heartCount = static_cast<int32_t>(std::clamp<int64_t>(h + cycles, 0, std::max(0, d.maxheartCount)));
    // Full lives hold the clock, also when whole periods filled them.
    if (h >= d.maxheartCount || d.heartCount >= d.maxheartCount) d.curHeartCoolTime = static_cast<float>(d.heartCooltime);

    StampAccountedTime(now);
}

void UIManagerBase::StampAccountedTime(DateTime now) {
    gameData.lastDateTime = now.ToString();
    // The text keeps whole seconds: the part of this second already gone is accounted too, so
    // the next accounting does not count it again.
    const std::optional<DateTime> stamped = DateTime::Parse(gameData.lastDateTime);
    _clockRunSeconds = stamped ? std::max(0.0, (now - *stamped).TotalSeconds()) : 0.0;
}

void UIManagerBase::UpdateHeartUIData() {
    CalculateFlowedTime();
    heartCount = gameData.heartCount;
    heartInfiniteTime = gameData.heartInfiniteTime;
}

void UIManagerBase::Update() {
    if (heartInfiniteTime > 0) heartInfiniteTime -= Time::deltaTime();

    // This frame's time is the frame clocks', whether they run or are held (full lives, no
    // cooldown); the next accounting of time away must not count it again.
    const float dt = Time::unscaledDeltaTime();
    _clockRunSeconds += dt;
    GameData& d = gameData;
    if (d.curHeartCoolTime > 0 && d.heartCount < d.maxheartCount) {
        d.curHeartCoolTime -= dt;
        if (d.curHeartCoolTime <= 0) {
            heartCount = std::clamp(heartCount, 0, std::max(0, d.maxheartCount));
            // The clock restarts before the life arrives: the life's event accounts the time, and a
            // spent clock would read as one more life due.
            d.curHeartCoolTime = static_cast<float>(d.heartCooltime);
            d.GainHeart(1);
        }
    }
    // The coin ad's cooldown runs down in whole seconds, here only: the level entry shows it.
    if (d.curCoinRewardAdCoolTime > 0) {
        _coinAdCoolDownRun += dt;
        if (_coinAdCoolDownRun >= 1) {
            const double whole = std::floor(_coinAdCoolDownRun);
            _coinAdCoolDownRun -= whole;
            d.curCoinRewardAdCoolTime = static_cast<int32_t>(std::max(0.0, d.curCoinRewardAdCoolTime - whole));
        }
    } else {
        _coinAdCoolDownRun = 0;  // a cooldown started anew runs its first second whole
    }
}

// ---------------------------------------------------------------- saving, pause and quit

void UIManagerBase::SaveData() {
    gameData.heartInfiniteTime = heartInfiniteTime;
    // The switches live on the sound manager's copy. Without a sound manager (it is made at the
    // title screen) the record keeps its own values rather than creating one here.
    if (SoundManager::HasInstance()) {
        const GameData& sound = SoundManager::Instance()->gameData;
        gameData.isBgmOn = sound.isBgmOn;
        gameData.isSfxOn = sound.isSfxOn;
    }
    const DateTime now = GameClock::Now();
    gameData.lastDay = now.Date().ToString();
    StampAccountedTime(now);  // accounted up to now

    const std::string path = GameDataFile::PathInStorage(saveDataPath);
    if (path.empty()) return;
    GameDataFile::Save(path, gameData);
    if (IRoomRecords* rooms = Uplink<IRoomRecords>::Get()) rooms->RecordSaved();
}

void UIManagerBase::OnApplicationPause(bool pause) {
    if (pause) {
        SaveData();
        Notifications::Get().CancelAll();
        SendNotification();
    } else {
        Notifications::Get().CancelAll();
        UpdateHeartUIData();
    }
}

void UIManagerBase::OnApplicationQuit() {
    GainRewardSimply();
    SaveData();
}

// ---------------------------------------------------------------- notifications

void UIManagerBase::SendNotification() {
    // A notification service that fails must never stop the game from going to the background.
    try {
        ScheduleLifeFullNotification();
        const std::string* days[] = {&pushNotiDesc_day_1, &pushNotiDesc_day_2, &pushNotiDesc_day_3,
                                     &pushNotiDesc_day_4, &pushNotiDesc_day_5, &pushNotiDesc_day_6};
        for (int d = 1; d <= 6; ++d) {
            NotificationRequest request;
            request.delaySeconds = d * kSecondsPerDay;
            request.title = pushNotiTitle;
            request.text = *days[d - 1];
            request.accent = kNotificationAccent;
            request.smallIcon = NotificationIcon::Bell;
            if (!Notifications::Get().Schedule(request)) Log::Warning("daily reminder {} was not scheduled", d);
        }
    } catch (const std::exception& error) {
        Log::Warning("scheduling notifications failed: {}", error.what());
    } catch (...) {
        Log::Warning("scheduling notifications failed");
    }
}

void UIManagerBase::ScheduleLifeFullNotification() {
    const int repeated = PlayerPrefs::GetInt(PrefKeys::HeartNotiRepeatedCount, PrefKeys::HeartNotiRepeatedCountDefault);
    if (repeated > 0) return;  // at most one per day
    if (gameData.heartCount == gameData.maxheartCount) return;
    PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, repeated + 1);

    NotificationRequest request;
    // Whole refill periods; the time already run down is not counted.
    request.delaySeconds = static_cast<double>(gameData.heartCooltime) * (gameData.maxheartCount - gameData.heartCount);
    request.title = heartNotificationTitle;
    request.text = heartNotificationDesc;
    request.accent = kNotificationAccent;
    request.smallIcon = NotificationIcon::Heart;
    if (!Notifications::Get().Schedule(request)) Log::Warning("life-full notification was not scheduled");
}

// ---------------------------------------------------------------- rewards

PackageData UIManagerBase::CollectRewardsStacked() const {
    PackageData package;  // one line per reward type, in value order
    for (size_t i = 0; i < package.items.size(); ++i) {
        const auto it = rewardDict.find(package.items[i].type);
        package.amounts[i] = it == rewardDict.end() ? 0 : it->second;
    }
    return package;
}

void UIManagerBase::ClearRewardsStacked() {
    for (auto& entry : rewardDict) entry.second = 0;
}

void UIManagerBase::GainRewardSimply() {
    const PackageData package = CollectRewardsStacked();
    gameData.GainReward(package);
    if (UpdateCoinText) UpdateCoinText(std::to_string(gameData.coin));
    UpdateHeartUIData();
    ClearRewardsStacked();
    PayOffDebt(package);
}

void UIManagerBase::GainReward(std::function<void()> callback) {
    gameData.heartInfiniteTime = heartInfiniteTime;
    const PackageData package = CollectRewardsStacked();
    // The package is paid now, so it leaves the queue now: what is queued during the flight waits
    // for the next grant, and a quit during the flight cannot pay this package again.
    RewardQueue queued = rewardDict;
    ClearRewardsStacked();
    // Its first step runs before the grant, so the coin counter counts up from the old total.
    StartRoutine(CoGainRewardAnim(std::move(callback), std::move(queued)));
    gameData.GainReward(package);
    // The running countdown takes granted unlimited time at once, so a save during the flight
    // keeps it.
    heartInfiniteTime = gameData.heartInfiniteTime;
    PayOffDebt(package);
}

void UIManagerBase::PayOffDebt(const PackageData& paid) {
    bool any = false;
    const size_t lines = std::min(paid.items.size(), paid.amounts.size());
    for (size_t i = 0; i < lines; ++i) {
        if (paid.amounts[i] <= 0) continue;
        gameData.AddOwed(paid.items[i].type, -int64_t{paid.amounts[i]});
        any = true;
    }
    // Granted is saved at once: nothing earned waits for a scene change.
    if (any) SaveData();
}

void UIManagerBase::OweReward(const PackageData& package) {
    UIManagerBaseForEachOwedLine(package, [this](eRewardType type, int amount) {
        gameData.AddOwed(type, amount);
        _shownOwed[static_cast<size_t>(type)] += amount;
    });
    SaveData();
}

void UIManagerBase::StackOwedPackageData(const PackageData& package) {
    bool owedAnew = false;
    UIManagerBaseForEachOwedLine(package, [this, &owedAnew](eRewardType type, int amount) {
        int& shownOwed = _shownOwed[static_cast<size_t>(type)];
        const int shown = std::min(amount, shownOwed);
        shownOwed -= shown;
        UIManagerBaseAddQueued(rewardDict[type], amount);
        if (amount > shown) {
            gameData.AddOwed(type, amount - shown);
            owedAnew = true;
        }
    });
    if (owedAnew) SaveData();
}

PackageData UIManagerBase::CarriedDebt() const {
    PackageData debt(0);
    debt.items.clear();
    debt.amounts.clear();
    debt.counts.clear();
    for (size_t t = 0; t < _shownOwed.size(); ++t) {
        const auto type = static_cast<eRewardType>(t);
        const auto queued = rewardDict.find(type);
        const int64_t carried = int64_t{gameData.OwedAmount(type)} - _shownOwed[t] -
                                (queued == rewardDict.end() ? 0 : std::max(0, queued->second));
        if (carried <= 0) continue;
        debt.items.emplace_back(type, 0.0f, 0.0f);
        debt.amounts.push_back(static_cast<int32_t>(carried));
        debt.counts.push_back(static_cast<int32_t>(carried));
    }
    return debt;
}

PackageData UIManagerBase::TakeCarriedDebt() {
    PackageData debt = CarriedDebt();
    for (size_t i = 0; i < debt.items.size(); ++i) _shownOwed[static_cast<size_t>(debt.items[i].type)] += debt.amounts[i];
    return debt;
}

Routine UIManagerBase::CoGainRewardAnim(std::function<void()> callback, RewardQueue queued) {
    if (CanvasGroup* building = LobbyBuildingCanvasGroup()) building->blocksRaycasts = false;
    SetIsAnyActing(true, "UIManagerBase::CoGainRewardAnim");
    float wait = 0;
    const Vector2 start{static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2)};

    if (auto coin = queued.find(eRewardType::Coin); coin != queued.end() && coin->second > 0) {
        wait = 1;
        if (FocusCoinUI) {
            if (UpdateCoinText) UpdateCoinText(std::to_string(gameData.coin));
            FocusCoinUI(true);
        }
        StartRoutine(CoPlayCoinAnim(coin->second, start, topBarCoinUITrm, nullptr));
        co_await WaitForSeconds(kCoinStepPause);
    }
    if (IsPlayNormalLifeAddAnimation(queued) &&
        MakeRewardParticle(start, topBarLifeUITrm.Get(), eRewardType::Life, 1, queued)) {
        wait = 1;
        co_await WaitForSeconds(kIconStepPause);
    }
    if (IsPlayInfiniteLifeAddAnimation(queued) &&
        MakeRewardParticle(start, topBarLifeUITrm.Get(), eRewardType::FiveMinLife, 1, queued)) {
        wait = 1;
        co_await WaitForSeconds(kIconStepPause);
    }
    for (eRewardType type : GetAddItemTypeList(queued)) {
        wait = 1;
        Transform* target = nullptr;
        if (IsLobbyScene()) target = startBtnTrm.Get();
        else if (type == eRewardType::Undo) target = undoItemUITrm.Get();
        else if (type == eRewardType::Shuffle) target = shuffleItemUITrm.Get();
        else target = putDownItemUITrm.Get();
        if (MakeRewardParticle(start, target, type, 1, queued)) co_await WaitForSeconds(kIconStepPause);
    }
    co_await WaitForSeconds(wait + 1);

    if (CanvasGroup* building = LobbyBuildingCanvasGroup()) building->blocksRaycasts = true;
    SetIsAnyActing(false, "UIManagerBase::CoGainRewardAnim");
    if (callback) callback();
}

std::vector<eRewardType> UIManagerBase::GetAddItemTypeList(const RewardQueue& queued) {
    std::vector<eRewardType> types;
    for (eRewardType type : kBoosterFlightOrder)
        if (auto it = queued.find(type); it != queued.end() && it->second > 0) types.push_back(type);
    return types;
}

int UIManagerBase::GetRewardAmount(eRewardType type, const RewardQueue& queued) const {
    switch (type) {
    case eRewardType::FillLife: return gameData.maxheartCount;
    case eRewardType::FiveMinLife:
    case eRewardType::OneHourLife:
    case eRewardType::OneDayLife: return 1;  // one icon stands for the unlimited time
    case eRewardType::Coin:
    case eRewardType::Undo:
    case eRewardType::PutDown:
    case eRewardType::Shuffle:
    case eRewardType::Life: {
        auto it = queued.find(type);
        return it == queued.end() ? 0 : it->second;
    }
    }
    return 0;
}

bool UIManagerBase::IsPlayNormalLifeAddAnimation(const RewardQueue& queued) {
    auto life = queued.find(eRewardType::Life);
    if (life == queued.end()) return false;
    auto fill = queued.find(eRewardType::FillLife);
    return life->second > 0 || (fill != queued.end() && fill->second > 0);
}

bool UIManagerBase::IsPlayInfiniteLifeAddAnimation(const RewardQueue& queued) {
    for (eRewardType type : kInfiniteLifeTypes)
        if (auto it = queued.find(type); it != queued.end() && it->second > 0) return true;
    return false;
}

bool UIManagerBase::MakeRewardParticle(Vector2 startPoint, Transform* target, eRewardType type, float duration) {
    return MakeRewardParticle(startPoint, target, type, duration, rewardDict);
}

bool UIManagerBase::MakeRewardParticle(Vector2 startPoint, Transform* target, eRewardType type, float duration,
                                       const RewardQueue& queued) {
    const int amount = GetRewardAmount(type, queued);
    if (amount <= 0 || !target) return false;
    FocusUI(type);
    RewardParticleUI* particle = TakeRewardParticle(startPoint);
    if (!particle) return false;
    Ref<UIManagerBase> self = this;
    Ref<Transform> to = target;
    particle->SetBasicDatas(type, amount, kShotDuration, duration)
        ->Move(
            target,
            [self, to, type] {
                if (UIManagerBase* manager = self.Get()) manager->OnRewardParticleArrvied(type, to.Get());
            },
            Ease::OutBack, true);
    return true;
}

RewardParticleUI* UIManagerBase::TakeRewardParticle(Vector2 startPoint) {
    Transform* root = RootCvs();
    GameObjectPoolManager* pool = GameObjectPoolManager::Instance();
    if (!root || !pool) {
        Log::Warning("reward icon: {}", root ? "no object pool" : "no root canvas to fly on");
        return nullptr;
    }
    GameObject* go = pool->GetGameObject(RewardParticleUI::PATH, root);
    RewardParticleUI* particle = go ? go->GetComponent<RewardParticleUI>() : nullptr;
    if (!particle) {
        Log::Warning("reward icon: template '{}' gave no RewardParticleUI", RewardParticleUI::PATH);
        if (go) pool->UnusedGameObject(go, true);
        return nullptr;
    }
    go->transform()->SetAsLastSibling();  // over the popups it flies out of
    go->transform()->SetPosition({startPoint.x, startPoint.y, 0});
    return particle;
}

void UIManagerBase::FocusUI(eRewardType type) {
    if (IsLifeType(type)) {
        if (FocusLifeUI) FocusLifeUI(true);
    } else if (IsBoosterType(type)) {
        if (FocusItemUI) FocusItemUI(type, true);
    } else if (type == eRewardType::Coin) {
        if (UpdateCoinText) UpdateCoinText(std::to_string(gameData.coin));
        if (FocusCoinUI) FocusCoinUI(true);
    }
}

void UIManagerBase::OnRewardParticleArrvied(eRewardType type, Transform* target) {
    SoundManager::PlaySound("Button");
    if (target) {
        const Vector3 at = target->position();
        EffectManager::Instance()->GetParticle("PopCircle", {at.x, at.y, 0});
    }
    if (IsLifeType(type)) {
        if (FocusLifeUI) FocusLifeUI(false);
        UpdateHeartUIData();
    } else if (IsBoosterType(type)) {
        if (FocusItemUI) FocusItemUI(type, false);
    }
    if (!target) return;
    // Completed rather than cut, so quick arrivals do not leave the counter swollen.
    TweenManager::KillTarget(target, true);
    Tweens::PunchScale(target, {kArrivalPunch, kArrivalPunch, 0}, kArrivalPunchDuration, 10, 1);
}

Routine UIManagerBase::CoPlayCoinAnim(int amount, Vector2 startPoint, Ref<Transform> target,
                                      std::function<void()> callback) {
    const int from = gameData.coin;
    const int n = std::min(amount, kMaxShowerCoins);
    const double share = n > 0 ? static_cast<double>(amount) / n : 0;
    Ref<UIManagerBase> self = this;
    std::vector<Ref<RewardParticleUI>> coins;
    for (int i = 0; i < n; ++i) {
        RewardParticleUI* coin = TakeRewardParticle(
            startPoint + Vector2{static_cast<float>(Random::Range(-70, 20)), static_cast<float>(Random::Range(-30, 30))});
        if (coin) {
            // Rounded to the nearest, halves to even.
            const int64_t counted = int64_t{from} + static_cast<int64_t>(std::nearbyint(share * (i + 1)));
            const int shown = static_cast<int>(std::min<int64_t>(counted, std::numeric_limits<int32_t>::max()));
            coin->SetBasicDatas(eRewardType::Coin, 0, kShotDuration, 1)
                ->Move(
                    target.Get(),
                    [self, target, shown] {
                        UIManagerBase* manager = self.Get();
                        if (!manager) return;
                        if (manager->UpdateCoinText) manager->UpdateCoinText(std::to_string(shown));
                        manager->OnRewardParticleArrvied(eRewardType::Coin, target.Get());
                    },
                    Ease::OutBack, true);
            coins.emplace_back(coin);
        }
        co_await WaitForSeconds(kShowerCoinGap);
    }
    co_await WaitForSeconds(kShowerSettle);
    // A coin flies 1.5 s, longer than the settling pause after the last launch: the total shows
    // once the last coin has landed, so the counter never steps back.
    // (A named predicate: g++ 12 destroys a lambda temporary in a co_await expression twice.)
    std::function<bool()> flying = [coins] {
        return std::any_of(coins.begin(), coins.end(), [](const Ref<RewardParticleUI>& c) {
            return c && c->gameObject()->activeInHierarchy();
        });
    };
    co_await WaitWhile(std::move(flying));
    if (UpdateCoinText) UpdateCoinText(std::to_string(gameData.coin));
    if (FocusCoinUI) FocusCoinUI(false);
    if (callback) callback();
}

// ---------------------------------------------------------------- cloud restore

void UIManagerBase::SetDatasWithLoadedData(const CloudSaveData& loadedCloudData) {
    gameData.RollbackGameData(loadedCloudData.gameData);
    SaveData();  // the record first, then the stage
    PlayerPrefs::SetInt(PrefKeys::StageIndex, loadedCloudData.myLevel);

    const std::string dir = GameDataFile::PathInStorage("/RoomBuildData");
    if (!dir.empty()) {
        if (Files::Exists(dir) && !Files::DeleteRecursive(dir)) Log::Warning("could not clear {}", dir);
        if (!Files::CreateDirectories(dir)) Log::Warning("could not create {}", dir);
        const auto& rooms = Util::GetRoomNameArray();
        const auto& texts = loadedCloudData.metaBuildDatas.target;
        if (texts.size() > rooms.size())
            Log::Warning("cloud copy holds {} room texts but the game has {} rooms; the extra ones are dropped",
                         texts.size(), rooms.size());
        for (size_t i = 0; i < texts.size() && i < rooms.size(); ++i) {
            const std::string file = dir + "/" + rooms[i] + ".txt";
            if (!Files::WriteAtomic(file, texts[i])) Log::Warning("could not write {}", file);
        }
    }

    if (IRoomRecords* rooms = Uplink<IRoomRecords>::Get()) rooms->ResetRoomsAfterCloudLoad();
    else Log::Warning("cloud restore: no room manager hooked; room state is re-read at the next start");
    // The scene change saves the rolled-back record.
    if (ISceneLoader* loader = Uplink<ISceneLoader>::Get()) loader->LoadScene(true, "loading_script_load", "Lobby", nullptr);
    else Log::Warning("cloud restore: no scene loader hooked; the lobby is not reloaded");
}

void UIManagerBase::SetIsAnyActing(bool on, std::string_view writer) {
    if (on && (!isAnyActing || writer != _isAnyActingBy)) ++_isAnyActingHold;
    isAnyActing = on;
    _isAnyActingBy = writer;
}

UIManagerBase* UIManagerBase::SceneUIManager() {
    UIManagerBase* any = nullptr;
    for (UIManagerBase* m : World::FindObjectsOfType<UIManagerBase>()) {
        if (m->IsDestroying()) continue;
        if (m->IsLobbyScene()) return m;
        if (!any) any = m;
    }
    return any;
}
