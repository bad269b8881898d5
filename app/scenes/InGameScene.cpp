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
#include "templates/TutorialTemplate.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/HorizontalLayoutGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <fmt/format.h>

#include <string>

using namespace tn;

namespace {

constexpr int kTraySlots = 7;
const Vector3 kTileSortStart{-3.0f, -5.3f, 0};
const Vector3 kPutDownStart{-1.0f, -3.9f, 0};
const Vector3 kCameraPosition{0, 0, -10};

// Warm palette.
constexpr Color kPaper = Color::FromRGB(0xF6E6CF);
constexpr Color kInk = Color::FromRGB(0x5A3A22);
constexpr Color kToast = Color::FromRGB(0x6B4A35, 0.9f);
constexpr Color kWood = Color::FromRGB(0x9E6D44);
constexpr Color kGoGreen = Color::FromRGB(0x5DBB4A);
constexpr Color kGoGreenDark = Color::FromRGB(0x3E8A32);

// The room's picture: drawn first by a camera of its own, one world unit a canvas unit, so the
// board's zoom leaves it alone and its cover fit reads in the canvas's own measure.
constexpr const char* kBackdropLayer = "Backdrop";
constexpr float kBackdropHalfHeight = 960;  // half the canvas's reference height
const Vector2 kBackdropAuthored{1080, 1920};

// The bars, canvas units. The top bar: the pause button on the left over both rows, the level's
// name above its progress line, the coins above the countdown on the right.
constexpr float kTopBarHeight = 240;
constexpr float kTopRow = -80;
constexpr float kLowerRow = -176;
constexpr float kPauseX = 100;
constexpr float kPauseSize = 136;
constexpr float kLeftColumnX = 200;      // where the name and the progress line begin
constexpr float kLeftColumnWidth = 360;
constexpr float kRightColumnX = -160;    // centre of the coin and timer pills from the right edge
constexpr Vector2 kCoinPill{260, 92};
constexpr Vector2 kTimerPill{260, 80};
constexpr float kLivesPillX = 680;       // the lives pill between the name column and the coins
constexpr int kProgressSegments = 4;     // two per step: three sub-stages at most
constexpr Vector2 kSegmentSize{78, 30};
constexpr float kSegmentGap = 12;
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

Image* AddPanel(GameObject* go, Color color) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load("Sprites/UI/Panel");
    if (img->sprite) img->sprite->border = {32, 32, 32, 32};
    img->type = ImageType::Sliced;
    img->SetColor(color);
    img->raycastTarget = false;  // the board below takes the touches
    return img;
}

