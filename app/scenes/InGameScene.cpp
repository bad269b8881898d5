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
#include "ingame/ItemUI.h"
#include "services/AnalyticsSystem.h"
#include "ui/Button.h"
#include "ingame/Tutorial.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "support/GameObjectPoolManager.h"
#include "templates/EffectTemplates.h"
#include "templates/RewardParticleTemplate.h"
#include "templates/RewardPopupTemplate.h"
#include "templates/TileTemplate.h"
#include "templates/TutorialTemplate.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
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
constexpr Color kSky = Color::FromRGB(0xF6E6CF);
constexpr Color kInk = Color::FromRGB(0x5A4030);
constexpr Color kCream = Color::FromRGB(0xFFF8EE, 0.92f);
constexpr Color kToast = Color::FromRGB(0x6B4A35, 0.9f);
constexpr Color kWood = Color::FromRGB(0x9E6D44);
constexpr Color kGoGreen = Color::FromRGB(0x5DBB4A);
constexpr Color kGoGreenDark = Color::FromRGB(0x3E8A32);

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

GameObject* UiBox(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchoredRect(anchor, position, size);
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

// Titles and counters in the rounded display face.
Text* AddLabel(GameObject* go, const std::string& text, float size, Color color, Alignment align) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetDisplayFace(true);
    return label;
}

void BuildBoard() {
    GameObject* camGo = WorldObject("Main Camera", kCameraPosition);
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = InGameScene::BOARD_ORTHO_SIZE;
    cam->backgroundColor = kSky;

    // Behind the tiles: tiles draw at 20 x layer, tray tiles at 2000 and up.
    AddSprite(WorldObject("BoardBackdrop", {0, 1, 0}), "Sprites/Board/BoardBackdrop", {8.6f, 9.6f}, -1000);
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
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("StageManager")->AddComponent<StageManager>();
    auto* ui = GameObject::Create("InGameUIManager")->AddComponent<InGameUIManager>();
    auto* checker = GameObject::Create("TileChecker")->AddComponent<TileChecker>();
    checker->_tileSortStart = tileSortStart;
    checker->_putDownStart = putDownStart;
    ui->tileChecker = checker;
    return ui;
}

void BuildHeadsUp(InGameUIManager* ui) {
    GameObject* canvasGo = GameObject::CreateUI("InGameCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();
    ui->SetRootCanvas(root);

    GameObject* top = UiBox("TopBar", root, {0.5f, 1}, {0, -95}, {1000, 130});
    AddPanel(top, kCream);
    GameObject* stage = UiBox("StageText", top->transform(), {0, 0.5f}, {290, 0}, {520, 100});
    ui->stageText = AddLabel(stage, "Level", 54, kInk, Alignment::MiddleLeft);

    GameObject* coin = UiBox("CoinIcon", top->transform(), {1, 0.5f}, {-250, 0}, {78, 78});
    auto* icon = coin->AddComponent<Image>();
    icon->sprite = Sprite::Load("Sprites/InlineIcons/Coin");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    ui->ingameCoinUITrm = coin->transform();
    GameObject* coinText = UiBox("CoinText", top->transform(), {1, 0.5f}, {-120, 0}, {160, 100});
    ui->ingameCoinText = AddLabel(coinText, "0", 54, kInk, Alignment::MiddleLeft);

    GameObject* panel = UiBox("Message", root, {0.5f, 0.5f}, {0, 180}, {840, 170});
    AddPanel(panel, kToast);
    GameObject* message = UiBox("MessageText", panel->transform(), {0.5f, 0.5f}, {0, 0}, {800, 150});
    ui->messageText = AddLabel(message, "", 58, Color::white(), Alignment::MiddleCenter);
    ui->messagePanel = panel->transform();
    panel->SetActive(false);
}

// The three booster buttons below the tray, in the order PutDown, Shuffle, Undo; each shows how
// many the player owns and refreshes at every stage load.
void BuildBoosters(InGameUIManager* ui, Transform* root) {
    struct Booster {
        eRewardType type;
        const char* name;
        std::function<bool(TileChecker&)> act;
    };
    const Booster boosters[] = {
        {eRewardType::PutDown, "PutDown", [](TileChecker& c) { return c.PutDown(false, false); }},
        {eRewardType::Shuffle, "Shuffle", [](TileChecker& c) { return c.Shuffle(); }},
        {eRewardType::Undo, "Undo", [](TileChecker& c) { return c.Undo(); }},
    };
    StageManager* sm = StageManager::Instance();
    Ref<InGameUIManager> host = ui;
    float x = -280;
    for (const Booster& b : boosters) {
        GameObject* go = UiBox(std::string(b.name) + "Item", root, {0.5f, 0}, {x, 130}, {190, 190});
        x += 280;
        auto* frame = go->AddComponent<Image>();
        frame->sprite = Sprite::Load("Sprites/UI/Button");
        frame->SetColor(kWood);
        auto* button = go->AddComponent<Button>();
        GameObject* iconGo = UiBox("Icon", go->transform(), {0.5f, 0.5f}, {0, 6}, {140, 140});
        auto* icon = iconGo->AddComponent<Image>();
        icon->sprite = Sprite::Load("ItemIcons/" + std::string(b.name));
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        GameObject* badge = UiBox("Count", go->transform(), {1, 1}, {-14, -14}, {76, 76});
        auto* disc = badge->AddComponent<Image>();
        disc->sprite = Sprite::Load("Sprites/UI/Disc");
        disc->SetColor(kGoGreen);
        disc->raycastTarget = false;
        GameObject* countGo = UiBox("CountText", badge->transform(), {0.5f, 0.5f}, {0, 2}, {76, 70});
        Text* count = AddLabel(countGo, "0", 44, Color::white(), Alignment::MiddleCenter);
        count->SetOutline(kGoGreenDark, 3);

        auto* item = go->AddComponent<ItemUI>();
        item->btn = button;
        item->countText = count;
        item->countUI = badge->transform();
        item->SetManager(ui);
        const eRewardType type = b.type;
        const std::string typeName = b.name;
        const auto act = b.act;
        item->SetBtn([host, act, typeName] {
            InGameUIManager* m = host.Get();
            TileChecker* checker = m ? m->BoardTileChecker() : nullptr;
            if (!checker || !act(*checker)) return false;
            StageManager* stage = StageManager::Instance();
            AnalyticsSystem::EventLog("ItemUsed", {"ItemUsed_Level", stage ? stage->StageIndex() : 0, "ItemUsed_Type", typeName});
            return true;
        });
        Ref<ItemUI> self = item;
        if (sm) item->FollowStageLoads(sm->OnLoadStage.Subscribe([self, type] {
            if (ItemUI* i = self.Get()) i->Set(type);
        }));
        item->Set(type);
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
    BuildBoard();
    Transform* tileSortStart = nullptr;
    Transform* putDownStart = nullptr;
    InGameUIManager* ui = BuildManagers(tileSortStart, putDownStart);
    BuildHeadsUp(ui);
    BuildBoosters(ui, ui->RootCvs());
    // The lessons of stages 1, 4 and 14 draw over the heads-up and under the popups.
    TutorialTemplate::Build(ui->RootCvs());
    StageManager::playTutorial = [](int stage) { return Tutorial::PlayForStage(stage); };
    LevelEndWiring::Install();
    ui->startLevelOnStart = startLevel;
    return ui;
}
