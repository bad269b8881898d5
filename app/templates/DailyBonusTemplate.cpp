/*
 * Assembles the daily bonus page as a tree of UI objects and hands the parts that matter at run
 * time to the fields of a DailyBonusUI. Build works down the page: title and line, the board, the
 * day cells, then the play button. Later siblings draw over earlier ones, so a background is made
 * before what lies on it. Each cell carries its own DailyLevelInfoUI, and the page keeps the cells
 * in day order. The title and its line are localised here, while the day texts and the play label
 * get their style but no words.
 */
#include "templates/DailyBonusTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/Transform.h"
#include "ingame/DailyLevelInfoUI.h"
#include "lobby/DailyBonusUI.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/Theme.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <fmt/format.h>

#include <string>

using namespace tn;

namespace {


constexpr Vector2 kDailyTop{0.5f, 1.0f};
constexpr Vector2 kDailyBottom{0.5f, 0.0f};
constexpr Vector2 kDailyCell{226, 300};
constexpr float kDailyCellStep = 240;     // centre to centre across a row
constexpr float kDailyRowOne = -760;      // from the top edge
// The rows are 330 apart, so cells 300 high leave 30 between them.
constexpr float kDailyRowTwo = -1090;
constexpr Vector2 kDailyBoard{1010, 740};
// Midway between the two row centres, (-760 - 1090) / 2, so the board shows 55 above the first row
// and 55 below the second. It has to move when a row moves.
constexpr float kDailyBoardY = -925;

std::string DailySprite(const char* name) { return std::string(DailyBonusTemplate::SPRITES) + name; }

Text* DailyInkText(GameObject* go, float size, bool wrap) {
    auto* t = go->AddComponent<Text>();
    t->SetDisplayFace(true);
    t->SetFontSize(size);
    t->SetColor(Theme::Ink);
    t->SetAlignment(Alignment::MiddleCenter);
    t->SetWrap(wrap);
    t->SetShrinkToFit(22);
    t->raycastTarget = false;
    return t;
}

// One day cell: four stacked looks (only one shows) and the day's texts over them.
DailyLevelInfoUI* DailyCell(Transform* parent, int index, Vector2 pos) {
    GameObject* go = TemplateKit::Box(fmt::format("DailyLevelInfoUI{}", index), parent, kDailyTop, pos, kDailyCell);
    auto* cell = go->AddComponent<DailyLevelInfoUI>();
    const std::pair<const char*, const char*> looks[] = {
        {"basicDayUI", "DayBasic"}, {"playedDayUI", "DayPlayed"}, {"skippedDayUI", "DaySkipped"}, {"afterDayUI", "DayLocked"}};
    GameObject* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        GameObject* look = GameObject::CreateUI(looks[i].first, go->transform());
        look->rectTransform()->Stretch();
        TemplateKit::Picture(look, DailySprite(looks[i].second));
        // One look starts active, so a new cell shows a single picture rather than four on top of
        // each other.
        look->SetActive(i == 0);
        made[i] = look;
    }
    // The indices follow the order of `looks`: reordering that table without these lines would put
    // a look in the wrong field.
    cell->basicDayUI = made[0];
    cell->playedDayUI = made[1];
    cell->skippedDayUI = made[2];
    cell->afterDayUI = made[3];
    // Sunday holds the weekly prize.
    if (index == 6) TemplateKit::Picture(TemplateKit::Box("WeeklyGift", go->transform(), {0, 1}, {40, -40}, {70, 70}), DailySprite("WeeklyGift"));

    Text* day = DailyInkText(TemplateKit::Box("dayText", go->transform(), {0.5f, 0.5f}, {0, 42}, {200, 150}), 40, false);
    day->SetLineSpacing(0.95f);
    cell->dayText = day;
    cell->descText = DailyInkText(TemplateKit::Box("descText", go->transform(), {0.5f, 0.5f}, {0, -88}, {196, 96}), 24, true);
    // The day's number shows on the card already; this caption is for readers of the page's labels.
    GameObject* caption = TemplateKit::Box("dayDescText", go->transform(), {0.5f, 1}, {0, 24}, {200, 40});
    cell->dayDescText = DailyInkText(caption, 24, false);
    caption->SetActive(false);
    return cell;
}

} // namespace

