/*
 * Runs the lobby's daily-level page. At start it checks whether a new week has begun, and if so
 * clears the week's played flags and moves the level index on; then it fills the day cells and
 * sets the play button. Pressing play marks today as played, loads the level scene and starts the
 * stage from the arrival callback. The played flags and the level index live in GameData, which
 * the level's own screens read as well.
 */
#include "lobby/DailyBonusUI.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "common/GameClock.h"
#include "common/eStageType.h"
#include "core/Log.h"
#include "core/World.h"
#include "ingame/DailyLevelInfoUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SceneLoader.h"
#include "player/GameData.h"
#include "services/AnalyticsSystem.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <fmt/format.h>

#include <optional>

using namespace tn;

namespace {

// The older rule, for records saved before the week field: a Monday lies after the last save day
// and on or before today.
bool DailyBonusMondaySinceLastDay(const GameData& data, DateTime today) {
    const std::optional<DateTime> last = DateTime::Parse(data.lastDay);
    if (!last) {
        Log::Warning("daily bonus: the record's last day '{}' is no date; the week is kept", data.lastDay);
        return false;
    }
    const DateTime from = last->Date();
    // Both dates are cut to midnight and their distance is divided by the microseconds of one day.
    // The same day gives 0 and a today before the save gives a negative count, so the loop does
    // not run and the week is kept.
    const int days = static_cast<int>((today.Date().microseconds() - from.microseconds()) / 86'400'000'000LL);
    DateTime step = from;
    for (int i = 0; i < days; ++i) {
        // Stepping first skips the save day itself: saved Sunday and opened Monday counts as a new
        // week, saved Monday and opened Wednesday does not.
        step = step.AddDays(1);
        if (step.dayOfWeek() == DayOfWeek::Monday) return true;
    }
    return false;
}

} // namespace

const char* DailyBonusUI::DayName(DayOfWeek day) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int i = static_cast<int>(day);
    return i >= 0 && i < 7 ? names[i] : "";
}

bool DailyBonusUI::CheckIsFirstEncount(GameData& data, DateTime todayDateTime) {
    const std::string thisWeek = GameData::WeekStartDayOf(todayDateTime);
    bool newWeek = false;
    if (const std::optional<DateTime> owner = DateTime::Parse(data.dailyBonusWeekStartDay)) {
        // Any save may have run since (every save writes lastDay); the flags' own week decides.
        const std::optional<DateTime> monday = DateTime::Parse(thisWeek);
        // Returning before the week is written matters: storing the earlier Monday would make the
        // later week look new again once the clock is put right.
        if (monday && *owner > *monday) return false;  // the clock went back: keep the later week's flags
        newWeek = monday && *owner < *monday;
    } else {
        newWeek = DailyBonusMondaySinceLastDay(data, todayDateTime);
    }
    // Written even when the week is not new, so a record that had no week field is judged by it
    // from now on.
    data.dailyBonusWeekStartDay = thisWeek;
    if (!newWeek) return false;
    // The index alternates between 1 and 2: 1 becomes 2, while 2 would become 3 and wraps to 1. A
    // stored 0 becomes 1.
    data.dailyBonusLevelIndex = data.dailyBonusLevelIndex + 1 >= 3 ? 1 : data.dailyBonusLevelIndex + 1;
    data.dailyBonusLevelPlayedDatas.fill(false);
    data.dailyBonusLevelUsedCoinAmounts.fill(0);
    return true;
}

bool DailyBonusUI::CheckIsFirstEncount(DateTime todayDateTime) {
    LobbyUIManager* lobby = uiManager.Get();
    return lobby && CheckIsFirstEncount(lobby->gameData, todayDateTime);
}

void DailyBonusUI::Start() {
    uiManager = LobbyUIManager::Instance();
    if (!uiManager) {
        Log::Warning("DailyBonusUI: no lobby manager; the daily page stays idle");
        return;
    }
    SetUp();
    if (Button* btn = playBtn.Get()) {
        Ref<DailyBonusUI> self = this;
        _onPlay = btn->onClick.Subscribe([self] {
            if (DailyBonusUI* ui = self.Get()) ui->OnClickPlay();
        });
    }
}

