/*
 * Creates placed UI objects for the template builders and dresses them. Box makes the object;
 * Picture, TintedPicture and Label each add one component to it and return that component, so the
 * caller can adjust it further.
 */
#include "templates/TemplateKit.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "ui/Image.h"

using namespace tn;

GameObject* TemplateKit::Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchoredRect(anchor, position, size);
    return go;
}

Image* TemplateKit::Picture(GameObject* go, const std::string& sprite, SpriteBorder border) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    // The border is stored on the loaded sprite, not on the Image, so other users of the same
    // sprite object see it too. A sprite that did not load takes the other branch even when a
    // border was given.
    if (img->sprite && !border.IsZero()) {
        img->sprite->border = border;
        img->type = ImageType::Sliced;
    } else {
        img->preserveAspect = true;
    }
    img->raycastTarget = false;
    return img;
}

Image* TemplateKit::TintedPicture(GameObject* go, const std::string& sprite, Color tint, float border, bool raycast) {
    auto* img = go->AddComponent<Image>();
    if (!sprite.empty()) img->sprite = Sprite::Load(sprite);
    // Without a border the image stretches to its box, as preserveAspect is not set here.
    if (border > 0 && img->sprite) {
        img->sprite->border = {border, border, border, border};
        img->type = ImageType::Sliced;
    }
    img->SetColor(tint);
    img->raycastTarget = raycast;
    return img;
}

Text* TemplateKit::Label(GameObject* go, const std::string& text, float size, Color color, Alignment align) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetDisplayFace(true);
    label->SetBold(true);
    label->raycastTarget = false;
    return label;
}
