/*
 * Lets the player pick one variant for a spot in the room and carries the pick through to the
 * finished piece. Set places hidden previews, OnPopup shows the first, and taps swap them while
 * the room camera shifts to keep the shown one above the button bar. A build press records and
 * saves the piece at once, then the preview pops out, the real piece is placed, the popup closes
 * and a timed moment leads to the spot list or the room's history. isReBuilding, _cancelledBuild
 * and _buildKept carry the mode across these delayed steps, so the order in which they are set and
 * cleared matters. Callbacks that run later hold a Ref to the popup and check it first.
 */
#include "meta/BuildMetaPopup.h"

#include "common/PrefKeys.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "meta/MetaUI.h"
#include "meta/SelectMetaPopup.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "player/GameData.h"
#include "render/Sprite.h"
#include "tween/Ease.h"
#include "core/Screen.h"
#include "render/Camera.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"
#include "support/EffectManager.h"
#include "support/SoundManager.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>
#include <fmt/format.h>

using namespace tn;

namespace {

// Null when there is no MetaManager, so callers test the result. It is looked up at each use
// instead of being stored, which matters after a wait.
UIManagerBase* BuildMetaUIManager() {
    return MetaManager::HasInstance() ? MetaManager::Instance()->GetUIManager() : nullptr;
}

// Only the height changes; x belongs to SetBtns, which spaces the buttons.
void BuildMetaSetY(Button* btn, float y) {
    if (!btn) return;
    if (RectTransform* rt = btn->rectTransform()) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}

} // namespace

// The loop that reads enabledPosY must run before the one that drops the buttons to disabledPosY.
// Otherwise the height of a shown button would be read as the hidden one, -650 by default, and
// DoScreeOn would raise the buttons to nowhere.
void BuildMetaPopup::Awake() {
    PopupScreen::Awake();
    Ref<BuildMetaPopup> self = this;
    for (int i = 0; i < 3; ++i)
        if (Button* btn = metaSelectBtns[static_cast<size_t>(i)].Get()) {
            // The first button's height as placed is the height of a shown button.
            if (i == 0 && btn->rectTransform()) enabledPosY = btn->rectTransform()->anchoredPosition().y;
            // The index is captured by value, so each button keeps its own number after the loop
            // has moved on.
            btn->onClick += [self, i] {
                if (BuildMetaPopup* p = self.Get()) p->OnClickVariant(i);
            };
        }
    if (Button* btn = buildBtn.Get())
        btn->onClick += [self] {
            if (BuildMetaPopup* p = self.Get()) p->OnClickBuild();
        };
    if (Button* exit = exitBtn.Get())
        exit->onClick += [self] {
            if (BuildMetaPopup* p = self.Get()) p->OnClickExit();
        };
    // Closed: the variant buttons below the screen, the build and exit buttons shrunk away.
    for (const Ref<Button>& btn : metaSelectBtns) {
        BuildMetaSetY(btn.Get(), disabledPosY);
        if (btn) btn->transform()->SetLocalScale({0, 0, 1});
    }
    if (Button* btn = buildBtn.Get()) btn->transform()->SetLocalScale({0, 0, 1});
    if (Button* exit = exitBtn.Get()) exit->transform()->SetLocalScale({0, 0, 1});
}

// Starts a new spot: the old previews go first, then each variant gets a piece that stays inactive
// until ShowPreview picks it. Returns the popup itself so that the caller can chain the opening
// call.
BuildMetaPopup* BuildMetaPopup::Set(const std::vector<MetaSO>& metaDatas) {
    DiscardPreviews();
    _metaDatas = metaDatas;
    targetMetaSO.reset();
    _buildKept = false;  // a new spot: nothing kept for it yet
    IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
    // The lobby's preview parent is preferred and the room itself is the fallback. With neither,
    // no previews are made, but the variants can still be chosen by their pictures.
    Transform* parent = lobby ? (lobby->PrebuildObjTrm() ? lobby->PrebuildObjTrm() : lobby->RoomTrm()) : nullptr;
    if (parent)
        for (const MetaSO& meta : _metaDatas)
            if (MetaBase* piece = MetaBase::Place(meta, parent, meta.key)) {
                piece->Set(false, false, false);
                piece->gameObject()->SetActive(false);
                prebuildMetaList.emplace_back(piece);
            }
    // OnClickVariant turns it on once a variant is chosen; for a rebuild OnPopup does so at once.
    if (Button* btn = buildBtn.Get()) btn->interactable = false;
    return this;
}

