/*
 * Writes a day cell's texts and switches on one of its four looks, with both Init methods going
 * through SetTexts() and ShowOnly().
 */
#include "ingame/DailyLevelInfoUI.h"

#include "support/Util.h"

#include <fmt/format.h>

using namespace tn;

std::string DailyLevelInfoUI::DescKey(int day) { return fmt::format("daily_bonus_desc_{0}", day + 1); }

void DailyLevelInfoUI::SetTexts(int day) {
    if (Text* t = dayDescText.Get()) t->SetText(fmt::format("DAY {0}", day));
    if (Text* t = dayText.Get()) t->SetText(fmt::format("DAY\r\n<size=66>{0}</size>", day));
    if (Text* t = descText.Get()) t->SetText(Util::GetText_Localized(DescKey(day)));
}

// Compares by pointer, so the one matching object is switched on and the others off; a null
// `shown` hides every look that is set.
void DailyLevelInfoUI::ShowOnly(GameObject* shown) {
    // The basic look is the template's default; the others start hidden.
    for (GameObject* look : {basicDayUI.Get(), playedDayUI.Get(), skippedDayUI.Get(), afterDayUI.Get()})
        if (look) look->SetActive(look == shown);
}

void DailyLevelInfoUI::Init(int day, bool isUIofToday, bool bPlayed) {
    SetTexts(day);
    // Played wins over today: a finished day shows the check even when it is today's cell.
    if (bPlayed)
        ShowOnly(playedDayUI.Get());
    else
        ShowOnly(isUIofToday ? basicDayUI.Get() : skippedDayUI.Get());
}

void DailyLevelInfoUI::InitAfterDayUI(int day) {
    SetTexts(day);
    ShowOnly(afterDayUI.Get());
}

DailyLevelInfoUI::Look DailyLevelInfoUI::ShownLook() const {
    const std::pair<const GameObject*, Look> looks[] = {
        {basicDayUI.Get(), Look::Basic}, {playedDayUI.Get(), Look::Played},
        {skippedDayUI.Get(), Look::Skipped}, {afterDayUI.Get(), Look::After}};
    // Reads the objects' own active flags, so a hidden parent does not change the answer.
    for (const auto& [go, look] : looks)
        if (go && go->activeSelf()) return look;
    return Look::None;
}
