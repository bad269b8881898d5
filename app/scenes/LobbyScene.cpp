#include "scenes/LobbyScene.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "core/World.h"
#include "lobby/HomeUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SceneLoader.h"
#include "lobby/SwipeBtn.h"
#include "lobby/SwipeUI.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "support/ResolutionController.h"
#include "support/Util.h"
#include "meta/CollectionUI.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "templates/CollectionTemplate.h"
#include "templates/DailyBonusTemplate.h"
#include "templates/EffectTemplates.h"
#include "templates/InGameEnterTemplate.h"
#include "templates/SettingTemplate.h"
#include "templates/ShowBuildHistoryTemplate.h"
#include "templates/Theme.h"
#include "templates/TopBarTemplate.h"
#include "templates/MetaPieceTemplate.h"
#include "templates/RewardParticleTemplate.h"
#include "templates/RewardPopupTemplate.h"
#include "templates/popups/PopupLook.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Scrollbar.h"
#include "ui/Text.h"
#include "lobby/InGameEnterUI.h"
#include "uiframework/InitializeUI.h"


#include <fmt/format.h>

using namespace tn;

namespace {

constexpr float kLobbyBarHeight = 240;
constexpr float kLobbyTabIcon = 120;
constexpr float kLobbyTabFocus = 186;
constexpr float kLobbyTabLabel = 34;
constexpr Vector2 kLobbyRoomPicture{10.8f, 19.2f};
constexpr Vector2 kLobbyRebuildBtn{110, 110};

struct LobbyTab {
    const char* icon;
    const char* label;
};
// Indexed by page, so the order must match PAGE_NAMES, kLobbyPageBacks and the cases in
// BuildPageContent: entry 2 is the home tab, and case 2 builds the home page. The labels are
// localization keys, not the text shown.
constexpr LobbyTab kLobbyTabs[LobbyScene::PAGE_COUNT] = {
    {"Sprites/Lobby/IconCollection", "lobby_page_collection"},
    {"Sprites/Lobby/IconRoom", "lobby_page_room"},
    {"Sprites/Lobby/IconHome", "lobby_page_home"},
    {"Sprites/Lobby/IconDailyBonus", "lobby_page_dailyBonus"},
    {"Sprites/Lobby/IconSetting", "lobby_page_setting"},
};
// Pages that cover the room with a picture of their own; the room and home pages show the room.
constexpr const char* kLobbyPageBacks[LobbyScene::PAGE_COUNT] = {"Sprites/Lobby/PageCollection", nullptr, nullptr,
                                                                 "Sprites/Lobby/PageDailyBonus",
                                                                 "Sprites/Lobby/PageSetting"};

GameObject* LobbyUiObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Stretch();
    return go;
}

// Touches pass through the picture unless the caller asks for them, so decoration laid over a
// button does not block it.
Image* LobbyPicture(GameObject* go, const char* sprite, bool touches = false) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    img->raycastTarget = touches;
    return img;
}

// Queues a widget for the manager only if it also implements InitializeUI. The cast yields null
// for a null widget or one without that interface, and both are skipped. The list keeps the order
// of the calls.
void LobbyAddInit(LobbyUIManager* ui, Component* widget) {
    if (auto* init = dynamic_cast<InitializeUI*>(widget)) ui->initUIs.push_back(init);
}

