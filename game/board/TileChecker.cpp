/*
 * Runs the tray: a taken tile is slotted beside its own kind, flies in, and on landing may
 * complete a triple that pops. gatheredTileList holds the tray from left to right and tileListDic
 * holds the same tiles by kind in order of insertion, so a tile must enter and leave both
 * together. Loss and victory are decided when a tile is inserted; the failure popup and the pops
 * wait for landings. Emptying board and tray loads the next sub-stage or ends the level. The
 * boosters send tiles back to the board's list, guarded by the host's acting flag.
 */
#include "board/TileChecker.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "common/GameClock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "board/IBoardHost.h"
#include "common/CachedLookup.h"
#include "common/Uplink.h"
#include "player/GameData.h"
#include "common/PrefKeys.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"

#include <algorithm>

using namespace tn;

namespace {

constexpr int kTrayLayerBase = 100;  // draw order of tiles flying into or within the tray
constexpr int kPopLayer = -100;      // draw order of popping tiles
// The tray may hold six tiles outside whole triples; a seventh loses.
constexpr int kMaxUnmatched = 6;
constexpr float kPopStep = 0.05f;
constexpr int kTileCoins = 3;        // coins of one matched coin triple

// Monday 0 ... Sunday 6, the indexing of the record's weekly arrays.
int WeekIndex(DayOfWeek day) { return (static_cast<int>(day) + 6) % 7; }

// A plain package of reward lines (no catalogue conversions).
PackageData MakePackage(const std::vector<ItemData>& items, const std::vector<int32_t>& amounts) {
    PackageData p(0);
    p.items = items;
    p.amounts = amounts;
    p.counts = amounts;
    return p;
}

} // namespace

// ---------------------------------------------------------------- creation

void TileChecker::Awake() {
    _gm = GameManager::Instance();
    _sm = StageManager::Instance();
    // The callbacks below are stored in other objects, so they capture a Ref and do nothing once
    // it yields null.
    Ref<TileChecker> self = this;
    if (GameManager* gm = _gm.Get()) {
        // The tray does not refuse a tile here; whether it is too full is judged by IsFail at each
        // insertion.
        gm->IsAreaFull = [] { return false; };
        // A landing comes straight here from the tile's board.
        gm->OnTileInserted = [self](TileBase* tile) {
            if (TileChecker* c = self.Get()) c->OnNewTileArrived(tile);
        };
        // An undone tile is back on its spot: play is free again, the tiles around it see it, the
        // tray closes its gap.
        gm->OnTileUndo = [self](TileBase* tile) {
            TileChecker* c = self.Get();
            if (!c || !tile) return;
            if (IBoardHost* ui = c->UI()) ui->SetIsAnyActing(false, "TileChecker::OnTileUndo");
            // UpdateAroundTile switches this tile's collider off, so ColliderOn(true) has to
            // follow it. The front check itself counts overlaps one frame later, when the collider
            // is back.
            tile->UpdateAroundTile();
            tile->CheckIAmFront();
            tile->ColliderOn(true);
            c->SortTiles();
        };
    }
    if (StageManager* sm = _sm.Get()) {
        _onLoadStage = sm->OnLoadStage.Subscribe([self] {
            if (TileChecker* c = self.Get()) c->ResetDatas();
        });
        // This and the supplier below hand over their totals and clear them, so asking twice
        // yields zero or an empty package the second time.
        sm->GetUsedCoinAmount = [self] {
            TileChecker* c = self.Get();
            return c ? c->GetUsedCoinAmount() : 0;
        };
        sm->GetCollectedPackageDatas = [self] {
            TileChecker* c = self.Get();
            return c ? c->GetCollectedPackageDatas() : PackageData(0);
        };
    }
}

GameManager* TileChecker::GM() { return CachedInstance(_gm); }

StageManager* TileChecker::SM() { return CachedInstance(_sm); }

IBoardHost* TileChecker::UI() { return Uplink<IBoardHost>::Get(); }