void DailyBonusUI::SetUp() {
    LobbyUIManager* lobby = uiManager.Get();
    GameData& data = lobby->gameData;
    // The game's clock: a clock set back to an earlier day neither opens that day's level nor
    // brings the earlier week back.
    const DateTime today = GameClock::Today();
    const std::optional<DateTime> first = DateTime::Parse(data.firstEncountDateTime);
    // This may clear the flags, so it has to run before the loop below counts them.
    if (!first || first->Date() != today) CheckIsFirstEncount(today);

    _today = GameData::WeekdayIndex(today.dayOfWeek());
    playedCount = 0;
    for (int j = 0; j < kDays; ++j) {
        // A missing cell is skipped but its day still counts. With _today at 2 and days 0 and 2
        // played, cells 1 to 3 show their state, cells 4 to 7 are later days, and the label ends
        // in 2/7.
        DailyLevelInfoUI* cell = j < static_cast<int>(infoUIs.size()) ? infoUIs[static_cast<size_t>(j)].Get() : nullptr;
        if (j <= _today) {
            const bool played = data.dailyBonusLevelPlayedDatas[static_cast<size_t>(j)];
            if (played) ++playedCount;
            if (cell) cell->Init(j + 1, j == _today, played);
        } else if (cell) {
            cell->InitAfterDayUI(j + 1);
        }
    }
    if (Text* label = playBtnText.Get())
        label->SetText(fmt::format("{0} {1}/7", Util::GetText_Localized("public_word_play"), playedCount));

    const bool playedToday = data.dailyBonusLevelPlayedDatas[static_cast<size_t>(_today)];
    if (GameObject* mark = markObj.Get()) mark->SetActive(!playedToday);
    if (Button* btn = playBtn.Get()) btn->interactable = !playedToday;
    if (playedToday)
        StopWiggle();
    else
        StartWiggle();
}

void DailyBonusUI::StartWiggle() {
    Button* btn = playBtn.Get();
    if (!btn) return;
    Transform* t = btn->transform();
    // Otherwise a second start would run two wiggles on the same button.
    TweenManager::KillTarget(t);
    Sequence& wiggle = Sequence::Create();
    // Ties the sequence to the transform so that KillTarget can find it; the sequence loops
    // without end, so StopWiggle depends on this.
    wiggle.SetTarget(t);
    for (float angle : {kWiggleAngle, -kWiggleAngle, kWiggleAngle, -kWiggleAngle, 0.0f})
        wiggle.Append(Tweens::RotateLocal(t, angle, kWiggleStep));
    wiggle.AppendInterval(kWigglePause);
    wiggle.SetLoops(-1);
    _wiggling = true;
}

void DailyBonusUI::StopWiggle() {
    if (Button* btn = playBtn.Get()) {
        TweenManager::KillTarget(btn->transform());
        // A wiggle killed in mid-swing would leave the button tilted.
        btn->transform()->SetLocalEulerAngles({0, 0, 0});
    }
    _wiggling = false;
}

void DailyBonusUI::OnClickPlay() {
    LobbyUIManager* lobby = uiManager.Get();
    if (!lobby) return;
    SoundManager::PlaySound("Button");
    GameData& data = lobby->gameData;
    // Read again instead of using _today, since the page may have stayed open past midnight.
    const int today = GameData::WeekdayIndex(GameClock::DayOfWeekToday());
    if (data.dailyBonusLevelPlayedDatas[static_cast<size_t>(today)]) return;  // one start a day
    // A started level counts as played, finished or not.
    data.dailyBonusLevelPlayedDatas[static_cast<size_t>(today)] = true;
    if (GameObject* mark = markObj.Get()) mark->SetActive(false);
    if (Button* btn = playBtn.Get()) btn->interactable = false;
    StopWiggle();
    // The callback captures nothing from this page, which may be gone once the level scene is in.
    SceneLoader::Instance()->LoadScene(false, "", "InGame", [] { StartDailyLevel(); });
}

void DailyBonusUI::DailyBounsLevel_Start(int dailyBonusLevelIndex) {
    // Index and weekday, for example 2-Monday, in the same form as the failure event in
    // LevelFailPopup, so the two can be matched.
    AnalyticsSystem::EventLog("DailyBounsLevel_Start",
                              {"Start_DailyBounsLevel",
                               fmt::format("{0}-{1}", dailyBonusLevelIndex, DayName(GameClock::DayOfWeekToday()))});
}

void DailyBonusUI::StartDailyLevel() {
    StageManager* sm = World::FindObjectOfType<StageManager>();
    if (!sm) {
        Log::Warning("DailyBonusUI: no stage manager in the level scene; no daily stage loads");
        return;
    }
    // Set before the load. LevelFailPopup reads it later to add time on a continue and to skip the
    // last-chance popup on giving up.
    sm->stageType = eStageType::DailyBonus;
    const UIManagerBase* ui = World::FindObjectOfType<UIManagerBase>();
    DailyBounsLevel_Start(ui ? ui->gameData.dailyBonusLevelIndex : 1);
    sm->LoadStage(false, nullptr);
}

void DailyBonusUI::OnDestroy() { _onPlay.Reset(); }
