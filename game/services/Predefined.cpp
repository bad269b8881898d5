/*
 * Puts the shared remote settings back to their start values and registers that reset with
 * GameStatics.
 */
#include "services/Predefined.h"

#include "common/GameStatics.h"

// Repeats the initialisers in the header, because statics keep their values for as long as the
// process lives. A new field needs a line here too, or its value carries over into the next run.
void Predefined::Reset() {
    Interstitial_Clear_Enabled = false;
    Interstitial_Clear_PlayableLevel = 0;
    Interstitial_Clear_Count_AdPlayInterval = 0;
    Interstitial_Clear_Timer_AdPlayInterval = 0;
    Reward_DailySpin_Enabled = false;
    Reward_DailySpin_StockCount = 0;
    Reward_DailySpin_Timer_FirstStock = 0;
    Reward_FillLife_Enabled = false;
    Reward_FillLife_StockCount = 0;
    Reward_FillLife_Timer_FirstStock = 0;
    Reward_AddMove_Enabled = false;
    Reward_AddMove_StockCount = 0;
    Reward_AddMove_Timer_FirstStock = 0;
    Reward_DoubleCoin_Enabled = false;
    Notice_Desc.clear();
    Notice_Enabled = false;
    Review_Enabled = false;
    CrossPromotion_BtnEnabled = false;
    CrossPromotion_AutoPopupEnabled = false;
    CrossPromotion_PopupImageURL.clear();
    CrossPromotion_IconURL.clear();
    Android_Store_URL.clear();
}

void RegisterPredefinedStatics() { GameStatics::Register("Predefined", [] { Predefined::Reset(); }); }
