#pragma once
// The top bar of the lobby and the level scene: the player's coins (with the shop button) and lives
// (with the life refill button): the number of lives and the countdown to the next one, "full", or
// the unlimited-life time left with an infinity sign. While rewards fly to it, it lifts its coin or
// life counter above everything. It runs on its own once placed in a scene.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <string>

class UIManagerBase;

class TopBarUI : public tn::Component {
public:
    tn::Ref<tn::Transform> coinUI;           // the coin counter
    tn::Ref<tn::Transform> lifeUI;           // the life counter
    tn::Ref<tn::Transform> coinTargetPoint;  // where coin flights land
    tn::Ref<tn::Transform> lifeTargetPoint;  // where life flights land
    tn::Ref<tn::GameObject> normalLifeUI;    // the heart
    tn::Ref<tn::GameObject> infiniteLifeUI;  // the heart of unlimited lives
    tn::Ref<tn::Text> coinText;
    tn::Ref<tn::Text> heartCountText;
    tn::Ref<tn::Text> coolTimeText;
    tn::Ref<tn::Button> openShopBtn;
    tn::Ref<tn::Button> openHeartPurchasePopupBtn;
    bool bAddToTargetDict = true;  // template setting: this bar takes part in reward flights
    bool isRobbyScene = false;     // created in the lobby

    // The unlimited-life time left: "H:MM:SS" from an hour on, else "M:SS".
    static std::string InfiniteTimeText(float seconds);
    // The lives clock: "MM:SS".
    static std::string CoolTimeText(float seconds);

    UIManagerBase* Manager() const;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool pause) override;

private:
    // The life display update, every second.
    void UpdateLifeUI();
    tn::Routine CoUpdateLifeUI();
    // Puts `counter` above everything (front) or back under `home`.
    void Lift(tn::Transform* counter, tn::Transform* home, int homeIndex, bool front);
    void OnClickShop();
    void OnClickLife();

    mutable tn::Ref<UIManagerBase> _uiManager;
    tn::Ref<tn::Transform> coinUIParent;
    tn::Ref<tn::Transform> lifeUIParent;
    int coinUIIndex = 0;
    int lifeUIIndex = 0;
    const tn::WaitForSeconds ws{1};
};