// ---------------------------------------------------------------- inserting

void TileChecker::MoveNewTile(TileBase* tile) { MoveTile(tile, GetInsertIndex(tile), true, eDest::Take); }

// Gives the slot just after the last tile of the same kind, or the right end if the kind is new.
// In a tray A A B C, a new A finds i = 0 and a group of 2, so it gets slot 2. This relies on equal
// kinds lying side by side, which inserting at this index preserves. Popping tiles still count, as
// they are in both lists.
int TileChecker::GetInsertIndex(const TileBase* insertTile) const {
    const eTile kind = insertTile->tileData->eType;
    for (size_t i = 0; i < gatheredTileList.size(); ++i) {
        if (gatheredTileList[i]->tileData->eType != kind) continue;
        auto it = tileListDic.find(kind);
        const size_t group = it == tileListDic.end() ? 0 : it->second.size();
        return static_cast<int>(i + group);
    }
    return static_cast<int>(gatheredTileList.size());
}

// Slots lie one unit apart: with the start at x = -3, index 2 is at x = -1. Without a start marker
// the tray begins at the origin.
Vector2 TileChecker::GetTargetPos(int index) const {
    const Transform* start = _tileSortStart.Get();
    const Vector3 p = start ? start->position() : Vector3{};
    return {p.x + static_cast<float>(index), p.y};
}

// Serves both a new tile and the re-spacing by SortTiles. SortTiles passes false for
// isInsertingNew, so its calls stop at the early return and cannot start another sort.
void TileChecker::MoveTile(TileBase* tile, int index, bool isInsertingNew, eDest dest) {
    const Vector2 target = GetTargetPos(index);
    tile->SetMove({target.x, target.y, 0}, dest, false);
    tile->SetSpriteLayer(index + kTrayLayerBase);
    if (!isInsertingNew) return;
    undoStack.push_back(tile);
    // Clamped to 0..size, since an iterator past the end would be undefined behaviour.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), gatheredTileList.size());
    gatheredTileList.insert(gatheredTileList.begin() + static_cast<std::ptrdiff_t>(at), tile);
    tileListDic[tile->tileData->eType].push_back(tile);
    // Runs once the tile is in the list, so everything to the right of it shifts by one slot.
    SortTiles();
    // The loss is only noted here; CheckMatchable reports it when a tile lands. Both this and the
    // win check need the new tile already in tileListDic.
    if (GameManager* gm = GM()) gm->isGameOvered = IsFail();
    CheckLevelWon();
}

// The tap that takes the last tile of the last sub-stage wins the level: every kind left in the
// tray then makes whole triples that will pop. Decided here, it cannot be lost by the clock, a
// pause or anything else while those triples fly and pop.
void TileChecker::CheckLevelWon() {
    GameManager* gm = GM();
    StageManager* sm = SM();
    if (!gm || !sm || gm->IsLevelOver() || !gm->tileList.empty()) return;
    // The index has to reach the number of sub-stages: with two of them, 0 and 1 return here and 2
    // goes on.
    if (sm->subStageIndex < static_cast<int>(sm->mapDataTexts.size())) return;
    // Counts of 3 and 6 pass, 4 does not. A kind emptied by earlier pops stays in the dictionary
    // with size 0 and passes too.
    for (const auto& [kind, tiles] : tileListDic)
        if (tiles.size() % 3 != 0) return;
    gm->isLevelCleared = true;
    gm->isTimerRunning = false;
}

// Popping tiles are not moved but still occupy their index. With a triple popping in slots 0 to 2,
// the tile at index 3 stays there until OnPopTiles removes the three, and then goes to slot 0.
void TileChecker::SortTiles() {
    for (size_t i = 0; i < gatheredTileList.size(); ++i) {
        TileBase* t = gatheredTileList[i];
        if (!t->isExcludeSort) MoveTile(t, static_cast<int>(i), false, eDest::Sort);
    }
}

