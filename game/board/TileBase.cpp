#include "board/TileBase.h"

#include "board/GameManager.h"
#include "common/CachedLookup.h"
#include "common/GameStatics.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SceneManager.h"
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

// ---- The covered picture: the face with its lightness taken down and its colour kept (OKLab),
// so a covered star is a darker yellow rather than the olive a plain multiply makes of it.
constexpr float kCoveredLightness = 0.74f;      // share of the free face's lightness
constexpr float kCoveredLightnessMost = 0.79f;  // for colours sRGB cannot show that dark
constexpr int kCoveredSide = 192;           // pixels; drawn scaled at every screen size

struct TileBaseLab {
    float L, a, b;
};

float TileBaseToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float TileBaseToGamma(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

TileBaseLab TileBaseOkLab(float r, float g, float b) {
    r = TileBaseToLinear(r), g = TileBaseToLinear(g), b = TileBaseToLinear(b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// Linear RGB of a Lab colour (may lie outside 0..1).
void TileBaseLinearOf(TileBaseLab c, float out[3]) {
    const float l = c.L + 0.3963377774f * c.a + 0.2158037573f * c.b;
    const float m = c.L - 0.1055613458f * c.a - 0.0638541728f * c.b;
    const float s = c.L - 0.0894841775f * c.a - 1.2914855480f * c.b;
    const float l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    out[0] = 4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3;
    out[1] = -1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3;
    out[2] = -0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3;
}

bool TileBaseInGamut(const float rgb[3]) {
    for (int i = 0; i < 3; ++i)
        if (rgb[i] < -1e-4f || rgb[i] > 1.0001f) return false;
    return true;
}

// The linear colour at lightness L with the share `keep` of (a, b) that sRGB can show (hue kept).
float TileBaseFit(float L, float a, float b, float rgb[3]) {
    TileBaseLinearOf({L, a, b}, rgb);
    if (TileBaseInGamut(rgb)) return 1.0f;
    float lo = 0, hi = 1;
    for (int k = 0; k < 14; ++k) {
        const float mid = 0.5f * (lo + hi);
        TileBaseLinearOf({L, a * mid, b * mid}, rgb);
        (TileBaseInGamut(rgb) ? lo : hi) = mid;
    }
    TileBaseLinearOf({L, a * lo, b * lo}, rgb);
    return lo;
}

// One pixel darkened: lightness down, hue kept, the chroma kept too. Bright oranges and blues have
// no room for their chroma that far down; they go down a little less rather than grey out.
uint32_t TileBaseCoveredPixel(uint32_t px) {
    const uint32_t alpha = px >> 24;
    if (alpha == 0) return px;
    const TileBaseLab c = TileBaseOkLab(static_cast<float>(px & 0xFF) / 255.0f, static_cast<float>((px >> 8) & 0xFF) / 255.0f,
                                        static_cast<float>((px >> 16) & 0xFF) / 255.0f);
    float rgb[3];
    for (float share = kCoveredLightness; share <= kCoveredLightnessMost + 1e-4f; share += 0.01f)
        if (TileBaseFit(c.L * share, c.a, c.b, rgb) >= 0.95f) break;
    uint32_t out = alpha << 24;
    for (int i = 0; i < 3; ++i) {
        const float v = std::clamp(TileBaseToGamma(std::clamp(rgb[i], 0.0f, 1.0f)), 0.0f, 1.0f);
        out |= static_cast<uint32_t>(std::lround(v * 255.0f)) << (8 * i);
    }
    return out;
}

std::unordered_map<uint64_t, SpriteRef>& TileBaseCoveredTwins() {
    static std::unordered_map<uint64_t, SpriteRef> twins;
    return twins;
}

// The covered picture of a face, made once per face picture.
SpriteRef TileBaseCoveredTwin(const SpriteRef& face) {
    if (!face) return nullptr;
    auto& twins = TileBaseCoveredTwins();
    if (auto it = twins.find(face->cacheId()); it != twins.end()) return it->second;
    std::vector<uint32_t> px;
    SpriteRef twin;
    if (face->PixelsForSize(kCoveredSide, kCoveredSide, px) && px.size() == size_t{kCoveredSide} * kCoveredSide) {
        for (uint32_t& p : px) p = TileBaseCoveredPixel(p);
        twin = Sprite::FromPixels(face->name() + "#covered", px.data(), kCoveredSide, kCoveredSide);
    } else {
        Log::Warning("tile picture '{}': no pixels for its covered look; covered tiles show it tinted", face->name());
    }
    twins[face->cacheId()] = twin;
    return twin;
}

} // namespace

// ---------------------------------------------------------------- the board's per-frame state

// Tiles step only when they have something to do: a move, a front check noted, a check whose
// result something nearby may have changed, a tint under way. A change of what front checks see
// (a collider coming, going or moving, a record given) re-checks just the tiles whose overlap box
// touches the changed box, old place and new. The per-tile state of that lives here, side by side.
class TileBoard {
public:
    struct Slot {
        TileBase* tile = nullptr;
        Transform* transform = nullptr;
        uint64_t seenVersion = 0;  // the transform version the box below is from
        Vector2 boxCenter{};       // the collider as other tiles' checks find it
        Vector2 boxHalf{};
        Vector2 checkPos{};        // where the kept result was found
        Vector2 checkHalf{};
        const TileData* checkRecord = nullptr;
        int checkLayer = 0;        // the record's layer and y when the result was found
        float checkY = 0;
        int boxLayer = 0;          // the record's layer and y when the box was published
        float boxY = 0;
        int activeIndex = -1;
        int awakeIndex = -1;
        bool boxOn = false;
        bool checkValid = false;   // nothing that could change the result has happened since
        bool front = false;
        bool indexed = false;      // in the grid at checkPos
    };

    static TileBoard& Get() {
        static TileBoard board;
        return board;
    }

    int Register(TileBase* tile) {
        int slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = static_cast<int>(_slots.size());
            _slots.emplace_back();
        }
        _slots[slot] = Slot{};
        _slots[slot].tile = tile;
        _slots[slot].transform = tile->transform();
        return slot;
    }

    void Unregister(int slot) {
        SetActive(slot, false);
        Unindex(slot);
        _slots[slot] = Slot{};
        _free.push_back(slot);
    }

    // The tile's object became active (or inactive): its collider came (or went) with it.
    void SetActive(int slot, bool on) {
        Slot& s = _slots[slot];
        if (on == (s.activeIndex >= 0)) return;
        if (on) {
            s.activeIndex = static_cast<int>(_active.size());
            _active.push_back(slot);
            s.seenVersion = s.transform->worldVersion();
            Publish(slot, true);
            Wake(slot);
            EnsureDriver();
        } else {
            Publish(slot, true);
            RemoveFrom(_active, slot, &Slot::activeIndex);
            RemoveFrom(_awake, slot, &Slot::awakeIndex);
            Unindex(slot);
            _slots[slot].checkValid = false;
        }
    }

    void Wake(int slot) {
        Slot& s = _slots[slot];
        if (s.awakeIndex >= 0 || s.activeIndex < 0) return;
        s.awakeIndex = static_cast<int>(_awake.size());
        _awake.push_back(slot);
    }

    // The tile's collider as checks see it may have changed (`force`: its record changed, so
    // whom it covers may have too): re-check the tiles around its old and its new box.
    void Publish(int slot, bool force) {
        Slot& s = _slots[slot];
        TileBase* tile = s.tile;
        const BoxCollider2D* col = tile->_col.Get();
        const bool on = col && s.activeIndex >= 0 && col->isActiveAndEnabled() && !tile->IsDestroying();
        Vector2 center{}, half{};
        if (on) {
            const Vector3 p = s.transform->position();
            center = Vector2{p.x, p.y} + col->offset();
            half = col->size() * 0.5f;
        }
        if (!force && on == s.boxOn && (!on || (center == s.boxCenter && half == s.boxHalf))) return;
        // With the record unchanged, only the tiles this one covers by the rule can see a change.
        // (Leaving or coming, `force`, reads no record: a tile going away may have outlived its own.)
        const TileData* rule = force ? nullptr : tile->tileData;
        const bool step = std::fabs(center.x - s.boxCenter.x) <= half.x && std::fabs(center.y - s.boxCenter.y) <= half.y;
        if (s.boxOn && on && step) {
            // A short move: one pass over the box around both places.
            const Vector2 lo{std::min(s.boxCenter.x - s.boxHalf.x, center.x - half.x), std::min(s.boxCenter.y - s.boxHalf.y, center.y - half.y)};
            const Vector2 hi{std::max(s.boxCenter.x + s.boxHalf.x, center.x + half.x), std::max(s.boxCenter.y + s.boxHalf.y, center.y + half.y)};
            Invalidate((lo + hi) * 0.5f, (hi - lo) * 0.5f, slot, rule);
        } else {
            if (s.boxOn) Invalidate(s.boxCenter, s.boxHalf, slot, rule);
            if (on) Invalidate(center, half, slot, rule);
        }
        s.boxOn = on;
        s.boxCenter = center;
        s.boxHalf = half;
        if (on) {
            s.boxLayer = tile->tileData->layer;
            s.boxY = tile->tileData->pos.y;
        }
    }

    // Keeps the tile's result for checks at `pos` with box `half` until something changes there.
    void Keep(int slot, Vector2 pos, Vector2 half, const TileData* record, bool front) {
        Slot& s = _slots[slot];
        if (!s.indexed || !(s.checkPos == pos) || !(s.checkHalf == half)) {
            Unindex(slot);
            s.checkPos = pos;
            s.checkHalf = half;
            ForCells(pos, half, [&](std::vector<int>& cell) { cell.push_back(slot); });
            s.indexed = true;
        }
        s.checkRecord = record;
        s.checkLayer = record->layer;
        s.checkY = record->pos.y;
        s.front = front;
        s.checkValid = true;
    }

    // Forgets the tile's kept result (taken, disabled).
    void Unindex(int slot) {
        Slot& s = _slots[slot];
        s.checkValid = false;
        if (!s.indexed) return;
        ForCells(s.checkPos, s.checkHalf, [&](std::vector<int>& cell) { std::erase(cell, slot); });
        s.indexed = false;
    }

    void InvalidateAll() {
        for (int slot : _active) {
            _slots[slot].checkValid = false;
            Wake(slot);
        }
    }

    Slot& slot(int i) { return _slots[static_cast<size_t>(i)]; }

    // Update step: movement, then the front check noted, for every tile with something to do.
    void StepUpdate() {
        _stepping = _awake;
        for (int slot : _stepping) {
            TileBase* tile = _slots[slot].tile;
            if (!tile || _slots[slot].awakeIndex < 0) continue;
            tile->StepMovement();
            if (_slots[slot].tile == tile && _slots[slot].awakeIndex >= 0) tile->CheckIAmFront();
        }
    }

    // Routine step, where a check noted a frame ago resumes: first whatever moved (anything can move
    // a tile: its own step, an animation, code that sets its position), then the due checks.
    void StepChecks() {
        const uint64_t changes = Transform::changeCount();
        if (changes != _seenChanges) {
            _seenChanges = changes;
            _stepping = _active;
            for (int slot : _stepping) {
                Slot& s = _slots[slot];
                if (s.activeIndex < 0) continue;
                const uint64_t version = s.transform->worldVersion();
                if (version == s.seenVersion) continue;
                s.seenVersion = version;
                Publish(slot, false);
                Wake(slot);
                // The check a moving tile notes in its frame step, for a tile moved by others.
                if (!_slots[slot].tile->isMoving) _slots[slot].tile->CheckIAmFront();
            }
        }
        _stepping = _awake;
        for (int slot : _stepping) {
            TileBase* tile = _slots[slot].tile;
            if (!tile || _slots[slot].awakeIndex < 0) continue;
            if (!tile->RunPendingChecks()) tile->RunRestingCheck();
        }
        SettleDrawOrder();
        for (size_t i = 0; i < _awake.size();) {
            const int slot = _awake[i];
            if (_slots[slot].tile->NeedsFrames()) {
                ++i;
                continue;
            }
            RemoveFrom(_awake, slot, &Slot::awakeIndex);  // the last one moved to i
        }
    }

    size_t AwakeCount() const { return _awake.size(); }

    // A tile came onto the board: its draw order among the others is settled before the frame
    // is drawn.
    void MarkDrawOrder(int slot) { _drawOrderPending.push_back(slot); }

    // Renderers of one layer draw in hierarchy order (later siblings on top), so the tiles on the
    // board keep, under their parent, each layer's tiles from the top row down: a tile that covers
    // another of its layer (the lower one) draws above it, whatever the file order.
    void SettleDrawOrder() {
        if (_drawOrderPending.empty()) return;
        const bool many = _drawOrderPending.size() > kFewToPlace;
        std::vector<int> pending;
        pending.swap(_drawOrderPending);
        if (many) {
            SortDrawOrder();
            return;
        }
        for (int slot : pending)
            if (_slots[slot].activeIndex >= 0 && OnBoard(slot)) PlaceInDrawOrder(slot);
    }

private:
    static constexpr float kCell = 1.0f;

    static int64_t CellKey(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xFFFFFFFF); }

    template <typename F>
    void ForCells(Vector2 center, Vector2 half, F&& f) {
        const auto lo = [](float v) { return static_cast<int64_t>(std::floor(v / kCell)); };
        const int64_t x0 = lo(center.x - half.x), x1 = lo(center.x + half.x);
        const int64_t y0 = lo(center.y - half.y), y1 = lo(center.y + half.y);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) f(_cells[CellKey(x, y)]);
    }

    // Tiles whose kept check box touches the box (edges included: a spare re-check costs little)
    // and, given `coverer`, that a tile of that record would cover.
    void Invalidate(Vector2 center, Vector2 half, int except, const TileData* coverer = nullptr) {
        if (!std::isfinite(center.x) || !std::isfinite(center.y)) {
            InvalidateAll();
            return;
        }
        const auto lo = [](float v) { return static_cast<int64_t>(std::floor(v / kCell)); };
        // A kept box is listed in every cell it covers: one that touches this box shares a cell.
        const int64_t x0 = lo(center.x - half.x), x1 = lo(center.x + half.x);
        const int64_t y0 = lo(center.y - half.y), y1 = lo(center.y + half.y);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) {
                auto it = _cells.find(CellKey(x, y));
                if (it == _cells.end()) continue;
                for (int slot : it->second) {
                    if (slot == except) continue;
                    Slot& s = _slots[slot];
                    if (std::fabs(s.checkPos.x - center.x) > s.checkHalf.x + half.x ||
                        std::fabs(s.checkPos.y - center.y) > s.checkHalf.y + half.y)
                        continue;
                    if (coverer && s.checkValid && !TileBase::Covers(coverer->layer, coverer->pos.y, s.checkLayer, s.checkY))
                        continue;
                    s.checkValid = false;
                    Wake(slot);
                }
            }
    }

    void RemoveFrom(std::vector<int>& list, int slot, int Slot::*index) {
        const int i = _slots[slot].*index;
        if (i < 0) return;
        const int last = list.back();
        list[static_cast<size_t>(i)] = last;
        _slots[last].*index = i;
        list.pop_back();
        _slots[slot].*index = -1;
    }

    void EnsureDriver();

    static constexpr size_t kFewToPlace = 8;

    bool OnBoard(int slot) const {
        const TileBase* tile = _slots[slot].tile;
        return !tile->_offBoard && tile->_col && tile->_col->enabled();
    }

    // Every tile on the board, in order: a new sub-stage.
    void SortDrawOrder() {
        struct Entry {
            Transform* parent;
            int layer;
            float y;
            int sibling;
            Transform* t;
        };
        std::vector<Entry> onBoard;
        for (int slot : _active) {
            if (!OnBoard(slot)) continue;
            const TileBase* tile = _slots[slot].tile;
            Transform* t = _slots[slot].transform;
            onBoard.push_back({t->parent(), tile->tileData->layer, tile->tileData->pos.y, t->GetSiblingIndex(), t});
        }
        std::sort(onBoard.begin(), onBoard.end(), [](const Entry& a, const Entry& b) {
            if (a.parent != b.parent) return std::less<Transform*>{}(a.parent, b.parent);
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.y != b.y) return a.y > b.y;
            return a.sibling < b.sibling;
        });
        for (const Entry& e : onBoard) e.t->SetAsLastSibling();
    }

    // One tile back on a board in order (undo): just before the first tile of its layer below it.
    void PlaceInDrawOrder(int slot) {
        Transform* t = _slots[slot].transform;
        const Slot& mine = _slots[slot];
        Transform* before = nullptr;
        float beforeY = 0;
        for (int other : _active) {
            const Slot& o = _slots[other];  // its box is on: it is on the board
            if (other == slot || !o.boxOn || o.boxLayer != mine.boxLayer || !(o.boxY < mine.boxY)) continue;
            if ((before && o.boxY <= beforeY) || o.transform->parent() != t->parent()) continue;
            before = o.transform;
            beforeY = o.boxY;
        }
        if (!before) {
            t->SetAsLastSibling();
            return;
        }
        const int own = t->GetSiblingIndex();
        const int target = before->GetSiblingIndex();
        t->SetSiblingIndex(target > own ? target - 1 : target);
    }

    std::vector<Slot> _slots;
    std::vector<int> _free;
    std::vector<int> _active;    // tiles whose object is active
    std::vector<int> _awake;     // tiles with something to do this frame
    std::vector<int> _stepping;  // the list being walked (callees may change the others)
    std::unordered_map<int64_t, std::vector<int>> _cells;  // kept check boxes by grid cell
    uint64_t _seenChanges = 0;
    std::vector<int> _drawOrderPending;  // tiles that came onto the board
    Ref<Component> _driver;
};