void BuildMetaPopup::Update() {
    PopupScreen::Update();
    ShowBuildBtnLook();
}

// Called each frame because several methods change interactable, and this way none of them has to
// restyle the button. Picture and outline are written only when they differ. Both looks need a
// sprite, or the button is left as it is.
void BuildMetaPopup::ShowBuildBtnLook() {
    Button* btn = buildBtn.Get();
    if (!btn || !buildBtnOnLook.sprite || !buildBtnOffLook.sprite) return;
    const BuildBtnLook& look = btn->interactable ? buildBtnOnLook : buildBtnOffLook;
    auto* img = dynamic_cast<Image*>(btn->targetGraphic.Get());
    if (!img) img = btn->GetComponent<Image>();
    if (img && img->sprite != look.sprite) img->sprite = look.sprite;
    if (Text* t = buildText.Get(); t && !(t->outlineColor() == look.labelOutline))
        t->SetOutline(look.labelOutline, t->outlineWidth());
}

// A piece may already be gone, which its Ref shows as null. prebuildObj is cleared with the list
// so that neither the framing nor the pop-out works on a destroyed piece.
void BuildMetaPopup::DiscardPreviews() {
    for (const Ref<MetaBase>& piece : prebuildMetaList)
        if (MetaBase* p = piece.Get()) Object::Destroy(p->gameObject());
    prebuildMetaList.clear();
    prebuildObj = nullptr;
}

// The piece is activated, then framed, then animated: framing measures it at full size before the
// pop-in takes over its scale. Showing the same piece again does not hide it, it just replays the
// pop-in. An index outside the list does nothing.
void BuildMetaPopup::ShowPreview(int i) {
    if (i < 0 || i >= static_cast<int>(prebuildMetaList.size())) return;
    MetaBase* next = prebuildMetaList[static_cast<size_t>(i)].Get();
    if (!next) return;
    SoundManager::PlaySound("SetPrebuildObj");
    if (MetaBase* shown = prebuildObj.Get(); shown && shown != next) shown->gameObject()->SetActive(false);
    prebuildObj = next;
    next->gameObject()->SetActive(true);
    FrameShownPreview();
    next->PlayActiveAnim(true, nullptr);
}

// Lowering the camera raises the room on screen. With a screen 1920 high and orthographicSize 9.6,
// one unit is 100 pixels. If the bar's top is at 500 and the piece's foot at 300, the lift is 500
// + 24 - 300 = 224 pixels, so a camera with home 0 goes to -2.24.
void BuildMetaPopup::FrameShownPreview() {
    MetaBase* shown = prebuildObj.Get();
    RectTransform* bar = variantBar.Get();
    IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
    Camera* cam = lobby ? lobby->RoomCam() : nullptr;
    if (!shown || !bar || !cam || Screen::height() <= 0) return;
    // Measured at full size: the pop-in starts from nothing.
    Transform* t = shown->transform();
    const Vector3 scale = t->localScale();
    t->SetLocalScale({1, 1, 1});
    Rect piece;
    const bool framed = shown->WorldBounds(piece);
    t->SetLocalScale(scale);
    if (!framed) return;
    Transform* camT = cam->transform();
    // Home is taken once per opening. A second preview may come while the camera is lowered or
    // still moving, and reading the height again would make that place the new home. The foot's
    // projection adds the camera's present offset from home for the same reason.
    if (!_roomCamHomeY) _roomCamHomeY = camT->position().y;
    const float home = *_roomCamHomeY;
    // orthographicSize is half the view's height in world units, hence the factor 2.
    const float pixelsPerUnit = static_cast<float>(Screen::height()) / (2 * cam->orthographicSize);
    // Where the piece's foot stands with the camera at home, and how far it must rise.
    const float foot = cam->WorldToScreenPoint({piece.center().x, piece.yMin() + (camT->position().y - home), 0}).y;
    const Rect barRect = bar->worldRect();
    float lift = barRect.yMax() + CAMERA_FRAME_MARGIN - foot;
    // Never past the bar's top: the strip under the room (centred on the world's origin) that the
    // lift uncovers stays behind the bar, counting what the camera's home already shows of it.
    const float uncovered = std::max(0.0f, -home * pixelsPerUnit);
    // The lower bound keeps the camera from rising above home when the piece already stands clear.
    // With home at -1 and 100 pixels per unit, 100 pixels are uncovered already, so a bar top of
    // 500 allows a lift of 400. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    lift = std::clamp(lift, 0.0f, std::max(0.0f, barRect.yMax() - uncovered));
    const float target = home - lift / pixelsPerUnit;
    // An earlier move of the camera is stopped first, or two tweens would write its height at
    // once.
    TweenManager::KillTarget(camT, false);
    Tweens::MoveY(camT, target, CAMERA_FRAME_SECONDS).SetEase(Ease::OutCubic).SetUpdate(true);
}

