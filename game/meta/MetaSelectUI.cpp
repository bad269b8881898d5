/*
 * Puts the given sprite on the widget's image and does nothing when the image is gone.
 */
#include "meta/MetaSelectUI.h"

void MetaSelectUI::Set(tn::SpriteRef sprite) {
    if (tn::Image* img = metaImg.Get()) img->sprite = std::move(sprite);
}