namespace {

// Steps the board's tiles once a frame: their movement with the other frame steps, their front
// checks where a check noted a frame earlier resumes.
class TileBoardDriver : public Component {
protected:
    void OnEnable() override { StartRoutine(CoChecks()); }
    void Update() override { TileBoard::Get().StepUpdate(); }

private:
    Routine CoChecks() {
        for (;;) {
            co_await NextFrame();
            TileBoard::Get().StepChecks();
        }
    }
};

} // namespace

void TileBoard::EnsureDriver() {
    if (Component* d = _driver.Get(); d && !d->IsDestroying() && !d->gameObject()->IsDestroying()) return;
    GameObject* go = GameObject::Create("TileBoard");
    SceneManager::DontDestroyOnLoad(go);
    _driver = go->AddComponent<TileBoardDriver>();
}

void TileBase::MarkBoardChanged() { TileBoard::Get().InvalidateAll(); }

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
    if (_registeredCol) {
        Registry()[_registeredCol] = this;
        // Landing punches and bounces scale the picture; what the tile covers stays the same.
        _col->SetFollowsScale(false);
    }
    _slot = TileBoard::Get().Register(this);
}

void TileBase::OnDestroy() {
    if (_registeredCol) {
        auto& registry = Registry();
        if (auto it = registry.find(_registeredCol); it != registry.end() && it->second == this) registry.erase(it);
        _registeredCol = nullptr;
    }
    if (_slot >= 0) {
        TileBoard::Get().Unregister(_slot);
        _slot = -1;
    }
}

