/*
 * Turns a stage number into a playable board and answers what follows a clear. LoadStage clears
 * the old board, MapDataLoad picks the stage and reads its numbered files, and the CoLoadTiles
 * routine then checks, shuffles, spawns and drops the tiles over time. The files stay in
 * mapDataTexts, where subStageIndex selects one, so TryLoadNextSubStage needs an earlier load to
 * count against. The host's busy flag goes up when the routine starts and comes down in FailLoad
 * on an error, or in CheckTutorialStage at the end unless a tutorial takes it over.
 */
#include "board/StageManager.h"

#include "board/GameManager.h"
#include "board/StageRecordValidator.h"
#include "board/TileBase.h"
#include "board/TileKey.h"
#include "common/GameClock.h"
#include "core/DateTime.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Transform.h"
#include "board/IBoardHost.h"
#include "board/IReviewPrompt.h"
#include "board/IStageTutorial.h"
#include "common/CachedLookup.h"
#include "common/Uplink.h"
#include "player/GameData.h"
#include "common/PrefKeys.h"
#include "resources/Resources.h"
#include "routine/RoutineScheduler.h"
#include "serialize/JsonUtility.h"
#include "services/AnalyticsSystem.h"
#include "services/AdManager.h"
#include "services/AttributionLogger.h"
#include "services/Predefined.h"
#include "storage/PlayerPrefs.h"
#include "support/GameObjectPoolManager.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Tweens.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

using namespace tn;

