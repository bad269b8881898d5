// Sections: board and tile choice | pressing | the run (frames and the watchdog) | a level |
// the lobby (building, lives) | entry points.
#include "autoplay/Autoplay.h"

#include "autoplay/AutoplayPolicy.h"
#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "core/World.h"
#include "driver/PlayerWait.h"
#include "input/Input.h"
#include "levelend/LevelClearPopup.h"
#include "ingame/DailyLevelRewardPopup.h"
#include "uiframework/RewardBoxUI.h"
#include "lobby/InGameEnterUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SceneLoader.h"
#include "lobby/SwipeUI.h"
#include "meta/BuildMetaPopup.h"
#include "meta/MetaManager.h"
#include "meta/MetaUI.h"
#include "meta/RoomSO.h"
#include "meta/SelectMetaPopup.h"
#include "platform/Ads.h"
#include "platform/HouseAdOverlay.h"
#include "platform/HouseAdService.h"
#include "render/Camera.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr int kFramesBetweenTaps = 6;             // let the tapped tile leave and the board re-check
constexpr int kFramesAfterPress = 10;             // let a pressed popup start closing or the next open
constexpr int kMaxFramesPerLevel = 60 * 60 * 10;  // ten minutes of play
constexpr int kMaxFramesToSettle = 60 * 60;       // a minute for the game to hand play back
constexpr int kAutoplayMaxLobbyFrames = 60 * 60 * 20;  // twenty minutes in the lobby per visit
constexpr int kAutoplayMaxLifeWaits = 3;               // per empty life shop: the clock runs, then a refill

// ---------------------------------------------------------------- board and tile choice

int KindOf(const TileBase* t) {
    const TileData& d = *t->tileData;
    return d.eType == eTile::None ? 100 + static_cast<int>(d.eSpecialType) : static_cast<int>(d.eType);
}

// The tile's own overlap box, as its front check uses it.
bool Overlaps(const TileBase* a, const TileBase* b) {
    return std::fabs(a->tileData->pos.x - b->tileData->pos.x) < a->checkVector.x &&
           std::fabs(a->tileData->pos.y - b->tileData->pos.y) < a->checkVector.y;
}

// A scene object the bot looks at every frame. Searching every object each frame would cost more
// than the frame itself, so a find is kept until its object dies or the scene changes; a miss is
// looked for again after a short while.
template <typename T>
T* AutoplayFind() {
    struct Entry {
        Ref<T> ref;
        std::string scene;
        long long frame = 0;
        bool looked = false;
        bool hit = false;
    };
    static Entry e;
    const std::string scene = SceneManager::activeSceneName();
    const long long now = static_cast<long long>(Time::frameCount());
    if (e.looked && e.scene == scene) {
        if (T* t = e.ref.Get()) return t;
        if (!e.hit && now - e.frame < 30 && now >= e.frame) return nullptr;
    }
    T* found = FindObjectOfType<T>();
    e.ref = found;
    e.scene = scene;
    e.frame = now;
    e.looked = true;
    e.hit = found != nullptr;
    return found;
}

// The level scene's parts, held weakly: going home destroys them.
struct Board {
    Ref<GameManager> gm;
    Ref<StageManager> sm;
    Ref<TileChecker> tc;
    Ref<UIManagerBase> ui;
    bool Find() {
        gm = AutoplayFind<GameManager>();
        sm = AutoplayFind<StageManager>();
        tc = AutoplayFind<TileChecker>();
        ui = AutoplayFind<UIManagerBase>();
        return Alive();
    }
    bool Alive() const { return gm && sm && tc && ui; }
    bool ReadyForTap() const {
        return Alive() && !ui->IsAnyActing() && !gm->isGameOvered && Util::PopupCount() == 0 && !sm->IsLoading();
    }
};