// ---------------------------------------------------------------- matching

void TileChecker::OnNewTileArrived(TileBase* tile) {
    // Recorded before the match check, because CheckLandedTriple may need to know later that this
    // tile is no longer flying.
    if (tile) _landedTiles.insert(tile);
    CheckMatchable(tile);
}

void TileChecker::CheckMatchable(TileBase* tile) {
    if (!tile) return;
    GameManager* gm = GM();
    // The popup count keeps one loss from being counted and shown again by further landings while
    // a popup is open. Those landings go on to the match check instead.
    if (gm && gm->isGameOvered && Util::PopupCount() == 0) {
        const int failCount = PlayerPrefs::GetInt(PrefKeys::FailCount, PrefKeys::FailCountDefault) + 1;
        PlayerPrefs::SetInt(PrefKeys::FailCount, failCount);
        AnalyticsSystem::EventLog("LevelFailed",
                                  {"Failed_Level",
                                   PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForAnalytics),
                                   "Failed_Count", failCount});
        if (IBoardHost* ui = UI()) ui->OpenLevelFailPopup(eFailCase::SpaceFull);
        return;
    }
    auto it = tileListDic.find(tile->tileData->eType);
    if (it == tileListDic.end()) return;
    const std::vector<TileBase*>& kind = it->second;
    // Only the landing of a kind's third tile pops, even when the first two are still flying.
    if (kind.size() > 2 && kind[2] == tile) PopFirstThree(tile->tileData->eType);
}

// Needs at least three tiles of the kind. They are copied out because the pop outlasts this call
// and OnPopTiles edits the kind's list.
void TileChecker::PopFirstThree(eTile kind) {
    const std::vector<TileBase*>& list = tileListDic[kind];
    std::vector<TileBase*> targets(list.begin(), list.begin() + 3);
    for (TileBase* t : targets) {
        // Set at once, while the tiles are still in both lists: sorting, undo, put-down and
        // CheckLandedTriple all skip a tile by this flag.
        t->isExcludeSort = true;
        t->SetSpriteLayer(kPopLayer);
    }
    StartRoutine(CoPopTiles(std::move(targets)));
}

// A kind's third tile can land while the triple before it is still popping: its landing check then
// finds it further down the kind's list and nothing pops, leaving three alike in the tray for good.
// Once the popped tiles have left the list, look again.
void TileChecker::CheckLandedTriple(eTile kind) {
    auto it = tileListDic.find(kind);
    if (it == tileListDic.end() || it->second.size() < 3) return;
    const std::vector<TileBase*>& list = it->second;
    for (size_t i = 0; i < 3; ++i)
        if (list[i]->isExcludeSort) return;
    // Example: the kind's list is a b c d e f, and f lands while a, b and c pop. At index 5 it
    // triggers nothing; after the removal it is at index 2 and pops here. If it is still flying,
    // its own landing will do it.
    if (_landedTiles.count(list[2])) PopFirstThree(kind);
}

// Takes the vector by value, since the routine resumes after its caller has returned.
Routine TileChecker::CoPopTiles(std::vector<TileBase*> targets) {
    SoundManager::PlaySound("TilePop");
    if (targets[0]->tileData->eSpecialType == eSpecialTile::Coin) {
        collectedSpecialTileDict.try_emplace(eSpecialTile::Coin, 0);
        // The host gets the coin total from before this triple: 0 for the first coin triple, 3 for
        // the second.
        if (IBoardHost* ui = UI()) ui->MakeReward_OnTileMatched(collectedCoin, targets, kPopStep);
        collectedSpecialTileDict[eSpecialTile::Coin] += kTileCoins;
        collectedCoin += kTileCoins;
    }
    Ref<TileChecker> self = this;
    for (size_t i = 0; i < targets.size(); ++i) {
        std::function<void()> callback;
        // Only the third tile carries the callback, so the lists are cleaned once, after all three
        // effects have been launched, about 0.1 s after the first.
        if (i == 2) callback = [self, targets] {
            if (TileChecker* c = self.Get()) c->OnPopTiles(targets);
        };
        targets[i]->OnMatched(std::move(callback));
        co_await WaitForSeconds(kPopStep);
    }
}

