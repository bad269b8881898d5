#include "templates/TutorialTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/Transform.h"
#include "ingame/Tutorial.h"
#include "templates/Theme.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr float kTileBox = 112.0f;  // a button a little smaller than a tile

// Board tiles of the shipped lesson stages, in board units (the board camera is centred on 0, 0).
struct Spot {
    float x, y;
};
const std::vector<Spot> kBasicTiles{{-1, 0}, {0, 0}, {1, 0}};     // stage 1: the free bottom row
const std::vector<Spot> kChainedTiles{{-0.5f, 2.5f}, {-0.5f, 0.5f}};  // stage 4: the two chained pairs
// Stage 14: the tile that opens the lock. [0] takes the tap; [1], where the finger points, marks the
// same tile under it, so a tap on the finger lands on [0].
const std::vector<Spot> kLockedTiles{{1, -0.5f}, {1, -0.5f}};
const Spot kLockedTile{0, -0.5f};  // the locked tile itself, ringed while the lesson runs

Vector2 CanvasOf(Spot s) { return {s.x * TutorialTemplate::kCanvasUnitsPerTile, s.y * TutorialTemplate::kCanvasUnitsPerTile}; }

GameObject* Box(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, position, size);
    return go;
}

Image* AddImage(GameObject* go, const std::string& sprite, Color color, bool raycast) {
    auto* img = go->AddComponent<Image>();
    if (!sprite.empty()) img->sprite = Sprite::Load(sprite);
    img->SetColor(color);
    img->raycastTarget = raycast;
    return img;
}

// A dimmed full screen that swallows every touch outside the lesson's buttons.
GameObject* LessonPanel(const std::string& name, Transform* parent) {
    GameObject* panel = GameObject::CreateUI(name, parent);
    panel->rectTransform()->Stretch();
    GameObject* dim = GameObject::CreateUI("Dim", panel->transform());
    dim->rectTransform()->Stretch();
    AddImage(dim, "Sprites/Popup/Backdrop", Color::white(), true);
    panel->SetActive(false);
    return panel;
}

// One step: the tiles it asks for drawn again above the dim at full light (the lesson fills in
// their pictures), each with its ring.
GameObject* StepPanel(const std::string& name, Transform* parent, const std::vector<Spot>& rings) {
    GameObject* step = GameObject::CreateUI(name, parent);
    step->rectTransform()->Stretch();
    const float tile = TutorialTemplate::kCanvasUnitsPerTile;
    for (size_t i = 0; i < rings.size(); ++i) {
        GameObject* lit = Box(fmt::format("{}{}", Tutorial::kLitName, i), step->transform(), CanvasOf(rings[i]), {tile, tile});
        AddImage(lit, "", Color::clear(), false);
        AddImage(Box(Tutorial::kLitOverlayName, lit->transform(), {0, 0}, {tile, tile}), "", Color::clear(), false);
    }
    for (size_t i = 0; i < rings.size(); ++i)
        AddImage(Box(fmt::format("Ring{}", i), step->transform(), CanvasOf(rings[i]), {150, 150}),
                 "Sprites/UI/TutorialRing", Color::white(), false);
    step->SetActive(false);
    return step;
}

std::vector<Ref<Button>> TileButtons(const std::string& name, Transform* parent, const std::vector<Spot>& spots) {
    std::vector<Ref<Button>> buttons;
    // Later siblings take the tap first: build backwards so [0] lies on top of any button it shares a tile with.
    std::vector<GameObject*> made(spots.size());
    const Vector2 tip = Theme::LessonFingerTipShare * TutorialTemplate::kCanvasUnitsPerTile;
    for (size_t k = spots.size(); k-- > 0;) {
        made[k] = Box(fmt::format("{}{}", name, k), parent, CanvasOf(spots[k]), {kTileBox, kTileBox});
        AddImage(made[k], "", Color::clear(), true);
        // The finger points here (the button's first child): the tile's lower corner.
        Box("FingerSpot", made[k]->transform(), tip, {4, 4});
    }
    for (GameObject* go : made) buttons.emplace_back(go->AddComponent<Button>());
    return buttons;
}

} // namespace

Tutorial* TutorialTemplate::Build(Transform* canvasRoot) {
    GameObject* root = GameObject::CreateUI("Tutorial", canvasRoot);
    root->rectTransform()->Stretch();
    root->transform()->SetLocalScale({0, 0, 1});
    auto* group = root->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* tut = root->AddComponent<Tutorial>();
    tut->cvsGroup = group;
    Transform* r = root->transform();

    tut->panelObj_Basic = LessonPanel("Panel_Basic", r);
    for (size_t i = 0; i < kBasicTiles.size(); ++i)
        tut->panels_Basic.emplace_back(StepPanel(fmt::format("Step{}", i), tut->panelObj_Basic->transform(), {kBasicTiles[i]}));
    tut->tileBtns_Basic = TileButtons("TileButton_Basic", tut->panelObj_Basic->transform(), kBasicTiles);

    tut->panelObj_Chained = LessonPanel("Panel_Chained", r);
    for (size_t i = 0; i < kChainedTiles.size(); ++i) {
        const Spot pair{kChainedTiles[i].x + 1, kChainedTiles[i].y};
        tut->panels_Chained.emplace_back(
            StepPanel(fmt::format("Step{}", i), tut->panelObj_Chained->transform(), {kChainedTiles[i], pair}));
    }
    tut->tileBtns_Chained = TileButtons("TileButton_Chained", tut->panelObj_Chained->transform(), kChainedTiles);

    tut->panelObj_Locked = LessonPanel("Panel_Locked", r);
    tut->panels_Locked.emplace_back(StepPanel("Step0", tut->panelObj_Locked->transform(), {kLockedTiles[0], kLockedTile}));
    tut->tileBtns_Locked = TileButtons("TileButton_Locked", tut->panelObj_Locked->transform(), kLockedTiles);
    // Only [0] acts; the marker under it must not catch the tap.
    if (Image* marker = tut->tileBtns_Locked[1]->gameObject()->GetComponent<Image>()) marker->raycastTarget = false;

    // The caption above the board: one line in a cream speech box.
    GameObject* desc = Box("DescBox", r, {0, 640}, Theme::LessonCaptionSize);
    Image* box = AddImage(desc, "Sprites/Popup/Panel", Color::white(), false);  // the cream panel art
    // The panel art's own border, shared with every panel; the speech box draws its corners smaller.
    if (box->sprite) box->sprite->border = {64, 64, 64, 64};
    box->type = ImageType::Sliced;
    box->pixelsPerUnitMultiplier = 52.0f / 64.0f;
    GameObject* descText = Box("DescText", desc->transform(), {0, 0},
                               {Theme::LessonCaptionSize.x - 60, Theme::LessonCaptionSize.y - 30});
    auto* text = descText->AddComponent<Text>();
    text->SetFontSize(Theme::LessonCaptionTextSize);
    text->SetColor(Theme::Ink);
    text->SetAlignment(Alignment::MiddleCenter);
    text->raycastTarget = false;
    text->SetWrap(false);
    text->SetShrinkToFit(Theme::SmallestTextSize);  // a longer translation stays on its one line
    tut->descImgTrm = desc->transform();
    tut->descText = text;

    // The finger: its tip at the object's origin.
    GameObject* finger = Box("Finger", r, {0, 0}, {10, 10});
    AddImage(Box("Hand", finger->transform(), {4, -100}, {160, 200}), "Sprites/UI/TutorialFinger", Color::white(), false);
    finger->SetActive(false);
    tut->fingerAnimObj = finger;
    return tut;
}