DailyBonusUI* DailyBonusTemplate::Build(Transform* page) {
    GameObject* root = GameObject::CreateUI("DailyBonusUI", page);
    root->rectTransform()->Stretch();
    auto* ui = root->AddComponent<DailyBonusUI>();
    Transform* r = root->transform();

    // --- Title and its line ---
    GameObject* ribbon = TemplateKit::Box("TitleRibbon", r, kDailyTop, {0, -300}, {720, 170});
    TemplateKit::Picture(ribbon, "Sprites/Popup/Ribbon", {60, 30, 60, 30});
    auto* title = TemplateKit::Box("titleText", ribbon->transform(), {0.5f, 0.5f}, {0, 10}, {600, 120})->AddComponent<Text>();
    PopupLook::StyleOnColor(title, 78, Theme::WoodDark);
    title->SetText(Util::GetText_Localized("daily_bonus_title"));
    title->raycastTarget = false;
    GameObject* lineGo = TemplateKit::Box("pageDescText", r, kDailyTop, {0, -440}, {900, 110});
    Text* line = DailyInkText(lineGo, 36, true);
    line->SetText(Util::GetText_Localized("daily_bonus_page_desc"));

    // --- The week: four cells above, three below, on one board ---
    GameObject* board = TemplateKit::Box("WeekBoard", r, kDailyTop, {0, kDailyBoardY}, kDailyBoard);
    TemplateKit::Picture(board, DailySprite("WeekBoard"), {70, 70, 70, 70});
    for (int i = 0; i < DailyBonusUI::kDays; ++i) {
        const bool top = i < 4;
        // Each row is centred on x = 0: four cells at -360, -120, 120 and 360, then three at -240,
        // 0 and 240. The split suits seven days; an eighth would be centred at 480 and reach 593,
        // past the board's edge at 505.
        const float x = top ? (static_cast<float>(i) - 1.5f) * kDailyCellStep : (static_cast<float>(i - 4) - 1.0f) * kDailyCellStep;
        // The cells hang on the page, not on the board, so their y counts from the page's top
        // edge. The push order makes infoUIs[i] the cell of day i.
        ui->infoUIs.push_back(DailyCell(r, i, {x, top ? kDailyRowOne : kDailyRowTwo}));
    }

    // --- Play: the primary button above the bottom bar, the badge on its corner ---
    GameObject* playGo = TemplateKit::Box("playBtn", r, kDailyBottom, {0, 430}, {700, 230});
    Image* playImg = TemplateKit::Picture(playGo, DailySprite("PlayButton"), {80, 60, 80, 60});
    // The picture is what catches the button's press, so it must be a raycast target; the label
    // above it is not one and lets the press through.
    playImg->raycastTarget = true;
    auto* play = playGo->AddComponent<Button>();
    play->targetGraphic = playImg;
    ui->playBtn = play;
    GameObject* clock = TemplateKit::Box("TimerIcon", playGo->transform(), {0, 0.5f}, {110, 6}, {120, 120});
    TemplateKit::Picture(clock, DailySprite("Stopwatch"));
    auto* label = TemplateKit::Box("playBtnText", playGo->transform(), {0.5f, 0.5f}, {50, 4}, {470, 150})->AddComponent<Text>();
    PopupLook::StyleOnColor(label, 92, Theme::GreenDark);
    label->raycastTarget = false;
    ui->playBtnText = label;
    GameObject* mark = TemplateKit::Box("markObj", playGo->transform(), {1, 1}, {-30, -26}, {104, 104});
    TemplateKit::Picture(mark, DailySprite("Badge"));
    ui->markObj = mark;
    return ui;
}
