#pragma once
// The starter packs: one pack per level band, bought once. Set() picks the band's pack so the
// popup is ready to open. Until its content arrives it shows the shared frame.
#include "common/PackageData.h"
#include "core/Ref.h"
#include "uiframework/PopupScreen.h"

#include <functional>
#include <memory>

class UIManagerBase;

class StarterPackPopup : public PopupScreen {
public:
    static constexpr const char* NAME = "StarterPack";

private:
    std::shared_ptr<PackageData> _packageData;

public:
    std::function<void()> SetPaidData;  // records the purchase

private:
    tn::Ref<UIManagerBase> _uiManager;

public:
    void Init() override {}
    // Chooses the pack of the player's level band; returns the popup, to open with ScreenOn(true, 0.25).
    StarterPackPopup* Set();
    // 0 below stage 41, 1 up to stage 60, 2 from 61.
    static int BandFor(int stageIndex);
    const std::shared_ptr<PackageData>& Package() const { return _packageData; }
};
