// Keys as the game reads them: one frame each, none lost when many arrive at once.
#include "core/Engine.h"
#include "input/Input.h"

#include <gtest/gtest.h>

using namespace tn;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Runs after each test, even one cut short by a failed assertion, so engine state does not
    // carry over to the next.
    void TearDown() override { Engine::ResetContext(); }
};

} // namespace

TEST_F(InputTest, TheBackKeyIsDownForExactlyOneFrame) {
    // Both key codes must count as the back key. The second pass also relies on the first having
    // left no key behind.
    for (KeyCode key : {KeyCode::Back, KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        Input::QueueKey(key);
        EXPECT_FALSE(Input::backKeyDown()) << "not before the frame takes it";
        Input::BeginFrame();
        EXPECT_TRUE(Input::backKeyDown());
        EXPECT_TRUE(Input::GetKeyDown(key));
        Input::BeginFrame();
        EXPECT_FALSE(Input::backKeyDown());
    }
    Input::QueueKey(KeyCode::Space);
    Input::BeginFrame();
    EXPECT_FALSE(Input::backKeyDown()) << "other keys are not the back key";
}

TEST_F(InputTest, KeysBeyondAFramesShareArriveOnTheNextFrame) {
    // Back is queued last, so seeing it only on the second frame shows both that the first frame
    // took no more than four keys and that the order was kept.
    const KeyCode keys[] = {KeyCode::Space, KeyCode::Return, KeyCode::Space, KeyCode::Return, KeyCode::Back};
    for (KeyCode k : keys) Input::QueueKey(k);
    Input::BeginFrame();
    EXPECT_FALSE(Input::backKeyDown());
    Input::BeginFrame();
    EXPECT_TRUE(Input::backKeyDown()) << "the fifth key waited a frame instead of being dropped";
    EXPECT_FALSE(Input::HasQueuedEvents());
}
