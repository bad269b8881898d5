#include "autoplay/Autoplay.h"

#include "autoplay/AutoplayPolicy.h"
#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/World.h"
#include "ingame/Tutorial.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "support/Util.h"
#include "uiframework/UIManagerBase.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

using namespace tn;

namespace {

constexpr int kFramesBetweenTaps = 6;            // let the tapped tile leave and the board re-check
constexpr int kMaxFramesPerLevel = 60 * 60 * 10;  // ten minutes of play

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

// A lesson waits with its finger over the tile to take once its overlay is fully shown.
bool LessonWaiting() {
    Tutorial* t = Tutorial::Self.Get();
    return t && t->fingerAnimObj && t->fingerAnimObj->activeSelf() && t->cvsGroup && t->cvsGroup->alpha() >= 1.0f;
}

// Plays a lesson through as a player would: a tap where the finger points, step by step.
void FinishLesson() {
    for (int guard = 0; guard < 10 && LessonWaiting(); ++guard) {
        const Vector3 p = Tutorial::Self->fingerAnimObj->transform()->position();
        Input::QueueTap({p.x, p.y});
        Engine::RunFrames(kFramesBetweenTaps);
    }
}

} // namespace

int RunAutoplay(int levels, std::ostream& out) {
    Board b;
    int cleared = 0;
    // A level ends when the next level's first sub-stage loads: a retry after a loss, the next stage
    // after a clear.
    bool newLevelLoaded = false;
    Subscription onLoad;
    for (int level = 1; level <= levels && !Application::isQuitting(); ++level) {
        if (!b.Find() && !Engine::RunUntil([&] { return b.Find(); }, 600)) {
            out << nlohmann::json{{"level", level}, {"error", "no board"}}.dump() << '\n';
            break;
        }
        if (!onLoad.IsActive())
            onLoad = b.sm->OnLoadStage.Subscribe([&] { newLevelLoaded = newLevelLoaded || b.sm->subStageIndex == 1; });
        // The level is on when its board is built and handed to play.
        Engine::RunUntil([&] { return b.sm->loadedStageNumber() > 0 && (b.ReadyForTap() || LessonWaiting()); }, 600);
        FinishLesson();
        Engine::RunUntil([&] { return b.ReadyForTap(); }, 600);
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
    return cleared;
}
