#include "board/TileBase.h"

#include "board/GameManager.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "physics2d/BoxCollider2D.h"
#include "physics2d/LayerMask.h"
#include "physics2d/Physics2D.h"
#include "render/SpriteRenderer.h"
#include "support/EffectManager.h"
#include "support/GameObjectPoolManager.h"
#include "support/Util.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

using namespace tn;

namespace {

constexpr float kMaxDistanceFactor = 2.1f;
constexpr float kTintDuration = 0.4f;
constexpr float kLockFadeDuration = 0.4f;
constexpr float kOverlayShowDuration = 0.5f;
constexpr float kPopScaleDuration = 0.15f;
constexpr float kSecondEffectDelay = 0.2f;
constexpr float kBounceScale = 1.2f;
constexpr float kBounceHalf = 0.1f;
constexpr int kLayerStep = 20;
const Vector3 kOverlayLocal{0, 0, -1};

uint32_t TileMask() {
    static const uint32_t mask = LayerMask::GetMask({"Tile"});
    return mask;
}

// The overlay of a characteristic (sprites are cached by path, a missing one reported once).
SpriteRef OverlaySprite(eCharacteristic c) {
    if (c == eCharacteristic::None) return nullptr;  // no resource is needed for None
    return Sprite::Load("Sprites/CharacteristicSprites/" + std::string(EnumName(c)));
}

// Tiles by collider, so a query result finds its tiles without a component search.
std::unordered_map<const BoxCollider2D*, TileBase*>& Registry() {
    static std::unordered_map<const BoxCollider2D*, TileBase*> registry;
    return registry;
}

} // namespace

TileBase* TileBase::OfCollider(const BoxCollider2D* collider) {
    if (!collider) return nullptr;
    auto& registry = Registry();
    if (auto it = registry.find(collider); it != registry.end()) return it->second;
    return collider->gameObject()->GetComponent<TileBase>();
}

// ---------------------------------------------------------------- creation and lookups

void TileBase::Awake() {
    _gm = GameManager::Instance();
    _effectManager = EffectManager::Instance();
    _col = GetComponent<BoxCollider2D>();
    _registeredCol = _col.Get();
    if (_registeredCol) Registry()[_registeredCol] = this;
}

void TileBase::OnDestroy() {
    if (_registeredCol) {
        auto& registry = Registry();
        if (auto it = registry.find(_registeredCol); it != registry.end() && it->second == this) registry.erase(it);
        _registeredCol = nullptr;
    }
    MarkBoardChanged();
}

GameManager* TileBase::GM() {
    if (!_gm) _gm = GameManager::Instance();
    return _gm.Get();
}

EffectManager* TileBase::Effects() {
    if (!_effectManager) _effectManager = EffectManager::Instance();
    return _effectManager.Get();
}

void TileBase::Bind(SpriteRenderer* face, SpriteRenderer* overlay) {
    _sr = face;
    _characteristricSr = overlay;
    _settledTint.reset();
}

void TileBase::SetTileData(TileData* record, std::shared_ptr<const MapData> owner) {
    tileData = record ? record : &_emptyData;
    _recordOwner = std::move(owner);
    MarkBoardChanged();
}

// ---------------------------------------------------------------- queries

bool TileBase::IsTouchable() const {
    if (!isTouchable) return false;
    switch (tileData->eChar) {
    case eCharacteristic::None: return true;
    case eCharacteristic::Chained: {
        // Only the partner's front state counts; a key naming no tile reads as no chain.
        const TileBase* pair = GetPair();
        return pair ? pair->isTouchable : true;
    }
    case eCharacteristic::Locked: return !hasCharacteristic;
    }
    return false;
}