// The world: the room camera, the current room's picture and the three room parents.
void BuildRoom(LobbyUIManager* ui) {
    GameObject* camGo = GameObject::Create("RoomCamera");
    camGo->tag = "MainCamera";
    // The whole room stands above the bottom bar: the camera looks the bar's height below the
    // room's centre, so the pieces on the front of the floor stay clear of the play button.
    camGo->transform()->SetPosition({0, -kLobbyBarHeight / MetaPieceTemplate::CANVAS_UNITS_PER_UNIT, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = LobbyScene::ROOM_HALF_HEIGHT;
    cam->backgroundColor = Theme::Paper;
    ui->roomCam = cam;

    // The picture is scaled as the manager scales the room parents, so pieces keep to their walls.
    GameObject* back = GameObject::Create("RoomBack");
    const float x = Screen::height() > 0 ? LobbyUIManager::RoomScaleForAspect(static_cast<float>(Screen::width()) /
                                                                              static_cast<float>(Screen::height()))
                                         : 1.0f;
    back->transform()->SetLocalScale({x, x, x});
    auto* sr = GameObject::Create("roomBackdrop", back->transform())->AddComponent<SpriteRenderer>();
    sr->size = kLobbyRoomPicture;
    sr->sortingOrder = -100;
    ui->roomBackdrop = sr;

    ui->roomTrm = GameObject::Create("roomTrm")->transform();
    ui->defaultSettingRoomTrm = GameObject::Create("defaultSettingRoomTrm")->transform();
    ui->prebuildObjTrm = GameObject::Create("prebuildObjTrm")->transform();
}

// The pages' contents by their owners' builders; the rest stay empty, named after their page.
void BuildPageContent(LobbyUIManager* ui, int index, Transform* page, CollectionUI*& collection) {
    // Only case 0 writes `collection`, so the caller's pointer must start out null. Pages 0 and 2
    // offer their widgets to the manager's init list; pages 3 and 4 do not.
    switch (index) {
    case 0:
        collection = CollectionTemplate::Build(page);
        LobbyAddInit(ui, collection);
        break;
    case 2:
        LobbyAddInit(ui, InGameEnterTemplate::Build(page));
        break;
    case 3: DailyBonusTemplate::Build(page); break;  // sets itself up when it starts
    case 4: SettingTemplate::Build(page); break;
    default:
        break;  // the room page shows the room under the rebuild buttons
    }
}

// Returns the sliding row rather than the view around it, since the row is what the swiper and the
// resolution controller need.
Transform* BuildPages(LobbyUIManager* ui, Transform* mainUi, CollectionUI*& collection) {
    GameObject* view = LobbyUiObject("MiddleView", mainUi);
    GameObject* content = GameObject::CreateUI("middleContent", view->transform());
    // The row is PAGE_COUNT screens wide; the swiper slides it by its scrollbar's value.
    content->rectTransform()->SetAnchors({0, 0}, {static_cast<float>(LobbyScene::PAGE_COUNT), 1});
    // With the pivot on the left edge, an offset of zero lines page 0 up with the view and the
    // other pages run off to the right.
    content->rectTransform()->SetPivot({0, 0.5f});
    content->rectTransform()->SetSizeDelta({0, 0});
    content->rectTransform()->SetAnchoredPosition({0, 0});
    const float share = 1.0f / static_cast<float>(LobbyScene::PAGE_COUNT);
    for (int i = 0; i < LobbyScene::PAGE_COUNT; ++i) {
        GameObject* page = GameObject::CreateUI(LobbyScene::PAGE_NAMES[i], content->transform());
        // Anchors are fractions of the row, so each page comes out exactly one view wide. With
        // five pages, page 2 spans 0.4 to 0.6 of a row five views wide, which is from 2 to 3 view
        // widths; on a 1080 unit canvas that is 2160 to 3240.
        page->rectTransform()->SetAnchors({share * static_cast<float>(i), 0}, {share * static_cast<float>(i + 1), 1});
        page->rectTransform()->SetSizeDelta({0, 0});
        // Made before the page's content so that it lies behind it. It takes touches because the
        // rebuild buttons lie beneath the pages and would otherwise react through a page that
        // hides the room.
        if (kLobbyPageBacks[i]) LobbyPicture(LobbyUiObject("Background", page->transform()), kLobbyPageBacks[i], true);
        BuildPageContent(ui, i, page->transform(), collection);
    }
    return content->transform();
}

RectTransform* BuildBottomBar(Transform* parent) {
    GameObject* bar = GameObject::CreateUI("BottomBar", parent);
    bar->rectTransform()->SetAnchors({0, 0}, {1, 0});
    bar->rectTransform()->SetPivot({0.5f, 0});
    bar->rectTransform()->SetSizeDelta({0, kLobbyBarHeight});
    bar->rectTransform()->SetAnchoredPosition({0, 0});
    Image* wood = LobbyPicture(bar, "Sprites/Lobby/BottomBar", true);  // the bar takes its own touches
    (void)wood;
    GameObject* tabs = LobbyUiObject("smallContentParent", bar->transform());
    const float share = 1.0f / static_cast<float>(LobbyScene::PAGE_COUNT);
    for (int i = 0; i < LobbyScene::PAGE_COUNT; ++i) {
        GameObject* tab = GameObject::CreateUI(fmt::format("SwipeBtn{}", i), tabs->transform());
        tab->rectTransform()->SetAnchors({share * static_cast<float>(i), 0}, {share * static_cast<float>(i + 1), 1});
        tab->rectTransform()->SetSizeDelta({0, 0});
        auto* hit = tab->AddComponent<Image>();
        hit->SetColor(Color::clear());
        auto* btn = tab->AddComponent<SwipeBtn>();
        btn->swipeBtn = tab->AddComponent<Button>();
        GameObject* focus = GameObject::CreateUI("focuesdBg", tab->transform());
        // Tall enough that the label sits on the highlight's bright face, above its darker lip.
        focus->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 4}, {kLobbyTabFocus + 4, kLobbyTabFocus + 50});
        LobbyPicture(focus, "Sprites/Lobby/TabFocus");
        focus->SetActive(false);
        btn->focuesdBg = focus;
        GameObject* icon = GameObject::CreateUI("Icon", tab->transform());
        icon->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 26}, {kLobbyTabIcon, kLobbyTabIcon});
        LobbyPicture(icon, kLobbyTabs[i].icon)->preserveAspect = true;
        GameObject* labelGo = GameObject::CreateUI("Label", tab->transform());
        labelGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, -62}, {200, 50});
        auto* label = labelGo->AddComponent<Text>();
        label->SetText(Util::GetText_Localized(kLobbyTabs[i].label));
        PopupLook::StyleOnColor(label, kLobbyTabLabel, Theme::WoodDark);
        label->raycastTarget = false;
        btn->label = label;
        btn->labelLook = {Theme::White, Theme::WoodDark, kLobbyTabLabel * Theme::OutlineShare, Theme::TextShadow};
        btn->focusedLabelLook = {Theme::Ink, Color::clear(), 0, Color::clear()};
    }
    return static_cast<RectTransform*>(tabs->transform());
}

