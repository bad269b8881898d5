#pragma once
// The house ad on screen: a full-screen promo panel on its own canvas above every scene, with a
// countdown and one close button ("closeBtn"). An interstitial's button unlocks when its countdown
// ends; a rewarded ad's button closes at any time, and reads "Collect" once the countdown has run
// out (only then does closing pay). Lives in the persistent scene and ticks its service each frame.
#include "core/Component.h"
#include "core/Ref.h"
#include "platform/AdKind.h"
#include "platform/HouseAdService.h"

#include <memory>
#include <string>

namespace tn {

class Button;
class GameObject;
class Image;
class Text;

class HouseAdOverlay : public Component {
public:
    // Builds the overlay object (closed) in the persistent scene.
    static HouseAdOverlay* Create(std::shared_ptr<HouseAdService::Link> link);

    void Open(AdKind kind, const std::string& unit, const std::string& placement, float seconds);
    bool isOpen() const { return _open; }
    AdKind kind() const { return _kind; }
    const std::string& placement() const { return _placement; }
    float remainingSeconds() const { return _remaining; }
    // A rewarded ad watched to the end: closing now pays.
    bool rewardReady() const { return _open && _kind == AdKind::Rewarded && _remaining <= 0; }
    // What the close button does when pressed (through the event system or directly).
    void PressClose();

    Button* closeBtn() const;
    Text* countdownText() const;
    Text* hintText() const;

protected:
    void Update() override;

private:
    void Build();
    void Refresh();

    std::shared_ptr<HouseAdService::Link> _link;
    bool _open = false;
    AdKind _kind = AdKind::Interstitial;
    std::string _unit;
    std::string _placement;
    float _remaining = 0;
    int _shownSeconds = -1;
    int _shownState = -1;

    Ref<GameObject> _panel;
    Ref<GameObject> _timer;
    Ref<Text> _countdownText;
    Ref<Text> _hintText;
    Ref<Button> _closeBtn;
    Ref<Image> _closeImage;
    Ref<Text> _closeLabel;
    Ref<Text> _closeLabelShadow;
};

} // namespace tn
