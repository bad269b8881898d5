#pragma once
// The component of every tile object, on the board, in the tray and in the put-down row: shows one
// tile record, works out whether the tile is in front (nothing covers it) and whether it may be
// touched (its characteristic allows it), moves to a target at a speed set by the reason of the
// move, bounces when it lands in the tray, pops when matched and resets itself when the pool hands
// it out again.
// Sections: fields | queries | set-up | front check | characteristics | overlay and tint | draw
// order | movement | match pop | pool hooks.
#include "board/MapData.h"
#include "board/TileData.h"
#include "board/eCharacteristic.h"
#include "board/eDest.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "physics2d/BoxCollider2D.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "support/IPoolableComponent.h"
#include "tween/TweenHandle.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EffectManager;
class GameManager;

class TileBase : public tn::Component, public IPoolableComponent {
public:
    // The board steps its tiles (movement, front checks) itself, only those with something to do.
    TileBase() { SetNeedsUpdate(false); }

    // --- Fields, in their declared order ---
private:
    tn::Ref<GameManager> _gm;
    tn::Ref<EffectManager> _effectManager;

public:
    // The record shown: the loaded sub-stage's own record, never null (an empty one before a
    // record is given).
    TileData* tileData = &_emptyData;
    std::vector<TileBase*> relatedTileList;  // tiles named by tileData->relatedTileKeyList

private:
    tn::Ref<tn::SpriteRenderer> _characteristricSr;
    tn::Ref<tn::SpriteRenderer> _sr;
    tn::Ref<tn::BoxCollider2D> _col;
    tn::Ref<tn::SpriteRenderer> _coveredSr;

public:
    bool isTouchable = false;       // in front: nothing covers it
    bool hasCharacteristic = true;  // still carries its obstacle
    bool isMoving = false;
    bool isExcludeSort = false;     // popping: takes no part in tray sorting
    std::function<void()> OnTouched;  // run after the tile is taken (put-down row)

private:
    tn::Vector3 _targetPos{0, 0, 0};
    tn::Vector3 _startPos{0, 0, 0};
    float _accumTime = 0;

public:
    float timer = 1;  // duration of the current move
    eDest destType = eDest::Take;
    tn::Color onColor{1, 1, 1, 1};
    // Covered: the face's tint, which also dims a chain or lock on it. The face itself then shows its
    // covered picture (lightness down, colour kept: a covered star is still yellow) in full.
    tn::Color offColor{0.78f, 0.78f, 0.78f, 1};
    tn::Vector2 checkVector{0.9f, 0.9f};  // the overlap box (the template sets it)

    // --- Queries ---
    // In front and allowed by the characteristic.
    bool IsTouchable() const;
    void SetIsTouchable(bool on);
    bool IsFront() const { return isTouchable; }
    bool HasCharacteristic() const { return hasCharacteristic; }
    // The chained partner: the tile under tileData->pairKey in the board's dictionary.
    TileBase* GetPair() const;
    tn::SpriteRenderer* faceRenderer() const { return _sr.Get(); }
    tn::SpriteRenderer* overlayRenderer() const { return _characteristricSr.Get(); }
    // The covered picture over the face, shown as far as the face's tint has gone to offColor.
    tn::SpriteRenderer* coveredRenderer() const { return _coveredSr.Get(); }
    // The overlay's own colour (shown, fading, hidden); it is drawn multiplied by the face's tint.
    tn::Color overlayColor() const { return _overlayColor; }
    tn::BoxCollider2D* collider() const { return _col.Get(); }
    tn::Vector3 targetPos() const { return _targetPos; }
    tn::Vector3 startPos() const { return _startPos; }
    float accumTime() const { return _accumTime; }
    // Front checks noted and not yet run.
    size_t pendingFrontChecks() const { return _pendingCount; }
    // Its chain or lock is fading in or out: the tile still changes on the screen.
    bool IsFading() const {
        return static_cast<bool>(_overlayFade) && _characteristricSr && _characteristricSr->sprite != nullptr;
    }
    // Taken: off the board (in flight, in the tray) until its collider comes back on.
    bool IsOffBoard() const { return _offBoard; }

    // --- Set-up ---
    // The template's renderers (face, the characteristic overlay on a child and, on a child drawn
    // between the two, the face's covered picture).
    void Bind(tn::SpriteRenderer* face, tn::SpriteRenderer* overlay, tn::SpriteRenderer* covered = nullptr);
    // Shows `record`; `owner` keeps the record's sub-stage alive while the tile refers to it.
    void SetTileData(TileData* record, std::shared_ptr<const MapData> owner);
    // Draw order from the record, face sprite, collider on. `isLoading` changes nothing.
    void Set(tn::SpriteRef typeSprite, bool isLoading);
    void SetSprite(tn::SpriteRef sprite);
    void ColliderOn(bool on);
    // Once for every tile after the whole sub-stage is placed: overlay and related tiles.
    void OnLoadTilesComplete();

