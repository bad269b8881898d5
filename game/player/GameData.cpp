/*
 * Rules that change or question the player's record in memory: filling a new one, paying rewards,
 * spending coins and lives, and deciding when a rewarded ad may be offered. Rewards come down to
 * one switch over the reward type, and lives gained there pass through a single clamped path that
 * tells the UI. Date rules parse the stored text again at each call and measure against the game
 * clock, while a new record is stamped from the wall clock. Nothing here writes the record to its
 * file, so a change lasts only once the record is saved.
 */
#include "player/GameData.h"

#include "common/GameClock.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "common/PrefKeys.h"
#include "services/Predefined.h"
#include "storage/PlayerPrefs.h"
#include "common/SoundRequest.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tn;

namespace {

// Monday = 0 ... Sunday = 6.
int MondayBasedWeekday(DayOfWeek day) { return (static_cast<int>(day) + 6) % 7; }

} // namespace

GameData::GameData() {
    // A new record has no history: it starts at the wall clock.
    const DateTime now = Clock::Now();
    const DateTime today = now.Date();
    // Midnight of the day before, so the daily stamps below do not count as today's on a new
    // record.
    const std::string yesterday = today.AddDays(-1).ToString();

    // On a Wednesday the index is 2, so Monday and Tuesday are marked played; on a Monday nothing
    // is marked.
    const int weekday = MondayBasedWeekday(now.dayOfWeek());
    for (int i = 0; i < weekday; ++i) dailyBonusLevelPlayedDatas[static_cast<size_t>(i)] = true;

    lastRouletteUseDateTime = yesterday;
    firstEncountDateTime = now.ToString();
    lastDateTime = now.ToString();
    lastDay = today.ToString();
    lastPaidDateTimeUndoPackage = yesterday;
    lastPaidDateTimeShufflePackage = yesterday;
    lastPaidDateTimePutDownPackage = yesterday;
    lastUserEnterDateTime = yesterday;
    // The flags above are this week's.
    dailyBonusWeekStartDay = WeekStartDayOf(today);
}

std::string GameData::WeekStartDayOf(DateTime day) {
    // Sunday has index 6 and so goes back six days, to the Monday that opened its week, not on to
    // the next one.
    const DateTime monday = day.Date().AddDays(-WeekdayIndex(day.dayOfWeek()));
    // The first ten characters of the date-time text are its "yyyy-MM-dd" part.
    return monday.ToString().substr(0, 10);
}

// Copies field by field: a member without a line here keeps its local value, so a new member needs
// a decision whether it belongs in this list.
void GameData::RollbackGameData(const GameData& loaded) {
    maxheartCount = loaded.maxheartCount;
    stackedCoin = loaded.stackedCoin;
    maxCoinStack = loaded.maxCoinStack;
    builtCountInRoom = loaded.builtCountInRoom;
    roomIndex = loaded.roomIndex;
    heartCooltime = loaded.heartCooltime;
    curHeartCoolTime = loaded.curHeartCoolTime;
    heartInfiniteTime = loaded.heartInfiniteTime;
    undoPackagePaidCount = loaded.undoPackagePaidCount;
    shufflePackagePaidCount = loaded.shufflePackagePaidCount;
    putDownPackagePaidCount = loaded.putDownPackagePaidCount;
    dailySpinRewardedCount = loaded.dailySpinRewardedCount;
    fillLifeRewardedCount = loaded.fillLifeRewardedCount;
    addMoveRewardedCount = loaded.addMoveRewardedCount;

    lastDateTime = loaded.lastDateTime;
    lastDay = loaded.lastDay;
    lastRouletteUseDateTime = loaded.lastRouletteUseDateTime;
    lastPaidDateTimeUndoPackage = loaded.lastPaidDateTimeUndoPackage;
    lastPaidDateTimeShufflePackage = loaded.lastPaidDateTimeShufflePackage;
    lastPaidDateTimePutDownPackage = loaded.lastPaidDateTimePutDownPackage;
    lastStarterPackOpenedDateTime = loaded.lastStarterPackOpenedDateTime;
    lastUserEnterDateTime = loaded.lastUserEnterDateTime;

    isSkipAds = loaded.isSkipAds;
    isBgmOn = loaded.isBgmOn;
    isSfxOn = loaded.isSfxOn;
    hasFreeRoulette = loaded.hasFreeRoulette;
    isPaidAnyStarterPack = loaded.isPaidAnyStarterPack;
    isPaidLastChangePack = loaded.isPaidLastChangePack;
    isNoAdsPopupExposed = loaded.isNoAdsPopupExposed;
    paidStartepackA = loaded.paidStartepackA;
    paidStartepackB = loaded.paidStartepackB;
    paidStartepackC = loaded.paidStartepackC;
    isPiggyBankActived = loaded.isPiggyBankActived;
    isDoubleCollecting = loaded.isDoubleCollecting;
    firstPointPopupOpened = loaded.firstPointPopupOpened;
    secondPointPopupOpened = loaded.secondPointPopupOpened;
}