// Removes the popped triple from every tray list, then either finishes the sub-stage or closes the
// gap.
void TileChecker::OnPopTiles(const std::vector<TileBase*>& targets) {
    const eTile kind = targets.empty() ? eTile::None : targets[0]->tileData->eType;
    for (TileBase* t : targets) {
        _landedTiles.erase(t);
        std::erase(gatheredTileList, t);
        auto it = tileListDic.find(t->tileData->eType);
        if (it != tileListDic.end()) std::erase(it->second, t);
    }
    auto group = tileListDic.find(kind);
    const bool kindEmpty = group == tileListDic.end() || group->second.empty();
    if (IsAnyTileNotRemained() && kindEmpty) {
        GameManager* gm = GM();
        StageManager* sm = SM();
        AnalyticsSystem::EventLog("LevelClear", {"Clear_Level", sm ? sm->StageIndex() : 0, "Clear_Type",
                                                 gm ? gm->clearType : ClearType::OneTryClear});
        StartRoutine(CoClearStage());
        return;
    }
    if (GameManager* gm = GM(); !gm || !gm->isGameOvered) {
        // Goes before the sort, so that a triple starting to pop now is already flagged and stays
        // where it is. After a loss neither step runs and the tray stays as it is.
        CheckLandedTriple(kind);
        SortTiles();
    }
}

Routine TileChecker::CoClearStage() {
    co_await WaitForSeconds(sortDuration);
    // Must come before the next load: ResetDatas, subscribed to OnLoadStage, clears the special
    // tile counts. Each sub-stage therefore adds its own package, merged later by
    // TakeCollectedPackage.
    collectedRewardPackageData.push_back(PackageOfSpecialTiles(collectedSpecialTileDict));
    StageManager* sm = SM();
    if (!sm) co_return;
    if (sm->TryLoadNextSubStage(true)) {
        sm->LoadStage(true, nullptr);
        co_return;
    }
    IBoardHost* ui = UI();
    if (!ui) co_return;
    if (sm->stageType == eStageType::DailyBonus) {
        Ref<TileChecker> self = this;
        // The popup waits for the day check to call back, by which time this object may be gone,
        // hence the Ref.
        if (GameManager* gm = GM()) gm->CheckDayOfWeek([self] {
            if (TileChecker* checker = self.Get())
                if (IBoardHost* u = checker->UI()) u->OpenLevelClearPopup();
        });
    } else if (sm->stageType == eStageType::Normal) {
        ui->OpenLevelClearPopup();
    }
}

// ---------------------------------------------------------------- queries

bool TileChecker::IsFail() const {
    // Whole triples do not count, even while flying or popping. Kinds of 4, 2 and 2 make 8 tiles
    // with 3 in triples, leaving 5: play goes on. Kinds of 2, 2, 2 and 1 leave 7: lost. The
    // subtraction cannot wrap as long as both lists hold the same tiles.
    size_t inTriples = 0;
    for (const auto& [kind, tiles] : tileListDic) inTriples += tiles.size() - tiles.size() % 3;
    return static_cast<int>(gatheredTileList.size() - inTriples) > kMaxUnmatched;
}

// Counts tiles still in flight or popping as well as those at rest.
bool TileChecker::IsExistMatchableTiles(eTile type) const {
    auto it = tileListDic.find(type);
    return it != tileListDic.end() && it->second.size() > 2;
}

// True when nothing is left on the board or in the tray. A missing game manager counts as an empty
// board.
bool TileChecker::IsAnyTileNotRemained() const {
    const GameManager* gm = _gm.Get();
    return (!gm || gm->tileList.empty()) && gatheredTileList.empty();
}

// ---------------------------------------------------------------- reset and rewards