    // --- Front check ---
    // Notes the position now and, one frame later, counts the overlapping tiles that cover it.
    void CheckIAmFront();
    // Collider off, then the overlapping tiles at this layer or below check their front state.
    void UpdateAroundTile();
    // `other` covers this tile: a higher layer, or the same layer and a lower y (record values).
    bool IsBlockingThisTile(const TileBase* other) const;
    // The covering rule on two overlapping tiles' record values, for the board and for tools that
    // model it: a higher layer covers; on one layer the lower tile (smaller y) covers the upper.
    static constexpr bool Covers(int otherLayer, float otherY, int thisLayer, float thisY) {
        return otherLayer != thisLayer ? otherLayer > thisLayer : otherY < thisY;
    }
    // Every tile checks its front state again. Not needed for moves, colliders or records (the
    // tiles notice those and re-check only the tiles whose overlap box they touch); for code that
    // changes a record's layer or position in place.
    static void MarkBoardChanged();
    // The tile whose collider this is, or null.
    static TileBase* OfCollider(const tn::BoxCollider2D* collider);

    // --- Characteristics ---
    void CheckRelatedTiles();
    void OnTriggeredByRelatedTile();
    void LoseCharacteristic(std::function<void()> callback);
    void DoCharacteristics(eCharacteristic charType, std::function<void()> callback);

    // --- Overlay and tint ---
    void SetCharSprite();
    // Animates the overlay's own colour; the face's tint still applies on top of it.
    void SetCharacteristicColor(tn::Color color, float duration);
    // Face tint: onColor in front, offColor covered (0.4 s, any running tint completed first).
    // The overlay takes the same tint, so a covered tile's chain or lock dims with it.
    // The face colour belongs to this and ResetDatas; others leave it alone.
    void FenseOn(bool on);

    // --- Draw order ---
    // Face and overlay at 20 x L (L = tempLayer, else the record's layer). The overlay, a child of
    // the tile, draws right after its own face: a tile drawn later (one that covers this one on its
    // layer) covers its chain or lock too.
    void SetSpriteLayer(std::optional<int> tempLayer = std::nullopt);

    // --- Movement ---
    void SetMove(tn::Vector3 targetPos, eDest dest, bool bForceUpdateDestType);
    // multiplier x clamp(distance / divisor, 0, 2.1) for the current move's two ends.
    float GetTimeByDest(eDest dest) const;

    // --- Match pop ---
    // Launches the pop effect at the tile's screen position, then runs `callback` at once.
    void OnMatched(std::function<void()> callback);

    // --- Pool hooks ---
    void Spawned() override;
    void Despawned() override {}
    void SetDisable() override;
    void ResetDatas();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TileBoard;
    struct PendingCheck {
        tn::Vector2 pos;
        int64_t frame;
    };
    static constexpr size_t kMaxPending = 8;
    GameManager* GM();
    EffectManager* Effects();
    void OnArrivedCallbackByDest();
    // The overlay as drawn: its own colour times the face's current tint; the covered picture's share.
    void ApplyOverlayTint();
    tn::Tween& TweenOverlay(tn::Color to, float duration);
    void StepMovement();
    // The front check a tile at rest would have noted last frame (at its last checked spot).
    void RunRestingCheck();
    bool NeedsFrames() const;
    void RunFrontCheck(tn::Vector2 pos);
    // Runs the checks noted on earlier frames; false when none was due.
    bool RunPendingChecks();
    tn::Routine CoPopEffect(tn::Vector3 effectPos);

    TileData _emptyData;
    std::shared_ptr<const MapData> _recordOwner;
    const tn::BoxCollider2D* _registeredCol = nullptr;  // key in the collider registry
    int _slot = -1;          // this tile's entry in the board's per-frame state
    bool _offBoard = false;  // taken: nothing on the board covers it any more
    // Oldest first. Checks noted on one frame at one position give one result, so they are kept
    // once; at most two frames are ever waiting (the last one and this one).
    std::array<PendingCheck, kMaxPending> _pendingChecks{};
    size_t _pendingCount = 0;
    tn::TweenHandle _faceTint;
    tn::TweenHandle _overlayFade;  // the overlay's one running fade
    tn::Color _overlayColor = tn::Color::clear();
    // The face colour FenseOn last settled on (no tint running); cleared when something else sets it.
    std::optional<tn::Color> _settledTint;
};