namespace {

constexpr int kLayerScale = StageRecordValidator::kLayerScale;
constexpr int kReplayBack = 30;   // replays after the last stage come from N - 30 ...
constexpr int kReplayFront = 2;   // ... up to N - 3
constexpr int kFunnelLimit = 30;  // funnel steps 0..30 are reported
constexpr float kLandingPunch = 0.2f;
constexpr float kLandingPunchDuration = 0.2f;
constexpr int kFirstReviewStage = 26;
constexpr int kSecondReviewStage = 76;

// The sub-stage number a file's name carries ("1", "2", ...), or nothing.
std::optional<int> NumberInName(const std::string& name) {
    int value = 0;
    const char* begin = name.data();
    const char* end = begin + name.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The number has to use up the whole name: "12" gives 12, while "12a" and an empty name give
    // nothing.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

// ---------------------------------------------------------------- creation

void StageManager::Awake() {
    // MapDataLoad raises this event on each load, so the review prompt can be tried once per load,
    // not once per session.
    OnLoadStage += [this] { isReviewPopupOpenedCurrentStage = false; };
    // A stored stage out of range (a restored or edited store) is put right before the level picks it.
    SetStageIndex(PrefKeys::RepairStageIndex(Util::GetMapCount()).value_or(PrefKeys::StageIndexDefault));
    _gm = GameManager::Instance();
    LoadSprites();
}

GameManager* StageManager::GM() { return CachedInstance(_gm); }

IBoardHost* StageManager::UI() { return Uplink<IBoardHost>::Get(); }

// The enum member's name is also the sprite's file name, so renaming a member means renaming its
// resource. Both loops expect the values to run from 0 without gaps.
void StageManager::LoadSprites() {
    for (int v = 0; v < EnumLength(eTile{}); ++v) {
        const auto kind = static_cast<eTile>(v);
        basicTileSpriteDict[kind] = Sprite::Load(TILE_SPRITE_PATH + std::string(EnumName(kind)));
    }
    // Has to follow the loop above, because the None entry is taken from basicTileSpriteDict; the
    // other way round it would store an empty sprite.
    for (int v = 0; v < EnumLength(eSpecialTile{}); ++v) {
        const auto kind = static_cast<eSpecialTile>(v);
        // Both None faces are the same resource.
        specialTileSpriteDict[kind] = kind == eSpecialTile::None ? basicTileSpriteDict[eTile::None]
                                                                 : Sprite::Load(TILE_SPRITE_PATH + std::string(EnumName(kind)));
    }
}

// ---------------------------------------------------------------- stage number

void StageManager::SetStageIndex(int value) {
    const int count = Util::GetMapCount();
    if (value <= 0) stageIndex = 1;
    else if (value > count) stageIndex = count;
    else stageIndex = value;
}

bool StageManager::IsLastStageCleared() const {
    // Asks the stored number, not stageIndex: SetStageIndex clamps the field to the map count, so
    // with 100 maps only the store can hold the 101 that means all are cleared.
    return PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault) > Util::GetMapCount();
}

int StageManager::ChooseStageNumber() {
    if (!IsLastStageCleared()) return stageIndex;
    // After the last stage one of the later stages is replayed; every sub-stage of the level comes
    // from the stage chosen at its first sub-stage.
    if (subStageIndex == 1 || _replayStageNumber <= 0) {
        const int n = Util::GetMapCount();
        if (n < 1) return stageIndex;
        // With 100 stages and stageIndex 100, low is 70 and high is 98; the upper end is left out
        // of the draw, so stages 70 to 97 can come up. With three stages both ends clamp to 1, and
        // the draw is skipped because its range would be empty.
        const int low = std::clamp(stageIndex - kReplayBack, 1, n);
        const int high = std::clamp(stageIndex - kReplayFront, 1, n);
        _replayStageNumber = low == high ? low : Random::Range(low, high);
    }
    return _replayStageNumber;
}

// ---------------------------------------------------------------- loading

void StageManager::LoadStage(bool isLoadingNextStage, std::function<void()> callback) {
    SoundManager::PlaySound("SpreadTile");
    // The reset comes first because it stops a build still in progress; otherwise the old routine
    // would go on adding tiles while MapDataLoad replaces the files it was started for.
    ResetDatas(isLoadingNextStage);
    MapDataLoad();
    LogData_PlayerFunnel();
    _loadRoutine = StartRoutine(CoLoadTiles(std::move(callback)));
}

void StageManager::ResetDatas(bool isLoadingNextStage) {
    // Stopping the routine before pooling the tiles keeps it from waking up later and working on a
    // board that has already been emptied.
    if (_loadRoutine) StopRoutine(_loadRoutine);
    _loadRoutine = {};
    if (GameManager* gm = GM()) {
        gm->PoolTiles();
        gm->isGameOvered = false;
        gm->isLevelCleared = false;
        gm->ResetBoard(isLoadingNextStage);
    }
    if (IBoardHost* ui = UI()) ui->ResetDatas(isLoadingNextStage);
}

void StageManager::MapDataLoad() {
    _loadedStageNumber = ChooseStageNumber();
    IBoardHost* ui = UI();
    const int dailyIndex = ui ? ui->LiveRecord().dailyBonusLevelIndex : 1;
    _stageFolder = Util::GetStageDataPath(_loadedStageNumber, stageType, dailyIndex);

    std::vector<std::pair<int, TextAsset>> numbered;
    for (TextAsset& asset : Resources::LoadAllText(_stageFolder)) {
        if (std::optional<int> k = NumberInName(asset.name)) numbered.emplace_back(*k, std::move(asset));
        else Log::Warning("stage folder '{}': file '{}' is not a numbered sub-stage; ignored", _stageFolder, asset.path);
    }
    // Sorted by number, not by text, so "10" comes after "2". CoLoadTiles relies on this order
    // when it looks for file k at element k - 1.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    mapDataTexts.clear();
    for (auto& [k, asset] : numbered) mapDataTexts.push_back(std::move(asset));
    subStageCount = static_cast<int>(mapDataTexts.size());
    // Raised last, so listeners already see the new stage number, folder, files and subStageCount.
    OnLoadStage.Invoke();
}

// Only the kind and special type change places, always as a pair; position, layer and keys stay
// with their record. Swapping leaves the number of tiles of each kind as it was, so the
// multiple-of-three rule checked by StageRecordValidator still holds afterwards.
void StageManager::ShuffleUnLockedTiles(std::vector<TileData>& tileDatas) {
    std::vector<TileData*> unlocked;
    for (TileData& d : tileDatas)
        if (!d.isPosLocked_Type) unlocked.push_back(&d);
    const int n = static_cast<int>(unlocked.size());
    for (int i = 0; i < n; ++i) {
        TileData& a = *unlocked[static_cast<size_t>(i)];
        TileData& b = *unlocked[static_cast<size_t>(Random::Range(0, n))];
        std::swap(a.eType, b.eType);
        std::swap(a.eSpecialType, b.eSpecialType);
    }
}

// Reports the previously recorded stage, not the new one: with 4 recorded and stage 5 entered, 5
// is stored and 4 is sent. Replays and later sub-stages of the same stage send nothing, since the
// recorded number is no longer below stageIndex.
void StageManager::LogData_PlayerFunnel() {
    const int recorded = PlayerPrefs::GetInt(PrefKeys::EnterLogged, PrefKeys::EnterLoggedDefault);
    if (recorded > kFunnelLimit || recorded >= stageIndex) return;
    PlayerPrefs::SetInt(PrefKeys::EnterLogged, stageIndex);
    AnalyticsSystem::EventLog("PlayerFunnel", {"Funnel_Level", recorded});
    AttributionLogger::Instance()->LogPlayerFunnel(recorded);
}

// The basic kind wins; the special type is consulted only when eType is None. A kind without an
// entry gives a null sprite and adds nothing to the dictionaries.
SpriteRef StageManager::GetTypeSprite(const TileData& tileData) const {
    if (tileData.eType != eTile::None) {
        auto it = basicTileSpriteDict.find(tileData.eType);
        return it == basicTileSpriteDict.end() ? nullptr : it->second;
    }
    auto it = specialTileSpriteDict.find(tileData.eSpecialType);
    return it == specialTileSpriteDict.end() ? nullptr : it->second;
}

int32_t StageManager::ScaledLayer(int32_t fileLayer) {
    // Saturates rather than overflows; the checked range keeps every stage's layers exact.
    constexpr int64_t kMaxScaled = int64_t{StageRecordValidator::kMaxLayer} * kLayerScale;
    // The product is formed in 64 bits before it is cut: a file layer of 1000000000 becomes
    // 3000000000 and is stored as 107374182, where 32-bit arithmetic would overflow.
    return static_cast<int32_t>(std::clamp(int64_t{fileLayer} * kLayerScale, -kMaxScaled, kMaxScaled));
}

// A filled handle is not enough; the scheduler must also report the routine as running.
bool StageManager::IsLoading() const { return _loadRoutine && RoutineScheduler::IsRunning(_loadRoutine); }

void StageManager::FailLoad(const std::string& problem) {
    lastLoadError = problem;
    Log::Error("stage load: {}", problem);
    // A failure can come halfway through spawning, so tiles already placed are taken back before
    // the message is shown. The caller's callback does not run on this path.
    if (GameManager* gm = GM()) gm->PoolTiles();
    _mapData.reset();
    _loadRoutine = {};
    if (IBoardHost* ui = UI()) {
        ui->SetIsAnyActing(false, "StageManager::FailLoad");
        ui->ShowStageLoadFailed(problem);
    }
}

Routine StageManager::CoLoadTiles(std::function<void()> callback) {
    if (IBoardHost* ui = UI()) ui->SetIsAnyActing(true, "StageManager::CoLoadTiles");
    lastLoadError.clear();

    // The sub-stage file, checked before anything is put on the board.
    const int k = subStageIndex;
    if (mapDataTexts.empty()) {
        FailLoad(fmt::format("stage folder '{}' holds no sub-stage files", _stageFolder));
        co_return;
    }
    const size_t index = static_cast<size_t>(k - 1);
    // Tests k < 1 first because k - 1 has wrapped to a huge index for k = 0. The name is compared
    // too, so a gap is noticed: with files 1 and 3, element 1 is named 3 and sub-stage 2 is
    // reported missing instead of playing the wrong file.
    if (k < 1 || index >= mapDataTexts.size() || NumberInName(mapDataTexts[index].name) != k) {
        FailLoad(fmt::format("sub-stage file '{}/{}' is missing", _stageFolder, k));
        co_return;
    }
    const TextAsset& file = mapDataTexts[index];
    auto map = std::make_shared<MapData>();
    std::string error;
    const std::optional<Json> parsed = JsonUtility::ParseText(file.text, &error);
    if (!parsed) {
        FailLoad(fmt::format("sub-stage file '{}' does not parse: {}", file.path, error));
        co_return;
    }
    // Bad content refuses the whole sub-stage; nothing of it reaches the board.
    const StageRecordValidator::Report report = StageRecordValidator::Check(*parsed, file.path);
    if (!report.accepted()) {
        FailLoad(*report.refusal);
        co_return;
    }
    for (const std::string& warning : report.warnings) Log::Warning("{}", warning);
    // The validator only judges the parsed text and hands back no values, so the same Json is read
    // again here into the records.
    JsonUtility::FromJsonValue(*parsed, *map);
    if (map->TileDatas.empty()) {
        FailLoad(fmt::format("sub-stage file '{}' holds no tiles", file.path));
        co_return;
    }

    ShuffleUnLockedTiles(map->TileDatas);
    // Scaling follows the check, whose layer limit is in file units. Shuffling, scaling and
    // sorting must all be finished before the spawn loop passes out addresses of these records, as
    // a later sort would put other records at those addresses.
    for (TileData& d : map->TileDatas) d.layer = ScaledLayer(d.layer);
    // This order becomes the drop order: columns from left to right, and within a column the lower
    // layers first.
    std::stable_sort(map->TileDatas.begin(), map->TileDatas.end(), [](const TileData& a, const TileData& b) {
        if (a.pos.x != b.pos.x) return a.pos.x < b.pos.x;
        return a.layer < b.layer;
    });
    _mapData = map;

    GameManager* gm = GM();
    GameObjectPoolManager* pool = GameObjectPoolManager::Instance();
    if (!gm || !pool) {
        FailLoad("no board or pool manager in the scene");
        co_return;
    }
    for (TileData& record : map->TileDatas) {
        GameObject* go = pool->GetGameObject(TILE_PREFAB_PATH, pool->transform());
        TileBase* tile = go ? go->GetComponent<TileBase>() : nullptr;
        if (!tile) {
            // The object was already taken from the pool, so it has to be given back here; it is
            // not in tileList yet and FailLoad would not find it there.
            if (go) pool->UnusedGameObject(go, true);
            FailLoad(fmt::format("the tile template '{}' is missing or has no TileBase", TILE_PREFAB_PATH));
            co_return;
        }
        // The shared map goes along with the record's address, because the record lives inside the
        // map's vector.
        tile->SetTileData(&record, map);
        tile->transform()->SetPosition({record.pos.x, record.pos.y + TILE_DROP_HEIGHT, 0});
        // Dividing by the scale restores the file's layer: file layer 4 was stored as 12 and is
        // keyed as 4. Keys written in the stage file use that unscaled number, so keying by the
        // scaled layer would break their lookup.
        gm->tileDict[TileKey(record.layer / kLayerScale, record.pos)] = tile;
        gm->tileList.push_back(tile);
        tile->Set(GetTypeSprite(record), false);
    }

    // A copy, since the loop below pauses between tiles and the board's own list may change
    // meanwhile.
    const std::vector<TileBase*> tiles = gm->tileList;
    for (size_t i = 0; i < tiles.size(); ++i) {
        Ref<Transform> t = tiles[i]->transform();
        Tweens::MoveY(t.Get(), tiles[i]->tileData->pos.y, tileLoadDuration).SetEase(Ease::InCubic).OnComplete([t] {
            // The landing comes a whole fall later, so the reference is asked again and the punch
            // is skipped if the transform is gone.
            if (Transform* tr = t.Get())
                Tweens::PunchScale(tr, {kLandingPunch, kLandingPunch, kLandingPunch}, kLandingPunchDuration, 10, 1);
        });
        if (i + 1 < tiles.size()) co_await WaitForSeconds(TILE_DROP_INTERVAL);
    }
    // Covers the fall of the last tile, which gets no interval after it. For 90 tiles at the
    // default duration the build takes about 89 x 0.015 + 1.0 = 2.3 seconds.
    co_await WaitForSeconds(tileLoadDuration);

    // The manager is fetched again because time has passed since the first lookup. All tiles learn
    // that loading is over before the tutorial or the callback gets the board, and UpdateTile runs
    // in both cases.
    if (GameManager* g = GM()) {
        for (TileBase* t : g->tileList) t->OnLoadTilesComplete();
        if (!CheckTutorialStage() && callback) callback();
        g->UpdateTile();
    }
    _loadRoutine = {};
}

// ---------------------------------------------------------------- sub-stages

bool StageManager::TryLoadNextSubStage(bool loadNext) {
    // False means the level has no further sub-stage, and the index is then back at 1 for the next
    // level. With two files, 1 moves to 2 and gives true; the next call reaches 3, resets to 1 and
    // gives false. Without loadNext nothing moves.
    if (!loadNext) return true;
    ++subStageIndex;
    if (subStageIndex > static_cast<int>(mapDataTexts.size())) {
        subStageIndex = 1;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- tutorials, review, ads

bool StageManager::CheckTutorialStage() {
    if (stageType == eStageType::Normal && (stageIndex == 1 || stageIndex == 4 || stageIndex == 14)) {
        // The tutorial takes over the busy flag; until it exists these stages play like any other.
        if (IStageTutorial* tutorial = Uplink<IStageTutorial>::Get(); tutorial && tutorial->PlayTutorial(stageIndex))
            return true;
    }
    // Lowers the flag that CoLoadTiles raised. The false result also tells that routine to run its
    // callback.
    if (IBoardHost* ui = UI()) ui->SetIsAnyActing(false, "StageManager::CheckTutorialStage");
    return false;
}

bool StageManager::IsReviewPopupStage() const {
    return stageIndex == kFirstReviewStage || stageIndex == kSecondReviewStage;
}

bool StageManager::ExposeReviewPopup() {
    if (PlayerPrefs::GetInt(PrefKeys::ReviewCount, PrefKeys::ReviewCountDefault) != 0) return false;
    if (!IsReviewPopupStage() || isReviewPopupOpenedCurrentStage) return false;
    if (!Util::IsNetworkConnected() || !Predefined::Review_Enabled) return false;
    // Set before the prompt is looked up, so a load makes one attempt even when no prompt is there
    // or it does not open.
    isReviewPopupOpenedCurrentStage = true;
    // With the default level of 25, stage 26 gives 0 and stage 76 gives 1. kFirstReviewStage and
    // firstReviewPopupOpenLevel + 1 have to stay equal for this to hold.
    const int index = stageIndex == firstReviewPopupOpenLevel + 1 ? 0 : 1;
    IReviewPrompt* prompt = Uplink<IReviewPrompt>::Get();
    return prompt && prompt->OpenReviewPopup(index);
}

bool StageManager::CheckAdsOnClearStage() {
    IBoardHost* ui = UI();
    if ((ui && ui->LiveRecord().isSkipAds) || !Util::IsNetworkConnected() || stageType != eStageType::Normal ||
        !Predefined::Interstitial_Clear_Enabled)
        return false;
    const int playable = Predefined::Interstitial_Clear_PlayableLevel;
    // If the playable level were 10, clearing stage 11 would ask for the first ad at once, earlier
    // stages would get none, and from stage 12 on the clears are counted.
    if (stageIndex == playable + 1) {
        PlayAds(true);
        return true;
    }
    if (stageIndex <= playable + 1) return false;
    const int count = PlayerPrefs::GetInt(PrefKeys::PlayCount, PrefKeys::PlayCountDefault) + 1;
    PlayerPrefs::SetInt(PrefKeys::PlayCount, count);
    // PlayCount goes back to 0 only when PlayAds really shows an ad. If the timer holds it back,
    // the count stays at or above the interval and the next clear tries again.
    if (count < Predefined::Interstitial_Clear_Count_AdPlayInterval) return false;
    PlayAds(false);
    return true;
}

void StageManager::PlayAds(bool bPlayFirstTime) {
    const std::string text =
        PlayerPrefs::GetString(PrefKeys::LastAdPlayedDateTime, PrefKeys::LastAdPlayedDateTimeDefault());
    const std::optional<DateTime> last = DateTime::Parse(text);
    const DateTime now = GameClock::Now();  // a clock set back never shortens the pause between ads
    if (!bPlayFirstTime) {
        // An unreadable time lets the ad through, and the write below replaces it with a readable
        // one. A pause exactly as long as the interval still counts as too short.
        if (!last) Log::Warning("LastAdPlayedDateTime '{}' is not a date-time; treated as long ago", text);
        else if ((now - *last).TotalSeconds() <= Predefined::Interstitial_Clear_Timer_AdPlayInterval) return;
    }
    PlayerPrefs::SetString(PrefKeys::LastAdPlayedDateTime, now.ToString());
    PlayerPrefs::SetInt(PrefKeys::PlayCount, 0);
    AdManager::Instance()->ShowInterstitial("GameCleared");
}

// ---------------------------------------------------------------- lifecycle

void StageManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    const int stored = PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault);
    // Keeps the store from going backwards. After the last of 100 stages the store may hold 101
    // while stageIndex is clamped to 100; writing 100 would undo IsLastStageCleared.
    if (stageIndex < stored) return;
    // The record first, then the stage (a stage ahead of the record could skip a payout).
    if (stageIndex > stored)
        if (UIManagerBase* ui = UIManagerBase::SceneUIManager()) ui->SaveData();
    PlayerPrefs::SetInt(PrefKeys::StageIndex, stageIndex);
}