int32_t GameData::OwedAmount(eRewardType type) const {
    // A negative value turns into a huge unsigned index, so the one upper bound check rejects both
    // ends.
    const auto i = static_cast<size_t>(type);
    return i < owedRewardAmounts.size() ? owedRewardAmounts[i] : 0;
}

void GameData::AddOwed(eRewardType type, int64_t amount) {
    const auto i = static_cast<size_t>(type);
    if (i >= owedRewardAmounts.size()) {
        Log::Warning("owed reward of unknown type {} ignored", static_cast<int>(type));
        return;
    }
    // Summed in 64 bits so that a large debt stops at the int32 maximum instead of wrapping. Owing
    // 30 and taking off 50 gives -20, which is stored as 0.
    const int64_t sum = int64_t{owedRewardAmounts[i]} + amount;
    owedRewardAmounts[i] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

void GameData::GainHeart(int amount) {
    const int64_t sum = int64_t{heartCount} + amount;
    // With 4 lives, a cap of 5 and 3 gained, the sum 7 becomes 5. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow. The event is raised even when
    // the count stays the same.
    heartCount = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max(0, maxheartCount)));
    RaiseHeartCountChanged();
}

void GameData::LoseCurrency(int amount) {
    // The balance is not tested here; HasEnoughMoney is the check to make first.
    coin -= amount;
    if (OnChangeCurrency) OnChangeCurrency();
}

void GameData::GainReward(const PackageData& packageData) {
    // Items and amounts are paired by index, so entries beyond the shorter list are not granted.
    const size_t lines = std::min(packageData.items.size(), packageData.amounts.size());
    if (lines != packageData.items.size())
        Log::Warning("package '{}' has {} items but {} amounts; granting {}", packageData.name, packageData.items.size(),
                     packageData.amounts.size(), lines);
    for (size_t i = 0; i < lines; ++i) GainReward(packageData.items[i].type, packageData.amounts[i]);
}

void GameData::GainReward(eRewardType type, int amount) {
    if (amount <= 0) return;
    switch (type) {
    case eRewardType::Coin:  // callers refresh the coin display themselves
        // A wallet at the limit stays full rather than wrapping round.
        coin = static_cast<int32_t>(std::min<int64_t>(int64_t{coin} + amount, INT32_MAX));
        break;
    // The amount only has to be positive: adding the whole cap and clamping fills the lives from
    // any count.
    case eRewardType::FillLife: GainHeart(maxheartCount); break;
    case eRewardType::Undo: undoItemCount += amount; break;
    case eRewardType::PutDown: putDownItemCount += amount; break;
    case eRewardType::Shuffle: shuffleItemCount += amount; break;
    // The three types differ only in the amount they carry: 60 adds 3600 seconds. With 80000
    // seconds left, 120 minutes would make 87200, which is cut to 86400.
    case eRewardType::FiveMinLife:
    case eRewardType::OneHourLife:
    case eRewardType::OneDayLife:
        // The amount is minutes.
        heartInfiniteTime = std::clamp(heartInfiniteTime + static_cast<float>(amount) * 60.0f, 0.0f,
                                       static_cast<float>(kMaxInfiniteSeconds));
        break;
    case eRewardType::Life: GainHeart(amount); break;
    }
}