// Does nothing if no preview was framed. The stored home is dropped even when the lobby or its
// camera is gone, so the next opening measures afresh.
void BuildMetaPopup::ReturnRoomCamera() {
    if (!_roomCamHomeY) return;
    const float home = *_roomCamHomeY;
    _roomCamHomeY.reset();
    IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
    Camera* cam = lobby ? lobby->RoomCam() : nullptr;
    if (!cam) return;
    TweenManager::KillTarget(cam->transform(), false);
    Tweens::MoveY(cam->transform(), home, CAMERA_FRAME_SECONDS).SetEase(Ease::InOutCubic).SetUpdate(true);
}

// Fits the buttons to the current spot: no check mark, one active button with its picture per
// variant, and the rest switched off.
void BuildMetaPopup::SetBtns() {
    const std::string room = MetaManager::Instance()->GetRoomName();
    for (const Ref<Image>& mark : checkMarkImgs)
        if (mark) mark->gameObject()->SetActive(false);
    for (size_t i = 0; i < metaSelectBtns.size(); ++i) {
        Button* btn = metaSelectBtns[i].Get();
        if (!btn) continue;
        const bool used = i < _metaDatas.size();
        btn->interactable = used;
        // SetButtonsInteractable later reads this active state to tell used buttons from unused
        // ones.
        btn->gameObject()->SetActive(used);
        if (used)
            if (Image* img = metaSelectImgs[i].Get()) img->sprite = Sprite::Load(MetaUI::PicturePath(room, _metaDatas[i]));
    }
    // Fewer variants than buttons: the used buttons close up around the middle, spaced as placed.
    const size_t n = std::min(_metaDatas.size(), metaSelectBtns.size());
    // The places are recorded only the first time, before any button has been moved. Reading them
    // again after a spot with two variants would take the closed-up places as the originals and
    // squeeze the row further.
    if (n > 0 && !_buttonXs) {
        _buttonXs.emplace();
        for (const Ref<Button>& btn : metaSelectBtns)
            _buttonXs->push_back(btn && btn->rectTransform() ? btn->rectTransform()->anchoredPosition().x : 0);
    }
    // n is tested first because _buttonXs may still be unset when there are no variants. With
    // buttons placed at -200, 0 and 200 the step is 200: two variants start at 0 - 100 and stand
    // at -100 and 100, a single one stands at 0, and three return to their own places.
    if (n > 0 && _buttonXs->size() == metaSelectBtns.size()) {
        const float first = (*_buttonXs)[0];
        const float last = (*_buttonXs)[metaSelectBtns.size() - 1];
        const float step = (last - first) / static_cast<float>(metaSelectBtns.size() - 1);
        const float start = (first + last) / 2 - step * static_cast<float>(n - 1) / 2;
        for (size_t i = 0; i < n; ++i)
            if (Button* btn = metaSelectBtns[i].Get(); btn && btn->rectTransform()) {
                RectTransform* rt = btn->rectTransform();
                rt->SetAnchoredPosition({start + step * static_cast<float>(i), rt->anchoredPosition().y});
            }
    }
}

