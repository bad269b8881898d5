#include "scenes/InGameScene.h"
#include "scenes/LevelEndWiring.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileChecker.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Transform.h"
#include "core/World.h"
#include "ingame/InGameUIManager.h"
#include "ingame/IngameUIController.h"
#include "ingame/ItemUI.h"
#include "physics2d/LayerMask.h"
#include "templates/TemplateKit.h"
#include "ui/Button.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "support/GameObjectPoolManager.h"
#include "templates/EffectTemplates.h"
#include "templates/RewardParticleTemplate.h"
#include "templates/RewardPopupTemplate.h"
#include "templates/TileTemplate.h"
#include "templates/TopBarTemplate.h"
#include "templates/Theme.h"
#include "templates/TutorialTemplate.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/HorizontalLayoutGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/WidthFit.h"

#include <fmt/format.h>

#include <string>

using namespace tn;

namespace {

constexpr int kTraySlots = 7;
const Vector3 kTileSortStart{-3.0f, -5.3f, 0};
const Vector3 kPutDownStart{-1.0f, -3.9f, 0};
const Vector3 kCameraPosition{0, 0, -10};

// The room's picture: drawn first by a camera of its own, one world unit a canvas unit, so the
// board's zoom leaves it alone and its cover fit reads in the canvas's own measure.
constexpr const char* kBackdropLayer = "Backdrop";
constexpr float kBackdropHalfHeight = 960;  // half the canvas's reference height
const Vector2 kBackdropAuthored{1080, 1920};

// The bars, canvas units. The top bar's row, laid out for the reference width and shrunk as a whole
// on narrower screens: the pause button, the level's name, the lives and the coins on the bar's one
// centre line; under the name its progress pips, under the coins the countdown of timed levels.
constexpr float kTopBarHeight = Theme::LevelTopBarHeight;
constexpr float kHudRowWidth = 1080;
constexpr float kHudRowY = -104;         // a little above the lobby's: the level's bar has a lower row
constexpr float kHudLowerRow = -190;     // the pips and the countdown
constexpr float kHudMargin = 32;
constexpr float kHudGap = 18;
// The name keeps further off the lives pill: the heart stands out of the pill's left end.
constexpr float kHudNameGap = 36;
constexpr float kPauseSize = 124;
constexpr float kPauseX = kHudMargin + kPauseSize / 2;
constexpr Vector2 kHudCoinPill{250, Theme::TopBarPillHeight};
constexpr float kHudCoinX = -kHudMargin - kHudCoinPill.x / 2;  // from the right edge
constexpr float kHudNameX = kPauseX + kPauseSize / 2 + kHudGap;  // where the name and the pips begin
constexpr float kHudNameHeight = 76;
constexpr float kHudNameSize = 52;
constexpr Vector2 kTimerPill{200, 50};
constexpr int kProgressSegments = 4;     // two per step: three sub-stages at most
constexpr Vector2 kSegmentSize{60, 22};
constexpr float kSegmentGap = 10;
// The bottom bar below the tray, with the boosters.
constexpr float kBottomBarHeight = 250;
constexpr float kBoosterY = 125;         // from the bar's bottom
constexpr float kBoosterStep = 280;
constexpr float kBoosterSize = 190;

SpriteRenderer* AddSprite(GameObject* go, const std::string& path, Vector2 size, int order) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load(path);
    sr->size = size;
    sr->sortingOrder = order;
    return sr;
}

GameObject* WorldObject(const std::string& name, Vector3 position, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    return go;
}

// The room's picture behind everything; returns it for the manager.
SpriteRenderer* BuildBackdrop() {
    const int layer = LayerMask::NameToLayer(kBackdropLayer);
    GameObject* camGo = WorldObject("BackdropCamera", kCameraPosition);
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = kBackdropHalfHeight;
    cam->backgroundColor = Theme::Paper;  // shows only where no picture loads
    cam->depth = -1;
    cam->cullingMask = layer >= 0 ? 1u << layer : 0u;

    GameObject* back = WorldObject("RoomBack", {0, 0, 0});
    GameObject* img = GameObject::Create("roomImg", back->transform());
    back->layer = img->layer = layer >= 0 ? layer : 0;
    SpriteRenderer* sr = AddSprite(img, InGameUIManager::ROOM_BACK_FALLBACK, kBackdropAuthored, -2000);
    return sr;
}