void TileChecker::ResetDatas() {
    // Loops over a copy, so the iteration stays valid if disabling a tile leads to a change in the
    // tray. Collected packages and coins are kept, because this runs on each stage load;
    // ResetLevel drops them.
    const std::vector<TileBase*> tray = gatheredTileList;
    for (TileBase* t : tray) t->SetDisable();
    tileListDic.clear();
    gatheredTileList.clear();
    _landedTiles.clear();
    putDownedTileList.clear();
    collectedSpecialTileDict.clear();
}

void TileChecker::StopWaits() { StopAllRoutines(); }

void TileChecker::ResetLevel() {
    // Routines stop first, so a waiting CoClearStage cannot add a package to the list cleared
    // below.
    StopWaits();
    collectedRewardPackageData.clear();
    collectedCoin = 0;
    usedCoinList.clear();
}

int TileChecker::GetUsedCoinAmount() {
    int sum = 0;
    for (int v : usedCoinList) sum += v;
    usedCoinList.clear();
    return sum;
}

PackageData TileChecker::PackageOfSpecialTiles(const std::map<eSpecialTile, int>& specialTiles) {
    std::vector<ItemData> items;
    std::vector<int32_t> amounts;
    for (const auto& [kind, count] : specialTiles) {
        // The reward type of the same name; only coin tiles exist.
        if (kind != eSpecialTile::Coin) {
            Log::Warning("special tile '{}' has no reward type; not paid", EnumName(kind));
            continue;
        }
        items.emplace_back(eRewardType::Coin, 0.0f, 0.0f);
        amounts.push_back(count);
    }
    return MakePackage(items, amounts);
}

// Merges the sub-stages' packages into one line per reward type: 6 coins from one and 3 from
// another give a single line of 9. Taking empties the store, so nothing is paid twice.
PackageData TileChecker::TakeCollectedPackage() {
    constexpr int kTypes = EnumLength(eRewardType{});
    std::vector<int64_t> totals(kTypes, 0);
    for (const PackageData& p : collectedRewardPackageData) {
        // The two arrays may differ in length; only lines with both an item and an amount count.
        const size_t lines = std::min(p.items.size(), p.amounts.size());
        for (size_t i = 0; i < lines; ++i) {
            const int t = static_cast<int>(p.items[i].type);
            if (t >= 0 && t < kTypes) totals[static_cast<size_t>(t)] += p.amounts[i];
        }
    }
    std::vector<ItemData> items;
    std::vector<int32_t> amounts;
    for (int t = 0; t < kTypes; ++t) {
        // Types with a total of zero get no line.
        if (totals[static_cast<size_t>(t)] == 0) continue;
        items.emplace_back(static_cast<eRewardType>(t), 0.0f, 0.0f);
        amounts.push_back(static_cast<int32_t>(totals[static_cast<size_t>(t)]));
    }
    PackageData package = MakePackage(items, amounts);
    collectedRewardPackageData.clear();
    collectedCoin = 0;
    return package;
}

PackageData TileChecker::GetCollectedPackageDatas() {
    PackageData package = TakeCollectedPackage();
    // This drains usedCoinList, so a later GetUsedCoinAmount returns 0. A second call of this
    // method would also overwrite the day's used coins with 0 and the stage manager's package with
    // an empty one.
    const int used = GetUsedCoinAmount();
    if (IBoardHost* ui = UI())
        ui->LiveRecord().dailyBonusLevelUsedCoinAmounts[static_cast<size_t>(WeekIndex(GameClock::DayOfWeekToday()))] = used;
    if (StageManager* sm = SM()) sm->calculatedDailyLevelRewardPackageData = package;
    return package;
}

// ---------------------------------------------------------------- put-down row

void TileChecker::SortPutdownedTiles() {
    const Transform* start = _putDownStart.Get();
    const Vector3 origin = start ? start->position() : Vector3{};
    for (size_t i = 0; i < putDownedTileList.size(); ++i)
        putDownedTileList[i]->SetMove({origin.x + static_cast<float>(i), origin.y, 0}, eDest::Sort, true);
}

