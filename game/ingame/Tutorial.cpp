/*
 * Runs the guided lessons over the board: a lesson is checked against the tiles, its first step
 * panel is lit with copies of their pictures, and then the overlay grows in. Each correct tap
 * takes a tile through GameManager and either moves on one panel (Step) or fades the overlay out
 * (End). The busy flag is raised in Begin and released only when End's fade has finished, so the
 * two must stay paired. Spots are measured with the root at full scale, whatever scale the overlay
 * has at that moment.
 */
#include "ingame/Tutorial.h"

#include "board/GameManager.h"
#include "board/TileBase.h"
#include "common/GameStatics.h"
#include "common/Uplink.h"
#include "core/Log.h"
#include "ingame/InGameUIManager.h"
#include "physics2d/BoxCollider2D.h"
#include "physics2d/LayerMask.h"
#include "physics2d/Physics2D.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "core/RectTransform.h"
#include "routine/Routine.h"
#include "support/Util.h"
#include "tween/Ease.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

using namespace tn;

namespace {

// Stages whose board opens with a lesson.
constexpr int kBasicStage = 1;
constexpr int kChainedStage = 4;
constexpr int kLockedStage = 14;

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// An index past the end gives null, which SetActive, LightUp and Unlight accept, so a lesson with
// fewer panels than handlers doesn't read outside its list.
GameObject* At(const std::vector<Ref<GameObject>>& list, size_t i) { return i < list.size() ? list[i].Get() : nullptr; }
Transform* TrmOf(const std::vector<Ref<Button>>& list, size_t i) {
    Button* b = i < list.size() ? list[i].Get() : nullptr;
    return b ? b->transform() : nullptr;
}

// The writer string names who changed the flag. Without an InGameUIManager the call does nothing.
void SetBusy(bool on, std::string_view writer) {
    if (InGameUIManager* ui = InGameUIManager::Instance()) ui->SetIsAnyActing(on, writer);
}

} // namespace

// ---------------------------------------------------------------- lessons

bool Tutorial::PlayIngameTutorial() { return Play(kBasicStage); }
bool Tutorial::PlayChainedTutorial() { return Play(kChainedStage); }
bool Tutorial::PlayLockedTutorial() { return Play(kLockedStage); }

// Starts a lesson only after the fit check has passed. On false nothing of the overlay has been
// changed, so the caller can go straight on to normal play.
bool Tutorial::Play(int stage) {
    Tutorial* t = Self.Get();
    if (!t) return false;
    // Any stage other than the basic and chained ones falls through to the locked lists; the
    // callers here pass just the three lesson stages.
    const auto& buttons = stage == kBasicStage     ? t->tileBtns_Basic
                          : stage == kChainedStage ? t->tileBtns_Chained
                                                   : t->tileBtns_Locked;
    if (!t->FitsBoard(buttons)) {
        Log::Warning("lesson of stage {}: its buttons do not lie over this board's tiles; play starts without it", stage);
        return false;
    }
    if (stage == kBasicStage)
        InitTutoPanel("", t->panelObj_Basic.Get(), At(t->panels_Basic, 0), TrmOf(t->tileBtns_Basic, 0));
    else if (stage == kChainedStage)
        InitTutoPanel("popup_tutorial_chain", t->panelObj_Chained.Get(), At(t->panels_Chained, 0),
                      TrmOf(t->tileBtns_Chained, 0));
    else
        InitTutoPanel("popup_tutorial_lock", t->panelObj_Locked.Get(), At(t->panels_Locked, 0),
                      TrmOf(t->tileBtns_Locked, 1));
    return true;
}

// Finds the board tile under a point of the overlay. The spot's position is taken as screen pixels
// and turned into a world point, and a ray of zero direction then serves as a point query on the
// Tile layer.
TileBase* Tutorial::TileUnder(Transform* spot) const {
    GameManager* gm = GameManager::Instance();
    Camera* cam = Camera::main();
    if (!gm || !cam || !spot) return nullptr;
    const Vector3 screen = spot->position();
    const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    const uint32_t mask = LayerMask::GetMask({"Tile"});
    // A front tile beats a covered one whatever their sorting orders; among equals the higher
    // order wins. A front tile at order 3 is chosen over a covered one at 9, and of two front
    // tiles at 4 and 5 the second is taken.
    TileBase* best = nullptr;
    for (const RaycastHit2D& h : Physics2D::RaycastAll({world.x, world.y}, {0, 0}, 100.0f, mask)) {
        TileBase* tile = h.collider ? h.collider->gameObject()->GetComponent<TileBase>() : nullptr;
        // Colliders of tiles that are no longer on the board can still be hit, so they are sorted
        // out here.
        if (!tile || !gm->IsOnBoard(tile)) continue;
        // The one drawn on top there: the lesson's tiles are free ones.
        if (!best || (tile->IsFront() && !best->IsFront()) ||
            (tile->IsFront() == best->IsFront() && tile->faceRenderer()->sortingOrder > best->faceRenderer()->sortingOrder))
            best = tile;
    }
    return best;
}