Button* BuildRebuildButton(Transform* parent) {
    GameObject* go = GameObject::CreateUI("reBuildBtn", parent);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, kLobbyRebuildBtn);
    LobbyPicture(go, "Sprites/Lobby/RebuildBtn", true);
    auto* button = go->AddComponent<Button>();
    // Opaque in every state: it shows only where a press rebuilds.
    button->tints.disabled = Color::white();
    return button;
}

Scrollbar* BuildScrollbar(const std::string& name, Transform* parent) {
    // No picture: it only carries the row's position.
    GameObject* go = GameObject::CreateUI(name, parent);
    // Zero size leaves no area to touch, so the value can't be dragged on the bar directly.
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {0, 0});
    return go->AddComponent<Scrollbar>();
}

} // namespace

// Templates go in before the scene that uses them. InGameScene registers four of the same ones, so
// neither scene relies on the other for them.
void LobbyScene::Register() {
    EffectTemplates::Register();
    RewardParticleTemplate::Register();
    RewardPopupTemplate::Register();
    PopupTemplates::Register();
    MetaPieceTemplate::Register();
    CollectionTemplate::Register();
    SceneManager::Register(NAME, [](Scene&) { Build(); });
    // Scene changes from lower subsystems reach the loader through this hook.
    SceneLoader::InstallSceneChangeHook();
}

// Returns the manager with its references filled in. Objects made early may have fields set much
// later in this function, so new wiring must also happen before the scope ends.
LobbyUIManager* LobbyScene::Build() {
    // Every field is set before any Awake runs, as in a saved scene.
    BuildScope scope;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* ui = GameObject::Create("LobbyUIManager")->AddComponent<LobbyUIManager>();
    BuildRoom(ui);

    GameObject* canvasGo = GameObject::CreateUI("LobbyCanvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();
    ui->SetRootCanvas(root);
    auto* fit = canvasGo->AddComponent<ResolutionController>();
    // The controller's other two fields, the page row and the bottom bar, are set once those
    // exist.
    fit->rootCvs = static_cast<RectTransform*>(root);
    ui->resolutionController = fit;

    GameObject* mainUi = LobbyUiObject("MainUI", root);
    // This group sits above the rebuild buttons, pages and bars, so it can fade them together. The
    // one on BarUI below covers just the two bars. The history overlay hangs from the root,
    // outside both groups.
    ui->cvsGroup_FadeWithBuild = mainUi->AddComponent<CanvasGroup>();
    // The rebuild buttons stand over the room under the pages' widgets: one over a piece behind the
    // play button must not take the play button's touches.
    GameObject* rebuildLayer = LobbyUiObject("RebuildBtns", mainUi->transform());
    CollectionUI* collection = nullptr;
    Transform* pages = BuildPages(ui, mainUi->transform(), collection);

    GameObject* bars = LobbyUiObject("BarUI", mainUi->transform());
    ui->cvsGroup_FadeWithShowHistory = bars->AddComponent<CanvasGroup>();
    RectTransform* tabs = BuildBottomBar(bars->transform());
    fit->middleContent = static_cast<RectTransform*>(pages);
    fit->bottomBar = static_cast<RectTransform*>(tabs->parent());
    // Coins and lives along the top, over the pages and under the popups; rewards fly to it.
    TopBarTemplate::BuildLobby(bars->transform(), ui);

    // A plain object without a rect, as it draws nothing itself. It comes after the pages because
    // it needs the rebuild layer, which is why it is then inserted at the front of the init list
    // instead of appended.
    GameObject* homeGo = GameObject::Create("HomeUI", root);
    auto* home = homeGo->AddComponent<HomeUI>();
    home->roomCam = ui->roomCam;
    home->roomTrm = ui->roomTrm;
    home->btnParentTrm = rebuildLayer->transform();
    home->cvs = canvas;
    home->reBuildBtnPrefab = [](Transform* parent) { return BuildRebuildButton(parent); };
    // The home screen first, then the pages' widgets, as they were added.
    ui->initUIs.insert(ui->initUIs.begin(), home);

    auto* swipe = mainUi->AddComponent<SwipeUI>();
    swipe->middleContent = static_cast<RectTransform*>(pages);
    swipe->middleScrollBar = BuildScrollbar("middleScrollBar", mainUi->transform());
    swipe->topScrollBar = BuildScrollbar("topScrollBar", mainUi->transform());
    // The strip's children are the tabs alone, one per page in page order, so child i belongs to
    // page i.
    swipe->smallContentParent = tabs;
    swipe->homeUI = home;
    // HomeUI and SwipeUI point at each other, so one of the two links can only be set after both
    // exist.
    home->swipeUI = swipe;
    swipe->canvas = canvas;
    swipe->collectionUI = collection;
    // The build history overlay is the lobby's own object, above the pages and under the popups.
    ui->showBuildHistoryPopup = ShowBuildHistoryTemplate::Build(root);
    return ui;
}
