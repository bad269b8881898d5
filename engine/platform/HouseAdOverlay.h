#pragma once
// The house ad on screen: a full-screen promo panel on its own canvas above every scene, with a
// countdown and one close button ("closeBtn"). An interstitial's button unlocks when its countdown
// ends; a rewarded ad's button closes at any time, and reads "Collect" once the countdown has run
// out (only then does closing pay). Lives in the persistent scene and ticks its service each frame.
#include "core/Component.h"
#include "core/Math.h"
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
    // How the overlay is drawn. The game sets it once from its own look (its popup frame, dim,
    // face and colours) before the first ad; the defaults are the engine's plain stand-in.
    struct Look {
        Color dim{0, 0, 0, 0.5f};                 // over the screen behind the ad
        std::string cardSprite = "Sprites/Ads/Card";
        Vector2 cardBorder{0, 0};  // nine-slice insets (sides, top and bottom); 0 draws the sprite stretched
        std::string ribbonSprite = "Sprites/Ads/Ribbon";
        Vector2 ribbonBorder{0, 0};
        bool displayFace = false;                 // the rounded face for title, counters and buttons
        Color ink{0.353f, 0.227f, 0.133f, 1};     // text on the card
        Color hintInk{1, 1, 1, 1};                // the line on the dimmed screen below the card
        Color titleShade{0.435f, 0.29f, 0.173f, 1};
        Color badgeShade{0.31f, 0.33f, 0.54f, 1};
        Vector2 buttonBorder{0, 0};
        // The close button: waiting (not yet available), close, leave early, collect.
        std::string buttonSprites[4] = {"Sprites/Ads/ButtonGrey", "Sprites/Ads/ButtonBlue", "Sprites/Ads/ButtonPink",
                                        "Sprites/Ads/ButtonGreen"};
        Color buttonShades[4] = {{0.37f, 0.35f, 0.33f, 1}, {0.165f, 0.47f, 0.66f, 1}, {0.69f, 0.28f, 0.28f, 1},
                                 {0.24f, 0.54f, 0.2f, 1}};
    };
    static void SetLook(const Look& look);
    static const Look& CurrentLook();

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
