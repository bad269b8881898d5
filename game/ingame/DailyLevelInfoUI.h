#pragma once
// One day cell of the daily bonus panel: the day's number and line, and one of four looks — today
// still open, played (a check), missed (an earlier day not played) or still to come.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "ui/Text.h"

#include <string>

class DailyLevelInfoUI : public tn::Component {
public:
    enum class Look { None, Basic, Played, Skipped, After };

    tn::Ref<tn::GameObject> basicDayUI;
    tn::Ref<tn::GameObject> playedDayUI;
    tn::Ref<tn::GameObject> skippedDayUI;
    tn::Ref<tn::GameObject> afterDayUI;
    tn::Ref<tn::Text> dayText;
    tn::Ref<tn::Text> dayDescText;
    tn::Ref<tn::Text> descText;

    // `day` is 1 for Monday ... 7 for Sunday.
    void Init(int day, bool isUIofToday, bool bPlayed);
    // A day later this week: locked.
    void InitAfterDayUI(int day);

    // The look that shows (the first active of the four; None when none is).
    Look ShownLook() const;
    // The localization key of a day's line (Monday "daily_bonus_desc_2" ... Sunday "daily_bonus_desc_8").
    static std::string DescKey(int day);

private:
    void SetTexts(int day);
    void ShowOnly(tn::GameObject* shown);
};