// Copies the face, and the chain or lock, of the tile below each lit image onto that image. It
// needs the board as it stands now, so it is called again for each new step.
void Tutorial::LightUp(GameObject* step) {
    if (!step) return;
    // Read the spots where they sit once the overlay is shown (it grows in from nothing).
    Transform* root = transform();
    const Vector3 scale = root->localScale();
    // At scale 0 the children would all sit on the root's own point and find the wrong tile. The
    // loop below skips with continue and never returns, so the real scale is always put back after
    // it.
    root->SetLocalScale({1, 1, 1});
    const std::string_view lit = kLitName;
    for (int i = 0; i < step->transform()->childCount(); ++i) {
        Transform* child = step->transform()->GetChild(i);
        if (!child->gameObject()->name.starts_with(lit)) continue;
        Image* face = child->gameObject()->GetComponent<Image>();
        TileBase* tile = TileUnder(child);
        const SpriteRenderer* sr = tile ? tile->faceRenderer() : nullptr;
        // With no tile or no picture below, the image is hidden; left on, it would show the sprite
        // of an earlier use.
        if (!face || !sr || !sr->sprite) {
            child->gameObject()->SetActive(false);
            continue;
        }
        child->gameObject()->SetActive(true);
        face->sprite = sr->sprite;
        face->SetColor(Color::white());  // full light, whatever the dim does around it
        // The first child is taken as the overlay image, by position and not by name.
        Transform* over = child->childCount() > 0 ? child->GetChild(0) : nullptr;
        Image* overlay = over ? over->gameObject()->GetComponent<Image>() : nullptr;
        const SpriteRenderer* osr = tile->overlayRenderer();
        if (overlay && osr && osr->sprite) {
            overlay->sprite = osr->sprite;
            // Shown in full: on the board it may still be fading in.
            overlay->SetColor(tile->HasCharacteristic() ? Color::white() : Color::clear());
            // The chain sits on the partner's side, as on the board.
            const float unit = child->gameObject()->rectTransform()->sizeDelta().x;
            // The tile's local offset is measured in tile widths and the image's width stands for
            // one tile: an offset of 0.5 on an image 120 wide moves the overlay 60.
            const Vector3 local = osr->transform()->localPosition();
            over->gameObject()->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {local.x * unit, local.y * unit},
                                                                  {unit, unit});
        } else if (overlay) {
            // The tile has no overlay picture, so the image is made transparent instead of keeping
            // the last one.
            overlay->SetColor(Color::clear());
        }
    }
    root->SetLocalScale(scale);
}

// Hides the lit copies of one step and leaves its other children, found by the same name prefix
// that LightUp uses.
void Tutorial::Unlight(GameObject* step) {
    if (!step) return;
    const std::string_view lit = kLitName;
    for (int i = 0; i < step->transform()->childCount(); ++i) {
        Transform* child = step->transform()->GetChild(i);
        if (child->gameObject()->name.starts_with(lit)) child->gameObject()->SetActive(false);
    }
}

// True when each button has at least one on-board tile beneath it. Covered tiles count here too,
// unlike in TileUnder, where a front tile is preferred. An empty button list or a missing camera
// or GameManager gives false.
bool Tutorial::FitsBoard(const std::vector<Ref<Button>>& buttons) const {
    GameManager* gm = GameManager::Instance();
    Camera* cam = Camera::main();
    if (!gm || !cam || buttons.empty()) return false;
    // Read the buttons where they sit once the overlay is shown.
    Transform* root = transform();
    const Vector3 scale = root->localScale();
    root->SetLocalScale({1, 1, 1});
    const uint32_t mask = LayerMask::GetMask({"Tile"});
    bool fits = true;
    for (const Ref<Button>& b : buttons) {
        // An unset button could never be pressed, so the whole lesson is refused.
        if (!b) {
            fits = false;
            break;
        }
        const Vector3 screen = b->transform()->position();
        const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        bool over = false;
        for (const RaycastHit2D& h : Physics2D::RaycastAll({world.x, world.y}, {0, 0}, 100.0f, mask))
            if (TileBase* tile = h.collider ? h.collider->gameObject()->GetComponent<TileBase>() : nullptr)
                over = over || gm->IsOnBoard(tile);
        if (!over) {
            fits = false;
            break;
        }
    }
    // The failing cases leave the loop with break, not return, so that they too pass through here
    // and the overlay gets its scale back.
    root->SetLocalScale(scale);
    return fits;
}

