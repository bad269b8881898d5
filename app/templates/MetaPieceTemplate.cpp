/*
 * Makes one room piece, taking its place, size and picture from the definition MetaBase reports as
 * being placed, so that must be set before the template is built.
 */
#include "templates/MetaPieceTemplate.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "meta/MetaBase.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Templates.h"

using namespace tn;

void MetaPieceTemplate::Register() { Templates::Register(PATH, [](Transform* parent) { return Build(parent); }); }

GameObject* MetaPieceTemplate::Build(Transform* parent) {
    GameObject* go = GameObject::Create("MetaPiece", parent);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    // Without a definition the piece is still made, but with no picture and at its default place.
    if (const MetaSO* meta = MetaBase::PlacingDefinition()) {
        const MetaPiece& piece = meta->piece;
        // Canvas units become parent units: 250 turns into 2.5.
        go->transform()->SetLocalPosition({piece.x / CANVAS_UNITS_PER_UNIT, piece.y / CANVAS_UNITS_PER_UNIT, 0});
        renderer->size = {piece.width / CANVAS_UNITS_PER_UNIT, piece.height / CANVAS_UNITS_PER_UNIT};
        renderer->sortingOrder = piece.order;
        if (!piece.sprite.empty()) renderer->sprite = Sprite::Load(piece.sprite);
        // Catches both an empty name and a failed load.
        if (!renderer->sprite) Log::Warning("room piece '{}' has no picture ('{}')", meta->resourceName, piece.sprite);
    }
    go->AddComponent<MetaBase>();
    return go;
}
