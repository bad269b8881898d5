/*
 * Puts a small badge button over each child of the room transform and turns a tap on it into a
 * rebuild of that piece. Init hooks the widget into the meta manager and, a frame later, into the
 * variant popup, so those two decide when badges are made, cleared or shown. Badges in use are
 * kept in one list, idle ones in a queue, and a list of pairs ties a badge to its piece; creation,
 * recycling and clearing must keep the three in step. A new badge is placed first, then hidden,
 * and becomes visible and tappable only through a fade.
 */
#include "lobby/HomeUI.h"

#include "render/SpriteRenderer.h"
#include <algorithm>
#include <cmath>
#include "lobby/SwipeUI.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Screen.h"
#include "lobby/LobbyUIManager.h"
#include "meta/BuildMetaPopup.h"
#include "meta/MetaManager.h"
#include "meta/RoomSO.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/Image.h"

#include <algorithm>

using namespace tn;

namespace {
Image* HomeUIImageOf(Button* button) { return button ? button->gameObject()->GetComponent<Image>() : nullptr; }

// Hides by look alone: the object stays active, so FadeBtn can bring it back by tweening alpha and
// scale, and Place still treats its spot as taken.
void HomeUIHide(Button* button) {
    if (Image* img = HomeUIImageOf(button)) {
        Color c = img->color();
        c.a = 0;
        img->SetColor(c);
    }
    button->transform()->SetLocalScale({0, 0, 0});
    button->interactable = false;
}
} // namespace

void HomeUI::Init() {
    _uiManager = LobbyUIManager::Instance();
    if (MetaManager::HasInstance()) _metaManager = MetaManager::Instance();
    // A camera set by the template wins; the lobby's camera only fills an empty field.
    if (!roomCam)
        if (LobbyUIManager* lobby = _uiManager.Get()) roomCam = lobby->roomCam;
    MetaManager* meta = _metaManager.Get();
    // Without a meta manager neither the hooks nor the popup registration are set up.
    if (!meta) return;
    Ref<HomeUI> self = this;
    meta->ClearRebuildBtns = [self] {
        if (HomeUI* h = self.Get()) h->ClearBtns();
    };
    // Used twice: as the meta manager's hook, and called once below for a room whose build had
    // already started before Init. The badges it makes stay hidden until a later fade in.
    auto activate = [self] {
        HomeUI* h = self.Get();
        MetaManager* m = h ? h->_metaManager.Get() : nullptr;
        const RoomSO* room = m ? m->GetCurrentBuildingRoom() : nullptr;
        if (!room || !room->isBuildStarted) return;
        h->MakeBtns();
        h->FadeBtns(false);
    };
    meta->ActivateRebuildBtns = activate;
    activate();
    // A repeated Init after registration does not register with the popup again.
    if (!_registered) StartRoutine(CoRegisterAfterAFrame());
}

Routine HomeUI::CoRegisterAfterAFrame() {
    co_await NextFrame();
    // Set before the popup is looked up, so a missing popup is not searched for again by a later
    // Init.
    _registered = true;
    LobbyUIManager* lobby = _uiManager.Get();
    auto* popup = lobby ? lobby->GetUI<BuildMetaPopup>(REBUILD_POPUP) : nullptr;
    if (!popup) co_return;
    Ref<HomeUI> self = this;
    popup->ActivateRebuildButton = [self] {
        if (HomeUI* h = self.Get()) h->ActivateRebuildButton();
    };
}

void HomeUI::OnDestroy() {
    // Both hooks belong to this widget, so they are emptied with it; the tweens on its badges are
    // stopped for the same reason.
    if (MetaManager* meta = _metaManager.Get()) {
        meta->ClearRebuildBtns = nullptr;
        meta->ActivateRebuildBtns = nullptr;
    }
    for (const auto& ref : reBuildBtnList)
        if (Button* b = ref.Get()) TweenManager::KillTarget(b->transform());
    InitializeUI::OnDestroy();
}

