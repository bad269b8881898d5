// The popup state machine: opening and closing with their count, the requests that are ignored,
// the one-shot close callback, the close button, fading and time.
#include "game/UplinkFakes.h"
#include "game/uiframework/PopupFixture.h"

#include "core/Transform.h"

#include <memory>
#include <vector>

using namespace tn;
using popuptest::Alpha;
using popuptest::CountingPopup;
using popuptest::MakePopup;
using popuptest::PopupParts;
using popuptest::PopupTest;

// Opens, closes and fades popups through ScreenOn and FadeOnly, then reads their alpha, canvas
// group flags, call counters and the popup count that they share. A request takes effect in steps:
// some state changes inside the call, the rest when the fade ends, so the checks before and after
// RunFrames are not interchangeable. Several tests run one frame less than FramesFor gives, check
// that the fade is unfinished, then run the last frame. Time scale and the popup count outlive a
// single popup, so a test that loops has to put them back itself.
TEST_F(PopupTest, OpeningTwiceOpensAndCountsOnce) {
    CountingPopup* popup = MakePopup();
    popup->ScreenOn(true, 0.25f);
    popup->ScreenOn(true, 0.25f);  // while opening
    Engine::RunFrames(FramesFor(0.25f));
    EXPECT_FLOAT_EQ(Alpha(popup), 1);
    EXPECT_FALSE(popup->IsFading());
    popup->ScreenOn(true, 0.25f);  // already open
    Engine::RunFrames(FramesFor(0.25f));
    // Three open requests were made, so a count of 1 shows that neither the repeat during the fade
    // nor the one after it was added.
    EXPECT_EQ(Util::PopupCount(), 1);
    EXPECT_EQ(popup->inits, 1);
    EXPECT_EQ(popup->popups, 1);
    EXPECT_TRUE(popup->CanvasGroupOf()->interactable);
    EXPECT_TRUE(popup->CanvasGroupOf()->blocksRaycasts);
}

// The close request is dropped, not kept for later. The 0.5 s that follow would fit the rest of
// the opening and a whole 0.25 s closing, so a postponed close would show up in the alpha and in
// closes.
TEST_F(PopupTest, CloseWhileOpeningIsIgnoredAndThePopupEndsOpen) {
    CountingPopup* popup = MakePopup();
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(5);
    popup->ScreenOn(false, 0.25f);
    Engine::RunFrames(FramesFor(0.5f));
    EXPECT_FLOAT_EQ(Alpha(popup), 1);
    EXPECT_TRUE(popup->CanvasGroupOf()->interactable);
    EXPECT_EQ(popup->closes, 0);
    EXPECT_EQ(Util::PopupCount(), 1);
}