GameManager* TileBase::GM() { return CachedInstance(_gm); }

EffectManager* TileBase::Effects() { return CachedInstance(_effectManager); }

void TileBase::Bind(SpriteRenderer* face, SpriteRenderer* overlay, SpriteRenderer* covered) {
    _sr = face;
    _characteristricSr = overlay;
    _coveredSr = covered;
    _overlayColor = overlay ? overlay->color() : Color::clear();
    _settledTint.reset();
    ApplyOverlayTint();
}

void TileBase::SetTileData(TileData* record, std::shared_ptr<const MapData> owner) {
    tileData = record ? record : &_emptyData;
    _recordOwner = std::move(owner);
    _offBoard = false;
    if (_slot >= 0) {
        TileBoard::Get().Publish(_slot, true);  // whom it covers may have changed
        TileBoard::Get().Wake(_slot);
    }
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
    if (_slot >= 0) TileBoard::Get().MarkDrawOrder(_slot);
}

void TileBase::SetSprite(SpriteRef sprite) {
    if (SpriteRenderer* shade = _coveredSr.Get()) shade->sprite = TileBaseCoveredTwin(sprite);
    if (SpriteRenderer* sr = _sr.Get()) sr->sprite = std::move(sprite);
}

void TileBase::ColliderOn(bool on) {
    if (BoxCollider2D* col = _col.Get()) col->SetEnabled(on);
    if (on && _offBoard) {  // back on the board (undo)
        _offBoard = false;
        if (_slot >= 0) TileBoard::Get().MarkDrawOrder(_slot);
    }
    if (_slot >= 0) TileBoard::Get().Publish(_slot, false);
}

