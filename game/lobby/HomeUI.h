#pragma once
// The rebuild buttons of the home screen: one small button over every built piece of a started
// room, shown only on the rebuild page. A tap opens the variant popup in rebuild mode for that
// piece's spot and takes the piece away. Buttons are recycled through an idle queue.
#include "core/Ref.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "uiframework/InitializeUI.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class LobbyUIManager;
class MetaManager;
class SwipeUI;

class HomeUI : public InitializeUI {
public:
    static constexpr const char* SOUND = "ReBuildBtn";
    static constexpr const char* REBUILD_POPUP = "BuildMeta";  // the variant popup
    static constexpr float FADE_SECONDS = 1.0f;
    // Canvas units: between two rebuild badges, and between a badge and the screen edge.
    static constexpr float BADGE_GAP = 8;
    static constexpr float EDGE_MARGIN = 12;
    static constexpr float POPUP_FADE_SECONDS = 0.25f;

    tn::Ref<tn::Camera> roomCam;
    // The page row: the buttons show only on the rebuild page (none set: shown wherever asked).
    tn::Ref<SwipeUI> swipeUI;
    tn::Ref<tn::Transform> roomTrm;       // its children are the built pieces
    tn::Ref<tn::Transform> btnParentTrm;  // parent of the buttons
    // The button template: makes one button under the parent given.
    std::function<tn::Button*(tn::Transform* parent)> reBuildBtnPrefab;
    std::vector<tn::Ref<tn::Button>> reBuildBtnList;  // in use
    std::deque<tn::Ref<tn::Button>> reBuiltBtnQueue;  // idle
    tn::Ref<tn::Canvas> cvs;
    // Stands in for the variant popup (tests): puts it into rebuild mode for the spot of that name
    // and opens it; true when it opened. While empty the lobby's own variant popup does it.
    std::function<bool(const std::string& spotKey)> openRebuildPopup;

    void Init() override;
    void MakeBtns();
    tn::Button* AddBtn(tn::Transform* target);
    void ClearBtns();
    tn::Button* GetRebuildBtn();
    void ReuseBtn(tn::Button* button, bool isExecutingClearFunction);
    void FadeBtn(tn::Button* button, bool on);
    void FadeBtns(bool on);
    // After a build: a button over the newest piece unless it has one, then all shown.
    void ActivateRebuildButton();
    // The piece a button stands over (null when it stands over none).
    tn::Transform* TargetOf(const tn::Button* button) const;

protected:
    void OnDestroy() override;

private:
    tn::Routine CoRegisterAfterAFrame();
    void OnRebuildTap(tn::Button* button);
    void Place(tn::Button* button, tn::Transform* target);

    tn::Ref<LobbyUIManager> _uiManager;
    tn::Ref<MetaManager> _metaManager;
    std::vector<std::pair<tn::Ref<tn::Button>, tn::Ref<tn::Transform>>> _targets;
    bool _registered = false;
};