TileBase* TileBase::GetPair() const {
    const GameManager* gm = _gm.Get();
    if (!gm) return nullptr;
    auto it = gm->tileDict.find(tileData->pairKey);
    return it == gm->tileDict.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- set-up

void TileBase::Set(SpriteRef typeSprite, bool /*isLoading*/) {
    SetSpriteLayer();
    SetSprite(std::move(typeSprite));
    ColliderOn(true);
}

void TileBase::SetSprite(SpriteRef sprite) {
    if (SpriteRenderer* sr = _sr.Get()) sr->sprite = std::move(sprite);
}

void TileBase::ColliderOn(bool on) {
    if (BoxCollider2D* col = _col.Get()) col->SetEnabled(on);
    MarkBoardChanged();
}

void TileBase::OnLoadTilesComplete() {
    SetCharSprite();
    relatedTileList.clear();
    GameManager* gm = GM();
    if (!gm) return;
    for (const TileKey& key : tileData->relatedTileKeyList) {
        auto it = gm->tileDict.find(key);
        if (it != gm->tileDict.end()) relatedTileList.push_back(it->second);  // unknown keys are skipped
    }
}

// ---------------------------------------------------------------- front check

void TileBase::CheckIAmFront() {
    if (!gameObject()->activeInHierarchy()) return;
    const Vector3 p = transform()->position();
    const PendingCheck check{{p.x, p.y}, Time::frameCount()};
    if (_pendingCount > 0) {
        PendingCheck& last = _pendingChecks[_pendingCount - 1];
        // The same frame's later check decides (a full queue keeps the newest too).
        if ((last.frame == check.frame && last.pos == check.pos) || _pendingCount == kMaxPending) {
            last = check;
            return;
        }
    }
    _pendingChecks[_pendingCount++] = check;
}

Routine TileBase::CoFrontChecks() {
    // One routine for the tile's whole active life runs every check noted on an earlier frame, at
    // the point of the frame where a check started then and waiting one frame would resume.
    for (;;) {
        co_await NextFrame();
        RunPendingChecks();
    }
}

void TileBase::RunPendingChecks() {
    const int64_t now = Time::frameCount();
    size_t done = 0;
    while (done < _pendingCount && _pendingChecks[done].frame < now) {
        RunFrontCheck(_pendingChecks[done].pos);
        ++done;
    }
    if (done == 0) return;
    std::copy(_pendingChecks.begin() + static_cast<std::ptrdiff_t>(done),
              _pendingChecks.begin() + static_cast<std::ptrdiff_t>(_pendingCount), _pendingChecks.begin());
    _pendingCount -= done;
}

void TileBase::RunFrontCheck(Vector2 pos) {
    const bool unchanged =
        _lastCheck.epoch == s_boardEpoch && _lastCheck.pos == pos && _lastCheck.record == tileData;
    if (!unchanged) {
        int blocking = 0;
        for (BoxCollider2D* c : Physics2D::OverlapBoxAll(pos, checkVector, 0, TileMask()))
            if (const TileBase* other = OfCollider(c); other && IsBlockingThisTile(other)) ++blocking;
        _lastCheck = {s_boardEpoch, pos, tileData, blocking == 0};
    }
    isTouchable = _lastCheck.front;
    FenseOn(isTouchable);
}

bool TileBase::IsBlockingThisTile(const TileBase* other) const {
    if (!other || other == this) return false;
    const TileData& mine = *tileData;
    const TileData& theirs = *other->tileData;
    if (theirs.layer > mine.layer) return true;
    return theirs.layer == mine.layer && theirs.pos.y < mine.pos.y;
}

void TileBase::UpdateAroundTile() {
    const Vector3 p = transform()->position();
    std::vector<TileBase*> around;
    for (BoxCollider2D* c : Physics2D::OverlapBoxAll({p.x, p.y}, checkVector, 0, TileMask()))
        if (TileBase* t = OfCollider(c)) around.push_back(t);
    ColliderOn(false);
    for (TileBase* t : around)
        if (t->tileData->layer <= tileData->layer) t->CheckIAmFront();
}

// ---------------------------------------------------------------- characteristics

void TileBase::CheckRelatedTiles() {
    for (TileBase* t : relatedTileList)
        if (t) t->OnTriggeredByRelatedTile();
}

void TileBase::OnTriggeredByRelatedTile() {
    if (tileData->eChar == eCharacteristic::Locked) LoseCharacteristic(nullptr);
}

void TileBase::LoseCharacteristic(std::function<void()> callback) {
    hasCharacteristic = false;
    const eCharacteristic c = tileData->eChar;
    if (c == eCharacteristic::Locked || c == eCharacteristic::Chained) {
        if (callback) callback();
        if (SpriteRenderer* overlay = _characteristricSr.Get()) {
            Ref<SpriteRenderer> overlayRef = overlay;
            Tweens::Recolor(overlay, Color::clear(), kLockFadeDuration).OnComplete([overlayRef] {
                if (SpriteRenderer* o = overlayRef.Get()) o->sprite = nullptr;
            });
        }
    }
    tileData->eChar = eCharacteristic::None;
}

void TileBase::DoCharacteristics(eCharacteristic charType, std::function<void()> callback) {
    LoseCharacteristic(std::move(callback));
    if (charType != eCharacteristic::Chained) return;
    TileBase* pair = GetPair();
    GameManager* gm = GM();
    // Taking one tile of a chained pair takes both. A partner already off the board (possible only
    // with one-sided pair keys) is left where it is rather than inserted twice.
    if (!pair || !gm || !gm->IsOnBoard(pair)) return;
    pair->LoseCharacteristic(nullptr);
    gm->TakeTile(pair);
}

// ---------------------------------------------------------------- overlay and tint

void TileBase::SetCharSprite() {
    SpriteRenderer* overlay = _characteristricSr.Get();
    if (!overlay) return;
    overlay->sprite = OverlaySprite(tileData->eChar);
    if (tileData->eChar == eCharacteristic::Chained) {
        if (const TileBase* pair = GetPair()) {
            // The chain sits on the partner's side.
            const float x = pair->tileData->pos.x < tileData->pos.x ? -0.5f : 0.5f;
            overlay->transform()->SetLocalPosition({x, 0, -1});
        }
    }
    Tweens::Recolor(overlay, Color::white(), kOverlayShowDuration);
}

void TileBase::SetCharacteristicColor(Color color, float duration) {
    if (SpriteRenderer* overlay = _characteristricSr.Get()) Tweens::Recolor(overlay, color, duration);
}

void TileBase::FenseOn(bool on) {
    // The front check runs every frame: complete the running tint, then tint towards the state.
    // Tinting from a colour to itself would change nothing, so no tween is made for it.
    const Color target = on ? onColor : offColor;
    if (!_faceTint && _settledTint == target) return;
    SpriteRenderer* sr = _sr.Get();
    if (!sr) return;
    if (_faceTint) TweenManager::KillTarget(sr, true);
    _faceTint.Reset();
    if (sr->color() == target) {
        _settledTint = target;
        return;
    }
    _settledTint.reset();
    _faceTint = Tweens::Recolor(sr, target, kTintDuration);
}

// ---------------------------------------------------------------- draw order

void TileBase::SetSpriteLayer(std::optional<int> tempLayer) {
    const int layer = tempLayer ? *tempLayer : tileData->layer;
    if (SpriteRenderer* sr = _sr.Get()) sr->sortingOrder = kLayerStep * layer;
    if (SpriteRenderer* overlay = _characteristricSr.Get()) overlay->sortingOrder = kLayerStep * layer + 2;
}

// ---------------------------------------------------------------- movement

void TileBase::SetMove(Vector3 targetPos, eDest dest, bool bForceUpdateDestType) {
    _startPos = transform()->position();
    _targetPos = targetPos;
    if ((destType == eDest::Take && dest == eDest::Sort) || bForceUpdateDestType) {
        // Re-sorted during a flight: keep the flight's landing and at least its remaining time.
        timer = std::max(timer - _accumTime, GetTimeByDest(dest));
    } else {
        destType = dest;
        timer = GetTimeByDest(dest);
    }
    _accumTime = 0;
    isMoving = true;
}

float TileBase::GetTimeByDest(eDest dest) const {
    float divisor = 0, multiplier = 0;
    switch (dest) {
    case eDest::Take: divisor = 8, multiplier = 0.3f; break;
    case eDest::Putdown: divisor = 1, multiplier = 0.19f; break;
    case eDest::Undo: divisor = 8, multiplier = 0.22f; break;
    case eDest::Sort: divisor = 4, multiplier = 0.15f; break;
    default: return 0;
    }
    const float dx = _targetPos.x - _startPos.x, dy = _targetPos.y - _startPos.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    return multiplier * std::clamp(d / divisor, 0.0f, kMaxDistanceFactor);
}

void TileBase::Update() {
    if (isMoving) {
        _accumTime += Time::deltaTime();
        const float t = timer > 0 ? std::clamp(_accumTime / timer, 0.0f, 1.0f) : 1.0f;
        transform()->SetPosition(_startPos + (_targetPos - _startPos) * t);
        if (_accumTime >= timer) {
            isMoving = false;
            OnArrivedCallbackByDest();
        }
    }
    // A tile that others can find has moved or changed size (its own steps, tweens, anything):
    // their checks must look again.
    if (const BoxCollider2D* col = _col.Get(); col && col->enabled()) {
        const uint64_t version = transform()->worldVersion();
        if (version != _seenWorldVersion) {
            _seenWorldVersion = version;
            MarkBoardChanged();
        }
    }
    CheckIAmFront();
}

void TileBase::OnArrivedCallbackByDest() {
    switch (destType) {
    case eDest::Undo:
        if (GameManager* gm = GM(); gm && gm->OnTileUndo) gm->OnTileUndo(this);
        break;
    case eDest::Take: {
        destType = eDest::Sort;
        Ref<TileBase> self = this;
        Transform* t = transform();
        Sequence::Create()
            .Append(Tweens::ScaleY(t, kBounceScale, kBounceHalf))
            .Append(Tweens::ScaleY(t, 1.0f, kBounceHalf))
            .AppendCallback([self] {
                TileBase* tile = self.Get();
                if (!tile) return;
                if (GameManager* gm = tile->GM(); gm && gm->OnTileInserted) gm->OnTileInserted(tile);
            })
            .SetTarget(t);
        break;
    }
    case eDest::Putdown:
    case eDest::Sort: break;
    }
    SetSpriteLayer();
}

// ---------------------------------------------------------------- match pop

void TileBase::OnMatched(std::function<void()> callback) {
    const Vector3 effectPos = Util::GetScreenPos(nullptr, transform()->position());
    StartRoutine(CoPopEffect(effectPos));
    if (callback) callback();
}

Routine TileBase::CoPopEffect(Vector3 effectPos) {
    Tweens::Scale(transform(), 0.0f, kPopScaleDuration);
    if (EffectManager* fx = Effects()) fx->GetParticle("PopCircle", effectPos);
    co_await WaitForSeconds(kSecondEffectDelay);
    if (EffectManager* fx = Effects()) fx->GetParticle("FlowerPop", effectPos);
    SetDisable();
}

// ---------------------------------------------------------------- pool hooks

void TileBase::OnEnable() {
    MarkBoardChanged();
    StartRoutine(CoFrontChecks());
}

void TileBase::OnDisable() {
    MarkBoardChanged();
    _pendingCount = 0;  // their routine stops with the object
}

void TileBase::Spawned() {
    FenseOn(true);
    ResetDatas();
}

void TileBase::SetDisable() {
    if (GameObjectPoolManager* pool = GameObjectPoolManager::Instance()) pool->UnusedGameObject(gameObject(), true);
}

void TileBase::ResetDatas() {
    relatedTileList.clear();
    if (SpriteRenderer* overlay = _characteristricSr.Get()) {
        overlay->transform()->SetLocalPosition(kOverlayLocal);
        overlay->SetColor(Color::clear());
    }
    transform()->SetLocalScale({1, 1, 1});
    isMoving = false;
    isExcludeSort = false;
    _targetPos = {0, 0, 0};
    _startPos = {0, 0, 0};
    ColliderOn(true);
    if (SpriteRenderer* sr = _sr.Get()) sr->SetColor(Color::white());
    _settledTint.reset();
    destType = eDest::Take;
    _accumTime = 0;
    timer = 1;
    hasCharacteristic = true;
    TweenManager::KillTarget(transform());
}