void TileBase::SetIsTouchable(bool on) {
    isTouchable = on;
    if (_slot >= 0) TileBoard::Get().Wake(_slot);  // the next check decides again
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
    TileBoard& board = TileBoard::Get();
    if (_pendingCount > 0) {
        PendingCheck& last = _pendingChecks[_pendingCount - 1];
        // At the spot of the check already waiting: that one finds the same, and should anything
        // change after it ran, the board wakes the tile and it checks again there.
        if (last.pos == check.pos) return;
        if (_pendingCount == kMaxPending) {  // a full queue keeps the newest
            last = check;
            return;
        }
    } else if (_slot >= 0) {
        // At rest with a result that nothing has touched since: the check would find it again.
        const TileBoard::Slot& s = board.slot(_slot);
        if (s.checkValid && s.checkPos == check.pos && s.checkHalf == checkVector * 0.5f && s.checkRecord == tileData &&
            isTouchable == s.front && !_faceTint)
            return;
    }
    if (_slot >= 0) board.Wake(_slot);
    _pendingChecks[_pendingCount++] = check;
}

bool TileBase::RunPendingChecks() {
    const int64_t now = Time::frameCount();
    size_t done = 0;
    while (done < _pendingCount && _pendingChecks[done].frame < now) {
        RunFrontCheck(_pendingChecks[done].pos);
        ++done;
    }
    if (done == 0) return false;
    std::copy(_pendingChecks.begin() + static_cast<std::ptrdiff_t>(done),
              _pendingChecks.begin() + static_cast<std::ptrdiff_t>(_pendingCount), _pendingChecks.begin());
    _pendingCount -= done;
    return true;
}

