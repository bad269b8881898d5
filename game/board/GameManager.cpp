/*
 * Turns a released touch into a taken tile, counts down the level clock and shuffles the board.
 * Each frame Update settles the clock first, then resolves the touch to one tile and gives it to
 * TakeTile, which drops it from tileList before the tray receives it. The front checks, the pool
 * hand-back and the shuffle walk tileList, while tileDict keeps taken tiles until PoolTiles
 * empties both. ShuffleTiles raises the busy flag and CoShuffle lowers it several frames later; in
 * between Update ignores touches. Connect has to come first, as the stage loader and tray are
 * reached through what it stores.
 */
#include "board/GameManager.h"

#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "common/GameClock.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "board/IBoardHost.h"
#include "common/Uplink.h"
#include "player/GameData.h"
#include "input/Input.h"
#include "physics2d/BoxCollider2D.h"
#include "physics2d/LayerMask.h"
#include "physics2d/Physics2D.h"
#include "render/Camera.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Tweens.h"
#include "ui/EventSystem.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>

using namespace tn;

namespace {
constexpr float kRayDistance = 100.0f;
constexpr float kShuffleMove = 0.3f;
constexpr float kShuffleStep = 0.01f;
constexpr float kOverlayFade = 0.25f;
const Vector3 kShuffleGather{0, 1, 0};
} // namespace

// ---------------------------------------------------------------- creation

void GameManager::Connect(StageManager& stageManager, TileChecker& tileChecker) {
    _stageManager = &stageManager;
    _tileChecker = &tileChecker;
}

void GameManager::Start() {
    mainCam = Camera::main();
    targetLayer = LayerMask::GetMask({"Tile"});
}

// Looked up on every use instead of being stored, because the host is there only while plugged in.
// Callers must test for null.
IBoardHost* GameManager::UI() { return Uplink<IBoardHost>::Get(); }

StageManager* GameManager::SM() { return _stageManager.Get(); }

TileChecker* GameManager::Tray() { return _tileChecker.Get(); }

Camera* GameManager::MainCam() {
    // Covers a camera request made before Start has run, or after the stored reference has become
    // empty.
    if (!mainCam) mainCam = Camera::main();
    return mainCam.Get();
}

// ---------------------------------------------------------------- frame step

void GameManager::Update() {
    // The first outcome wins: a level won by its last tap never runs out of time.
    if (timer > 0 && !IsLevelOver() && isTimerRunning) timer = std::max(0.0f, timer - Time::deltaTime());
    // The clamp above stops the timer at exactly 0: with 0.01 s left and a 0.02 s frame it becomes
    // 0 and the level is lost in that same frame. Setting isGameOvered makes IsLevelOver true, so
    // the popup is not requested again on the next frame.
    if (!IsLevelOver() && isTimerRunning && timer <= 0) {
        isGameOvered = true;
        if (IBoardHost* ui = UI()) ui->OpenLevelFailPopup(eFailCase::TimeOver);
    }

    if (!Util::IsTouchedUp()) return;
    EventSystem* events = EventSystem::current();
    const bool overInterface = Input::touchCount() == 1 && events && events->IsPointerOverGameObject();
    IBoardHost* ui = UI();
    // A release that meets one of these gates is dropped, not kept for a later frame. IsAreaFull
    // is tested before the call because calling an empty std::function throws.
    if ((ui && ui->IsAnyActing()) || IsLevelOver() || (IsAreaFull && IsAreaFull()) || overInterface ||
        Util::PopupCount() != 0)
        return;

    TileBase* tile = GetFrontTile();
    if (tile && tile->IsTouchable()) {
        SoundManager::PlaySound("Button");
        TakeTile(tile);
    }
}

// ---------------------------------------------------------------- taking tiles

TileBase* GameManager::GetFrontTile() {
    Camera* cam = MainCam();
    if (!cam) return nullptr;
    if (targetLayer == 0) targetLayer = LayerMask::GetMask({"Tile"});
    const Vector2 screen = Util::GetTouchedVector();
    const Vector3 origin = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The board camera looks straight along z: the ray's direction in the plane is zero, so the cast
    // collects the tiles under the point.
    const Vector2 direction{0, 0};
    std::vector<TileBase*> hit;
    for (const RaycastHit2D& h : Physics2D::RaycastAll({origin.x, origin.y}, direction, kRayDistance, targetLayer))
        if (TileBase* t = h.collider ? h.collider->gameObject()->GetComponent<TileBase>() : nullptr) hit.push_back(t);
    // Highest layer first; the stable sort keeps the cast's order within a layer. The loop below
    // skips tiles that are not touchable: with hits on layer 3 (not touchable) and layer 2
    // (touchable), the layer 2 tile is returned.
    std::stable_sort(hit.begin(), hit.end(),
                     [](const TileBase* a, const TileBase* b) { return a->tileData->layer > b->tileData->layer; });
    for (TileBase* t : hit)
        if (t->isTouchable) return t;
    return nullptr;
}

bool GameManager::IsOnBoard(const TileBase* tile) const {
    return std::find(tileList.begin(), tileList.end(), tile) != tileList.end();
}

void GameManager::TakeTile(TileBase* tile) {
    if (!tile) return;
    const eCharacteristic charType = tile->tileData->eChar;
    tile->UpdateAroundTile();
    std::erase(tileList, tile);  // it stays in tileDict
    Ref<TileChecker> checkerRef = Tray();
    // The tray is held by reference and tested when the callback runs, since DoCharacteristics
    // receives the callback and decides when to call it. The tile is a plain pointer, so it must
    // still exist at that moment.
    auto insert = [checkerRef, tile] {
        if (TileChecker* c = checkerRef.Get()) c->MoveNewTile(tile);
    };
    if (charType != eCharacteristic::None && tile->hasCharacteristic) tile->DoCharacteristics(charType, insert);
    else insert();
    tile->CheckRelatedTiles();
    if (tile->OnTouched) {
        auto touched = tile->OnTouched;  // the action may clear itself
        touched();
    }
}