// Marks, previews and chooses variant i, and only then lets the build button be pressed. Build
// empties _metaDatas, so a tap arriving after it fails the range test.
void BuildMetaPopup::OnClickVariant(int i) {
    if (i < 0 || i >= static_cast<int>(_metaDatas.size())) return;
    for (size_t k = 0; k < checkMarkImgs.size(); ++k)
        if (Image* mark = checkMarkImgs[k].Get()) mark->gameObject()->SetActive(static_cast<int>(k) == i);
    SoundManager::PlaySound("Button");
    ShowPreview(i);
    targetMetaSO = _metaDatas[static_cast<size_t>(i)];
    if (Button* btn = buildBtn.Get()) btn->interactable = true;
}

// The first variant is previewed in both modes, but only a rebuild also chooses it. A normal build
// needs a tap on a variant first, even for the one already in view.
void BuildMetaPopup::OnPopup() {
    if (CanvasGroup* group = cvsGroup.Get()) group->SetAlpha(1);
    UIManagerBase* ui = BuildMetaUIManager();
    if (ui) ui->SetIsAnyActing(true, "BuildMetaPopup::OnPopup");
    _cancelledBuild = false;
    if (isReBuilding) {
        // Matches the choice to the preview shown below, so the build button can work without a
        // tap.
        if (!_metaDatas.empty()) targetMetaSO = _metaDatas.front();
        if (Button* btn = buildBtn.Get()) btn->interactable = true;
    } else if (ui) {
        if (PopupScreen* list = ui->GetUI("SelectMeta")) list->ScreenOn(false, POPUP_FADE_SECONDS);
    }
    SetBtns();
    ShowPreview(0);
    if (!_metaDatas.empty()) MetaManager::Instance()->SetReplaceTargetMeta(_metaDatas.front().key);
    // Counterpart of the calls with true in OnClickExit, OnBuildingMomentEnd and the history's
    // callback.
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->FadeCvsBuilding(false);
}

// Unused variant buttons stay off even when on is true. Both callers pass false; the next opening
// turns the buttons on again through SetBtns, OnClickVariant or OnPopup, and the end of the show
// sequence.
void BuildMetaPopup::SetButtonsInteractable(bool on) {
    for (const Ref<Button>& btn : metaSelectBtns)
        if (btn) btn->interactable = on && btn->gameObject()->activeSelf();
    if (Button* btn = buildBtn.Get()) btn->interactable = on;
    if (Button* exit = exitBtn.Get()) exit->interactable = on;
}

void BuildMetaPopup::DoScreeOn(bool on) {
    CanvasGroup* group = cvsGroup.Get();
    if (!group) return;
    TweenManager::KillTarget(group, true);
    Tween& fade = FadeForScreenOn(on);
    if (on) {
        // No touches until the buttons have come up.
        group->blocksRaycasts = false;
        if (Button* exit = exitBtn.Get()) exit->interactable = false;
        // The variant buttons start 0.1 s apart and take 0.5 s, so the third lands at 0.7. The
        // build button grows from 0.55 to 0.8, where the particle fires on it, and the exit button
        // from 0.95 to 1.35. Touches come on when the whole sequence ends, so a longer step here
        // also delays them.
        Sequence& show = Sequence::Create();
        show.SetTarget(this).SetUpdate(true);
        for (size_t i = 0; i < metaSelectBtns.size(); ++i) {
            Button* btn = metaSelectBtns[i].Get();
            if (!btn) continue;
            // Full size at once: the button was shrunk to nothing while hidden and now arrives by
            // rising, not by growing.
            btn->transform()->SetLocalScale({1, 1, 1});
            show.Insert(0.1f * static_cast<float>(i),
                        Tweens::MoveAnchoredY(btn->rectTransform(), enabledPosY, 0.5f).SetEase(Ease::OutBack));
        }
        if (Button* btn = buildBtn.Get()) show.Insert(0.55f, Tweens::Scale(btn->transform(), 1.0f, 0.25f));
        Ref<BuildMetaPopup> self = this;
        show.InsertCallback(0.8f, [self] {
            BuildMetaPopup* p = self.Get();
            if (!p || !p->buildBtn || !EffectManager::HasInstance()) return;
            EffectManager::Instance()->GetParticle("MetaUIPop", p->buildBtn->transform()->position());
        });
        if (Button* exit = exitBtn.Get()) show.Insert(0.95f, Tweens::Scale(exit->transform(), 1.0f, 0.4f));
        show.OnComplete([self] {
            BuildMetaPopup* p = self.Get();
            if (!p) return;
            if (Button* exit = p->exitBtn.Get()) exit->interactable = true;
            // If the group has stopped being interactable in the meantime, touches stay blocked.
            if (CanvasGroup* g = p->cvsGroup.Get(); g && g->interactable) g->blocksRaycasts = true;
        });
    } else {
        ReturnRoomCamera();
        for (const Ref<Button>& ref : metaSelectBtns)
            if (Button* btn = ref.Get()) {
                Ref<Button> b = btn;
                const float down = disabledPosY;
                // The button drops below the screen only after it has shrunk to nothing, so the
                // jump is not seen, and the next opening finds it at its starting height. The
                // callback holds the button and a copy of the height, not the popup, so it does
                // not depend on the popup still existing.
                Tweens::Scale(btn->transform(), 0.0f, fadeDuration).SetUpdate(true).OnComplete([b, down] {
                    BuildMetaSetY(b.Get(), down);
                });
            }
        if (Button* btn = buildBtn.Get()) Tweens::Scale(btn->transform(), 0.0f, fadeDuration).SetUpdate(true);
        if (Button* exit = exitBtn.Get()) Tweens::Scale(exit->transform(), 0.0f, fadeDuration).SetUpdate(true);
    }
    if (fadeDuration <= 0) fade.Complete();
}

