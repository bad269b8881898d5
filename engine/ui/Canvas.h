#pragma once
// The root of an interface tree, drawn over the world in screen space.
//
// A root canvas sizes its rectangle to the screen in reference units (1080 x 1920 scaled by height:
// scaleFactor = Screen::height() / 1920) and scales itself by that factor with its bottom-left at
// screen (0, 0), so world coordinates of everything below it are screen pixels (y up). It follows
// Screen size changes. A canvas draws its subtree in hierarchy order (a child after its parent, a later
// sibling over an earlier one); canvases draw in sortingOrder, creation order breaking ties. A canvas
// below another one is part of it unless overrideSorting is set, then it draws on its own.
#include "core/Component.h"
#include "core/Math.h"

#include <cstdint>
#include <vector>

namespace tn {

class CanvasGroup;
class GameObject;
class Graphic;
class RectMask;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0 };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    Vector2 referenceResolution{1080, 1920};
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // No canvas above it, or a nested one drawn on its own.
    bool isRootCanvas() const;
    bool drawsSeparately() const { return isRootCanvas() || overrideSorting; }

    // What a walk of the tree knows at each graphic.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;  // screen pixels, valid when clipped
    };
    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual void OnGraphic(Graphic* graphic, const State& state) = 0;
        virtual void OnPushClip(const Rect&) {}
        virtual void OnPopClip() {}
    };
    // Visits the enabled graphics on active objects in draw order.
    void Walk(Visitor& visitor);
    void Draw();

    // Root canvases fitted to the screen and layout groups arranged; cheap when nothing changed.
    static void PrepareAll();
    // Canvases that draw on their own, active and enabled, bottom first.
    static std::vector<Canvas*> CanvasesInDrawOrder();
    static void DrawAll();
    // Bumped when interface components come or go, so cached trees rebuild.
    static void MarkTreesDirty() { ++s_treeVersion; }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Node {
        GameObject* go;
        int end;  // one past the last node of this subtree
        CanvasGroup* group;
        RectMask* mask;
        Canvas* canvas;  // a nested canvas on this object, if any
        int firstGraphic;
        int graphicCount;
    };
    void FitToScreen();
    void RebuildIfNeeded();
    void Collect(GameObject* go);
    State InheritedState() const;

    std::vector<Node> _nodes;
    std::vector<Graphic*> _graphics;
    uint64_t _builtHierarchy = 0;
    uint64_t _builtTree = 0;
    int _fitWidth = -1;
    int _fitHeight = -1;
    uint64_t _serial = 0;

    static inline uint64_t s_treeVersion = 1;
    static inline uint64_t s_nextSerial = 0;
};

} // namespace tn
