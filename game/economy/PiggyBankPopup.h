#pragma once
// The piggy bank: a coin bank that level clears fill; at two thresholds it can be bought out for
// the package of that threshold. The level-clear screen asks it which threshold the bank has reached
// and whether it should open for it. Until its content arrives it shows the shared frame.
#include "common/PackageData.h"
#include "core/Ref.h"
#include "uiframework/PopupScreen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class UIManagerBase;

class PiggyBankPopup : public PopupScreen {
public:
    static constexpr const char* NAME = "PiggyBank";

private:
    tn::Ref<UIManagerBase> _uiManager;

public:
    // The fill thresholds, shared by every bank: the first amounts of the catalogue's two rows.
    static inline std::array<int32_t, 2> amounts = {250, 500};
    std::vector<std::shared_ptr<PackageData>> packageDataList;  // the catalogue's piggy-bank rows

    void Init() override {}
    // The highest threshold the bank's coins have reached (-1 when none); true when there is one.
    bool IsEnoughCoinStackedForPurchaseAble(int& outIndex);
    // The bank opens by itself once per threshold and filling: 0 and 1 until their flag is set.
    bool ShouldOpenPopup(int index);

protected:
    void Awake() override;

private:
    UIManagerBase* Manager();
};
