// Events whose owner dies while they are being raised, and subscriptions that end with their holder.
#include "engine/EngineFixture.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#include <memory>
#include <string>
#include <vector>

using namespace tn;

namespace {

// A button-like component whose click handlers may destroy it.
struct Clicker : Component {
    Event<int> clicked;
};

using EventOwnerDeath = EngineTest;

TEST_F(EventOwnerDeath, HandlerThatDestroysTheOwnerEndsTheRaiseSafely) {
    struct Case { const char* name; int killerAt; int handlers; };
    // The handler at `killerAt` destroys the owner; later ones are not called (their owner is gone).
    const Case cases[] = {{"only handler", 0, 1}, {"first of three", 0, 3}, {"middle of three", 1, 3}, {"last of three", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clicker* k = GameObject::Create("button")->AddComponent<Clicker>();
        Ref<Clicker> ref(k);
        std::vector<int> heard;
        for (int i = 0; i < c.handlers; ++i) {
            k->clicked += [&heard, i, k, &c](int v) {
                heard.push_back(i * 10 + v);
                if (i == c.killerAt) Object::DestroyImmediate(k->gameObject());
            };
        }
        k->clicked.Invoke(1);
        EXPECT_FALSE(ref.IsAlive());
        std::vector<int> expected;
        for (int i = 0; i <= c.killerAt; ++i) expected.push_back(i * 10 + 1);
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(EventOwnerDeath, EventFreedWhileRaisedAfterAHandlerRemovedItself) {
    // The removal leaves the list to compact at the end of the raise, after the event is gone.
    auto owner = std::make_unique<Event<>>();
    int calls = 0;
    EventToken self = 0;
    self = *owner += [&] {
        ++calls;
        *owner -= self;
        owner.reset();
    };
    *owner += [&] { calls += 100; };
    owner->Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 1);
}


using Subscriptions = EngineTest;

TEST_F(Subscriptions, HandlerStaysWhileItsHandleLivesAndMovesWithIt) {
    Event<int> e;
    std::vector<int> got;
    {
        Subscription s = e.Subscribe([&](int v) { got.push_back(v); });
        EXPECT_TRUE(s.IsActive());
        e.Invoke(1);
        Subscription moved = std::move(s);
        EXPECT_FALSE(s.IsActive());
        e.Invoke(2);  // still subscribed, through the new holder
    }
    e.Invoke(3);  // the holder died: unsubscribed
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_TRUE(e.IsEmpty());

    Subscription a = e.Subscribe([&](int v) { got.push_back(10 + v); });
    Subscription b = e.Subscribe([&](int v) { got.push_back(20 + v); });
    a = std::move(b);  // drops a's own handler, takes b's
    e.Invoke(4);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 24}));
    EXPECT_EQ(e.Count(), 1u);
    a.Reset();
    EXPECT_TRUE(e.IsEmpty());
}

TEST_F(Subscriptions, HandleThatOutlivesItsEventDoesNothing) {
    Subscription s;
    int calls = 0;
    {
        Event<> e;
        s = e.Subscribe([&] { ++calls; });
        e.Invoke();
    }
    EXPECT_FALSE(s.IsActive());
    s.Reset();  // the event is gone: nothing to remove, nothing touched
    EXPECT_EQ(calls, 1);
}

TEST_F(Subscriptions, HandlerThatDropsItsOwnSubscriptionWhileRaised) {
    Event<> e;
    std::vector<int> got;
    Subscription first;
    first = e.Subscribe([&] {
        got.push_back(1);
        first.Reset();  // destroys nothing that is running: the raise holds its own copy
    });
    Subscription second = e.Subscribe([&] { got.push_back(2); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 2}));
}

TEST_F(Subscriptions, OwnerComponentHoldingItsSubscriptionUnsubscribesWhenDestroyed) {
    // The shape game code uses: a listener keeps a Subscription field instead of a token and an OnDestroy.
    struct Listener : Component {
        Subscription onClick;
        int heard = 0;
    };
    Clicker* button = GameObject::Create("button")->AddComponent<Clicker>();
    auto* l = GameObject::Create("listener")->AddComponent<Listener>();
    l->onClick = button->clicked.Subscribe([l](int) { ++l->heard; });
    button->clicked.Invoke(0);
    EXPECT_EQ(l->heard, 1);
    Object::Destroy(l->gameObject());
    Engine::Step();
    EXPECT_TRUE(button->clicked.IsEmpty());
    button->clicked.Invoke(0);  // would call into the freed listener if it were still subscribed

    // And the other way round: the event's owner goes first, the listener's handle dies later.
    auto* l2 = GameObject::Create("listener2")->AddComponent<Listener>();
    l2->onClick = button->clicked.Subscribe([l2](int) { ++l2->heard; });
    Object::Destroy(button->gameObject());
    Engine::Step();
    EXPECT_FALSE(l2->onClick.IsActive());
    Object::Destroy(l2->gameObject());
    Engine::Step();
}

TEST_F(Subscriptions, CopyOfAnEventKeepsItsHandlersButNotTheOriginalsHandles) {
    Event<> original;
    int calls = 0;
    Subscription s = original.Subscribe([&] { ++calls; });
    Event<> copy = original;
    s.Reset();
    original.Invoke();
    copy.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(original.IsEmpty());
    EXPECT_EQ(copy.Count(), 1u);
}

} // namespace