// Picks and taps one tile; false when there was nothing to take.
bool TapBestTile(const Board& b) {
    std::vector<TileBase*> front;
    std::vector<AutoplayCandidate> candidates;
    for (TileBase* t : b.gm->tileList) {
        if (!t->IsTouchable()) continue;
        AutoplayCandidate c;
        c.kind = KindOf(t);
        if (t->tileData->eChar == eCharacteristic::Chained && t->HasCharacteristic())
            if (TileBase* p = t->GetPair(); p && b.gm->IsOnBoard(p)) c.partnerKind = KindOf(p);
        for (TileBase* o : b.gm->tileList)
            if (o != t && o->tileData->layer < t->tileData->layer && Overlaps(o, t)) ++c.covers;
        front.push_back(t);
        candidates.push_back(c);
    }
    std::map<int, int> tray;
    for (TileBase* t : b.tc->gatheredTileList)
        if (!t->isExcludeSort) ++tray[KindOf(t)];
    int pick = AutoplayPolicy::Choose(candidates, tray);
    if (pick < 0) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 screen = cam->WorldToScreenPoint(front[static_cast<size_t>(pick)]->transform()->position());
    Input::QueueTap({screen.x, screen.y});
    return true;
}

// Play is handed back: the board is built, nothing is busy (or a lesson waits), no popup is up.
bool Settled(const Board& b) {
    return b.Alive() && !b.sm->IsLoading() && b.sm->loadedStageNumber() > 0 &&
           (b.ReadyForTap() || (!PlayerWait::Reason().empty() && Util::PopupCount() == 0));
}

// ---------------------------------------------------------------- pressing

// The active button called `name` at or below `root`, or null.
Button* ButtonBelow(Transform* root, const std::string& name) {
    if (!root || !root->gameObject()->activeInHierarchy()) return nullptr;
    if (root->gameObject()->name == name)
        if (auto* b = root->gameObject()->GetComponent<Button>(); b && b->enabled()) return b;
    for (Transform* child : root->children())
        if (Button* b = ButtonBelow(child, name)) return b;
    return nullptr;
}

Button* SceneButton(const std::string& name) {
    for (Scene* scene : SceneManager::loadedScenes())
        for (GameObject* go : scene->GetRootGameObjects())
            if (Button* b = ButtonBelow(go->transform(), name)) return b;
    return nullptr;
}

// Through the event system, as the driver's `press`: a blocked or locked button does nothing.
bool Press(Button* b) {
    EventSystem* es = EventSystem::current();
    return b && b->IsInteractable() && es && es->Click(b->gameObject());
}

bool IsGrown(const Transform* t) { return t && !TweenManager::IsTweening(t) && t->localScale().x > 0.5f; }

// What the bot presses on each screen of a level: on with the next level after a clear (no life
// spent), give up and retry after a loss, and the way out of anything else that opens on the way
// (offers, the chest's reward, a review question). The life shop has its own choice.
std::string LevelButtonFor(const std::string& popup) {
    if (popup == "LevelClear") return "continueBtn";
    if (popup == "LevelFail") return "stopGameBtn";
    if (popup == "TemptAddMove") return "reTryBtn";
    if (popup == "Reward") return "rewardBtn";
    return "exitBtn";
}

// ---------------------------------------------------------------- the run

