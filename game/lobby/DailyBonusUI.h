#pragma once
// The lobby's daily bonus page: seven day cells of the current week (Monday first), the badge
// while today's level is still open, and the play button that starts today's timed level. It
// lives here, beside the scene loader and the lobby's UI manager it needs, while its day cells
// (which need neither) live with the level scene's screens.
// A new week begins at the first opening of the page on or after a Monday later than the week the
// flags belong to: the flags clear and the level set switches (1 -> 2 -> 1 ...).
#include "core/Component.h"
#include "core/DateTime.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <string>
#include <vector>

class DailyLevelInfoUI;
class GameData;
class LobbyUIManager;

class DailyBonusUI : public tn::Component {
public:
    static constexpr int kDays = 7;
    static constexpr float kWiggleAngle = 8;
    static constexpr float kWiggleStep = 0.12f;
    static constexpr float kWigglePause = 2.5f;

    // --- Fields (set by the template) ---
    tn::Ref<tn::GameObject> markObj;  // the badge while today's level is still open
    std::vector<tn::Ref<DailyLevelInfoUI>> infoUIs;  // Monday first
    tn::Ref<tn::Button> playBtn;
    tn::Ref<tn::Text> playBtnText;
    int playedCount = 0;
    tn::Ref<LobbyUIManager> uiManager;

    // The weekly reset on the lobby's record (false without a lobby).
    bool CheckIsFirstEncount(tn::DateTime todayDateTime);
    // The weekly reset on `data`; true when a new week began.
    static bool CheckIsFirstEncount(GameData& data, tn::DateTime todayDateTime);
    // Logs the start of today's level.
    static void DailyBounsLevel_Start(int dailyBonusLevelIndex);
    // The play button: today counts as played at once, then today's level loads in the level scene.
    void OnClickPlay();
    // The level scene's part of the start: the daily stage of the record's set and today.
    static void StartDailyLevel();
    // English name of a weekday, as the stage folders are named.
    static const char* DayName(tn::DayOfWeek day);

    // Today's index (Monday 0 ... Sunday 6) as the page was set up.
    int TodayIndex() const { return _today; }
    bool IsWiggling() const { return _wiggling; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetUp();
    void StartWiggle();
    void StopWiggle();

    int _today = 0;
    bool _wiggling = false;
    tn::Subscription _onPlay;
};
