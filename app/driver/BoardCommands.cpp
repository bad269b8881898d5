#include "driver/BoardCommands.h"
#include "driver/PlayerWait.h"

#include "autoplay/Autoplay.h"
#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "common/PrefKeys.h"
#include "core/Engine.h"
#include "ingame/InGameUIManager.h"
#include "ingame/IngameUIController.h"
#include "core/World.h"
#include "driver/Driver.h"
#include "driver/ScreenSettle.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "tween/TweenManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

using namespace tn;
using Json = Driver::Json;

namespace {

// Needs a tile whose tileData is set; it is dereferenced unchecked.
Json TileJson(const TileBase* t) {
    const TileData& d = *t->tileData;
    Json j;
    // Integer division: stored layers 6, 7 and 8 all come out as 2.
    j["layer"] = d.layer / 3;  // the file's layer
    j["x"] = d.pos.x;
    j["y"] = d.pos.y;
    j["type"] = std::string(EnumName(d.eType));
    j["special"] = std::string(EnumName(d.eSpecialType));
    j["char"] = std::string(EnumName(d.eChar));
    j["front"] = t->IsFront();
    j["touchable"] = t->IsTouchable();
    return j;
}

Json TrayTileJson(const TileBase* t) {
    Json j;
    j["type"] = std::string(EnumName(t->tileData->eType));
    j["special"] = std::string(EnumName(t->tileData->eSpecialType));
    return j;
}

bool ToFloat(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}
// Trailing text fails the call, but "3x" has by then put 3 into `out`, so use the result only
// after true.
bool ToInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

} // namespace

