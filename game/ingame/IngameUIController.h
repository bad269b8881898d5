#pragma once
// The level's heads-up display: the top and bottom bars slide in at every stage load, the
// sub-stage progress line is laid out at a level's first sub-stage and fills segment by segment,
// timed levels show their countdown, and the pause button (or the back key) opens the pause popup
// when nothing else is going on.
#include "core/Component.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/RectTransform.h"
#include "core/Ref.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <string>
#include <vector>

class GameManager;
class InGameUIManager;
class StageManager;

class IngameUIController : public tn::Component {
public:
    static constexpr const char* PAUSE_POPUP = "Interruption";
    static constexpr float PAUSE_FADE = 0.25f;
    static constexpr float BAR_HIDE_DURATION = 0.4f;
    static constexpr float BAR_HIDE_PAUSE = 0.15f;
    static constexpr float BAR_SHOW_DURATION = 0.6f;
    static constexpr float SEGMENT_FILL_DURATION = 0.5f;

    // --- Fields, in their declared order ---
    tn::Ref<tn::RectTransform> topUI;
    tn::Ref<tn::RectTransform> bottomUI;
    tn::Ref<tn::GameObject> levelUI;  // shown only in timed levels
    tn::Ref<tn::Button> optionBtn;    // pause
    tn::Ref<tn::Text> timerText;
    std::vector<tn::Ref<tn::Image>> bgImages;    // progress line segments
    std::vector<tn::Ref<tn::Image>> fillImages;  // their fills, index-aligned

private:
    tn::Ref<StageManager> sm;
    tn::Ref<GameManager> gm;

public:
    int UIAnimationPlayedCount = 0;
    tn::Vector3 topUIEnabledPos{};
    tn::Vector3 topUIDisabledPos{};
    tn::Vector3 bottomUIEnabledPos{};
    tn::Vector3 bottomUIDisabledPos{};

    // Timed levels show the countdown; normal ones write it once and hide it.
    void SetUIByStageType();
    // Bars out (after the first time), then in; the progress line fills when they are in.
    void PlayUIAnimation();
    // At a level's first sub-stage: two empty segments for every step to the next sub-stage.
    void SetLineImage();
    // The two segments leading to the sub-stage just reached fill up, one after the other.
    void FillSprite();

    // The pause button's press: opens the pause popup unless the level is over, a popup is open or
    // anything is busy. True when it opened.
    bool OnClickOption();
    // The bars slide or a progress segment fills.
    bool IsAnimating() const;
    // "mm:ss" of a number of seconds (65 -> "01:05").
    static std::string FormatTimer(float seconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    StageManager* SM();
    GameManager* GM();
    tn::Subscription _onInitStageUI;
    tn::Subscription _onLoadStage;
    tn::Subscription _onClick;
    tn::Subscription _onBackKey;
};
