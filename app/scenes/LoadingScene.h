#pragma once
// The "Loading" scene: empty. A scene change passes through it so the old scene is gone before the
// new one is built.
class LoadingScene {
public:
    static constexpr const char* NAME = "Loading";
    static void Register();
};
