#include "autoplay/Autoplay.h"

#include "autoplay/AutoplayPolicy.h"
#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "driver/PlayerWait.h"
#include "input/Input.h"
#include "platform/Ads.h"
#include "platform/HouseAdOverlay.h"
#include "platform/HouseAdService.h"
#include "render/Camera.h"
#include "support/Util.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "uiframework/UIManagerBase.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr int kFramesBetweenTaps = 6;             // let the tapped tile leave and the board re-check
constexpr int kFramesAfterPress = 10;             // let a pressed popup start closing or the next open
constexpr int kMaxFramesPerLevel = 60 * 60 * 10;  // ten minutes of play
constexpr int kMaxFramesToSettle = 60 * 60;       // a minute for the game to hand play back

int KindOf(const TileBase* t) {
    const TileData& d = *t->tileData;
    return d.eType == eTile::None ? 100 + static_cast<int>(d.eSpecialType) : static_cast<int>(d.eType);
}

// The tile's own overlap box, as its front check uses it.
bool Overlaps(const TileBase* a, const TileBase* b) {
    return std::fabs(a->tileData->pos.x - b->tileData->pos.x) < a->checkVector.x &&
           std::fabs(a->tileData->pos.y - b->tileData->pos.y) < a->checkVector.y;
}

struct Board {
    GameManager* gm = nullptr;
    StageManager* sm = nullptr;
    TileChecker* tc = nullptr;
    UIManagerBase* ui = nullptr;
    bool Find() {
        gm = FindObjectOfType<GameManager>();
        sm = FindObjectOfType<StageManager>();
        tc = FindObjectOfType<TileChecker>();
        ui = FindObjectOfType<UIManagerBase>();
        return gm && sm && tc && ui;
    }
    bool ReadyForTap() const {
        return !ui->IsAnyActing() && !gm->isGameOvered && Util::PopupCount() == 0 && !sm->IsLoading();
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

// Plays a lesson through as a player would: a tap where the finger points, step by step.
void FinishLesson() {
    for (int guard = 0; guard < 10; ++guard) {
        const std::optional<Vector2> finger = PlayerWait::LessonFingerScreenPoint();
        if (!finger) return;
        Input::QueueTap(*finger);
        Engine::RunFrames(kFramesBetweenTaps);
    }
}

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

// What the bot presses on each screen: on with the next level after a clear (no life spent),
// give up and retry after a loss, the free first refill when no life is left, and the way out of
// anything else that opens on the way (offers, the chest's reward, a review question).
std::string ButtonFor(const std::string& popup) {
    if (popup == "LevelClear") return "continueBtn";
    if (popup == "LevelFail") return "stopGameBtn";
    if (popup == "TemptAddMove") return "reTryBtn";
    if (popup == "HeartPay") return "freeFillLifeBtn";
    if (popup == "Reward") return "rewardBtn";
    return "exitBtn";
}

// Handles whatever stands between the bot and the board: an interstitial, then the popup on top.
// True when it pressed something.
bool ClearTheWay(UIManagerBase* ui) {
    if (auto* house = dynamic_cast<HouseAdService*>(&Ads::Get()))
        if (HouseAdOverlay* overlay = house->overlay(); overlay && overlay->isOpen()) return Press(overlay->closeBtn());
    if (!ui || ui->IsAnyActing() || ui->IsAnyPopupAnimating()) return false;
    const std::vector<std::string> open = ui->OpenPopupNames();
    if (open.empty()) return false;
    // The last one opened sits on top; the ones below take no press until it has gone.
    const std::string& top = open.back();
    PopupScreen* popup = ui->GetUI(top);
    return popup && Press(ButtonBelow(popup->transform(), ButtonFor(top)));
}

// Runs frames, pressing through popups, until `done`; false after `maxFrames`.
bool RunPressingUntil(const std::function<bool()>& done, int maxFrames) {
    for (int f = 0; f < maxFrames && !Application::isQuitting(); ++f) {
        if (done()) return true;
        if (ClearTheWay(FindObjectOfType<UIManagerBase>())) Engine::RunFrames(kFramesAfterPress);
        else Engine::Step();
    }
    return done();
}

// Play is handed back: the board is built, nothing is busy (or a lesson waits), no popup is up.
bool Settled(const Board& b) {
    return !b.sm->IsLoading() && b.sm->loadedStageNumber() > 0 &&
           (b.ReadyForTap() || (!PlayerWait::Reason().empty() && Util::PopupCount() == 0));
}

} // namespace

int RunAutoplay(int levels, std::ostream& out) {
    Board b;
    int cleared = 0;
    // A level ends when the next level's first sub-stage loads: a retry after a loss, the next stage
    // after a clear.
    bool newLevelLoaded = false;
    Subscription onLoad;
    StageManager* subscribed = nullptr;
    auto findBoard = [&] {
        if (b.Find()) return true;
        // Out of the level (the lobby): back in through its play button.
        Press(SceneButton("playBtn"));
        return false;
    };
    for (int level = 1; level <= levels && !Application::isQuitting(); ++level) {
        if (!findBoard() && !Engine::RunUntil(findBoard, kMaxFramesToSettle)) {
            out << nlohmann::json{{"level", level}, {"error", "no board"}}.dump() << '\n';
            break;
        }
        if (subscribed != b.sm || !onLoad.IsActive()) {
            subscribed = b.sm;
            onLoad = b.sm->OnLoadStage.Subscribe([&] { newLevelLoaded = newLevelLoaded || b.sm->subStageIndex == 1; });
        }
        // The level is on when its board is built and handed to play.
        if (!RunPressingUntil([&] { return Settled(b); }, kMaxFramesToSettle)) {
            out << nlohmann::json{{"level", level}, {"error", "stuck before play"}}.dump() << '\n';
            break;
        }
        FinishLesson();
        RunPressingUntil([&] { return b.ReadyForTap(); }, kMaxFramesToSettle);
        int stage = b.sm->loadedStageNumber();
        int taps = 0, frames = 0, wait = 0;
        bool failed = false;
        newLevelLoaded = false;
        while (!newLevelLoaded && frames < kMaxFramesPerLevel && !Application::isQuitting()) {
            if (b.gm->isGameOvered) failed = true;
            if (wait > 0) --wait;
            else if (b.ReadyForTap() && TapBestTile(b)) {
                ++taps;
                wait = kFramesBetweenTaps;
            } else if (ClearTheWay(b.ui)) {
                wait = kFramesAfterPress;
            }
            Engine::Step();
            ++frames;
        }
        const char* result = !newLevelLoaded ? "timeout" : failed ? "fail" : "clear";
        if (!failed && newLevelLoaded) ++cleared;
        out << nlohmann::ordered_json{{"level", level}, {"stage", stage}, {"result", result}, {"taps", taps},
                                      {"seconds", std::round(frames / 6.0) / 10.0}}
                   .dump()
            << '\n';
        out.flush();
        if (!newLevelLoaded) break;
    }
    // Hand the game back settled: the next level on the board, nothing busy, no popup up.
    if (b.Find()) RunPressingUntil([&] { return Settled(b); }, kMaxFramesToSettle);
    return cleared;
}
