#pragma once
// One room's card in the collection: its picture, name and progress, a lock while the room lies
// ahead of the current one, the finished look once every spot is built, and the button that
// replays the room's build history.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "meta/RoomSO.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

class RoomUI : public tn::Component {
public:
    static constexpr const char* PICTURE_PATH = "Sprites/RoomSprites/Collection/";
    static constexpr const char* NAME_KEY = "public_{0}_roomName";

    tn::Ref<tn::GameObject> buildingUI;       // shown while the room is unfinished
    tn::Ref<tn::GameObject> buildCompleteUI;  // shown when finished
    tn::Ref<tn::Text> roomNameText;
    tn::Ref<tn::Text> buildProgressText;      // "{0}/{1}"
    tn::Ref<tn::Button> showBuildProgressBtn; // replays the history
    tn::Ref<tn::Image> roomImage;
    tn::Ref<tn::Image> lockImage;             // shown while the room lies ahead
    tn::Ref<tn::Slider> slider;               // progress fraction

private:
    int _maxProgess = 0;  // the room's spot count

public:
    void Init(const RoomSO& roomData, int curProgress, bool isUnLockedRoom);
    // A room just reached (0) loses its lock; then progress and the finished look.
    void UpdateUI(int curProgress);
    void UnLock();

    // Inspection (tests, the driver).
    int MaxProgress() const { return _maxProgess; }
    int Progress() const { return _curProgress; }
    bool IsLocked() const;
    bool IsComplete() const { return _maxProgess > 0 && _curProgress >= _maxProgess; }

private:
    void ShowProgress(int curProgress);
    void OnHistoryPressed();

    RoomSO _room;
    int _curProgress = 0;
    bool _buttonHooked = false;
};