// Starts the sort as well as timing it. Three tiles and a delay of 0.1 give sortDuration + 0.3.
float TileChecker::GetSortTimePutdownedTiles(float delay) {
    SortPutdownedTiles();
    return sortDuration + static_cast<float>(putDownedTileList.size()) * delay;
}

// ---------------------------------------------------------------- boosters

namespace {
constexpr int kPutDownMax = 3;
constexpr int kPutDownMaxAfterAd = 2;
constexpr float kPutDownStep = 0.1f;
} // namespace

bool TileChecker::IsLevelOver() {
    GameManager* gm = GM();
    return gm && gm->IsLevelOver();
}

// A missing host counts as busy. PutDown, Undo and Shuffle rely on this when they use UI() without
// a null check afterwards.
bool TileChecker::IsBusy() {
    IBoardHost* ui = UI();
    return !ui || ui->IsAnyActing();
}

bool TileChecker::CanUseItem(eRewardType itemType) {
    IBoardHost* ui = UI();
    if (!ui || ui->IsAnyActing()) return false;
    const GameData& data = ui->LiveRecord();
    switch (itemType) {
    case eRewardType::PutDown: return data.putDownItemCount > 0;
    case eRewardType::Undo: return data.undoItemCount > 0;
    case eRewardType::Shuffle: return data.shuffleItemCount > 0;
    default: return false;
    }
}

// Takes tiles from the left end of the tray, up to three, or two after a reward ad. Popping tiles
// are passed over, so the result can be shorter or empty.
std::vector<TileBase*> TileChecker::GetPutDownTargets(bool bAfterRewardAd) const {
    const size_t most = bAfterRewardAd ? kPutDownMaxAfterAd : kPutDownMax;
    std::vector<TileBase*> tiles;
    for (TileBase* t : gatheredTileList) {
        if (tiles.size() >= most) break;
        if (!t->isExcludeSort) tiles.push_back(t);
    }
    return tiles;
}

bool TileChecker::PutDown(bool isUsingByPopup, bool isAfterRewardAD) {
    if (gatheredTileList.empty() || IsLevelOver() || IsBusy()) return false;
    // Only the plain booster needs an item in stock; the popup pays with coins and the ad path
    // costs nothing.
    if (!isAfterRewardAD && !isUsingByPopup && !CanUseItem(eRewardType::PutDown)) return false;
    std::vector<TileBase*> tiles = GetPutDownTargets(isAfterRewardAD);
    if (tiles.empty()) return false;
    for (TileBase* t : tiles) OnReUseTile(t);
    IBoardHost* ui = UI();
    // Stays set until CoPutDown clears it at its end, so no other booster can start in between.
    ui->SetIsAnyActing(true, "TileChecker::PutDown");
    PutDownTiles(std::move(tiles));
    GameData& data = ui->LiveRecord();
    if (isAfterRewardAD) return true;
    if (isUsingByPopup) {
        data.coin -= kContinueCoinPrice;
    } else {
        data.putDownItemCount -= 1;
        OnUsedCoin(kPutDownCoins);
    }
    return true;
}

void TileChecker::PutDownTiles(std::vector<TileBase*> tiles) { StartRoutine(CoPutDown(std::move(tiles))); }