// Ends the close: hides what is left, runs the step Build may have left waiting, then handles a
// cancelled normal build.
void BuildMetaPopup::OnClose() {
    for (const Ref<Button>& btn : metaSelectBtns)
        if (btn) btn->transform()->SetLocalScale({0, 0, 1});
    if (Button* btn = buildBtn.Get()) btn->transform()->SetLocalScale({0, 0, 1});
    // Taken out and cleared before the call, so it runs once and may itself set a new one. The
    // explicit null is needed because a moved-from std::function has an unspecified state.
    std::function<void()> after = std::move(OnCloseAfterBuildAnyMeta);
    OnCloseAfterBuildAnyMeta = nullptr;
    if (after) after();
    if (Button* exit = exitBtn.Get()) exit->interactable = false;
    if (CanvasGroup* group = cvsGroup.Get()) group->SetAlpha(0);
    if (_cancelledBuild) {
        // A normal build given up: the pre-placed piece comes back while the lobby waits for it.
        _cancelledBuild = false;
        if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->BlockAllInteractForSeconds(CANCEL_BLOCK_SECONDS);
        MetaManager::Instance()->ActivateReplacingObj(true);
        if (ActivateRebuildButton) ActivateRebuildButton();
    }
    PopupScreen::OnClose();
}

// Runs the follow-up after the pop-out animation, or at once when no preview is visible. An empty
// follow-up is allowed. It is called even if the popup has gone, so a caller that needs the popup
// must check its own Ref.
void BuildMetaPopup::PopOutPreviewsThen(std::function<void()> then) {
    Ref<BuildMetaPopup> self = this;
    auto finish = [self, then = std::move(then)] {
        if (BuildMetaPopup* p = self.Get()) p->DiscardPreviews();
        if (then) then();
    };
    if (MetaBase* shown = prebuildObj.Get(); shown && shown->gameObject()->activeInHierarchy())
        shown->PlayActiveAnim(false, finish);
    else
        finish();
}

void BuildMetaPopup::OnClickBuild() {
    if (!targetMetaSO) return;
    // Nothing more to press while the preview pops out: a second press would build twice.
    SetButtonsInteractable(false);
    SoundManager::PlaySound("Button");
    // Copied before the reset, because the delayed Build needs it after targetMetaSO is empty. The
    // empty choice also makes another call return at the first line.
    const MetaSO target = *targetMetaSO;
    targetMetaSO.reset();
    MetaManager::Instance()->RemoveDefaultSettingObj(target.key);
    // The piece is the player's from the press on; the animations that follow only show it.
    KeepBuild(target);
    Ref<BuildMetaPopup> self = this;
    PopOutPreviewsThen([self, target] {
        if (BuildMetaPopup* p = self.Get()) p->Build(target);
    });
}

