#pragma once
// A small picture widget with a button; it only shows the picture it is given.
#include "core/Component.h"
#include "core/Ref.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Image.h"

class MetaSelectUI : public tn::Component {
public:
    tn::Ref<tn::Image> metaImg;
    tn::Ref<tn::Button> btn;

    void Set(tn::SpriteRef sprite);
};
