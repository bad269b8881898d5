#pragma once
// The variant popup: the spot's variants (up to three) previewed in the room one at a time, and the
// build button that builds the chosen one. It also serves a rebuild of a built spot, where closing
// without building puts the old variant back. After every build a building moment passes; the last
// spot of a room then plays the room's history.
#include "core/Ref.h"
#include "core/RectTransform.h"
#include "meta/MetaBase.h"
#include "meta/MetaSO.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class BuildMetaPopup : public PopupScreen {
public:
    static constexpr float DISABLED_POS_Y = -650;
    static constexpr float BUILDING_MOMENT_SECONDS = 3.0f;
    static constexpr float CANCEL_BLOCK_SECONDS = 2.5f;
    static constexpr float POPUP_FADE_SECONDS = 0.25f;

    std::array<tn::Ref<tn::Button>, 3> metaSelectBtns;
    std::array<tn::Ref<tn::Image>, 3> metaSelectImgs;  // each variant button's picture
    std::array<tn::Ref<tn::Image>, 3> checkMarkImgs;
    tn::Ref<tn::Button> buildBtn;
    // The build button's two looks: its colour while a press builds, grey (and no dimming) while
    // nothing is chosen yet. The template sets them; without them the button keeps its picture.
    struct BuildBtnLook {
        tn::SpriteRef sprite;
        tn::Color labelOutline = tn::Color::clear();
    };
    tn::Ref<tn::Text> buildText;
    BuildBtnLook buildBtnOnLook;
    BuildBtnLook buildBtnOffLook;
    std::vector<tn::Ref<MetaBase>> prebuildMetaList;
    tn::Ref<MetaBase> prebuildObj;
    std::vector<MetaSO> _metaDatas;
    std::optional<MetaSO> targetMetaSO;
    bool isReBuilding = false;
    float enabledPosY = 0;
    float disabledPosY = DISABLED_POS_Y;
    std::function<void()> OnCloseAfterBuildAnyMeta;
    std::function<void()> ActivateRebuildButton;
    // The bar holding the variant buttons: the room camera lifts a preview that would stand behind it.
    tn::Ref<tn::RectTransform> variantBar;
    static constexpr float CAMERA_FRAME_SECONDS = 0.4f;
    static constexpr float CAMERA_FRAME_MARGIN = 24;  // screen pixels between the preview and the bar

    void Init() override {}
    // Takes the spot's variants and makes their previews (hidden); the build button waits for a choice.
    BuildMetaPopup* Set(const std::vector<MetaSO>& metaDatas);
    // Places the chosen piece and starts the building moment; keeps the build first unless its
    // press already did.
    void Build(const MetaSO& target);
    // The build as the player's own at once: its flags (built, children unlocked), the room's count,
    // and the record and the room's build file saved.
    void KeepBuild(const MetaSO& target);
    void ReBuildSet() { isReBuilding = true; }
    bool IsBuildComplete();
    // The building moment after every build.
    tn::Routine WaitBuildingMoment();
    // Destroys the previews.
    void DiscardPreviews();
    // Shows preview i (hiding the one shown).
    void ShowPreview(int i);

    // The buttons, as a tap reaches them.
    void OnClickVariant(int i);
    void OnClickBuild();
    void OnClickExit();

protected:
    void Awake() override;
    void Update() override;
    void OnPopup() override;
    void DoScreeOn(bool on) override;
    void OnClose() override;

private:
    // Grey while the build button cannot be pressed, its colour once it can.
    void ShowBuildBtnLook();
    void SetBtns();
    void SetButtonsInteractable(bool on);
    // Pops the shown preview out, then destroys every preview and runs `then`.
    void PopOutPreviewsThen(std::function<void()> then);
    void OnBuildingMomentEnd();
    // Moves the room camera so the shown preview stands clear of the variant bar; back home on close.
    void FrameShownPreview();
    void ReturnRoomCamera();

    bool _cancelledBuild = false;  // closed without building in normal mode
    bool _buildKept = false;       // the press kept the build; Build only shows it
    std::optional<std::vector<float>> _buttonXs;  // the variant buttons' places as built
    std::optional<float> _roomCamHomeY;  // the camera's height before the popup moved it
};
