#pragma once
// One card of the spot list: the picture of a spot's first variant, and either the build word (the
// spot is open) or the level it waits for under a cover (locked). A spot opens once its first
// variant's minLevel is below the next level to play ("StageIndex").
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "meta/MetaSO.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <functional>
#include <vector>

class MetaUI : public tn::Component {
public:
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_SECONDS = 0.2f;

    std::vector<MetaSO> _metaDatas;
    tn::Ref<tn::Image> metaImg;
    tn::Ref<tn::Text> hardCostText;
    tn::Ref<tn::Text> preConditionText;
    tn::Ref<tn::Transform> buildBlocker;
    tn::Ref<tn::Image> showBuildableMark;
    tn::Ref<tn::Button> buildMetaBtn;
    std::function<void()> SetCurSelectedMetaUIData;
    bool isPressed = false;

    void Set(const std::vector<MetaSO>& metaDatas, std::function<void()> onclickFunction);
    // Open or locked by the level, as Set shows it; true when open.
    bool CheckBuildable();
    // Back to the pool: hidden and empty.
    void ResetData();
    // The card's button.
    void OnClickBuildMetaBtn();
    // The spot's first variant's picture: "Sprites/MetaSprites/<room>/<resource name>".
    static std::string PicturePath(const std::string& roomName, const MetaSO& meta);

protected:
    void Awake() override;

private:
    void AfterPulse();
};