// Does not check whether a piece already has a badge, unlike ActivateRebuildButton, so the old
// badges must be cleared before a second call for the same pieces.
void HomeUI::MakeBtns() {
    Transform* room = roomTrm.Get();
    if (!room) return;
    for (int i = 0; i < room->childCount(); ++i) AddBtn(room->GetChild(i));
}

// Takes the oldest idle button that still lives, dropping dead or dying entries on the way, and
// calls the template only when the queue runs out. The result is active but not yet placed or
// bound to a piece; AddBtn does that.
Button* HomeUI::GetRebuildBtn() {
    while (!reBuiltBtnQueue.empty()) {
        Ref<Button> idle = reBuiltBtnQueue.front();
        reBuiltBtnQueue.pop_front();
        if (Button* b = idle.Get(); b && !b->IsDestroying()) {
            b->gameObject()->SetActive(true);
            return b;
        }
    }
    if (!reBuildBtnPrefab) {
        Log::Warning("home: no rebuild button template");
        return nullptr;
    }
    Button* made = reBuildBtnPrefab(btnParentTrm.Get() ? btnParentTrm.Get() : transform());
    if (made) made->gameObject()->SetActive(true);
    return made;
}

namespace {

// The part of a piece's picture that is drawn (alpha above a trace), as shares of its box from the
// lower left; the whole box when the picture cannot be read.
Rect HomeUIDrawnShare(const SpriteRenderer* sr) {
    constexpr int side = 64;
    std::vector<uint32_t> px;
    // The picture is sampled on a 64 x 64 grid, whatever its real size.
    if (!sr->sprite || !sr->sprite->PixelsForSize(side, side, px) || px.size() < static_cast<size_t>(side * side))
        return {0, 0, 1, 1};
    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((px[static_cast<size_t>(y * side + x)] >> 24) > 40) {
                // Widens the box around the pixels whose top byte, the alpha, is above 40 of 255,
                // about 16 percent, so faint edges do not push the corner outwards.
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // x1 is still -1 when no pixel passed the threshold.
    if (x1 < 0) return {0, 0, 1, 1};
    // Rows run from the top.
    const float f = 1.0f / side;
    // Turns rows counted from the top into shares from the bottom. With y0 = 16 and y1 = 47 the
    // box starts at 1 - 48/64 = 0.25 and is 32/64 = 0.5 high, so its top lies at 0.75.
    return {x0 * f, 1.0f - (y1 + 1) * f, (x1 - x0 + 1) * f, (y1 - y0 + 1) * f};
}

} // namespace

// The badge sits on the upper right corner of what the piece draws (the origin for a piece without
// a picture), inside the screen; where a badge already stands it takes the nearest free place
// around that corner, so two never cover each other, whichever pieces stand close.
void HomeUI::Place(Button* button, Transform* target) {
    Vector3 world = target->position();
    if (auto* sr = target->gameObject()->GetComponent<SpriteRenderer>(); sr && sr->sprite) {
        const Rect b = sr->bounds();
        const Rect d = HomeUIDrawnShare(sr);
        // Right and top edge of the drawn part in world units: a box from x = 2, 4 wide, with a
        // drawn share of 0.25 + 0.5 gives 2 + 0.75 * 4 = 5.
        world = {b.xMin() + (d.x + d.width) * b.width, b.yMin() + (d.y + d.height) * b.height, world.z};
    }
    const Vector3 screen = Util::GetScreenPos(roomCam.Get(), world);
    const Canvas* canvas = cvs.Get();
    float s = canvas ? canvas->scaleFactor() : 1.0f;
    // Written as a negation so that NaN is caught as well as zero and negative values; s is a
    // divisor below.
    if (!(s > 0)) s = 1.0f;
    // Canvas units with the origin at the screen centre. A 1080 pixel wide screen at scale 2 has
    // half.x = 270, and a point at pixel 900 lands at (900 - 540) / 2 = 180.
    const Vector2 half{static_cast<float>(Screen::width()) / 2 / s, static_cast<float>(Screen::height()) / 2 / s};
    const RectTransform* rt = button->gameObject()->rectTransform();
    const Vector2 size = rt ? rt->size() : Vector2{0, 0};
    const Vector2 corner{(screen.x - static_cast<float>(Screen::width()) / 2) / s,
                         (screen.y - static_cast<float>(Screen::height()) / 2) / s};
    const auto inside = [&](Vector2 p) {
        // Limits for the button's centre: with half.x = 270 and a width of 60, x stays within -228
        // to 228. The std::max on the upper limit keeps std::clamp valid when the button is too
        // large for the screen, because an upper bound below the lower one is undefined.
        const float lx = -half.x + size.x / 2 + EDGE_MARGIN, ly = -half.y + size.y / 2 + EDGE_MARGIN;
        return Vector2{std::clamp(p.x, lx, std::max(lx, half.x - size.x / 2 - EDGE_MARGIN)),
                       std::clamp(p.y, ly, std::max(ly, half.y - size.y / 2 - EDGE_MARGIN))};
    };
    // Two badges are clear of each other once their centres are a full size plus gap apart on one
    // axis: at width 60, a distance of 68. This takes the other badges to have this one's size and
    // to share its parent, since local positions are compared.
    const auto covers = [&](Vector2 p) {
        for (const Ref<Button>& ref : reBuildBtnList) {
            const Button* other = ref.Get();
            if (!other || other == button || !other->gameObject()->activeSelf()) continue;
            const Vector3 o = other->transform()->localPosition();
            if (std::abs(o.x - p.x) < size.x + BADGE_GAP && std::abs(o.y - p.y) < size.y + BADGE_GAP) return true;
        }
        return false;
    };
    // Around the corner, nearest first: into the piece (left, down) before away from it.
    constexpr float kSteps[][2] = {{0, 0},   {-1, 0},  {0, -1}, {-1, -1}, {1, 0},  {0, 1},   {-2, 0},  {-2, -1},
                                   {0, -2},  {-1, -2}, {1, -1}, {-1, 1},  {1, 1},  {-2, -2}, {-3, 0},  {0, -3},
                                   {2, 0},   {0, 2},   {-3, -1}, {-1, -3}, {2, -1}, {-2, 1},  {-3, -2}, {-2, -3}};
    const Vector2 step{size.x + BADGE_GAP, size.y + BADGE_GAP};
    // Fallback when each of the candidates below is taken.
    Vector2 at = inside(corner);
    for (const auto& k : kSteps) {
        // Clamped after the step, so near a screen edge several candidates can fall on the same
        // point.
        const Vector2 p = inside({corner.x + k[0] * step.x, corner.y + k[1] * step.y});
        if (!covers(p)) {
            at = p;
            break;
        }
    }
    button->transform()->SetLocalPosition({at.x, at.y, 0});
}

Button* HomeUI::AddBtn(Transform* target) {
    if (!target) return nullptr;
    Button* button = GetRebuildBtn();
    if (!button) return nullptr;
    Place(button, target);
    HomeUIHide(button);
    reBuildBtnList.push_back(button);
    _targets.emplace_back(button, target);
    Ref<HomeUI> self = this;
    Ref<Button> ref = button;
    // ReuseBtn clears onClick, so a recycled button carries only this handler and not the one for
    // its former piece.
    button->onClick += [self, ref] {
        HomeUI* h = self.Get();
        if (h && ref) h->OnRebuildTap(ref.Get());
    };
    return button;
}

Transform* HomeUI::TargetOf(const Button* button) const {
    for (const auto& [b, t] : _targets)
        if (b.Get() == button) return t.Get();
    return nullptr;
}

// The sound plays even when the tap is then ignored because the lobby is busy. Otherwise the
// piece's object name serves as the key of its spot, the popup opens for that key, and the piece
// and its badge go away together.
void HomeUI::OnRebuildTap(Button* button) {
    SoundManager::PlaySound(SOUND);
    LobbyUIManager* lobby = _uiManager.Get() ? _uiManager.Get() : LobbyUIManager::Instance();
    if (lobby && lobby->IsAnyActing()) return;
    Transform* piece = TargetOf(button);
    if (!piece) return;
    const std::string key = piece->gameObject()->name;
    // A set openRebuildPopup replaces the lobby's popup entirely: when it returns false, the
    // lobby's popup is not tried.
    bool opened = openRebuildPopup && openRebuildPopup(key);
    if (!openRebuildPopup && lobby) {
        auto* popup = lobby->GetUI<BuildMetaPopup>(REBUILD_POPUP);
        MetaManager* meta = _metaManager.Get();
        if (popup && meta) {
            popup->ReBuildSet();
            popup->Set(meta->GetReBuildTargetMetas(key));
            popup->ScreenOn(true, POPUP_FADE_SECONDS);
            opened = true;
        }
    }
    if (!opened) Log::Warning("home: no rebuild popup for '{}'", key);
    Object::Destroy(piece->gameObject());
    ReuseBtn(button, false);
    // The remaining badges hide at once and stay so until a call such as ActivateRebuildButton
    // fades them in again.
    FadeBtns(false);
}

// Unbinds a badge from its piece and queues it as idle. Passing true leaves reBuildBtnList alone,
// so a caller that is looping over the list keeps valid iterators.
void HomeUI::ReuseBtn(Button* button, bool isExecutingClearFunction) {
    if (!button) return;
    reBuiltBtnQueue.push_back(button);
    if (!isExecutingClearFunction)
        reBuildBtnList.erase(std::remove_if(reBuildBtnList.begin(), reBuildBtnList.end(),
                                            [button](const Ref<Button>& b) { return b.Get() == button; }),
                             reBuildBtnList.end());
    _targets.erase(std::remove_if(_targets.begin(), _targets.end(),
                                  [button](const auto& e) { return e.first.Get() == button; }),
                   _targets.end());
    button->onClick.Clear();
    // Tweens are stopped before hiding; a fade still running would scale the idle button up again
    // and make it tappable.
    TweenManager::KillTarget(button->transform());
    if (Image* img = HomeUIImageOf(button)) TweenManager::KillTarget(img);
    button->gameObject()->SetActive(false);
    HomeUIHide(button);
}

void HomeUI::ClearBtns() {
    for (const Ref<Button>& ref : reBuildBtnList)
        if (Button* b = ref.Get()) {
            TweenManager::KillTarget(b->transform());
            Object::Destroy(b->gameObject());
        }
    reBuiltBtnQueue.clear();
    reBuildBtnList.clear();
    _targets.clear();
}

// Showing takes FADE_SECONDS and allows taps only once the scale tween completes; hiding is
// immediate. Running tweens are stopped first in both cases, so the last call wins.
void HomeUI::FadeBtn(Button* button, bool on) {
    if (!button) return;
    Image* img = HomeUIImageOf(button);
    if (img) TweenManager::KillTarget(img);
    TweenManager::KillTarget(button->transform());
    if (!on) {
        HomeUIHide(button);
        return;
    }
    if (img) Tweens::Fade(img, 1.0f, FADE_SECONDS);
    Ref<Button> ref = button;
    Tweens::Scale(button->transform(), 1.0f, FADE_SECONDS).OnComplete([ref] {
        if (Button* b = ref.Get()) b->interactable = true;
    });
}

void HomeUI::FadeBtns(bool on) {
    // Loops over a copy, so a change to the list during the loop cannot invalidate it.
    const std::vector<Ref<Button>> buttons = reBuildBtnList;
    for (const Ref<Button>& ref : buttons) FadeBtn(ref.Get(), on);
}

void HomeUI::ActivateRebuildButton() {
    Transform* room = roomTrm.Get();
    if (room && room->childCount() > 0) {
        // The newest piece is taken to be the last child of the room.
        Transform* newest = room->GetChild(room->childCount() - 1);
        // A pair whose button is gone does not count, so such a piece gets a new badge.
        const bool has = std::any_of(_targets.begin(), _targets.end(),
                                     [newest](const auto& e) { return e.second.Get() == newest && e.first; });
        if (!has) AddBtn(newest);
    }
    // A build started from the home page must not leave buttons over its play button.
    const SwipeUI* swipe = swipeUI.Get();
    FadeBtns(!swipe || swipe->currentPage == SwipeUI::REBUILD_PAGE);
}
