/*
 * Assembles one tile as a small object tree and offers the builder under PATH. Build makes the
 * root with the face sprite, then two child sprites that start fully transparent, then the
 * collider, and last the TileBase, which is handed all three renderers. The order matters: the
 * children draw in creation order, and Bind needs every renderer to exist already.
 */
#include "templates/TileTemplate.h"

#include "board/TileBase.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics2d/BoxCollider2D.h"
#include "physics2d/PhysicsLayers.h"
#include "render/SpriteRenderer.h"
#include "resources/Templates.h"

using namespace tn;

void TileTemplate::Register() { Templates::Register(PATH, [](Transform* parent) { return Build(parent); }); }

GameObject* TileTemplate::Build(Transform* parent) {
    const int tileLayer = PhysicsLayers::NameToLayer("Tile");
    GameObject* go = GameObject::Create("TilePrefab", parent);
    go->layer = tileLayer;

    auto* face = go->AddComponent<SpriteRenderer>();
    face->size = {1, 1};

    // Drawn over the face and under the overlay (children draw in order, after their parent).
    GameObject* coveredGo = GameObject::Create("Covered", go->transform());
    coveredGo->layer = tileLayer;
    auto* covered = coveredGo->AddComponent<SpriteRenderer>();
    covered->size = {1, 1};
    covered->SetColor(Color::clear());

    // Created after the covered sprite so that it draws on top of it.
    GameObject* overlayGo = GameObject::Create("Characteristic", go->transform());
    overlayGo->layer = tileLayer;
    overlayGo->transform()->SetLocalPosition({0, 0, -1});
    auto* overlay = overlayGo->AddComponent<SpriteRenderer>();
    overlay->size = {1, 1};
    overlay->SetColor(Color::clear());

    auto* col = go->AddComponent<BoxCollider2D>();
    col->SetSize({CHECK_SIZE, CHECK_SIZE});

    auto* tile = go->AddComponent<TileBase>();
    // Bind takes the overlay before the covered sprite, the reverse of their creation order;
    // swapping them would still compile.
    tile->Bind(face, overlay, covered);
    tile->checkVector = {CHECK_SIZE, CHECK_SIZE};
    return go;
}