class AutoplayBot {
public:
    AutoplayBot(const AutoplayOptions& options, std::ostream& out) : _o(options), _out(out) {}
    AutoplayReport Run();

private:
    // --- frames and the watchdog ---
    bool Acting() const;
    bool Busy() const { return _o.busy ? _o.busy() : Acting(); }
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n && Going(); ++i) Frame();
    }
    bool Going() const { return _r.error.empty() && !Application::isQuitting(); }
    void Fail(const std::string& what);
    std::string Describe() const;
    void Line(const nlohmann::ordered_json& j) {
        _out << j.dump() << '\n';
        _out.flush();
    }

    // --- a level ---
    bool PlayLevel(int level);
    bool RunPressingUntil(const std::function<bool()>& done, int maxFrames);
    bool ClearTheWay(UIManagerBase* ui);
    bool HouseAd();
    bool LevelClearChoice(LevelClearPopup* clear);
    void FinishLesson();

    // --- the lobby ---
    enum class LobbyStep { Waiting, Pressed, Done };
    bool LobbyVisit(bool play);
    LobbyStep LobbyAct(LobbyUIManager* lobby, bool play);
    bool LobbyPopup(LobbyUIManager* lobby, const std::string& top, PopupScreen* popup);
    bool BuildChoice(BuildMetaPopup* popup);
    bool ToHomePage();
    bool BuildableMarkShown() const;
    void CountBuilds();

    // --- lives ---
    bool LifeShop(UIManagerBase* ui, PopupScreen* shop);
    void WaitForLife(UIManagerBase* ui);

    const AutoplayOptions& _o;
    std::ostream& _out;
    AutoplayReport _r;
    bool _inLobby = false;          // the watchdog uses the full busy check there
    long long _busyFrames = 0;      // frames busy in a row
    bool _nothingToBuild = false;   // the spot list had no open card this lobby visit
    int _emptyShopWaits = 0;
    int _lastRoom = 0, _lastBuilt = 0;  // the record's build position as last seen
};

bool AutoplayBot::Acting() const {
    if (SceneLoader::HasInstance() && SceneLoader::Instance()->IsChanging()) return true;
    if (const SwipeUI* swipe = AutoplayFind<SwipeUI>(); swipe && swipe->curSwipeTween) return true;
    if (const LobbyUIManager* lobby = AutoplayFind<LobbyUIManager>(); lobby && lobby->HasPendingSwipe()) return true;
    const UIManagerBase* ui = AutoplayFind<UIManagerBase>();
    return ui && ((ui->IsAnyActing() && PlayerWait::Reason().empty()) || ui->IsAnyPopupAnimating());
}

void AutoplayBot::Frame() {
    Engine::Step();
    // Whatever the bot did last, the game must settle (or wait for the player) within the bound.
    const bool busy = _inLobby ? Busy() : Acting();
    _busyFrames = busy ? _busyFrames + 1 : 0;
    _r.longestBusySeconds = std::max(_r.longestBusySeconds, static_cast<double>(_busyFrames) / 60.0);
    if (_busyFrames > std::llround(_o.settleSeconds * 60.0)) Fail("stuck");
}

void AutoplayBot::Fail(const std::string& what) {
    if (!_r.error.empty()) return;
    _r.error = what + ": " + Describe();
    Line({{"error", _r.error}});
}

std::string AutoplayBot::Describe() const {
    const UIManagerBase* ui = AutoplayFind<UIManagerBase>();
    std::string popups;
    if (ui)
        for (const std::string& name : ui->OpenPopupNames()) popups += (popups.empty() ? "" : ",") + name;
    const std::string by = ui && !ui->IsAnyActingBy().empty() ? " by " + ui->IsAnyActingBy() : "";
    return fmt::format("scene {}, busy flag {}{}, popups [{}], busy for {:.1f} s", SceneManager::activeSceneName(),
                       ui && ui->IsAnyActing(), by, popups, static_cast<double>(_busyFrames) / 60.0);
}

// ---------------------------------------------------------------- a level

bool AutoplayBot::HouseAd() {
    auto* house = dynamic_cast<HouseAdService*>(&Ads::Get());
    HouseAdOverlay* overlay = house ? house->overlay() : nullptr;
    if (!overlay || !overlay->isOpen()) return false;
    // A rewarded ad pays only once watched to the end; an interstitial's button unlocks by itself.
    if (overlay->kind() == AdKind::Rewarded && !overlay->rewardReady()) return true;
    Press(overlay->closeBtn());
    return true;
}