bool Tutorial::PlayForStage(int stage) {
    switch (stage) {
    case kBasicStage: return PlayIngameTutorial();
    case kChainedStage: return PlayChainedTutorial();
    case kLockedStage: return PlayLockedTutorial();
    default: return false;
    }
}

// ---------------------------------------------------------------- overlay

void Tutorial::Awake() {
    // The static lesson calls go through Self, so the overlay that woke last is the one they
    // reach.
    Self = this;
    Uplink<IStageTutorial>::Plug(this, this);
    if (!cvsGroup) cvsGroup = gameObject()->GetComponent<CanvasGroup>();
    // Hidden by zero width and height until Begin grows it for a lesson with a hint.
    if (Transform* d = descImgTrm.Get()) d->SetLocalScale({0, 0, 1});
    // A button acts only on its own step, while the lesson is not fading out: a tap on a tile
    // marked for a later step, or a second tap on the last one, takes nothing.
    auto on = [this](const std::vector<Ref<Button>>& list, size_t i, const std::vector<Ref<GameObject>>& panels,
                     std::function<void()> fn) {
        if (i >= list.size() || !list[i]) return;
        // Each button is tied to the panel of the same index, held by Ref, and the handler stays
        // hooked for all later runs of the lesson.
        list[i]->onClick += [this, step = Ref<GameObject>(At(panels, i)), fn = std::move(fn)] {
            // These tests come before TakeTile_Tutorial because that call takes the tile; tested
            // afterwards, a tap on the wrong step would already have changed the board.
            if (_ending || !step || !step->activeSelf()) return;
            // Only a tile really under the touch moves the lesson on.
            if (GameManager* gm = GameManager::Instance(); gm && gm->TakeTile_Tutorial()) fn();
        };
    };
    // The last button of each lesson calls End and the ones before it call Step: three taps for
    // the basic lesson, two for the chained, one for the locked.
    on(tileBtns_Basic, 0, panels_Basic, [this] { Step(panels_Basic, 0, tileBtns_Basic); });
    on(tileBtns_Basic, 1, panels_Basic, [this] { Step(panels_Basic, 1, tileBtns_Basic); });
    on(tileBtns_Basic, 2, panels_Basic, [this] { End(At(panels_Basic, 2)); });
    on(tileBtns_Chained, 0, panels_Chained, [this] { Step(panels_Chained, 0, tileBtns_Chained); });
    on(tileBtns_Chained, 1, panels_Chained, [this] { End(At(panels_Chained, 1)); });
    on(tileBtns_Locked, 0, panels_Locked, [this] { End(At(panels_Locked, 0)); });
}

void Tutorial::OnDestroy() {
    // A newer overlay may have taken Self already, so it is emptied only when it still points
    // here.
    if (Self.Get() == this) Self = nullptr;
    Uplink<IStageTutorial>::Unplug(this);
}

void Tutorial::InitTutoPanel(const std::string& key, GameObject* tutoPanelObj, GameObject* firstActivePanel,
                             Transform* btnTrm) {
    if (Tutorial* t = Self.Get()) t->Begin(key, tutoPanelObj, firstActivePanel, btnTrm);
}