void RegisterBoardCommands(Driver& driver) {
    driver.dumpers.push_back([](Json& r) {
        GameManager* gm = FindObjectOfType<GameManager>();
        StageManager* sm = FindObjectOfType<StageManager>();
        TileChecker* tc = FindObjectOfType<TileChecker>();
        if (sm) {
            Json stage;
            stage["type"] = std::string(EnumName(sm->stageType));
            stage["index"] = sm->StageIndex();
            stage["sub"] = sm->subStageIndex;
            stage["subCount"] = sm->subStageCount;
            r["stage"] = stage;
        }
        if (gm) {
            r["timer"] = gm->timer;
            r["gameOver"] = gm->isGameOvered;
            Json board = Json::array();
            for (const TileBase* t : gm->tileList) {
                bool inPutDown = tc && std::find(tc->putDownedTileList.begin(), tc->putDownedTileList.end(), t) !=
                                           tc->putDownedTileList.end();
                if (!inPutDown) board.push_back(TileJson(t));
            }
            r["board"] = board;
        }
        if (tc) {
            Json tray = Json::array(), putDown = Json::array();
            for (const TileBase* t : tc->gatheredTileList) tray.push_back(TrayTileJson(t));
            for (const TileBase* t : tc->putDownedTileList) putDown.push_back(TrayTileJson(t));
            r["tray"] = tray;
            r["putDown"] = putDown;
        }
    });
    driver.busyChecks.push_back([] {
        // Everything that can still change the board counts as acting for `idle`.
        GameManager* gm = FindObjectOfType<GameManager>();
        TileChecker* tc = FindObjectOfType<TileChecker>();
        StageManager* sm = FindObjectOfType<StageManager>();
        InGameUIManager* ui = FindObjectOfType<InGameUIManager>();
        // The scene's first frame has yet to start the level.
        if (ui && ui->startLevelOnStart && !ui->isInitialized()) return true;
        if (sm && sm->IsLoading()) return true;
        // Tiles dropping in, flying, or bouncing where they landed; chains and locks fading in or out.
        if (gm)
            for (const TileBase* t : gm->tileList)
                if (t->isMoving || t->IsFading() || TweenManager::IsTweening(t->transform())) return true;
        // In the tray a tile is busy until it has bounced, been checked and, if matched, popped.
        if (tc)
            for (const TileBase* t : tc->gatheredTileList)
                if (t->isMoving || t->isExcludeSort || TweenManager::IsTweening(t->transform())) return true;
        // The screen on top is still presenting itself: the level-clear screen takes no touches
        // until its buttons are up.
        if (ui) {
            const std::vector<std::string> open = ui->OpenPopupNames();
            if (!open.empty())
                if (PopupScreen* top = ui->GetUI(open.back()); top && top->IsShown() && top->CanvasGroupOf() &&
                                                               !top->CanvasGroupOf()->blocksRaycasts)
                    return true;
        }
        // The clear screen counts its coins in and grows its buttons after it takes touches; the
        // weekly reward opens its boxes and leaves by itself.
        if (ScreenSettle::LevelEndPresenting(ui)) return true;
        // The heads-up bars slide in at every stage load and the progress line fills after them.
        if (IngameUIController* hud = FindObjectOfType<IngameUIController>(); hud && hud->IsAnimating()) return true;
        // A built board that has been emptied waits before the next sub-stage or the clear screen
        // (which then waits for the player).
        if (gm && tc && sm && !gm->isGameOvered && sm->currentMapData() && sm->lastLoadError.empty() &&
            tc->IsAnyTileNotRemained() && !(ui && ui->isLevelEnding()))
            return true;
        return false;
    });
    driver.Register(
        "autoplay",
        [&driver](const Driver::Args& a, Json& r) -> std::string {
            AutoplayOptions options;
            size_t words = a.size();
            if (words > 0 && a.back() == "build") {
                options.build = true;
                --words;
            }
            if (words > 1 || (words == 1 && (!ToInt(a[0], options.levels) || options.levels < 1)))
                return "usage: autoplay [LEVELS] [build]";
            // The bot's steps settle as `idle` sees it.
            options.busy = [&driver] {
                for (auto& check : driver.busyChecks)
                    if (check()) return true;
                return false;
            };
            std::ostringstream lines;
            const AutoplayReport report = RunAutoplay(options, lines);
            Json levels = Json::array(), events = Json::array();
            std::istringstream in(lines.str());
            for (std::string line; std::getline(in, line);) {
                Json j = Json::parse(line, nullptr, false);
                (j.is_object() && j.contains("level") ? levels : events).push_back(std::move(j));
            }
            r["cleared"] = report.cleared;
            r["levels"] = levels;
            r["played"] = report.played;
            r["built"] = report.built;
            r["roomsCompleted"] = report.roomsCompleted;
            r["livesWaited"] = report.livesWaited;
            r["longestBusySeconds"] = std::round(report.longestBusySeconds * 10) / 10;
            r["events"] = events;
            r["error"] = report.error.empty() ? Json(nullptr) : Json(report.error);
            return "";
        },
        "autoplay [LEVELS] [build]: the bot plays LEVELS levels (default 1) through the real screens; with "
        "build it goes home to build when the clear screen marks a piece to build, and plays on from the lobby; "
        "answers played, cleared, built, roomsCompleted, levels (one per level), events, error");
    driver.Register(
        "stage",
        [](const Driver::Args& a, Json& r) -> std::string {
            int n = 0;
            const bool normal = a.size() == 2 && a[0] == "normal" && ToInt(a[1], n) && n >= 1;
            const bool daily = a.size() == 1 && a[0] == "daily";
            if (!normal && !daily) return "usage: stage normal N | stage daily";
            StageManager* sm = FindObjectOfType<StageManager>();
            if (!sm) return "stage: no level in this scene";
            if (sm->IsLoading()) return "stage: a stage is loading";
            if (Util::PopupCount() > 0) return "stage: a popup is open; close it first";
            // A lesson's overlay takes every touch until its tap: a new board under it could never be played.
            if (PlayerWait::Reason() == "lesson") return "stage: a lesson waits for its tap; take it first";
            // As a level entry starts a level: from its first part, the board rebuilt.
            sm->stageType = daily ? eStageType::DailyBonus : eStageType::Normal;
            if (normal) {
                sm->ForceSetStageIndex(n);
                PlayerPrefs::SetInt(PrefKeys::StageIndex, n);  // the stored stage, as a clear leaves it
            }
            sm->subStageIndex = 1;
            sm->LoadStage(false, nullptr);
            Engine::Step();
            r["type"] = std::string(EnumName(sm->stageType));
            r["index"] = sm->StageIndex();
            r["folder"] = sm->loadedStageFolder();
            return "";
        },
        "stage normal N | stage daily: load that level now from its first part (normal: also the stored "
        "\"StageIndex\"; daily: the set of the record and today's weekday)");
    driver.Register("tap-tile", [](const Driver::Args& a, Json& r) -> std::string {
        int layer;
        float x, y;
        if (a.size() != 3 || !ToInt(a[0], layer) || !ToFloat(a[1], x) || !ToFloat(a[2], y)) return "usage: tap-tile L X Y";
        GameManager* gm = FindObjectOfType<GameManager>();
        if (!gm) return "tap-tile: no board in this scene";
        auto it = gm->tileDict.find(TileKey(layer, {x, y}));
        if (it == gm->tileDict.end() || !it->second) return "tap-tile: no tile at layer " + a[0] + " (" + a[1] + ", " + a[2] + ")";
        if (!gm->IsOnBoard(it->second))
            return "tap-tile: the tile at layer " + a[0] + " (" + a[1] + ", " + a[2] + ") is already taken";
        Camera* cam = Camera::main();
        if (!cam) return "tap-tile: no camera";
        Vector3 screen = cam->WorldToScreenPoint(it->second->transform()->position());
        if (!std::isfinite(screen.x) || !std::isfinite(screen.y))
            return "tap-tile: the tile at layer " + a[0] + " (" + a[1] + ", " + a[2] + ") has no screen point";
        Input::QueueTap({screen.x, screen.y});
        Engine::Step();
        Engine::Step();
        r["x"] = screen.x;
        r["y"] = screen.y;
        return "";
    });
}