Routine TileChecker::CoPutDown(std::vector<TileBase*> tiles) {
    if (tiles.empty()) co_return;
    // Read before the loop sets a new move, so it is worked out from the ends of the tile's
    // previous move.
    const float d0 = tiles[0]->GetTimeByDest(eDest::Putdown);
    const Transform* start = _putDownStart.Get();
    const Vector3 origin = start ? start->position() : Vector3{};
    Ref<TileChecker> self = this;
    for (TileBase* t : tiles) {
        putDownedTileList.push_back(t);
        t->SetIsTouchable(true);
        t->ColliderOn(true);
        // The row may already hold tiles: with one there, three new ones go to slots 1, 2 and 3.
        const float k = static_cast<float>(putDownedTileList.size() - 1);
        t->SetMove({origin.x + k, origin.y, 0}, eDest::Putdown, false);
        t->OnTouched = [self, t] {
            TileChecker* c = self.Get();
            if (!c) return;
            std::erase(c->putDownedTileList, t);
            // Clearing the function may destroy this running lambda and its captures, so only the
            // local c is used afterwards.
            t->OnTouched = nullptr;
            c->SortPutdownedTiles();
        };
        co_await WaitForSeconds(kPutDownStep);
    }
    co_await WaitForSeconds(d0);
    SortPutdownedTiles();
    co_await WaitForSeconds(tiles[0]->GetTimeByDest(eDest::Putdown) - kPutDownStep);
    if (IBoardHost* ui = UI()) ui->SetIsAnyActing(false, "TileChecker::CoPutDown");
    // PutDown took the tiles out of the tray without moving the rest; the gap closes here.
    SortTiles();
}

// Reverses an insertion: the draw order returns to the record's layer and the tile moves from the
// tray lists to the board's list. The collider stays off for the caller to restore: CoPutDown does
// so at once, an undo when the tile is back. The undo stack is left alone, and GetUndoTarget drops
// its outdated entries.
void TileChecker::OnReUseTile(TileBase* tile) {
    tile->SetSpriteLayer();
    tile->ColliderOn(false);
    std::erase(gatheredTileList, tile);
    _landedTiles.erase(tile);
    if (GameManager* gm = GM()) gm->tileList.push_back(tile);
    auto it = tileListDic.find(tile->tileData->eType);
    if (it != tileListDic.end()) std::erase(it->second, tile);
}

// Finds the most recently taken tile still in the tray. Entries are removed while searching,
// including the one returned, so call it only when the undo will go ahead. Tiles popped or put
// down since are discarded on the way.
TileBase* TileChecker::GetUndoTarget() {
    while (!undoStack.empty()) {
        TileBase* t = undoStack.back();
        undoStack.pop_back();
        // A popping tile still sits in the tray's list for a moment; it is on its way to the pool.
        if (t->isExcludeSort) continue;
        if (std::find(gatheredTileList.begin(), gatheredTileList.end(), t) != gatheredTileList.end()) return t;
    }
    return nullptr;
}

bool TileChecker::Undo() {
    if (gatheredTileList.empty() || IsLevelOver() || IsBusy() || !CanUseItem(eRewardType::Undo)) return false;
    TileBase* tile = GetUndoTarget();
    if (!tile) return false;
    OnReUseTile(tile);
    // Sends the tile to its record's position. The acting flag set below is cleared by the
    // OnTileUndo callback, which also closes the tray's gap.
    tile->SetMove({tile->tileData->pos.x, tile->tileData->pos.y, 0}, eDest::Undo, false);
    IBoardHost* ui = UI();
    ui->SetIsAnyActing(true, "TileChecker::Undo");
    ui->LiveRecord().undoItemCount -= 1;
    OnUsedCoin(kUndoCoins);
    return true;
}

bool TileChecker::Shuffle() {
    // Unlike the other two boosters, this one works with an empty tray. It needs tiles in
    // gm->tileList, where OnReUseTile also puts those of the put-down row.
    if (IsLevelOver() || IsBusy() || !CanUseItem(eRewardType::Shuffle)) return false;
    GameManager* gm = GM();
    // Nothing on the board or the row to shuffle: the booster would be spent for nothing.
    if (!gm || gm->tileList.empty()) return false;
    gm->ShuffleTiles();
    IBoardHost* ui = UI();
    ui->SetIsAnyActing(true, "TileChecker::Shuffle");
    ui->LiveRecord().shuffleItemCount -= 1;
    OnUsedCoin(kShuffleCoins);
    return true;
}
