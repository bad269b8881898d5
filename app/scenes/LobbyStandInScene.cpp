/*
 * Puts together a minimal lobby from code: a camera, an event system and one canvas holding a
 * backdrop, a titled ribbon, a card and a play button. Pressing the button hands the scene loader
 * the "InGame" scene together with StartLevel as the callback. StartLevel then looks up the
 * StageManager in the world, so it depends on the level scene being there by the time it is
 * called.
 */
#include "scenes/LobbyStandInScene.h"

#include "core/GameObject.h"
#include "board/StageManager.h"
#include "lobby/SceneLoader.h"
#include "core/RectTransform.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {

constexpr Color kLobbyPaper = Color::FromRGB(0xF6E6CF);
constexpr Color kLobbyWoodDark = Color::FromRGB(0x6F4A2C);
constexpr Color kLobbyCream = Color::FromRGB(0xFAF1E3);

} // namespace

void LobbyStandInScene::Register() {
    SceneManager::Register(NAME, [](Scene&) { Build(); });
    // Scene changes from lower subsystems reach the loader through this hook.
    SceneLoader::InstallSceneChangeHook();
}

void LobbyStandInScene::StartLevel() {
    // Looked up at call time because the play button has no pointer to it; with no StageManager
    // present the call does nothing. The stage type is set first, so it is already Normal while
    // LoadStage runs.
    if (StageManager* sm = World::FindObjectOfType<StageManager>()) {
        sm->stageType = eStageType::Normal;
        sm->LoadStage(false, nullptr);
    }
}

void LobbyStandInScene::Build() {
    // Lives until Build returns, so every object and component below is created inside this scope.
    BuildScope scope;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->backgroundColor = kLobbyPaper;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* canvasGo = GameObject::CreateUI("LobbyCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();

    GameObject* backdrop = GameObject::CreateUI("Backdrop", root);
    backdrop->rectTransform()->Stretch();
    auto* paper = backdrop->AddComponent<Image>();
    paper->sprite = Sprite::Load("Sprites/UI/Background");
    paper->raycastTarget = false;

    // The title on a wood ribbon, as the popups carry theirs.
    GameObject* ribbon = GameObject::CreateUI("Ribbon", root);
    ribbon->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 420}, {760, 190});
    auto* ribbonImg = ribbon->AddComponent<Image>();
    ribbonImg->sprite = Sprite::Load("Sprites/Popup/Ribbon");
    // The sprite can be null after a load, so the border is written only when there is one to
    // slice.
    if (ribbonImg->sprite) ribbonImg->sprite->border = {60, 30, 60, 30};
    ribbonImg->type = ImageType::Sliced;
    ribbonImg->raycastTarget = false;
    GameObject* titleGo = GameObject::CreateUI("titleText", root);
    titleGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 432}, {640, 130});
    auto* title = titleGo->AddComponent<Text>();
    title->SetText(Util::GetText_Localized("lobby_standIn_title"));
    PopupLook::StyleOnColor(title, 90, kLobbyWoodDark);

    // A cream card under the play button.
    GameObject* card = GameObject::CreateUI("Card", root);
    // Centred on the same point as the play button: 820 x 520 around 640 x 220 leaves 90 units of
    // card at each side and 150 above and below.
    card->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, -120}, {820, 520});
    auto* cardImg = card->AddComponent<Image>();
    cardImg->sprite = Sprite::Load("Sprites/Popup/Panel");
    if (cardImg->sprite) cardImg->sprite->border = {64, 64, 64, 64};
    cardImg->type = ImageType::Sliced;
    cardImg->SetColor(kLobbyCream);
    cardImg->raycastTarget = false;

    // AddButton fills this through the pointer it is given; it is dereferenced right after the
    // call.
    Text* label = nullptr;
    Button* play = PopupLook::AddButton(root, "playBtn", PopupLook::ButtonColor::Green, {0, -120}, {640, 220}, &label,
                                        "playText");
    label->SetText(Util::GetText_Localized("lobby_standIn_play"));
    label->SetFontSize(96);
    // Neither lambda captures anything, so the callback holds no pointer into the lobby's objects
    // when the scene changes.
    play->onClick += [] {
        SoundManager::PlaySound("Button");
        SceneLoader::Instance()->LoadScene(false, "", "InGame", [] { StartLevel(); });
    };
}
