#pragma once
// A closed reward box that opens, for a price, onto a coin amount.
#include "core/Component.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

#include <cstdint>
#include <functional>
#include <string>

class RewardBoxUI : public tn::Component {
public:
    bool isGranted = false;  // the box has been opened

private:
    int32_t _cost = 0;
    int32_t _coinAmount = 0;

public:
    tn::Ref<tn::CanvasGroup> rewardUI;  // the revealed reward
    tn::Ref<tn::CanvasGroup> boxUI;     // the closed box
    tn::Ref<tn::Transform> backLightTrm;
    tn::Ref<tn::Button> openBoxBtn;
    tn::Ref<tn::Text> btnText;
    tn::Ref<tn::Text> coinAmountText;
    // The open button's label: the box that is still free, and the price (with "{0}" for the cost).
    std::string freeLabel = "Free";
    std::string priceLabel = "<sprite=0>{0}";

    int CoinRewardAmount() const { return _coinAmount; }
    int Cost() const { return _cost; }
    // Starts the back light and makes the open button run `onClickAction`.
    void Init(int cost, std::function<void()> onClickAction);
    // The open button takes presses exactly when the player can pay; it shows the price. A box that
    // is still free reads so and always takes presses.
    void ResetUI(bool hasEnoughMoney, bool free = false);
    // Draws the amount, adds it to `collectedCoin`, and reveals it; `callback` runs when shown.
    void Open(int& collectedCoin, const std::function<int()>& GetCoinAmount, std::function<void()> callback);

    static constexpr float kBackLightTurnSeconds = 6;

private:
    tn::Subscription _onOpenPressed;
};