// The middle case holds the time scale at 0 and still expects the fade to end on the same frame,
// which fails if the animation reads scaled time.
TEST_F(PopupTest, TheAnimationTakesItsFadeTimeOnUnscaledTime) {
    struct Case {
        const char* name;
        float timeScale;
        float fadeTime;
    };
    const Case cases[] = {
        {"normal time", 1, 0.25f},
        {"game time stopped", 0, 0.25f},
        {"a longer fade", 1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        CountingPopup* popup = MakePopup("Timed", {.scaleContainer = true});
        popup->ScreenOn(true, c.fadeTime);
        EXPECT_FLOAT_EQ(popup->FadeDuration(), c.fadeTime);
        Engine::RunFrames(FramesFor(c.fadeTime) - 1);
        EXPECT_TRUE(popup->IsFading());
        EXPECT_TRUE(popup->IsOpeningPopup());
        // A circular ease-out follows sqrt(1 - (1 - t)^2), which passes 0.5 at about t = 0.13, so
        // one frame before the end the alpha is close to 1 but not there.
        EXPECT_GT(Alpha(popup), 0.5f) << "circular ease-out is past half early";
        EXPECT_LT(Alpha(popup), 1);
        Engine::RunFrames(1);
        EXPECT_FALSE(popup->IsFading());
        EXPECT_FALSE(popup->IsOpeningPopup());
        EXPECT_FLOAT_EQ(Alpha(popup), 1);
        EXPECT_FLOAT_EQ(popup->ScaleContainer()->localScale().x, 1);

        popup->ScreenOn(false, c.fadeTime);
        EXPECT_FALSE(popup->CanvasGroupOf()->interactable) << "no presses while it closes";
        Engine::RunFrames(FramesFor(c.fadeTime) - 1);
        EXPECT_EQ(Util::PopupCount(), 1) << "counted until the closing ends";
        // Interaction stops with the close request, but the group goes on blocking raycasts until
        // the fade ends, so a touch does not fall through to what lies behind a popup still on
        // screen.
        EXPECT_TRUE(popup->CanvasGroupOf()->blocksRaycasts);
        Engine::RunFrames(1);
        EXPECT_EQ(Util::PopupCount(), 0);
        EXPECT_FALSE(popup->CanvasGroupOf()->blocksRaycasts);
        EXPECT_FLOAT_EQ(popup->ScaleContainer()->localScale().x, 0);
        EXPECT_EQ(popup->closes, 1);
        // Destroyed at once rather than at the end of a frame, so the next case starts without
        // this popup.
        Object::DestroyImmediate(popup->gameObject());
        Time::SetTimeScale(1);
    }
}

TEST_F(PopupTest, InitRunsOnceAndTheScaleContainerStartsFromZero) {
    CountingPopup* popup = MakePopup("Scaled", {.scaleContainer = true});
    Transform* container = popup->ScaleContainer();
    EXPECT_FLOAT_EQ(container->localScale().x, 1) << "as authored until the first opening";
    popup->ScreenOn(true, 0.25f);
    // No frame has run yet: the opening call itself puts the container at 0, so it is not drawn at
    // full size first.
    EXPECT_FLOAT_EQ(container->localScale().x, 0);
    EXPECT_EQ(popup->inits, 1);
    Engine::RunFrames(FramesFor(0.25f));
    popup->ScreenOn(false, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(3);
    EXPECT_GT(container->localScale().x, 0);
    Engine::RunFrames(FramesFor(0.25f));
    EXPECT_EQ(popup->inits, 1);
    // Two openings with one init: setup belongs to the first opening, while the popups counter
    // follows each accepted one.
    EXPECT_EQ(popup->popups, 2);
    EXPECT_EQ(Util::PopupCount(), 1);
}

TEST_F(PopupTest, CloseCallbackRunsOnceAfterTheClosingEnds) {
    CountingPopup* popup = MakePopup();
    int calls = 0;
    popup->callback = [&calls] { ++calls; };
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    EXPECT_EQ(calls, 0) << "opening does not close";
    popup->ScreenOn(false, 0.25f);
    Engine::RunFrames(FramesFor(0.25f) - 1);
    EXPECT_EQ(calls, 0) << "only when the closing has ended";
    Engine::RunFrames(1);
    EXPECT_EQ(calls, 1);
    // The slot is emptied once the callback has run, so the second closing below finds nothing to
    // call.
    EXPECT_FALSE(popup->callback);
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    popup->ScreenOn(false, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    EXPECT_EQ(calls, 1);
    // Shows that the second closing did finish, so calls staying at 1 is not due to a close that
    // never happened.
    EXPECT_EQ(popup->closes, 2);
}

// The slot has to be emptied before the callback is called. Emptying it afterwards would wipe the
// callback just stored and leave order at {1}. Round 0 adds 1, round 1 adds 2, and round 2 finds
// an empty slot.
TEST_F(PopupTest, ACallbackMayChainTheNextCallbackOfTheSamePopup) {
    CountingPopup* popup = MakePopup();
    std::vector<int> order;
    popup->callback = [&order, popup] {
        order.push_back(1);
        popup->callback = [&order] { order.push_back(2); };
    };
    for (int round = 0; round < 3; ++round) {
        popup->ScreenOn(true, 0.25f);
        Engine::RunFrames(FramesFor(0.25f));
        popup->ScreenOn(false, 0.25f);
        Engine::RunFrames(FramesFor(0.25f));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(PopupTest, ZeroTimeClosesAtOnce) {
    CountingPopup* popup = MakePopup("Quick", {.scaleContainer = true});
    bool closed = false;
    popup->callback = [&closed] { closed = true; };
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    // No frames run after this call, so the callback, the alpha, the scale and the count must all
    // be settled before it returns.
    popup->ScreenOn(false, 0);
    EXPECT_TRUE(closed);
    EXPECT_FLOAT_EQ(Alpha(popup), 0);
    EXPECT_FLOAT_EQ(popup->ScaleContainer()->localScale().x, 0);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(Util::PopupCount(), 0);
}

// The count stops at 100 although 101 popups are open. Taking 101 closings from 100 would give -1,
// so the count must also not drop below 0.
TEST_F(PopupTest, HundredAndOneOpeningsClampTheCountAndClosingLeavesZero) {
    std::vector<CountingPopup*> popups;
    for (int i = 0; i < 101; ++i) popups.push_back(MakePopup("P" + std::to_string(i)));
    for (CountingPopup* p : popups) p->ScreenOn(true, 0.25f);
    EXPECT_EQ(Util::PopupCount(), 100);
    Engine::RunFrames(FramesFor(0.25f));
    for (CountingPopup* p : popups) p->ScreenOn(false, 0.25f);
    Engine::RunFrames(FramesFor(0.25f) - 1);
    EXPECT_EQ(Util::PopupCount(), 100) << "still closing";
    Engine::RunFrames(1);
    EXPECT_EQ(Util::PopupCount(), 0);
    for (CountingPopup* p : popups) EXPECT_FALSE(p->IsShown());
}

TEST_F(PopupTest, CloseButtonPlaysTheButtonSoundAndCloses) {
    CountingPopup* popup = MakePopup("WithExit", {.exitButton = true});
    std::vector<std::string> sounds;
    tn::test::HearSounds([&sounds](const std::string& name) { sounds.push_back(name); });
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    popup->ExitButton()->onClick.Invoke();
    EXPECT_EQ(sounds, (std::vector<std::string>{"Button"}));
    // Invoke runs the handler directly, and the popup is already closing before the next frame.
    EXPECT_FALSE(popup->CanvasGroupOf()->interactable);
    Engine::RunFrames(FramesFor(0.25f));
    EXPECT_EQ(popup->closes, 1);
    EXPECT_EQ(Util::PopupCount(), 0);
}

TEST_F(PopupTest, FadeOnlyLeavesTheOpenStateAndTheCountAlone) {
    CountingPopup* popup = MakePopup();
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    // Set after the opening has ended, because the opening drives the alpha to 1 and would
    // overwrite it.
    popup->CanvasGroupOf()->SetAlpha(0.8f);  // a panel drawn a little see-through

    popup->FadeOnly(false, 0.5f);
    EXPECT_TRUE(popup->IsFading());
    popup->ScreenOn(false, 0.25f);  // ignored while fading
    Engine::RunFrames(FramesFor(0.5f));
    EXPECT_FLOAT_EQ(Alpha(popup), 0);
    EXPECT_FALSE(popup->IsFading());
    // At alpha 0 the popup still takes input and counts as shown: FadeOnly changes what is drawn,
    // not the open state.
    EXPECT_TRUE(popup->CanvasGroupOf()->interactable);
    EXPECT_TRUE(popup->CanvasGroupOf()->blocksRaycasts);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(Util::PopupCount(), 1);
    EXPECT_EQ(popup->closes, 0);

    popup->FadeOnly(true, 0.5f);
    Engine::RunFrames(FramesFor(0.5f));
    EXPECT_FLOAT_EQ(Alpha(popup), 0.8f) << "back to the alpha it had";
    EXPECT_EQ(Util::PopupCount(), 1);
}

// Unlike ScreenOn, this fade follows the time scale. The 0.5 s spent stopped add nothing to it, so
// it still needs its full 0.25 s afterwards.
TEST_F(PopupTest, FadeOnlyRunsOnGameTime) {
    CountingPopup* popup = MakePopup();
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    Time::SetTimeScale(0);
    popup->FadeOnly(false, 0.25f);
    Engine::RunFrames(FramesFor(0.5f));
    EXPECT_FLOAT_EQ(Alpha(popup), 1) << "stopped with the game";
    Time::SetTimeScale(1);
    Engine::RunFrames(FramesFor(0.25f));
    EXPECT_FLOAT_EQ(Alpha(popup), 0);
}

TEST_F(PopupTest, APopupWithoutCanvasGroupNeverOpens) {
    GameObject* go = GameObject::CreateUI("Bare");
    auto* popup = go->AddComponent<CountingPopup>();
    popup->ScreenOn(true, 0.25f);
    Engine::RunFrames(FramesFor(0.25f));
    // The request is refused before init runs, so a popup without the group is left untouched.
    EXPECT_EQ(popup->inits, 0);
    EXPECT_EQ(Util::PopupCount(), 0);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(PopupTest, OpeningsAreStampedInOrder) {
    CountingPopup* a = MakePopup("A");
    CountingPopup* b = MakePopup("B");
    // 0 marks a popup that has not been opened. B is created second but opened first, so the
    // stamps follow the openings and not the creation order.
    EXPECT_EQ(a->OpenedOrder(), 0u);
    b->ScreenOn(true, 0.25f);
    a->ScreenOn(true, 0.25f);
    EXPECT_LT(b->OpenedOrder(), a->OpenedOrder());
}