// After a clear: home when the screen shows that something can be built (or the room waits to be
// started, which the lobby's build button marks), else on with the next level.
bool AutoplayBot::LevelClearChoice(LevelClearPopup* clear) {
    Button* next = clear->continueBtn.Get();
    Button* home = clear->homeBtn.Get();
    // A daily level has no next level: its screen leads home.
    if (const StageManager* sm = AutoplayFind<StageManager>(); sm && sm->stageType != eStageType::Normal)
        return home && IsGrown(home->transform()) && Press(home);
    if (!_o.build || !home) return Press(next);
    // The mark grows after the home button, both after the continue button is up.
    if (next && !next->IsInteractable()) return false;
    if (!IsGrown(home->transform())) return false;
    Transform* mark = clear->buildableMark.Get();
    if (mark && TweenManager::IsTweening(mark)) return false;
    bool goHome = mark && mark->localScale().x > 0.5f;
    if (!goHome && MetaManager::HasInstance())
        if (const RoomSO* room = MetaManager::Instance()->GetCurrentBuildingRoom())
            goHome = !room->isBuildStarted;
    return Press(goHome ? home : next);
}

// Handles whatever stands between the bot and the board: an interstitial, then the popup on top.
// True when it pressed something (or an ad is still running).
bool AutoplayBot::ClearTheWay(UIManagerBase* ui) {
    if (HouseAd()) return true;
    if (!ui || ui->IsAnyActing() || ui->IsAnyPopupAnimating()) return false;
    const std::vector<std::string> open = ui->OpenPopupNames();
    if (open.empty()) return false;
    // The last one opened sits on top; the ones below take no press until it has gone.
    const std::string& top = open.back();
    PopupScreen* popup = ui->GetUI(top);
    if (!popup) return false;
    if (top == "HeartPay") return LifeShop(ui, popup);
    if (auto* clear = dynamic_cast<LevelClearPopup*>(popup)) return LevelClearChoice(clear);
    if (auto* week = dynamic_cast<DailyLevelRewardPopup*>(popup)) {
        // The week's free box first, as any player takes it; then collect.
        if (week->isUnBoxing) return false;
        if (!week->isGrantedFreeReward && !week->boxUIs.empty())
            if (RewardBoxUI* box = week->boxUIs.front().Get(); box && !box->isGranted)
                if (Press(box->openBoxBtn.Get())) return true;
        if (!week->isGrantedFreeReward) return false;  // the boxes are still growing in
        const int boxes = week->collectedCoinByOpenBoxes;
        if (!Press(ButtonBelow(popup->transform(), "exitBtn"))) return false;
        Line({{"weeklyBoxes", boxes}});
        return true;
    }
    if (Press(ButtonBelow(popup->transform(), LevelButtonFor(top)))) return true;
    return Press(popup->ExitButton());
}

// Runs frames, pressing through popups, until `done`; false after `maxFrames`.
bool AutoplayBot::RunPressingUntil(const std::function<bool()>& done, int maxFrames) {
    for (int f = 0; f < maxFrames && Going(); ++f) {
        if (done()) return true;
        if (ClearTheWay(AutoplayFind<UIManagerBase>())) Frames(kFramesAfterPress);
        else Frame();
    }
    return done();
}

// Plays a lesson through as a player would: a tap where the finger points, step by step.
void AutoplayBot::FinishLesson() {
    for (int guard = 0; guard < 10 && Going(); ++guard) {
        const std::optional<Vector2> finger = PlayerWait::LessonFingerScreenPoint();
        if (!finger) return;
        Input::QueueTap(*finger);
        Frames(kFramesBetweenTaps);
    }
}

