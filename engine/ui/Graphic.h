#pragma once
// Base of everything a canvas draws. A graphic has a colour, a tint that selectables set (so a tween
// of the colour and a button's pressed tint do not fight), and can be a pointer target.
#include "tween/IColorTarget.h"
#include "core/Component.h"
#include "core/Math.h"

#include <cstdint>

namespace tn {

class Canvas;

class Graphic : public Component, public IColorTarget {
public:
    ~Graphic() override;

    Color color() const { return _color; }
    void SetColor(Color c);
    // Spelling for the tween adapters.
    Color GetTweenColor() const override { return _color; }
    void SetTweenColor(Color c) override { SetColor(c); }

    Color tint() const { return _tint; }
    void SetTint(Color c);

    bool raycastTarget = true;

    // The nearest canvas at or above this object.
    Canvas* canvas() const;
    // Screen point inside this graphic's rectangle (rotation and scale respected).
    virtual bool Raycast(Vector2 screenPoint) const;

    // Called by the canvas with the product of the group alphas above this object.
    void Draw(float groupAlpha);

protected:
    Graphic();
    virtual void OnDraw(float groupAlpha) = 0;
    // colour x tint x group alpha.
    Color FinalColor(float groupAlpha) const;
    // Bumped on colour or tint changes, for subclasses that cache vertices.
    uint64_t colorVersion() const { return _colorVersion; }

private:
    Color _color{1, 1, 1, 1};
    Color _tint{1, 1, 1, 1};
    uint64_t _colorVersion = 1;
};

} // namespace tn
