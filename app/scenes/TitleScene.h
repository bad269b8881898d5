#pragma once
// The "Title" scene: a warm backdrop, the "Triplenest" logo, the loading line and the start-up
// component (TitleUI) that loads the first playable scene.
class TitleUI;

class TitleScene {
public:
    static constexpr const char* NAME = "Title";

    static void Register();
    // Builds the scene into the active scene; returns its start-up component.
    static TitleUI* Build();
};