// One level from its board to its end: the next level's first part loading (a retry after a loss,
// the next stage after a clear) or the level scene left for the lobby. False when it did not end.
bool AutoplayBot::PlayLevel(int level) {
    Board b;
    if (!b.Find()) return false;
    bool newLevelLoaded = false;
    Ref<StageManager> sm = b.sm;
    Subscription onLoad = b.sm->OnLoadStage.Subscribe([&newLevelLoaded, sm] {
        if (StageManager* s = sm.Get()) newLevelLoaded = newLevelLoaded || s->subStageIndex == 1;
    });
    // The level is on when its board is built and handed to play.
    if (!RunPressingUntil([&] { return Settled(b); }, kMaxFramesToSettle)) {
        if (Going()) Fail("stuck before play");
        return false;
    }
    FinishLesson();
    RunPressingUntil([&] { return b.ReadyForTap(); }, kMaxFramesToSettle);
    if (!b.Alive()) return false;
    const int stage = b.sm->loadedStageNumber();
    int taps = 0, frames = 0, wait = 0;
    bool failed = false;
    newLevelLoaded = false;
    while (!newLevelLoaded && b.Alive() && frames < kMaxFramesPerLevel && Going()) {
        if (b.gm->isGameOvered) failed = true;
        if (wait > 0) --wait;
        else if (b.ReadyForTap() && TapBestTile(b)) {
            ++taps;
            wait = kFramesBetweenTaps;
        } else if (ClearTheWay(b.ui.Get())) {
            wait = kFramesAfterPress;
        }
        Frame();
        ++frames;
    }
    const bool home = !b.Alive();
    const bool ended = newLevelLoaded || home;
    if (!ended && Going()) Fail("the level did not end");
    const char* result = !ended ? "timeout" : failed ? "fail" : "clear";
    if (ended) ++_r.played;
    if (ended && !failed) ++_r.cleared;
    nlohmann::ordered_json line{{"level", level}, {"stage", stage}, {"result", result}, {"taps", taps},
                                {"seconds", std::round(frames / 6.0) / 10.0}};
    if (home) line["home"] = true;
    Line(line);
    return ended;
}

// ---------------------------------------------------------------- the lobby

bool AutoplayBot::BuildableMarkShown() const {
    const InGameEnterUI* entry = AutoplayFind<InGameEnterUI>();
    const Transform* mark = entry ? entry->showBuildableNewMetaMark.Get() : nullptr;
    return mark && mark->gameObject()->activeInHierarchy();
}

// The play and build buttons sit on the home page: there first, by its bottom-bar button.
bool AutoplayBot::ToHomePage() {
    const SwipeUI* swipe = AutoplayFind<SwipeUI>();
    if (!swipe || swipe->currentPage == SwipeUI::HOME_PAGE) return false;
    return Press(SceneButton(fmt::format("SwipeBtn{}", SwipeUI::HOME_PAGE)));
}

// The record's build position: each new piece adds one, a finished room moves on.
void AutoplayBot::CountBuilds() {
    const UIManagerBase* ui = AutoplayFind<UIManagerBase>();
    if (!ui || !MetaManager::HasInstance()) return;
    const int room = ui->gameData.roomIndex, built = ui->gameData.builtCountInRoom;
    MetaManager* m = MetaManager::Instance();
    if (room > _lastRoom && _lastRoom > 0) {
        // The piece that finished the room, and the room itself.
        _r.built += std::max(0, m->GetNeedBuildCountPerRoom(_lastRoom) - _lastBuilt) + built;
        _r.roomsCompleted += room - _lastRoom;
        Line({{"roomCompleted", _lastRoom}, {"next", room}});
    } else if (room == _lastRoom && built > _lastBuilt) {
        _r.built += built - _lastBuilt;
        Line({{"built", built}, {"room", room}, {"of", m->GetNeedBuildCountPerRoom(room)}});
        // The last room stays current when finished.
        if (built == m->GetNeedBuildCountPerRoom(room) && room == m->GetRoomCount()) {
            ++_r.roomsCompleted;
            Line({{"roomCompleted", room}, {"next", nullptr}});
        }
    }
    _lastRoom = room;
    _lastBuilt = built;
}