// False means nothing was taken and no sound was played.
bool GameManager::TakeTile_Tutorial() {
    TileBase* tile = GetFrontTile();
    if (!tile || !tile->IsTouchable()) return false;
    SoundManager::PlaySound("Button");
    TakeTile(tile);
    return true;
}

// ---------------------------------------------------------------- board set-up and shuffle

void GameManager::UpdateTile() {
    for (TileBase* t : tileList) t->CheckIAmFront();
    StageManager* sm = SM();
    if (!sm) return;
    // Refilled only for the first sub-stage, so later ones carry on with what is left: with 40 s
    // remaining when sub-stage 2 is set up, it starts at 40, not 65.
    if (sm->subStageIndex == 1) timer = kLevelTime;
    if (sm->stageType == eStageType::DailyBonus) isTimerRunning = true;
}

void GameManager::PoolTiles() {
    // Iterates over a copy, so the loop stays valid even if disabling a tile changes tileList.
    // Tiles already taken are not in the list and are not disabled here.
    const std::vector<TileBase*> tiles = tileList;
    for (TileBase* t : tiles) t->SetDisable();
    tileList.clear();
    tileDict.clear();
}

void GameManager::ResetBoard(bool isLoadingNextStage) {
    if (!isLoadingNextStage) {
        StopBoardWaits();
        if (TileChecker* tray = Tray()) tray->ResetLevel();
    }
    if (TileChecker* tray = Tray()) tray->ResetDatas();
}

void GameManager::StopBoardWaits() {
    if (TileChecker* tray = Tray()) tray->StopWaits();
    StopAllRoutines();
}

void GameManager::ShuffleTiles() {
    IBoardHost* ui = UI();
    if (ui) ui->SetIsAnyActing(true, "GameManager::ShuffleTiles");
    const int n = static_cast<int>(tileList.size());
    // Swapping whole pairs of kind and special type keeps the number of tiles of each kind: A, B,
    // B always remains one A and two Bs. Layer, position and characteristic stay with the tile.
    // Picking the same tile twice changes nothing.
    for (int k = 0; k < n; ++k) {
        TileData& a = *tileList[static_cast<size_t>(Random::Range(0, n))]->tileData;
        TileData& b = *tileList[static_cast<size_t>(Random::Range(0, n))]->tileData;
        std::swap(a.eType, b.eType);
        std::swap(a.eSpecialType, b.eSpecialType);
    }
    StageManager* sm = SM();
    for (TileBase* t : tileList) {
        t->SetCharacteristicColor(Color::clear(), kOverlayFade);
        t->ColliderOn(false);
        t->transform()->SetPosition(kShuffleGather);
        if (sm) t->SetSprite(sm->GetTypeSprite(*t->tileData));
    }
    StartRoutine(CoShuffle());
}

Routine GameManager::CoShuffle() {
    TileChecker* checker = Tray();
    std::vector<TileBase*> order = tileList;
    std::stable_sort(order.begin(), order.end(),
                     [](const TileBase* a, const TileBase* b) { return a->tileData->layer < b->tileData->layer; });
    // Tiles in the put-down row were gathered too, but are not sent to their board position here;
    // the tray is asked below how long to wait for them.
    if (checker) std::erase_if(order, [checker](const TileBase* t) {
        return std::find(checker->putDownedTileList.begin(), checker->putDownedTileList.end(), t) !=
               checker->putDownedTileList.end();
    });
    for (TileBase* t : order) {
        Tweens::Move(t->transform(), {t->tileData->pos.x, t->tileData->pos.y, 0}, kShuffleMove);
        co_await WaitForSeconds(kShuffleStep);
    }
    const float rowWait = checker ? checker->GetSortTimePutdownedTiles(kShuffleStep) : 0.0f;
    co_await WaitForSeconds(rowWait);
    if (IBoardHost* u = UI()) u->SetIsAnyActing(false, "GameManager::CoShuffle");
    // Walks tileList, not order, so the row's tiles also get back the collider and overlay that
    // ShuffleTiles switched off.
    for (TileBase* t : tileList) {
        t->ColliderOn(true);
        t->SetCharacteristicColor(Color::white(), kOverlayFade);
    }
}

// ---------------------------------------------------------------- daily-bonus clear

void GameManager::CheckDayOfWeek(std::function<void()> callback) {
    if (TileChecker* tray = Tray()) {
        // A cleared daily level cannot be played again today: what it collected is owed from here.
        const PackageData collected = tray->GetCollectedPackageDatas();
        if (UIManagerBase* manager = UIManagerBase::SceneUIManager()) manager->OweReward(collected);
    }
    IBoardHost* ui = UI();
    // Starts false without a host, so the callback then runs directly. With one, a single unplayed
    // day is enough to make it false.
    bool allPlayed = ui != nullptr;
    if (ui)
        for (bool played : ui->LiveRecord().dailyBonusLevelPlayedDatas) allPlayed = allPlayed && played;
    if (GameClock::DayOfWeekToday() == DayOfWeek::Sunday && allPlayed && ui) {
        // The callback moves into the popup request, and the return keeps it from also being
        // called here.
        ui->OpenDailyLevelRewardPopup(std::move(callback));
        return;
    }
    if (callback) callback();
}
