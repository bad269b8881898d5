#pragma once
// Settings steered by remote configuration. Every field starts at 0, false or empty text when the
// app starts and changes at most once per run, when a fetch succeeds.
#include <cstdint>
#include <string>

class Predefined {
public:
    static inline bool Interstitial_Clear_Enabled = false;
    static inline int32_t Interstitial_Clear_PlayableLevel = 0;
    static inline int32_t Interstitial_Clear_Count_AdPlayInterval = 0;
    static inline int32_t Interstitial_Clear_Timer_AdPlayInterval = 0;  // seconds
    static inline bool Reward_DailySpin_Enabled = false;
    static inline int32_t Reward_DailySpin_StockCount = 0;
    static inline int32_t Reward_DailySpin_Timer_FirstStock = 0;  // seconds
    static inline bool Reward_FillLife_Enabled = false;
    static inline int32_t Reward_FillLife_StockCount = 0;
    static inline int32_t Reward_FillLife_Timer_FirstStock = 0;  // seconds
    static inline bool Reward_AddMove_Enabled = false;
    static inline int32_t Reward_AddMove_StockCount = 0;
    static inline int32_t Reward_AddMove_Timer_FirstStock = 0;  // seconds
    static inline bool Reward_DoubleCoin_Enabled = false;
    static inline std::string Notice_Desc;
    static inline bool Notice_Enabled = false;
    static inline bool Review_Enabled = false;
    static inline bool CrossPromotion_BtnEnabled = false;
    static inline bool CrossPromotion_AutoPopupEnabled = false;
    static inline std::string CrossPromotion_PopupImageURL;
    static inline std::string CrossPromotion_IconURL;
    static inline std::string Android_Store_URL;

    // Back to the start values (a new run; tests).
    static void Reset();
};