// The variant popup: a variant picked (they take turns, so the room gets some of each), then built.
bool AutoplayBot::BuildChoice(BuildMetaPopup* popup) {
    if (Button* build = popup->buildBtn.Get(); build && build->IsInteractable() && popup->targetMetaSO)
        return Press(build);
    std::vector<Button*> variants;
    for (const Ref<Button>& b : popup->metaSelectBtns)
        if (Button* btn = b.Get(); btn && btn->gameObject()->activeInHierarchy() && btn->IsInteractable())
            variants.push_back(btn);
    if (variants.empty()) return Press(popup->ExitButton());
    const size_t pick = static_cast<size_t>(_r.built) % variants.size();
    return Press(variants[pick]);
}

bool AutoplayBot::LobbyPopup(LobbyUIManager* lobby, const std::string& top, PopupScreen* popup) {
    if (top == "HeartPay") return LifeShop(lobby, popup);
    if (auto* list = dynamic_cast<SelectMetaPopup*>(popup)) {
        // The first open card in reading order; none: nothing to build until more levels are played.
        std::vector<const MetaUI*> cards;
        if (Transform* container = list->cardContainer.Get())
            for (Transform* card : container->children())
                if (const MetaUI* ui = card->gameObject()->GetComponent<MetaUI>(); ui && card->gameObject()->activeInHierarchy())
                    cards.push_back(ui);
        // A tapped card pulses before the variant popup opens: nothing more to press meanwhile.
        for (const MetaUI* card : cards)
            if (card->isPressed) return false;
        if (_o.build)
            for (const MetaUI* card : cards)
                if (Press(card->buildMetaBtn.Get())) return true;
        _nothingToBuild = true;
        return Press(popup->ExitButton());
    }
    if (auto* build = dynamic_cast<BuildMetaPopup*>(popup)) return BuildChoice(build);
    if (top == "Reward") return Press(ButtonBelow(popup->transform(), "rewardBtn"));
    // The history, offers and notices: their close button, once it takes presses.
    if (Press(ButtonBelow(popup->transform(), "exitBtn"))) return true;
    return Press(popup->ExitButton());
}

AutoplayBot::LobbyStep AutoplayBot::LobbyAct(LobbyUIManager* lobby, bool play) {
    if (HouseAd()) return LobbyStep::Pressed;
    const std::vector<std::string> open = lobby->OpenPopupNames();
    if (!open.empty()) {
        PopupScreen* popup = lobby->GetUI(open.back());
        return popup && LobbyPopup(lobby, open.back(), popup) ? LobbyStep::Pressed : LobbyStep::Waiting;
    }
    if (!lobby->CanAct()) return LobbyStep::Waiting;
    const bool wantBuild = _o.build && !_nothingToBuild && BuildableMarkShown();
    if (!wantBuild && !play) return LobbyStep::Done;
    if (ToHomePage()) return LobbyStep::Pressed;
    if (wantBuild) return Press(SceneButton("selectMetaBtn")) ? LobbyStep::Pressed : LobbyStep::Waiting;
    // The home page's play button: the daily page has one of the same name.
    const InGameEnterUI* entry = AutoplayFind<InGameEnterUI>();
    return Press(entry ? entry->playBtn.Get() : nullptr) ? LobbyStep::Pressed : LobbyStep::Waiting;
}

// A visit to the lobby: build what it offers, then (when `play`) press play until a level is on.
// False when the visit did not end as asked.
bool AutoplayBot::LobbyVisit(bool play) {
    _nothingToBuild = false;
    _inLobby = true;
    for (int f = 0; f < kAutoplayMaxLobbyFrames && Going(); ++f) {
        Board b;
        if (play && b.Find()) {
            _inLobby = false;
            return true;
        }
        LobbyUIManager* lobby = AutoplayFind<LobbyUIManager>();
        CountBuilds();
        if (!lobby || !lobby->isInitialized() || Busy()) {
            Frame();
            continue;
        }
        const LobbyStep step = LobbyAct(lobby, play);
        if (step == LobbyStep::Done) break;
        if (step == LobbyStep::Pressed) Frames(kFramesAfterPress);
        else Frame();
    }
    CountBuilds();
    _inLobby = false;
    if (!Going()) return false;
    if (play) Fail("no level reached from the lobby");
    return !play;
}