void TileBase::RunRestingCheck() {
    if (_slot < 0 || !gameObject()->activeInHierarchy()) return;
    const TileBoard::Slot& s = TileBoard::Get().slot(_slot);
    if (s.checkValid && isTouchable == s.front && !_faceTint) return;
    Vector2 pos = s.checkPos;
    if (!s.indexed) {
        const Vector3 p = transform()->position();
        pos = {p.x, p.y};
    }
    RunFrontCheck(pos);
}

bool TileBase::NeedsFrames() const {
    if (isMoving || _pendingCount > 0 || _faceTint) return true;
    if (_slot < 0 || !gameObject()->activeInHierarchy()) return false;
    const TileBoard::Slot& s = TileBoard::Get().slot(_slot);
    return !_offBoard && (!s.checkValid || isTouchable != s.front);
}

void TileBase::RunFrontCheck(Vector2 pos) {
    if (_offBoard || _slot < 0) {
        // Taken: it has left the board, nothing there covers it.
        isTouchable = true;
        FenseOn(true);
        return;
    }
    TileBoard& board = TileBoard::Get();
    const Vector2 half = checkVector * 0.5f;
    const TileBoard::Slot& s = board.slot(_slot);
    const bool kept = s.checkValid && s.checkPos == pos && s.checkHalf == half && s.checkRecord == tileData;
    bool front = s.front;
    if (!kept) {
        int blocking = 0;
        for (BoxCollider2D* c : Physics2D::OverlapBoxAll(pos, checkVector, 0, TileMask()))
            if (const TileBase* other = OfCollider(c); other && IsBlockingThisTile(other)) ++blocking;
        front = blocking == 0;
        board.Keep(_slot, pos, half, tileData, front);
    }
    isTouchable = front;
    FenseOn(isTouchable);
}