// A normal build only sets _cancelledBuild here; OnClose brings the old piece back when the close
// ends. A rebuild instead sends the standing variant through Build, with isReBuilding still set so
// that it is not counted as a new piece.
void BuildMetaPopup::OnClickExit() {
    // The frame's handler has played the sound and started the close.
    SetButtonsInteractable(false);
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->FadeCvsBuilding(true);
    if (!isReBuilding) {
        _cancelledBuild = true;
        PopOutPreviewsThen(nullptr);
        return;
    }
    // A rebuild given up: the variant that stood there is built again.
    std::optional<MetaSO> old;
    // The first variant flagged as built is the one to restore.
    for (const MetaSO& meta : _metaDatas)
        if (meta.buildData->isBuilt) {
            old = meta;
            break;
        }
    Ref<BuildMetaPopup> self = this;
    PopOutPreviewsThen([self, old] {
        BuildMetaPopup* p = self.Get();
        if (!p) return;
        if (old) {
            p->Build(*old);
            return;
        }
        // No variant was flagged as built, so there is nothing to place and only the rebuild mode
        // has to end.
        p->isReBuilding = false;
        if (p->ActivateRebuildButton) p->ActivateRebuildButton();
    });
}

// The order matters: the piece is flagged, then counted, then the count decides which save runs.
// With 5 pieces needed, the press that takes the count from 4 to 5 owes the reward, and an earlier
// one just saves. A rebuild changes neither count nor reward, since its spot was counted the first
// time.
void BuildMetaPopup::KeepBuild(const MetaSO& target) {
    MetaManager* m = MetaManager::Instance();
    m->BuildMeta(target, isReBuilding);
    UIManagerBase* ui = BuildMetaUIManager();
    if (!isReBuilding) {
        if (ui) ui->gameData.builtCountInRoom += 1;
        const RoomSO* roomSO = m->GetCurrentBuildingRoom();
        const std::string roomName = roomSO ? roomSO->name : std::string{};
        AnalyticsSystem::EventLog(
            "RoomBuild", {"RoomBuild_Level", PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault),
                          "RoomBuild_RoomName", roomName, "RoomBuild_RoomNumber", ui ? ui->gameData.roomIndex : 0,
                          "Prop_Id", fmt::format("{}_{}", roomName, target.id)});
    }
    // On disk before the preview pops out: a quit, or the app killed, during the animations keeps
    // the piece. The record's save writes the room's build file with it. The room's reward is owed
    // from the build that completes it (owing saves too), whatever happens before its press.
    if (ui && !isReBuilding && IsBuildComplete()) ui->OweReward(PackageData(ShowBuildHistoryPopup::kRoomRewardCoins));
    else if (ui) ui->SaveData();
    else m->SaveMetaBuildDatas();
    // Tells the Build that follows not to record the piece again, which would count it twice.
    // Build clears it.
    _buildKept = true;
}

// Reached after a press, after a rebuild is given up, or directly for a spot with one variant. In
// each case the piece is recorded exactly once, then placed under the room itself and not under
// the preview parent.
void BuildMetaPopup::Build(const MetaSO& target) {
    if (Button* btn = buildBtn.Get()) btn->interactable = false;
    // A spot of one variant and a rebuild given up come here straight; a press has kept it already.
    if (!_buildKept) KeepBuild(target);
    _buildKept = false;
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get())
        if (Transform* room = lobby->RoomTrm())
            if (MetaBase* piece = MetaBase::Place(target, room, target.key)) piece->Set(true, true, true);
    // target may refer to an element of _metaDatas or to targetMetaSO, so nothing below this point
    // may read it.
    _metaDatas.clear();
    targetMetaSO.reset();
    Ref<BuildMetaPopup> self = this;
    auto moment = [self] {
        if (BuildMetaPopup* p = self.Get()) p->StartRoutine(p->WaitBuildingMoment());
    };
    // A spot of one variant never opened the popup, and a cancelled rebuild may end after the close:
    // the moment then starts at once.
    if (IsShown() && !_cancelledBuild && (cvsGroup && cvsGroup->interactable)) {
        // Set before the close begins, because OnClose is what picks it up. The moment thus waits
        // for the popup to be gone.
        OnCloseAfterBuildAnyMeta = moment;
        ScreenOn(false, POPUP_FADE_SECONDS);
    } else {
        moment();
    }
}