// Resets the overlay to the first step of one lesson and starts its entrance. Text, finger and
// panels may still carry the state of an earlier run, so each is set again here.
void Tutorial::Begin(const std::string& key, GameObject* tutoPanelObj, GameObject* firstActivePanel,
                     Transform* btnTrm) {
    // Raised before the one-frame wait, so no other input gets in between the lesson's start and
    // its appearance.
    SetBusy(true, "Tutorial::Begin");
    _ending = false;
    if (Transform* d = descImgTrm.Get()) d->SetLocalScale({0, 0, 1});
    // Only this lesson's dim: an earlier lesson's panel left on would darken the screen twice.
    for (GameObject* other : {panelObj_Basic.Get(), panelObj_Chained.Get(), panelObj_Locked.Get()})
        if (other != tutoPanelObj) SetActive(other, false);
    // Steps of all three lessons are switched off, not just this one's, since a lesson broken off
    // midway can leave any of them active.
    for (const auto* steps : {&panels_Basic, &panels_Chained, &panels_Locked})
        for (const Ref<GameObject>& step : *steps)
            if (step.Get() != firstActivePanel) SetActive(step.Get(), false);
    SetActive(tutoPanelObj, true);
    SetActive(firstActivePanel, true);
    // The panel is lit before the overlay grows in; LightUp sets full scale for itself while it
    // measures.
    LightUp(firstActivePanel);
    // Kept as a Ref because a frame and the whole fade pass before it is used.
    Ref<Transform> target = btnTrm;
    WaitMapLoad([this, key, target] {
        ScreenOn(true, [this, target] {
            if (GameObject* finger = fingerAnimObj.Get()) {
                finger->SetActive(true);
                TweenManager::KillTarget(finger->transform());  // one pulse, however often the lesson starts
                finger->transform()->SetLocalScale({1, 1, 1});
                // Loops without end; End is where this pulse is killed.
                Tweens::Scale(finger->transform(), kFingerSmall, kFingerPulse)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
            }
            // Placed when the fade is over, because the spot's position shifts while the root is
            // still growing.
            MoveFinger(target.Get());
        });
        // A lesson without a key has no hint; its finger and panels are already on their way.
        if (key.empty()) return;
        Transform* desc = descImgTrm.Get();
        // Emptied first, so the box doesn't grow with the last lesson's hint while the new text is
        // being fetched.
        if (Text* text = descText.Get()) text->SetText("");
        if (!desc) return;
        Tweens::Scale(desc, 1.0f, kDescGrowTime).SetEase(Ease::OutBack);
        Util::SetText_Localized(key, [this](const std::string& localized) {
            Text* text = descText.Get();
            if (!text) return;
            text->SetText(localized);
            // The length is counted after SetText, so each language types at the same pace: 40
            // characters take 40 × 0.035 = 1.4 seconds.
            Tweens::TypeText(text, static_cast<float>(text->GetCharacterCount()) * kTypeTimePerChar);
        });
    });
}

void Tutorial::WaitMapLoad(std::function<void()> callback) { StartRoutine(CoWaitFrame(std::move(callback))); }

Routine Tutorial::CoWaitFrame(std::function<void()> callback) {
    // The one-frame pause lets the current frame finish before the overlay starts to appear.
    co_await NextFrame();
    if (callback) callback();
}

// Scales the root and fades the group over the same time. The group's touch flags change only at
// the end, so while fading out it goes on blocking touches from the board below.
void Tutorial::ScreenOn(bool on, std::function<void()> callback) {
    const float time = on ? kScreenOnTime : kScreenOffTime;
    CanvasGroup* group = cvsGroup.Get();
    Tweens::Scale(transform(), on ? 1.0f : 0.0f, time);
    auto done = [group = Ref<CanvasGroup>(group), on, callback = std::move(callback)] {
        if (CanvasGroup* g = group.Get()) {
            g->blocksRaycasts = on;
            g->interactable = on;
        }
        if (callback) callback();
    };
    // Without a group there is no fade to wait for, but the callback must still run: End releases
    // the busy flag through it.
    if (!group) {
        done();
        return;
    }
    Tweens::FloatValue(group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
                       on ? 1.0f : 0.0f, time)
        .OnComplete(std::move(done));
}

void Tutorial::MoveFinger(Transform* target) {
    GameObject* finger = fingerAnimObj.Get();
    if (!finger || !target) return;
    // A child of the button, if it has one, marks where the finger points; otherwise the button's
    // own position serves.
    Transform* spot = target->childCount() > 0 ? target->GetChild(0) : target;
    finger->transform()->SetPosition(spot->position());
}

// ---------------------------------------------------------------- step handlers

void Tutorial::Step(const std::vector<Ref<GameObject>>& panels, size_t from, const std::vector<Ref<Button>>& buttons) {
    // Runs after the tile has been taken, so lighting the next panel sees the board without it.
    // The finger moves last, to the button of the same index as that panel.
    SetActive(At(panels, from), false);
    SetActive(At(panels, from + 1), true);
    LightUp(At(panels, from + 1));
    MoveFinger(TrmOf(buttons, from + 1));
}

void Tutorial::End(GameObject* lastPanel) {
    // Blocks the buttons at once, though the panel stays active until the 0.3 second fade is over.
    _ending = true;
    Unlight(lastPanel);  // the taken tile flies off; its lit picture must not stay behind
    if (GameObject* finger = fingerAnimObj.Get()) {
        TweenManager::KillTarget(finger->transform());
        finger->SetActive(false);
    }
    Ref<GameObject> panel = lastPanel;
    // Play is released in the callback and not at the tap, so nothing else acts while the overlay
    // still covers the board.
    ScreenOn(false, [panel] {
        SetActive(panel.Get(), false);
        SetBusy(false, "Tutorial::End");
    });
}

void RegisterTutorialStatics() {
    GameStatics::Register("Tutorial::Self", [] { Tutorial::Self = {}; });
}
