/*
 * Starts four tweens on an image, a text and a sprite renderer, then checks the fade halfway and
 * each end value after running the engine's frames.
 */
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "render/SpriteRenderer.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

using TweenAdapters = EngineTest;

// The widgets hand their colour, fill and visible characters to the tween library.
TEST_F(TweenAdapters, WidgetsAnimateThroughTheirTweenTargets) {
    auto* img = GameObject::CreateUI("img")->AddComponent<Image>();
    auto* txt = GameObject::CreateUI("txt")->AddComponent<Text>();
    auto* sr = GameObject::Create("sr")->AddComponent<SpriteRenderer>();
    txt->SetText("Hello there");
    Tweens::Fade(img, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::Fill(img, 0.25f, 0.5f);
    Tweens::TypeText(txt, 1.0f);
    Tweens::Recolor(sr, Color{1, 0, 0, 1}, 0.5f);
    EXPECT_TRUE(TweenManager::IsTweening(img));
    // Fifteen frames at 60 a second are 0.25 s, half of the 0.5 s fade, so linear easing takes
    // alpha from 1 to about 0.5.
    Engine::RunFrames(15);
    EXPECT_NEAR(img->color().a, 0.5f, 0.02f);
    // Now 75 frames, or 1.25 s, have run, which outlasts even the 1 s typing.
    Engine::RunFrames(60);
    EXPECT_FLOAT_EQ(img->color().a, 0.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_EQ(txt->GetVisibleCharacters(), txt->characterCount());
    EXPECT_EQ(sr->color(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(TweenManager::IsTweening(img));
}
