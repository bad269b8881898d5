#pragma once
// A sprite (or, without one, a plain colour rectangle) drawn in its RectTransform.
//   Simple  - the whole sprite stretched over the rectangle (preserveAspect fits it inside).
//   Sliced  - nine-slice by the sprite's border: corners keep their size, edges and centre stretch.
//             A border of N native pixels is N canvas units times pixelsPerUnitMultiplier.
//   Filled  - part of the sprite by fillAmount. fillOrigin: Horizontal 0 left / 1 right;
//             Vertical 0 bottom / 1 top; Radial360 0 bottom / 1 right / 2 top / 3 left.
#include "tween/IFillTarget.h"
#include "render/Sprite.h"
#include "ui/Graphic.h"

#include <vector>

namespace tn {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic, public IFillTarget {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }
    // Spelling for the tween adapters.
    float GetFill() const override { return _fillAmount; }
    void SetFill(float amount) override { SetFillAmount(amount); }

    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();

    // The triangles this image draws, in local (canvas unit) space; exposed for tests and effects.
    struct Mesh {
        std::vector<Vector2> positions;
        std::vector<Vector2> uvs;
        std::vector<int> indices;
    };
    Mesh BuildMesh() const;

protected:
    void OnDraw(float groupAlpha) override;

private:
    Rect DrawRect() const;
    void AddQuad(Mesh& m, Rect pos, Rect uvFromTop) const;
    void BuildSliced(Mesh& m, Rect r) const;
    void BuildFilled(Mesh& m, Rect r) const;
    void BuildRadial(Mesh& m, Rect r) const;

    float _fillAmount = 1;
    std::vector<Vertex2D> _vertices;  // scratch, reused every frame
};

} // namespace tn
