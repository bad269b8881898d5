#pragma once
// What the shared helpers ask of the showing scene's UI manager (the lobby's or the level's), so
// that support needs nothing from the UI framework above it. The UI manager base implements it.
namespace tn {
class Transform;
}

class ISceneUI {
public:
    virtual ~ISceneUI() = default;
    // The live record's lives cap.
    virtual int MaxHeartCount() const = 0;
    // Where UI effects are shown: the effects canvas, else the scene's root canvas; null if none.
    virtual tn::Transform* EffectParent() const = 0;
};
