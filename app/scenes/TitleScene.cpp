/*
 * Builds the title screen in code: a camera with a plain paper colour, an event system, and a
 * canvas holding a background picture, a logo and one line of localized text. Register stores a
 * builder under the scene's name, so the objects are made when the scene manager loads that scene.
 * Build hands the text to a TitleUI component and returns that component to the caller.
 */
#include "templates/Theme.h"
#include "scenes/TitleScene.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "lobby/TitleUI.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/popups/PopupLook.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {
constexpr Color kTitleScenePaper = Theme::Paper;
constexpr Color kTitleSceneWoodDark = Theme::WoodDark;
constexpr Vector2 kTitleSceneLogoPos{0, 360};
constexpr Vector2 kTitleSceneLogoSize{980, 362};
constexpr Vector2 kTitleSceneLoadingPos{0, -620};
constexpr Vector2 kTitleSceneLoadingSize{700, 120};
}  // namespace

void TitleScene::Register() {
    SceneManager::Register(NAME, [](Scene&) { Build(); });
}

TitleUI* TitleScene::Build() {
    // Holds Awake back while the scene is put together, so TitleUI wakes with loadingText already
    // set.
    BuildScope scope;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->backgroundColor = kTitleScenePaper;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* canvasGo = GameObject::CreateUI("TitleCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();

    // Added first so that the logo and the text, later children of the same canvas, draw over it.
    GameObject* backdrop = GameObject::CreateUI("Backdrop", root);
    backdrop->rectTransform()->Stretch();
    auto* back = backdrop->AddComponent<Image>();
    back->sprite = Sprite::Load("Sprites/Title/Background");
    back->raycastTarget = false;

    GameObject* logoGo = GameObject::CreateUI("Logo", root);
    logoGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, kTitleSceneLogoPos, kTitleSceneLogoSize);
    auto* logo = logoGo->AddComponent<Image>();
    logo->sprite = Sprite::Load("Sprites/Title/Logo");
    logo->preserveAspect = true;
    logo->raycastTarget = false;

    GameObject* textGo = GameObject::CreateUI("loadingText", root);
    textGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, kTitleSceneLoadingPos, kTitleSceneLoadingSize);
    auto* loading = textGo->AddComponent<Text>();
    loading->SetText(Util::GetText_Localized("title_loading"));
    PopupLook::StyleOnColor(loading, 64, kTitleSceneWoodDark);

    GameObject* uiGo = GameObject::Create("TitleUI");
    auto* title = uiGo->AddComponent<TitleUI>();
    title->loadingText = loading;
    return title;
}
