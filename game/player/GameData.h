#pragma once
// The player's record: wallet, lives and their clock, boosters, room progress, daily counters,
// offer flags and the date-times behind the daily rules. Saved as "GameData.txt" (see
// GameDataFile); members are written in declaration order, the two events are not saved.
// Every date-time field holds tn::DateTime text ("yyyy-MM-dd HH:mm:ss", local time); a "today"
// value is the date at 00:00:00.
#include "common/PackageData.h"
#include "common/eRewardType.h"
#include "core/DateTime.h"
#include "serialize/Record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class GameData {
public:
    static constexpr int kMaxInfiniteSeconds = 86400;
    static constexpr size_t kRewardTypeCount = static_cast<size_t>(EnumLength(eRewardType{}));

    int32_t heartCount = 5;
    int32_t coin = 100;
    int32_t maxheartCount = 5;
    int32_t stackedCoin = 0;
    int32_t maxCoinStack = 500;
    int32_t builtCountInRoom = 0;
    int32_t roomIndex = 1;
    int32_t putDownItemCount = 1;
    int32_t undoItemCount = 1;
    int32_t shuffleItemCount = 1;
    bool isSkipAds = false;
    bool isBgmOn = true;
    bool isSfxOn = true;
    int32_t heartCooltime = 1800;
    float curHeartCoolTime = 1800;
    float heartInfiniteTime = 0;
    int32_t dailyBonusLevelIndex = 1;
    std::array<bool, 7> dailyBonusLevelPlayedDatas{};        // Monday = 0 ... Sunday = 6
    std::array<int32_t, 7> dailyBonusLevelUsedCoinAmounts{};  // same indexing
    int32_t coinRewardAdCoolTime = 1800;
    int32_t curCoinRewardAdCoolTime = 0;
    int32_t dailySpinRewardedCount = 0;
    int32_t fillLifeRewardedCount = 0;
    int32_t addMoveRewardedCount = 0;
    int32_t shopCoinRewardedCount = 0;
    bool hasFreeRoulette = true;
    bool isPaidAnyStarterPack = false;
    bool isPaidLastChangePack = false;
    bool paidStartepackA = false;
    bool paidStartepackB = false;
    bool paidStartepackC = false;
    bool isNoAdsPopupExposed = false;
    int32_t undoPackagePaidCount = 0;
    int32_t shufflePackagePaidCount = 0;
    int32_t putDownPackagePaidCount = 0;
    bool isPiggyBankActived = false;
    bool isDoubleCollecting = false;
    bool firstPointPopupOpened = false;
    bool secondPointPopupOpened = false;
    std::string lastRouletteUseDateTime;         // yesterday
    std::string firstEncountDateTime;            // now
    std::string lastDateTime;                    // now
    std::string lastDay;                         // today
    std::string lastPaidDateTimeUndoPackage;     // yesterday
    std::string lastPaidDateTimeShufflePackage;  // yesterday
    std::string lastPaidDateTimePutDownPackage;  // yesterday
    std::string lastStarterPackOpenedDateTime;   // empty until a stage above 60 is cleared
    std::string lastUserEnterDateTime;           // yesterday; now after every load
    // "yyyy-MM-dd" of the Monday of the week the daily bonus flags belong to; written by the
    // panel's weekly check (and a new record). Empty in files saved before it existed: the check
    // then goes by lastDay.
    std::string dailyBonusWeekStartDay;          // this week's Monday
    // Rewards owed to the player, by eRewardType value: queued, or shown by a popup (or paid for),
    // and not yet granted. Saved with every change, so a crash or a quit before the grant loses
    // nothing: the lobby pays what an earlier run or scene left here. Kept local at a cloud restore.
    std::array<int32_t, kRewardTypeCount> owedRewardAmounts{};

    // Single handlers, assigned (not added) by the scene's UI manager; empty ones are skipped.
    std::function<void()> OnChangeCurrency;    // after coins are spent
    std::function<void()> OnChangeHeartCount;  // after the number of lives changes

    // A new record as of tn::Clock::Now(): the bonus levels of the days of this week before today
    // count as played.
    GameData();

    // Takes room progress, clocks, counters, date-times and flags from a cloud copy; coins, lives,
    // boosters, the daily bonus state, the coin ad cooldown, the shop ad count, the first launch
    // moment and the events stay. Raises nothing.
    void RollbackGameData(const GameData& loadedGameData);

    void GainHeart(int amount);
    void LoseCurrency(int amount);
    void GainReward(const PackageData& packageData);
    void GainReward(eRewardType type, int amount);
    // True when coins >= amount; then plays "Purchase". Spends nothing.
    bool HasEnoughMoney(int amount);
    // The life check at level start: unlimited lives pass free, else one life is spent.
    bool HasHeart();
    bool IsHeartFull() const { return heartCount == maxheartCount; }
    void SetHeartFull() { GainHeart(maxheartCount); }
    bool IsPaidAnyStarterPack() const {
        return paidStartepackA || paidStartepackB || paidStartepackC || isPaidAnyStarterPack;
    }
    void CheckFirstPurchase();
    bool IsPiggyBankFull() const { return stackedCoin >= maxCoinStack; }
    static int GetIntervalByRewardADType(const std::string& type);
    bool CanProvideRewardAD(const std::string& type) const;
    // Whole days from the first launch moment to today at 00:00, truncated toward zero.
    int GetFlowedDayFromFirstInstall() const;
    // What is owed of `type` (0 for a type out of range).
    int32_t OwedAmount(eRewardType type) const;
    // Adds to (or, negative, takes off) what is owed of `type`; it never goes below 0.
    void AddOwed(eRewardType type, int64_t amount);

    // Monday 0 ... Sunday 6.
    static int WeekdayIndex(tn::DayOfWeek day) { return (static_cast<int>(day) + 6) % 7; }
    // "yyyy-MM-dd" of the Monday of the week (Monday to Sunday) holding `day`.
    static std::string WeekStartDayOf(tn::DateTime day);

private:
    void RaiseHeartCountChanged() const {
        if (OnChangeHeartCount) OnChangeHeartCount();
    }
};

TN_RECORD(GameData, heartCount, coin, maxheartCount, stackedCoin, maxCoinStack, builtCountInRoom, roomIndex,
          putDownItemCount, undoItemCount, shuffleItemCount, isSkipAds, isBgmOn, isSfxOn, heartCooltime,
          curHeartCoolTime, heartInfiniteTime, dailyBonusLevelIndex, dailyBonusLevelPlayedDatas,
          dailyBonusLevelUsedCoinAmounts, coinRewardAdCoolTime, curCoinRewardAdCoolTime, dailySpinRewardedCount,
          fillLifeRewardedCount, addMoveRewardedCount, shopCoinRewardedCount, hasFreeRoulette, isPaidAnyStarterPack,
          isPaidLastChangePack, paidStartepackA, paidStartepackB, paidStartepackC, isNoAdsPopupExposed,
          undoPackagePaidCount, shufflePackagePaidCount, putDownPackagePaidCount, isPiggyBankActived,
          isDoubleCollecting, firstPointPopupOpened, secondPointPopupOpened, lastRouletteUseDateTime,
          firstEncountDateTime, lastDateTime, lastDay, lastPaidDateTimeUndoPackage, lastPaidDateTimeShufflePackage,
          lastPaidDateTimePutDownPackage, lastStarterPackOpenedDateTime, lastUserEnterDateTime, dailyBonusWeekStartDay,
          owedRewardAmounts)