void BuildBoard() {
    GameObject* camGo = WorldObject("Main Camera", kCameraPosition);
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = InGameScene::BOARD_ORTHO_SIZE;
    cam->backgroundColor = Theme::Paper;
    cam->clearFlags = CameraClearFlags::Nothing;  // over the room's picture
    const int backdrop = LayerMask::NameToLayer(kBackdropLayer);
    if (backdrop >= 0) cam->cullingMask &= ~(1u << backdrop);

    // Behind the tiles: tiles draw at 20 x layer, tray tiles at 2000 and up.
    AddSprite(WorldObject("Tray", {0, kTileSortStart.y, 0}), "Sprites/Board/Tray", {7.125f, 1.03125f}, -900);  // 912 x 132 px art at 128 px a tile
}

InGameUIManager* BuildManagers(Transform*& tileSortStart, Transform*& putDownStart) {
    GameObject* sortStart = WorldObject("TileSortStart", kTileSortStart);
    for (int i = 0; i < kTraySlots; ++i) {
        GameObject* slot = GameObject::Create(fmt::format("Slot{}", i), sortStart->transform());
        slot->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
        AddSprite(slot, "Sprites/Board/TraySlot", {0.96f, 0.96f}, -800);
    }
    tileSortStart = sortStart->transform();
    putDownStart = WorldObject("PutDownStart", kPutDownStart)->transform();

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("GameObjectPoolManager")->AddComponent<GameObjectPoolManager>();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* sm = GameObject::Create("StageManager")->AddComponent<StageManager>();
    auto* ui = GameObject::Create("InGameUIManager")->AddComponent<InGameUIManager>();
    auto* checker = GameObject::Create("TileChecker")->AddComponent<TileChecker>();
    checker->_tileSortStart = tileSortStart;
    checker->_putDownStart = putDownStart;
    gm->Connect(*sm, *checker);  // the board takes its tiles straight to its tray
    ui->tileChecker = checker;
    return ui;
}

// A bar across the whole width at the top (`top`) or bottom edge of the canvas.
RectTransform* Bar(const std::string& name, Transform* root, bool top, float height, const std::string& sprite) {
    GameObject* go = GameObject::CreateUI(name, root);
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rt->SetPivot({0.5f, top ? 1.0f : 0.0f});
    rt->SetSizeDelta({0, height});
    rt->SetAnchoredPosition({0, 0});
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    if (img->sprite) img->sprite->border = {64, top ? 64.0f : 40.0f, 64, top ? 40.0f : 64.0f};  // the rounded edge
    img->type = ImageType::Sliced;
    img->raycastTarget = true;  // an opaque bar keeps touches off the board beneath it
    return rt;
}

Image* AddImage(GameObject* go, const std::string& sprite, bool raycast = false) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    img->preserveAspect = true;
    img->raycastTarget = raycast;
    return img;
}

