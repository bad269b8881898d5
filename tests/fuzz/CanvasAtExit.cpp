// Regression program: a process that ends with a canvas still alive and no engine shutdown (a tool
// or test that returns early) must exit cleanly. Fails under the address sanitizer, or by crashing,
// while the canvas's destructor touches state that was already destroyed.
#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

int main() {
    tn::GameObject* root = tn::GameObject::CreateUI("Canvas");
    root->AddComponent<tn::Canvas>();
    tn::GameObject::CreateUI("image", root->transform())->AddComponent<tn::Image>();
    return 0;
}