// ---------------------------------------------------------------- lives

// The life shop: a refill the player can afford (the free first one, coins, an ad), else the
// lives clock runs; never a dead end.
bool AutoplayBot::LifeShop(UIManagerBase* ui, PopupScreen* shop) {
    Transform* t = shop->transform();
    std::set<std::string> pressable;
    for (const char* name : {"freeFillLifeBtn", "fillLifeBtn", "fillLife_AdsBtn"})
        if (Button* b = ButtonBelow(t, name); b && b->IsInteractable()) pressable.insert(name);
    const std::string refill = AutoplayPolicy::RefillButton(pressable, ui->gameData.coin);
    if (!refill.empty() && Press(ButtonBelow(t, refill))) return true;
    if (ui->gameData.heartCount <= 0 && _emptyShopWaits < kAutoplayMaxLifeWaits) {
        ++_emptyShopWaits;
        WaitForLife(ui);
        return true;
    }
    // A life has come back meanwhile: out of the shop, and the press that opened it again.
    _emptyShopWaits = 0;
    return Press(shop->ExitButton());
}

// As a player who puts the game away until a life is back: the app in the background while the
// wall clock runs one lives period.
void AutoplayBot::WaitForLife(UIManagerBase* ui) {
    const double seconds = std::ceil(std::max(1.0f, ui->gameData.curHeartCoolTime)) + 1;
    Application::SetPaused(true);
    Clock::Advance(seconds);
    Application::SetPaused(false);
    ++_r.livesWaited;
    Line({{"waitedForLife", seconds}, {"hearts", ui->gameData.heartCount}});
}

// ---------------------------------------------------------------- the run

AutoplayReport AutoplayBot::Run() {
    if (const UIManagerBase* ui = AutoplayFind<UIManagerBase>()) {
        _lastRoom = ui->gameData.roomIndex;
        _lastBuilt = ui->gameData.builtCountInRoom;
    }
    for (int level = 1; level <= _o.levels && Going();) {
        Board b;
        if (b.Find()) {
            if (!PlayLevel(level)) break;
            ++level;
            continue;
        }
        if (AutoplayFind<LobbyUIManager>()) {
            if (!LobbyVisit(true)) break;
            continue;
        }
        // Between scenes: a change under way.
        if (!Engine::RunUntil([] { return Board{}.Find() || AutoplayFind<LobbyUIManager>() != nullptr; }, kMaxFramesToSettle)) {
            Line({{"level", level}, {"error", "no board"}});
            _r.error = "no board";
        }
    }
    // Hand the game back settled: the next level on the board, or the lobby with nothing left to build.
    if (Going()) {
        // A last clear may have gone home: the lobby first comes up.
        for (int f = 0; f < kMaxFramesToSettle && Going() && !Board{}.Find(); ++f) {
            const LobbyUIManager* lobby = AutoplayFind<LobbyUIManager>();
            if (lobby && lobby->isInitialized() && !(SceneLoader::HasInstance() && SceneLoader::Instance()->IsChanging())) break;
            Frame();
        }
        Board b;
        // Settled as `idle` sees it too: the bars slid in and the last tile landed, not only play handed back.
        if (b.Find()) RunPressingUntil([&] { return (Settled(b) && !Busy()) || !b.Alive(); }, kMaxFramesToSettle);
        if (!b.Alive() && AutoplayFind<LobbyUIManager>()) LobbyVisit(false);
    }
    return _r;
}

} // namespace

AutoplayReport RunAutoplay(const AutoplayOptions& options, std::ostream& out) {
    AutoplayBot bot(options, out);
    return bot.Run();
}

int RunAutoplay(int levels, std::ostream& out) {
    AutoplayOptions options;
    options.levels = levels;
    return RunAutoplay(options, out).cleared;
}