// The room's picture behind everything; returns it for the manager.
SpriteRenderer* BuildBackdrop() {
    const int layer = LayerMask::NameToLayer(kBackdropLayer);
    GameObject* camGo = WorldObject("BackdropCamera", kCameraPosition);
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = kBackdropHalfHeight;
    cam->backgroundColor = kPaper;  // shows only where no picture loads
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
    cam->backgroundColor = kPaper;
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

// A lighter pill for a counter on the top bar.
Image* AddPill(GameObject* go) {
    Image* img = AddImage(go, "Sprites/InGame/CounterPill");
    img->preserveAspect = false;
    if (img->sprite) img->sprite->border = {44, 40, 44, 40};
    img->type = ImageType::Sliced;
    return img;
}

void BuildHeadsUp(InGameUIManager* ui) {
    GameObject* canvasGo = GameObject::CreateUI("InGameCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();
    ui->SetRootCanvas(root);
    auto* hud = canvasGo->AddComponent<IngameUIController>();

    RectTransform* top = Bar("TopBar", root, true, kTopBarHeight, "Sprites/InGame/TopBar");
    hud->topUI = top;

    GameObject* pause = TemplateKit::Box("optionBtn", top, {0, 1}, {kPauseX, (kTopRow + kLowerRow) / 2}, {kPauseSize, kPauseSize});
    AddImage(pause, "Sprites/InGame/PauseButton", true);
    hud->optionBtn = pause->AddComponent<Button>();

    GameObject* stage = TemplateKit::Box("StageText", top, {0, 1}, {kLeftColumnX + kLeftColumnWidth / 2, kTopRow},
                              {kLeftColumnWidth, 92});
    ui->stageText = TemplateKit::Label(stage, "Level", 54, kInk, Alignment::MiddleLeft);
    ui->stageText->SetShrinkToFit(36);

    // The sub-stage progress line: segments laid out from the left, only the shown ones.
    GameObject* line = TemplateKit::Box("StageProgress", top, {0, 1}, {kLeftColumnX + kLeftColumnWidth / 2, kLowerRow},
                             {kLeftColumnWidth, kSegmentSize.y});
    auto* row = line->AddComponent<HorizontalLayoutGroup>();
    row->spacing = kSegmentGap;
    row->childAlignment = Alignment::MiddleLeft;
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

    GameObject* coins = TemplateKit::Box("CoinCounter", top, {1, 1}, {kRightColumnX, kTopRow}, kCoinPill);
    AddPill(coins);
    GameObject* coin = TemplateKit::Box("CoinIcon", coins->transform(), {0, 0.5f}, {46, 0}, {78, 78});
    AddImage(coin, "Sprites/InlineIcons/Coin");
    ui->ingameCoinUITrm = coin->transform();
    GameObject* coinText = TemplateKit::Box("CoinText", coins->transform(), {0, 0.5f}, {165, 2}, {150, 84});
    ui->ingameCoinText = TemplateKit::Label(coinText, "0", 52, kInk, Alignment::MiddleCenter);
    ui->ingameCoinText->SetShrinkToFit(34);

    // The lives, compact: the heads-up keeps its own coins.
    TopBarTemplate::BuildLevel(top, kLivesPillX, (kTopRow + kLowerRow) / 2);

    // The countdown of timed levels.
    GameObject* timer = TemplateKit::Box("levelUI", top, {1, 1}, {kRightColumnX, kLowerRow}, kTimerPill);
    AddPill(timer);
    GameObject* clock = TemplateKit::Box("Clock", timer->transform(), {0, 0.5f}, {44, 0}, {64, 64});
    AddImage(clock, "Sprites/InGame/Clock");
    GameObject* time = TemplateKit::Box("timerText", timer->transform(), {0, 0.5f}, {160, 2}, {160, 72});
    hud->timerText = TemplateKit::Label(time, "01:05", 48, kInk, Alignment::MiddleCenter);
    hud->levelUI = timer;
    timer->SetActive(false);

    RectTransform* bottom = Bar("BottomBar", root, false, kBottomBarHeight, "Sprites/InGame/BottomBar");
    hud->bottomUI = bottom;

    GameObject* panel = TemplateKit::Box("Message", root, {0.5f, 0.5f}, {0, 180}, {840, 170});
    AddPanel(panel, kToast);
    GameObject* message = TemplateKit::Box("MessageText", panel->transform(), {0.5f, 0.5f}, {0, 0}, {800, 150});
    ui->messageText = TemplateKit::Label(message, "", 58, Color::white(), Alignment::MiddleCenter);
    ui->messagePanel = panel->transform();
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
        frame->SetColor(kWood);
        auto* button = go->AddComponent<Button>();
        GameObject* iconGo = TemplateKit::Box("Icon", go->transform(), {0.5f, 0.5f}, {0, 6}, {140, 140});
        auto* icon = iconGo->AddComponent<Image>();
        icon->sprite = Sprite::Load("ItemIcons/" + name);
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        GameObject* badge = TemplateKit::Box("Count", go->transform(), {1, 1}, {-14, -14}, {76, 76});
        auto* disc = badge->AddComponent<Image>();
        disc->sprite = Sprite::Load("Sprites/UI/Disc");
        disc->SetColor(kGoGreen);
        disc->raycastTarget = false;
        GameObject* countGo = TemplateKit::Box("CountText", badge->transform(), {0.5f, 0.5f}, {0, 2}, {76, 70});
        Text* count = TemplateKit::Label(countGo, "0", 44, Color::white(), Alignment::MiddleCenter);
        count->SetOutline(kGoGreenDark, 3);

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