// Holds only between the counting in KeepBuild and the reset in WaitBuildingMoment. Without a
// manager to ask, the room counts as unfinished.
bool BuildMetaPopup::IsBuildComplete() {
    UIManagerBase* ui = BuildMetaUIManager();
    if (!ui || !MetaManager::HasInstance()) return false;
    return ui->gameData.builtCountInRoom >= MetaManager::Instance()->GetNeedBuildCountPerRoom();
}

// Holds the interface still for BUILDING_MOMENT_SECONDS after a build, then either finishes the
// room or hands over to OnBuildingMomentEnd.
Routine BuildMetaPopup::WaitBuildingMoment() {
    UIManagerBase* ui = BuildMetaUIManager();
    IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
    if (ui) ui->SetIsAnyActing(true, "BuildMetaPopup::WaitBuildingMoment");
    if (lobby) lobby->WholeUIInteractableOn(false);
    // Kept in a local so that both halves of the routine, before and after the wait, follow the
    // same mode.
    const bool rebuilding = isReBuilding;
    // The count went up with the build's press (KeepBuild); the screens showing it follow now.
    if (!rebuilding && ui) {
        if (auto* list = ui->GetUI<SelectMetaPopup>("SelectMeta")) list->OnUpdateBuildUIs();
        if (lobby) lobby->RaiseUpdateBuildUIs();
    }
    co_await WaitForSeconds(BUILDING_MOMENT_SECONDS);
    // The interface and the lobby may have gone during the wait, so the earlier pointers are not
    // reused.
    ui = BuildMetaUIManager();
    lobby = Uplink<IMetaLobby>::Get();
    MetaManager* m = MetaManager::Instance();
    if (!rebuilding && IsBuildComplete() && ui) {
        if (PopupScreen* history = ui->GetUI("ShowBuildHistory")) {
            if (lobby) lobby->SetUpBuildHistory(m->GetCurrentBuildingRoom(), true);
            Ref<UIManagerBase> owner = ui;
            // The history's existing callback is kept and run first. The fade back and the reward
            // are chained after it, so they wait until the history calls back.
            std::function<void()> before = std::move(history->callback);
            history->callback = [before, owner] {
                if (before) before();
                if (IMetaLobby* l = Uplink<IMetaLobby>::Get()) l->FadeCvsBuilding(true);
                if (UIManagerBase* u = owner.Get()) u->GainReward(nullptr);
            };
            history->ScreenOn(true, POPUP_FADE_SECONDS);
        }
        // The listed room is still the finished one until the history closes; the build files know
        // which room they hold, so a save in between writes each to its own file.
        if (ui->gameData.roomIndex < m->GetRoomCount()) {
            // The completion test has been made by now; resetting the count earlier would have
            // hidden it. A room index of 3 becomes 4 and the count starts again from 0. Once the
            // index has reached the room count, both stay as they are.
            ui->gameData.builtCountInRoom = 0;
            ui->gameData.roomIndex += 1;
            if (lobby) lobby->RaiseUpdateBuildUIs();
        }
        isReBuilding = false;
        // Leaves without OnBuildingMomentEnd, which would fade the lobby back in while the history
        // is still playing.
        co_return;
    }
    OnBuildingMomentEnd();
}

// The spot list returns only after a normal build in an unfinished room; a rebuild goes back to
// the lobby without it. isReBuilding is cleared last because the first test here depends on it.
void BuildMetaPopup::OnBuildingMomentEnd() {
    UIManagerBase* ui = BuildMetaUIManager();
    IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
    if (!isReBuilding && !IsBuildComplete() && ui)
        if (PopupScreen* list = ui->GetUI("SelectMeta")) list->ScreenOn(true, POPUP_FADE_SECONDS);
    if (lobby) lobby->FadeCvsBuilding(true);
    if (ui) ui->SetIsAnyActing(false, "BuildMetaPopup::OnBuildingMomentEnd");
    if (ActivateRebuildButton) ActivateRebuildButton();
    isReBuilding = false;
}
