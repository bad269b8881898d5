#pragma once
// Every entry the game keeps in the key-value store (tn::PlayerPrefs), with the default each
// reader uses when the entry is absent. Read and write these names only; never spell a key inline.
#include "common/GameClock.h"

#include <optional>
#include <string>

struct PrefKeys {
    // The stage the player plays next, from 1; all lower stages are cleared.
    static constexpr const char* StageIndex = "StageIndex";
    static constexpr int StageIndexDefault = 1;                     // most readers
    static constexpr int StageIndexDefaultForNoAds = 0;             // the automatic no-ads offer
    static constexpr int StageIndexDefaultForCloud = 0;             // the cloud copy
    static constexpr int StageIndexDefaultForCrossPromotion = 0;    // the cross-promotion popup
    static constexpr int StageIndexDefaultForLevelEntryButton = 0;  // a level entry button
    static constexpr int StageIndexDefaultForAnalytics = 0;         // analytics
    static constexpr int StageIndexDefaultFirstLaunch = -1;         // "never written" test at start-up
    // Puts a stored "StageIndex" back in range before anything reads it, with a warning: below 1
    // -> 1, above `lastStage` + 1 -> `lastStage` + 1 (every stage cleared: the replay rule), not a
    // whole number -> removed (as if never written). No upper bound while `lastStage` is below 1 (no
    // stages found). Returns the stored value, none when absent.
    static std::optional<int> RepairStageIndex(int lastStage);

    // 0 only before the very first launch completes.
    static constexpr const char* EnterCount = "EnterCount";
    static constexpr int EnterCountDefault = 0;

    // Highest stage already reported to the player funnel.
    static constexpr const char* EnterLogged = "EnterLogged";
    static constexpr int EnterLoggedDefault = 0;

    // The notice popup was already shown since launch.
    static constexpr const char* LobbyLoadedCount = "LobbyLoadedCount";
    static constexpr int LobbyLoadedCountDefault = 0;

    // Only its presence counts: the lobby has turned to the daily bonus page once by itself.
    static constexpr const char* DailyBonusFocusedCount = "DailyBonusFocusedCount";

    // Position in the endless gift chain.
    static constexpr const char* EndlessGiftProductIndex = "EndlessGiftProductIndex";
    static constexpr int EndlessGiftProductIndexDefault = 0;

    // Number of failed levels.
    static constexpr const char* FailCount = "FailCount";
    static constexpr int FailCountDefault = 0;

    // The cross-promotion popup has opened by itself once (the key's spelling is the stored one).
    static constexpr const char* FirstCrossPromotionOpended = "FirstCrossPromotionOpended";
    static constexpr int FirstCrossPromotionOpendedDefault = 0;

    // Life-full notifications scheduled since the last day change; only 0 allows a new one.
    static constexpr const char* HeartNotiRepeatedCount = "HeartNotiRepeatedCount";
    static constexpr int HeartNotiRepeatedCountDefault = 0;

    // Life refills ever made.
    static constexpr const char* HeartPayCount = "HeartPayCount";
    static constexpr int HeartPayCountDefault = 0;

    // Interstitials shown since the last automatic no-ads offer.
    static constexpr const char* ISPlayedCount = "ISPlayedCount";
    static constexpr int ISPlayedCountDefault = 0;

    // When the last after-clear interstitial was shown (date-time text); default: yesterday.
    static constexpr const char* LastAdPlayedDateTime = "LastAdPlayedDateTime";
    static std::string LastAdPlayedDateTimeDefault() { return GameClock::Today().AddDays(-1).ToString(); }

    // App version of the previous launch (the key's spelling is the stored one).
    static constexpr const char* LastEnterVerision = "LastEnterVerision";
    static constexpr const char* LastEnterVerisionDefault = "0.0.1";

    // Clears since the last after-clear interstitial.
    static constexpr const char* PlayCount = "PlayCount";
    static constexpr int PlayCountDefault = 0;

    // A purchase has been granted before.
    static constexpr const char* PurchaseCount = "PurchaseCount";
    static constexpr int PurchaseCountDefault = 0;

    // The review request has been accepted.
    static constexpr const char* ReviewCount = "ReviewCount";
    static constexpr int ReviewCountDefault = 0;

    // Anonymous player id (a GUID in text form), written when absent; there is no default.
    static constexpr const char* UUID = "UUID";
};
