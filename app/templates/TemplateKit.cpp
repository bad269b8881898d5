#include "templates/TemplateKit.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"

using namespace tn;

GameObject* TemplateKit::Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchoredRect(anchor, position, size);
    return go;
}