void BuildHeadsUp(InGameUIManager* ui) {
    GameObject* canvasGo = GameObject::CreateUI("InGameCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();
    ui->SetRootCanvas(root);
    auto* hud = canvasGo->AddComponent<IngameUIController>();

    RectTransform* top = Bar("TopBar", root, true, kTopBarHeight, Theme::LevelTopBarSprite);
    hud->topUI = top;
    GameObject* rowGo = TemplateKit::Box("TopRow", top, {0.5f, 1}, {0, 0}, {kHudRowWidth, kTopBarHeight});
    rowGo->rectTransform()->SetPivot({0.5f, 1});
    rowGo->AddComponent<WidthFit>()->width = kHudRowWidth;
    Transform* row = rowGo->transform();

    GameObject* pause = TemplateKit::Box("optionBtn", row, {0, 1}, {kPauseX, kHudRowY}, {kPauseSize, kPauseSize});
    AddImage(pause, "Sprites/InGame/PauseButton", true);
    hud->optionBtn = pause->AddComponent<Button>();

    // From the right: the coins, then the lives; the name takes what is left beside the pause button.
    TopBarTemplate::Counter coins = TopBarTemplate::BuildCounter("CoinCounter", row, {1, 1}, {kHudCoinX, kHudRowY}, kHudCoinPill,
                                                                 Theme::CoinSprite, "CoinIcon", "CoinText");
    ui->ingameCoinUITrm = coins.icon;
    ui->ingameCoinText = coins.text;
    ui->ingameCoinText->SetShrinkToFit(34);
    const Vector2 lives = TopBarTemplate::LevelLivesSize();
    const float livesX = kHudCoinX - kHudCoinPill.x / 2 - kHudGap - lives.x / 2;
    TopBarTemplate::BuildLevel(row, {1, 1}, {livesX, kHudRowY});
    const float nameWidth = kHudRowWidth + livesX - lives.x / 2 - kHudNameGap - kHudNameX;

    GameObject* stage = TemplateKit::Box("StageText", row, {0, 1}, {kHudNameX + nameWidth / 2, kHudRowY}, {nameWidth, kHudNameHeight});
    ui->stageText = TemplateKit::Label(stage, "Level", kHudNameSize, Theme::Ink, Alignment::MiddleLeft);
    ui->stageText->SetShrinkToFit(Theme::SmallestTextSize + 8);

    // The sub-stage progress line: segments laid out from the left, only the shown ones.
    GameObject* line = TemplateKit::Box("StageProgress", row, {0, 1}, {kHudNameX + nameWidth / 2, kHudLowerRow},
                                        {nameWidth, kSegmentSize.y});
    auto* pips = line->AddComponent<HorizontalLayoutGroup>();
    pips->spacing = kSegmentGap;
    pips->childAlignment = Alignment::MiddleLeft;
    for (int i = 0; i < kProgressSegments; ++i) {
        GameObject* seg = TemplateKit::Box(fmt::format("bgImage{}", i), line->transform(), {0, 0.5f}, {0, 0}, kSegmentSize);
        Image* bg = AddImage(seg, "Sprites/InGame/ProgressSegment");
        bg->preserveAspect = false;
        GameObject* fillGo = GameObject::CreateUI(fmt::format("fillImage{}", i), seg->transform());
        fillGo->rectTransform()->Stretch();
        Image* fill = AddImage(fillGo, "Sprites/InGame/ProgressFill");
        fill->preserveAspect = false;
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        fill->SetFillAmount(0);
        hud->bgImages.emplace_back(bg);
        hud->fillImages.emplace_back(fill);
        seg->SetActive(false);
        fillGo->SetActive(false);
    }

    // The countdown of timed levels, under the coins.
    GameObject* timer = TemplateKit::Box("levelUI", row, {1, 1}, {kHudCoinX, kHudLowerRow}, kTimerPill);
    TopBarTemplate::Pill(timer);
    GameObject* clock = TemplateKit::Box("Clock", timer->transform(), {0, 0.5f}, {34, 1}, {48, 48});
    AddImage(clock, "Sprites/InGame/Clock");
    GameObject* time = TemplateKit::Box("timerText", timer->transform(), {0, 0.5f}, {120, 1}, {120, 46});
    hud->timerText = TemplateKit::Label(time, "01:05", 38, Theme::Ink, Alignment::MiddleCenter);
    hud->timerText->SetShrinkToFit(Theme::SmallestTextSize + 6);
    hud->levelUI = timer;
    timer->SetActive(false);

    RectTransform* bottom = Bar("BottomBar", root, false, kBottomBarHeight, "Sprites/InGame/BottomBar");
    hud->bottomUI = bottom;

    // The notice over the board ("This level could not be loaded" and its choices) in the popups'
    // frame: the screen dimmed behind a cream panel, ink in the display face. The panel itself draws
    // nothing, so its dim and its face come first among its children and the buttons added later
    // stand on top.
    GameObject* panel = TemplateKit::Box("Message", root, {0.5f, 0.5f}, {0, 180}, {840, 170});
    GameObject* dim = TemplateKit::Box("Dim", panel->transform(), {0.5f, 0.5f}, {0, -180}, {8000, 8000});
    auto* dimImage = dim->AddComponent<Image>();
    dimImage->SetColor(Theme::Dim);
    dimImage->raycastTarget = true;  // the empty board behind takes no touches while the notice is up
    GameObject* face = GameObject::CreateUI("Face", panel->transform());
    face->rectTransform()->Stretch();
    auto* faceImage = face->AddComponent<Image>();
    faceImage->sprite = Sprite::Load("Sprites/Popup/Panel");
    if (faceImage->sprite) faceImage->sprite->border = {64, 64, 64, 64};
    faceImage->type = ImageType::Sliced;
    faceImage->raycastTarget = false;
    GameObject* message = TemplateKit::Box("MessageText", panel->transform(), {0.5f, 0.5f}, {0, 0}, {800, 150});
    ui->messageText = TemplateKit::Label(message, "", 58, Theme::Ink, Alignment::MiddleCenter);
    ui->messagePanel = panel->transform();
    ui->retryOutline = Theme::GreenDark;
    ui->nextOutline = Theme::BlueDark;
    panel->SetActive(false);
}

// The three booster buttons on the bottom bar, in the order PutDown, Shuffle, Undo; each shows
// how many the player owns. The manager connects their actions and refreshes them.
void BuildBoosters(InGameUIManager* ui, Transform* bar) {
    const eRewardType types[] = {eRewardType::PutDown, eRewardType::Shuffle, eRewardType::Undo};
    const char* names[] = {"PutDown", "Shuffle", "Undo"};
    float x = -kBoosterStep;
    for (int i = 0; i < 3; ++i) {
        const std::string name = names[i];
        GameObject* go = TemplateKit::Box(name + "Item", bar, {0.5f, 0}, {x, kBoosterY}, {kBoosterSize, kBoosterSize});
        x += kBoosterStep;
        auto* frame = go->AddComponent<Image>();
        frame->sprite = Sprite::Load("Sprites/UI/Button");
        frame->SetColor(Theme::Wood);
        auto* button = go->AddComponent<Button>();
        GameObject* iconGo = TemplateKit::Box("Icon", go->transform(), {0.5f, 0.5f}, {0, 6}, {140, 140});
        auto* icon = iconGo->AddComponent<Image>();
        icon->sprite = Sprite::Load("ItemIcons/" + name);
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        GameObject* badge = TemplateKit::Box("Count", go->transform(), {1, 1}, {-14, -14}, {76, 76});
        auto* disc = badge->AddComponent<Image>();
        disc->sprite = Sprite::Load("Sprites/UI/Disc");
        disc->SetColor(Theme::Green);
        disc->raycastTarget = false;
        GameObject* countGo = TemplateKit::Box("CountText", badge->transform(), {0.5f, 0.5f}, {0, 2}, {76, 70});
        Text* count = TemplateKit::Label(countGo, "0", 44, Theme::White, Alignment::MiddleCenter);
        count->SetOutline(Theme::GreenDark, 44 * Theme::OutlineShare);

        auto* item = go->AddComponent<ItemUI>();
        item->btn = button;
        item->countText = count;
        item->countUI = badge->transform();
        item->SetManager(ui);
        item->Set(types[i]);
        ui->itemUIList.emplace_back(item);
    }
}

} // namespace

void InGameScene::Register() {
    TileTemplate::Register();
    EffectTemplates::Register();
    RewardParticleTemplate::Register();
    RewardPopupTemplate::Register();
    PopupTemplates::Register();
    SceneManager::Register(NAME, [](Scene&) { Build(true); });
}

InGameUIManager* InGameScene::Build(bool startLevel) {
    // Every field is set before any Awake runs, as in a saved scene.
    BuildScope scope;
    SpriteRenderer* room = BuildBackdrop();
    BuildBoard();
    Transform* tileSortStart = nullptr;
    Transform* putDownStart = nullptr;
    InGameUIManager* ui = BuildManagers(tileSortStart, putDownStart);
    ui->roomImg = room;
    BuildHeadsUp(ui);
    BuildBoosters(ui, ui->RootCvs()->GetComponent<IngameUIController>()->bottomUI.Get());
    // The lessons of stages 1, 4 and 14 draw over the heads-up and under the popups.
    TutorialTemplate::Build(ui->RootCvs());
    // (The overlay is the stage loader's lesson while it lives: Uplink<IStageTutorial>.)
    LevelEndWiring::Install(*ui);
    ui->startLevelOnStart = startLevel;
    return ui;
}