bool GameData::HasEnoughMoney(int amount) {
    if (coin < amount) return false;
    SoundRequest::Play("Purchase");
    return true;
}

bool GameData::HasHeart() {
    // Tested before the count, so a player with no lives left still gets in while unlimited time
    // runs.
    if (heartInfiniteTime > 0) return true;
    if (heartCount <= 0) return false;
    heartCount -= 1;
    RaiseHeartCountChanged();
    return true;
}

void GameData::CheckFirstPurchase() {
    // The stored number serves as a mark: the call that finds 0 turns the flag on and writes 1,
    // and a later call that finds 1 turns it off again.
    if (PlayerPrefs::GetInt(PrefKeys::PurchaseCount, PrefKeys::PurchaseCountDefault) == 0) {
        isDoubleCollecting = true;
        PlayerPrefs::SetInt(PrefKeys::PurchaseCount, 1);
    } else {
        isDoubleCollecting = false;
    }
}

int GameData::GetIntervalByRewardADType(const std::string& type) {
    if (type == "DailySpin") return Predefined::Reward_DailySpin_Timer_FirstStock;
    if (type == "FillLife") return Predefined::Reward_FillLife_Timer_FirstStock;
    if (type == "AddMove") return Predefined::Reward_AddMove_Timer_FirstStock;
    return 0;
}

bool GameData::CanProvideRewardAD(const std::string& type) const {
    if (lastStarterPackOpenedDateTime.empty()) return false;
    const std::optional<DateTime> opened = DateTime::Parse(lastStarterPackOpenedDateTime);
    if (!opened) {
        Log::Warning("lastStarterPackOpenedDateTime '{}' is not a date-time; no rewarded ad offered",
                     lastStarterPackOpenedDateTime);
        return false;
    }
    // The game's clock: setting the clock back never runs the first-offer time backwards.
    const double elapsed = (GameClock::Now() - *opened).TotalSeconds();
    // An opening time ahead of the game's clock gives a negative elapsed time, which also refuses
    // the offer.
    if (elapsed < GetIntervalByRewardADType(type)) return false;

    // An unknown type leaves these at 0, so the stock test below (0 >= 0) refuses it.
    int usable = 0, watched = 0, price = 0;
    if (type == "DailySpin") {
        usable = Predefined::Reward_DailySpin_StockCount;
        watched = dailySpinRewardedCount;
        price = 20;
    } else if (type == "FillLife") {
        usable = Predefined::Reward_FillLife_StockCount;
        watched = fillLifeRewardedCount;
        price = 400;
    } else if (type == "AddMove") {
        usable = Predefined::Reward_AddMove_StockCount;
        watched = addMoveRewardedCount;
        price = 400;
    }
    if (watched >= usable) return false;
    // Offered only to a player who cannot pay with coins.
    return coin < price;
}

int GameData::GetFlowedDayFromFirstInstall() const {
    const std::optional<DateTime> first = DateTime::Parse(firstEncountDateTime);
    if (!first) {
        Log::Warning("firstEncountDateTime '{}' is not a date-time; counting 0 days", firstEncountDateTime);
        return 0;
    }
    // The first moment keeps its time of day. After a first launch on Monday at 10:00, Monday
    // gives about -0.42 and Tuesday 0.58, both 0 days, and Wednesday 1.58 gives 1. Rounding down
    // would make the first day -1.
    return static_cast<int>(std::trunc((GameClock::Today() - *first).TotalDays()));
}
