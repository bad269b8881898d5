#pragma once
// The lobby scene's UI manager: the room's parents and camera, the set-up once the scene change
// hands the scene over (room parents fitted to the screen, a finished room giving way to the next,
// the room listed, the popups built, the widgets initialised), the chain of popups offered when
// the lobby opens, the grant of rewards queued for the lobby and the preview of an unstarted room,
// and the switches that keep the lobby from taking touches while something plays. One per lobby
// scene; the room pieces below this folder reach it through Uplink<IMetaLobby>.
// Sections: fields | busy flag and set-up | main UI switches | opening popups | room hooks.
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "meta/IMetaLobby.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "routine/Routine.h"
#include "ui/CanvasGroup.h"
#include "uiframework/InitializeUI.h"
#include "uiframework/UIManagerBase.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class MetaManager;
class ResolutionController;
class ShowBuildHistoryPopup;

class LobbyUIManager : public UIManagerBase {
public:
    static constexpr float AUTHORED_ASPECT = 0.5625f;  // 9 : 16, the room as drawn
    static constexpr float CALLBACK_DELAY_SECONDS = 0.1f;
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float POPUP_FADE_SECONDS = 0.25f;
    static constexpr int SHADOW_API_LEVEL = 27;  // above it the room casts shadows
    static constexpr const char* SHOW_BUILD_HISTORY = "ShowBuildHistory";

    // --- Fields, after the base's ---
    // The scene's manager; looked up among the scene's objects when not set, null outside the lobby.
    static LobbyUIManager* Instance();

    tn::Ref<tn::Camera> roomCam;  // draws the room
    bool roomLightCastsShadows = false;  // the room's light (the renderer has no shadows to cast)
    tn::Ref<tn::CanvasGroup> cvsGroup_FadeWithBuild;        // the main UI, faded while a piece is built
    tn::Ref<tn::CanvasGroup> cvsGroup_FadeWithShowHistory;  // faded while a room's history plays
    tn::Ref<ResolutionController> resolutionController;
    std::vector<tn::Ref<InitializeUI>> initUIs;  // initialised in order at set-up
    tn::Ref<tn::Transform> roomTrm;                // built pieces and the preview
    tn::Ref<tn::Transform> defaultSettingRoomTrm;  // pre-placed pieces
    tn::Ref<tn::Transform> prebuildObjTrm;         // variant previews of the build popup
    tn::Ref<PopupScreen> showBuildHistoryPopup;    // a scene object, added to the popups by name
    tn::Ref<tn::SpriteRenderer> roomBackdrop;      // the current room's empty picture, set at set-up

    // Registered by the page swiper: turns to a page.
    std::function<void(int page, bool bPlayedByButton)> SwipePage;
    // Raised when the build count or the room changes (spot list, level entry).
    tn::Event<> UpdateBuildUIs;
    // Registered by the level entry screen.
    std::function<void(bool)> UpdateStarterPackUI;

    // The opening popup chain: each step receives the next as its callback.
    std::deque<std::function<void(std::function<void()>)>> exposePopupActionQueue;

    // --- Busy flag and set-up ---
    bool IsAnyActing() const override { return UIManagerBase::IsAnyActing(); }
    void SetIsAnyActing(bool on, std::string_view writer) override { UIManagerBase::SetIsAnyActing(on, writer); }
    // Not acting and no popup open.
    bool CanAct() const;
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override;
    bool IsLobbyScene() const override { return true; }
    tn::CanvasGroup* LobbyBuildingCanvasGroup() const override { return cvsGroup_FadeWithBuild.Get(); }
    // The scale of the room parents on a screen of this width over height (1 at 9 : 16).
    static float RoomScaleForAspect(float ratio);
    // The record's room advance at lobby entry: a complete room that is not the last gives way.
    void CheckRoomBuildCompletedAndCanLoadNextRoom();
    bool isInitialized() const { return _initialized; }
    void SetRootCanvas(tn::Transform* canvas) { rootCvs = canvas; }

