#pragma once
// The guided overlay of the three lesson stages: it dims the board, points a pulsing finger at the
// tile to take and, for the chained and locked lessons, types a hint into a speech box. Invisible
// buttons over the lesson's tiles take the touched tile through the board's tutorial take and
// advance the lesson; after the last step the overlay fades away and play is released.
// Sections: fields | lessons | overlay | step handlers.
#include "board/IStageTutorial.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

#include <functional>
#include <string>
#include <vector>

// While it lives it is the stage loader's lesson (Uplink<IStageTutorial>).
class Tutorial : public tn::Component, public IStageTutorial {
public:
    // --- Fields, in their declared order ---
    tn::Ref<tn::CanvasGroup> cvsGroup;
    static inline tn::Ref<Tutorial> Self;  // the scene's overlay
    tn::Ref<tn::GameObject> fingerAnimObj;
    tn::Ref<tn::Transform> descImgTrm;
    tn::Ref<tn::Text> descText;
    tn::Ref<tn::GameObject> panelObj_Basic, panelObj_Chained, panelObj_Locked;
    std::vector<tn::Ref<tn::Button>> tileBtns_Basic, tileBtns_Chained, tileBtns_Locked;
    std::vector<tn::Ref<tn::GameObject>> panels_Basic, panels_Chained, panels_Locked;

    // Timings of the overlay.
    static constexpr float kScreenOnTime = 0.5f;
    static constexpr float kScreenOffTime = 0.3f;
    static constexpr float kFingerPulse = 0.9f;  // each way
    static constexpr float kFingerSmall = 0.75f;
    static constexpr float kDescGrowTime = 0.5f;
    static constexpr float kTypeTimePerChar = 0.035f;
    // In a step panel: the images that draw the step's tiles again above the dim ("Lit0", "Lit1"...),
    // each with a child for the tile's chain or lock.
    static constexpr const char* kLitName = "Lit";
    static constexpr const char* kLitOverlayName = "LitOverlay";

    // --- Lessons (false when the scene has no overlay) ---
    static bool PlayIngameTutorial();
    static bool PlayChainedTutorial();
    static bool PlayLockedTutorial();
    // The lesson of a stage (1, 4 or 14); false for any other stage.
    static bool PlayForStage(int stage);
    // The stage loader's ask, answered by PlayForStage.
    bool PlayTutorial(int stage) override { return PlayForStage(stage); }

    // --- Overlay ---
    static void InitTutoPanel(const std::string& key, tn::GameObject* tutoPanelObj, tn::GameObject* firstActivePanel,
                              tn::Transform* btnTrm);
    void ScreenOn(bool on, std::function<void()> callback);
    void MoveFinger(tn::Transform* target);
    void WaitMapLoad(std::function<void()> callback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Begin(const std::string& key, tn::GameObject* tutoPanelObj, tn::GameObject* firstActivePanel,
               tn::Transform* btnTrm);
    // Every button of the lesson lies over a tile of the board now: the overlay is laid out for the
    // shipped lesson stage, and a lesson over another board could never end.
    bool FitsBoard(const std::vector<tn::Ref<tn::Button>>& buttons) const;
    static bool Play(int stage);
    // --- Step handlers ---
    void Step(const std::vector<tn::Ref<tn::GameObject>>& panels, size_t from,
              const std::vector<tn::Ref<tn::Button>>& buttons);
    void End(tn::GameObject* lastPanel);
    // Fills the step's lit images with the pictures of the tiles under them (hidden where none lies).
    void LightUp(tn::GameObject* step);
    static void Unlight(tn::GameObject* step);
    class TileBase* TileUnder(tn::Transform* spot) const;
    tn::Routine CoWaitFrame(std::function<void()> callback);
    bool _ending = false;  // the last step was taken; the overlay is fading out
};