bool TileBase::IsBlockingThisTile(const TileBase* other) const {
    if (!other || other == this) return false;
    return Covers(other->tileData->layer, other->tileData->pos.y, tileData->layer, tileData->pos.y);
}

void TileBase::UpdateAroundTile() {
    const Vector3 p = transform()->position();
    std::vector<TileBase*> around;
    for (BoxCollider2D* c : Physics2D::OverlapBoxAll({p.x, p.y}, checkVector, 0, TileMask()))
        if (TileBase* t = OfCollider(c)) around.push_back(t);
    ColliderOn(false);
    _offBoard = true;
    if (_slot >= 0) {
        TileBoard::Get().Unindex(_slot);
        TileBoard::Get().Wake(_slot);
    }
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
            TweenOverlay(Color::clear(), kLockFadeDuration).OnComplete([overlayRef] {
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
    TweenOverlay(Color::white(), kOverlayShowDuration);
}

void TileBase::SetCharacteristicColor(Color color, float duration) {
    if (_characteristricSr) TweenOverlay(color, duration);
}

void TileBase::ApplyOverlayTint() {
    const SpriteRenderer* sr = _sr.Get();
    if (SpriteRenderer* shade = _coveredSr.Get()) {
        // The covered picture shows as far as the face's tint has gone from onColor to offColor.
        float share = 0;
        if (sr) {
            const Color c = sr->color();
            const float span = std::max({onColor.r - offColor.r, onColor.g - offColor.g, onColor.b - offColor.b});
            if (span > 1e-4f)
                share = std::clamp(std::max({onColor.r - c.r, onColor.g - c.g, onColor.b - c.b}) / span, 0.0f, 1.0f);
            share *= c.a;
        }
        shade->SetColor({1, 1, 1, share});
    }
    SpriteRenderer* overlay = _characteristricSr.Get();
    if (!overlay) return;
    overlay->SetColor(sr ? _overlayColor * sr->color() : _overlayColor);
}

Tween& TileBase::TweenOverlay(Color to, float duration) {
    // One overlay fade at a time: an older one left running would pull the colour back towards its
    // own end (a half-clear lock on a settled tile) and, ending, take away the sprite shown since.
    _overlayFade.Kill(false);
    // Lives and dies with the overlay, like a colour tween on it would.
    Ref<TileBase> self = this;
    Tween& fade = Tweens::ColorValue(
        _characteristricSr.Get(), [self] { return self ? self->_overlayColor : Color::clear(); },
        [self](Color c) {
            if (TileBase* t = self.Get()) {
                t->_overlayColor = c;
                t->ApplyOverlayTint();
            }
        },
        to, duration);
    _overlayFade = fade;
    return fade;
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
    // A colour tween on the face (a running one is completed above) that carries the overlay along.
    Ref<TileBase> self = this;
    Ref<SpriteRenderer> face = sr;
    _faceTint = Tweens::ColorValue(
        sr, [face] { return face ? face->color() : Color::white(); },
        [self, face](Color c) {
            if (SpriteRenderer* f = face.Get()) f->SetColor(c);
            if (TileBase* t = self.Get()) t->ApplyOverlayTint();
        },
        target, kTintDuration);
}

// ---------------------------------------------------------------- draw order

void TileBase::SetSpriteLayer(std::optional<int> tempLayer) {
    const int layer = tempLayer ? *tempLayer : tileData->layer;
    if (SpriteRenderer* sr = _sr.Get()) sr->sortingOrder = kLayerStep * layer;
    if (SpriteRenderer* shade = _coveredSr.Get()) shade->sortingOrder = kLayerStep * layer;
    if (SpriteRenderer* overlay = _characteristricSr.Get()) overlay->sortingOrder = kLayerStep * layer;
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
    if (_slot >= 0) TileBoard::Get().Wake(_slot);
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

void TileBase::StepMovement() {
    if (isMoving) {
        _accumTime += Time::deltaTime();
        const float t = timer > 0 ? std::clamp(_accumTime / timer, 0.0f, 1.0f) : 1.0f;
        transform()->SetPosition(_startPos + (_targetPos - _startPos) * t);
        if (_accumTime >= timer) {
            isMoving = false;
            OnArrivedCallbackByDest();
        }
    }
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
    if (_slot >= 0) TileBoard::Get().SetActive(_slot, true);
}

void TileBase::OnDisable() {
    _pendingCount = 0;  // checks do not outlive the object's active time
    if (_slot >= 0) TileBoard::Get().SetActive(_slot, false);
}

void TileBase::Spawned() {
    FenseOn(true);
    ResetDatas();
}

void TileBase::SetDisable() {
    // A landing bounce still running would report the landing of a tile the pool may hand out
    // again; whoever pools a tile ends its animations.
    TweenManager::KillTarget(transform(), false);
    if (GameObjectPoolManager* pool = GameObjectPoolManager::Instance()) pool->UnusedGameObject(gameObject(), true);
}

void TileBase::ResetDatas() {
    relatedTileList.clear();
    _overlayFade.Kill(false);  // a fade of the tile's last life ends nothing of this one
    if (SpriteRenderer* overlay = _characteristricSr.Get()) {
        overlay->transform()->SetLocalPosition(kOverlayLocal);
    }
    _overlayColor = Color::clear();
    transform()->SetLocalScale({1, 1, 1});
    isMoving = false;
    isExcludeSort = false;
    _targetPos = {0, 0, 0};
    _startPos = {0, 0, 0};
    ColliderOn(true);
    if (SpriteRenderer* sr = _sr.Get()) sr->SetColor(Color::white());
    ApplyOverlayTint();
    _settledTint.reset();
    _offBoard = false;
    destType = eDest::Take;
    _accumTime = 0;
    timer = 1;
    hasCharacteristic = true;
    TweenManager::KillTarget(transform());
}

void RegisterTileBaseStatics() {
    // The board's per-tile state and the collider lookup; both empty once every tile is gone.
    GameStatics::Register("TileBase board", [] {
        TileBoard::Get() = TileBoard{};
        Registry().clear();
        TileBaseCoveredTwins().clear();
    });
}
