#pragma once
// Shared pieces of the tween tests: the engine fixture, stand-ins for the UI targets, and frame helpers.
#include "engine/EngineFixture.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "tween/IColorTarget.h"
#include "tween/IFillTarget.h"
#include "tween/ITextRevealTarget.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tn::test {

// An image-like component: a colour and a fill amount.
struct FakeImage : Component, IColorTarget, IFillTarget {
    Color color = Color::white();
    float fill = 0;
    Color GetTweenColor() const override { return color; }
    void SetTweenColor(Color c) override { color = c; }
    float GetFill() const override { return fill; }
    void SetFill(float f) override { fill = f; }
};

// A text-like component that counts how it is revealed.
struct FakeText : Component, ITextRevealTarget {
    std::string text;
    int visible = -1;
    int GetVisibleCharacters() const override { return visible; }
    void SetVisibleCharacters(int n) override { visible = n; }
    int GetCharacterCount() const override { return static_cast<int>(text.size()); }
};

inline Transform* NewTransform(const char* name = "t") { return GameObject::Create(name)->transform(); }

// Steps frames until pred holds; returns the number of frames stepped, or -1 after maxFrames.
inline int FramesUntil(const std::function<bool()>& pred, int maxFrames = 1000) {
    for (int i = 1; i <= maxFrames; ++i) {
        Engine::Step();
        if (pred()) return i;
    }
    return -1;
}

// Keeps expected warnings out of the output and lets a test check them.
class WarningCapture {
public:
    WarningCapture() { Lines().clear(); Log::SetSink(&Collect); }
    ~WarningCapture() { Log::SetSink(nullptr); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;
    const std::vector<std::string>& lines() const { return Lines(); }

private:
    static std::vector<std::string>& Lines() { static std::vector<std::string> lines; return lines; }
    static void Collect(LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) Lines().emplace_back(text);
    }
};

} // namespace tn::test