    // --- Main UI switches ---
    // Whether the main UI takes touches (its blocks-touches flag only).
    void WholeUIInteractableOn(bool on);
    // Touch flags to `on` at once, alpha to 1 or 0 over 0.5 s (a running fade is stopped).
    void FadeCvs(tn::CanvasGroup* cvsGroup, bool on);
    void FadeCvsBuilding(bool on);
    void FadeCvsShowHistory(bool on);
    // Busy and untouchable for `blockTime` seconds.
    void BlockAllInteractForSeconds(float blockTime);

    // --- Opening popups ---
    void ExposePopups();
    void ExposeNoticePopup(std::function<void()> callback);
    void ExposeCrossPromotion(std::function<void()> callback);
    void ExposeEndlessGiftPopup(std::function<void()> callback);
    // Rewards queued for the lobby fly in, then an unstarted room previews itself.
    void OnCompleteOpeningPopups();

    // --- Room hooks ---
    // What the room pieces reach through Uplink<IMetaLobby> while this lobby lives. The interface's
    // SwipePage would clash with the field of that name, so a small member answers for the manager.
    IMetaLobby* MetaLobby() { return &_metaLobby; }
    // A turn asked by the rooms (the daily bonus page after the first preview) comes as the hold
    // they set ends; it waits until the lobby can act rather than being refused.
    void SwipePageWhenFree(int page, bool bPlayedByButton);
    bool HasPendingSwipe() const { return _pendingSwipePage >= 0; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    class MetaLobbyAnswer final : public IMetaLobby {
    public:
        explicit MetaLobbyAnswer(LobbyUIManager& owner) : _owner(owner) {}
        tn::Transform* RoomTrm() override { return _owner.roomTrm.Get(); }
        tn::Transform* DefaultSettingRoomTrm() override { return _owner.defaultSettingRoomTrm.Get(); }
        tn::Camera* RoomCam() override { return _owner.roomCam.Get(); }
        void BlockAllInteractForSeconds(float seconds) override { _owner.BlockAllInteractForSeconds(seconds); }
        void SwipePage(int page, bool bPlayedByButton) override { _owner.SwipePageWhenFree(page, bPlayedByButton); }
        tn::Transform* PrebuildObjTrm() override { return _owner.prebuildObjTrm.Get(); }
        void WholeUIInteractableOn(bool on) override { _owner.WholeUIInteractableOn(on); }
        void FadeCvsBuilding(bool on) override { _owner.FadeCvsBuilding(on); }
        void FadeCvsShowHistory(bool on) override { _owner.FadeCvsShowHistory(on); }
        void ShowRoomBackdrop(const RoomSO* room) override { _owner.ShowRoomBackdrop(room); }
        void RaiseUpdateBuildUIs() override { _owner.UpdateBuildUIs.Invoke(); }
        void SetUpBuildHistory(RoomSO* room, bool bLoadNewRoomAfterShowBuildHistory) override;
        tn::EventToken SubscribeUpdateBuildUIs(std::function<void()> handler) override {
            return _owner.UpdateBuildUIs += std::move(handler);
        }
        void UnsubscribeUpdateBuildUIs(tn::EventToken token) override { _owner.UpdateBuildUIs -= token; }

    private:
        LobbyUIManager& _owner;
    };

    tn::Routine CoAfterSetUp(std::function<void()> callback);
    tn::Routine CoBlockAllInteractForSeconds();
    tn::Routine CoSwipePageWhenFree();
    void RunPendingSwipe();
    void RunNextOpeningStep();
    void FitRoomParents();
    // The empty picture of `room`, of the current room when null.
    void ShowRoomBackdrop(const RoomSO* room = nullptr);

    MetaLobbyAnswer _metaLobby{*this};
    tn::Ref<MetaManager> _metaManager;
    tn::RoutineHandle _blockRoutine;
    double _blockUntil = 0;  // game time at which the longest running block ends
    int _pendingSwipePage = -1;  // a turn asked while the lobby was held
    bool _pendingSwipeByButton = false;
    tn::RoutineHandle _pendingSwipeRoutine;
    bool _initialized = false;
    static inline tn::Ref<LobbyUIManager> _Instance;
    friend void RegisterLobbyUIManagerStatics();
};
