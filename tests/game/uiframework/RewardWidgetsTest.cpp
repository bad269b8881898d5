// The flying icon's paths and pool hooks, the reward item and the reward box.
#include "game/uiframework/RewardFixture.h"

#include "tween/TweenManager.h"
#include "uiframework/RewardBoxUI.h"
#include "uiframework/RewardUI.h"

using namespace tn;
using rewardtest::RewardTest;

namespace {

// The widgets are tested without the popup. Flying icons come from the object pool as in play,
// while the reward item and the box are put together by hand from bare UI objects, so each test
// wires the fields that the widget's methods will touch.
class RewardWidgetTest : public RewardTest {
protected:
    // The widget is placed by its world position after it has been parented to the root. A failed
    // lookup is reported here and returned as null, so callers still assert before going on.
    RewardParticleUI* Take(Vector2 at) {
        GameObject* go = GameObjectPoolManager::Instance()->GetGameObject(RewardParticleUI::PATH, root);
        EXPECT_NE(go, nullptr);
        auto* p = go ? go->GetComponent<RewardParticleUI>() : nullptr;
        if (p) p->transform()->SetPosition({at.x, at.y, 0});
        return p;
    }
};

} // namespace

TEST_F(RewardWidgetTest, EveryPathEndsOnItsTargetAndTheWidgetGoesBackToThePool) {
    // curved selects the single arc, and floater selects how an uncurved flight begins before its
    // shot at the target. left picks the side that the path bends or hops to.
    struct Case {
        const char* name;
        bool curved;
        bool floater;
        bool left;
    };
    const Case cases[] = {
        {"curved, left", true, false, true},     {"curved, right", true, false, false},
        {"hop and shot, left", false, false, true}, {"hop and shot, right", false, false, false},
        {"float and shot", false, true, true},
    };
    const Vector2 from{270, 480};
    Transform* target = Counter("Target", {430, 880});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardParticleUI* p = Take(from);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->transform()->localScale().x, 0) << "handed out at scale 0";
        // The flags are set before Move because they choose the path it takes. They belong to this
        // flight only, since going back to the pool resets them.
        p->SetBasicDatas(eRewardType::Coin, 0, 0.5f, 1)->SetIsCurveMoving(c.curved)->SetIsFloater(c.floater)->SetCurveDir(c.left);
        Vector2 landed{-1, -1};
        int arrivals = 0;
        float lowest = from.y;
        // The position is read inside the callback, the last moment it is sure to be the landing
        // point: the widget returns to the pool straight afterwards. Counting the calls catches a
        // callback that fires twice in the same step.
        p->Move(target, [&] {
            ++arrivals;
            landed = Flat(p->transform()->position());
        }, Ease::OutBack, true);
        // The loop ends at the first arrival, and 120 steps are the limit for a flight that never
        // lands. The height is sampled only while the widget is active, so a pooled widget's
        // position cannot pass for part of the path.
        for (int f = 0; f < 120 && arrivals == 0; ++f) {
            Engine::Step();
            if (p->gameObject()->activeInHierarchy()) lowest = std::min(lowest, p->transform()->position().y);
        }
        ASSERT_EQ(arrivals, 1);
        EXPECT_NEAR(landed.x, 430, 0.01f);
        EXPECT_NEAR(landed.y, 880, 0.01f);
        EXPECT_FALSE(p->gameObject()->activeInHierarchy()) << "returned to the pool after the callback";
        // A curve to the left dips below the start before rising to a target above; one to the right
        // does not.
        if (c.curved && c.left) {
            EXPECT_LT(lowest, from.y - 10);
        }
        if (c.curved && !c.left) {
            EXPECT_GE(lowest, from.y - 0.5f);
        }
        Engine::Step();
    }
}

TEST_F(RewardWidgetTest, PathFormulasMeetTheirEnds) {
    // Here t is the target point, not time. The last argument of the path functions is the
    // progress, 0 at the start and 1 at the end, and s is the side, 1 for left and -1 for right.
    const Vector2 p{100, 200}, t{400, 800};
    for (float s : {1.0f, -1.0f}) {
        EXPECT_EQ(RewardParticleUI::CurvedPathPoint(p, t, s, 0), p);
        const Vector2 end = RewardParticleUI::CurvedPathPoint(p, t, s, 1);
        EXPECT_NEAR(end.x, t.x, 1e-3f);
        EXPECT_NEAR(end.y, t.y, 1e-3f);
        // The hop ends level with its start, 60 % of the way across (towards the mirrored side
        // when curving right); a floater stays above its start.
        const Vector2 hop = RewardParticleUI::HopPathPoint(p, t, s, false, 1);
        // With these points the hop ends at x = 100 + 0.6 * 300 = 280 for s = 1, and at 100 - 180
        // = -80 for s = -1, both at y = 200.
        EXPECT_NEAR(hop.x, p.x + 0.6f * (t.x - p.x) * s, 1e-3f);
        EXPECT_NEAR(hop.y, p.y, 1e-3f);
        const Vector2 floated = RewardParticleUI::HopPathPoint(p, t, s, true, 1);
        EXPECT_NEAR(floated.x, p.x, 1e-3f);
    }
}

TEST_F(RewardWidgetTest, ReturningToThePoolResetsFlagsAnimationsAndAlpha) {
    RewardParticleUI* p = Take({200, 300});
    ASSERT_NE(p, nullptr);
    // All three flags are set to the opposite of their resting values, so the checks after the
    // return can tell a real reset from a flag that was never changed.
    p->SetIsCurveMoving(true)->SetIsFloater(true)->SetCurveDir(false);
    p->SetBasicDatas(eRewardType::Undo, 3, 0.5f, 1);
    EXPECT_TRUE(p->amountText->gameObject()->activeSelf()) << "an amount above 1 is shown";
    EXPECT_EQ(p->amountText->text(), "x3");
    p->FloatAndDispose(1);
    // Sixty steps stop the float part of the way: the icon has risen more than 100 units from y =
    // 300 and begun to fade but is still out of the pool. The second that follows finishes it.
    for (int f = 0; f < 60; ++f) Engine::Step();  // rising and fading
    EXPECT_LT(p->cvsGroup->alpha(), 1);
    EXPECT_GT(p->transform()->position().y, 300 + 100);
    Advance(1);
    ASSERT_FALSE(p->gameObject()->activeInHierarchy()) << "a float ends back in the pool";
    EXPECT_FALSE(p->isMoveCurvedPath);
    EXPECT_FALSE(p->isOnlyFloatWhenSpawned);
    EXPECT_TRUE(p->isCurveLeft);
    EXPECT_FLOAT_EQ(p->cvsGroup->alpha(), 1);
    EXPECT_FALSE(TweenManager::IsTweening(p->transform()));

    // Returned half-way through a flight: the flight stops with it.
    RewardParticleUI* again = Take({200, 300});
    // The pool hands back the same object, so p and again are one widget. This is why the reset
    // matters: any flag, alpha or tween left over would show up in the next reward.
    ASSERT_EQ(again, p) << "the idle widget is reused";
    EXPECT_FLOAT_EQ(p->transform()->localScale().x, 0);
    int arrivals = 0;
    p->SetBasicDatas(eRewardType::Coin, 1, 0.5f, 1)->Move(Counter("Corner", {10, 10}),
                                                          [&] { ++arrivals; }, Ease::OutBack, true);
    EXPECT_FALSE(p->amountText->gameObject()->activeSelf()) << "an amount of 1 is not written";
    Advance(0.3f);
    // The widget is returned while its flight is still running. The 2 s afterwards are there for a
    // surviving tween to betray itself by calling the arrival callback, which would count a coin
    // that never landed.
    p->SetDisable();
    Advance(2);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(TweenManager::IsTweening(p->transform()));
}

TEST_F(RewardWidgetTest, RewardItemShowsItsIconAmountAndOneOfLightOrTwinkle) {
    GameObject* go = GameObject::CreateUI("RewardUI", root);
    auto* item = go->AddComponent<RewardUI>();
    GameObject* container = GameObject::CreateUI("scale", go->transform());
    item->scaleContainer = container->transform();
    item->rewardImg = GameObject::CreateUI("img", container->transform())->AddComponent<Image>();
    item->rewardAmountText = GameObject::CreateUI("amount", container->transform())->AddComponent<Text>();
    item->twinkleEffect = GameObject::CreateUI("twinkle", go->transform());
    item->backLight = GameObject::CreateUI("light", go->transform());

    struct Case {
        bool light;
        eRewardType type;
        int amount;
        bool locked;
        const char* text;
    };
    const Case cases[] = {
        {true, eRewardType::Coin, 300, false, "x300"},
        {false, eRewardType::Shuffle, 2, false, "x2"},
        {true, eRewardType::Undo, 1, true, "x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the sprite first makes the locked case meaningful: it is still null after Set
        // only if Set left the image alone.
        item->rewardImg->sprite = nullptr;
        item->Set(c.light, c.type, c.amount, false, c.locked);
        EXPECT_EQ(item->rewardAmountText->text(), c.text);
        EXPECT_EQ(item->backLight->activeSelf(), c.light);
        EXPECT_EQ(item->twinkleEffect->activeSelf(), !c.light);
        // The first case starts the light turning and the second switches it off, so this also
        // checks that Set stops the running turn and does not just hide it.
        EXPECT_EQ(TweenManager::IsTweening(item->backLight->transform()), c.light);
        if (c.locked) {
            EXPECT_EQ(item->rewardImg->sprite, nullptr) << "a locked item keeps its image";
        }
    }
    // The light turns at a constant 60 degrees a second, and a second Set does not double it.
    item->Set(true, eRewardType::Coin, 1, false, false);
    // At 60 degrees a second, 1.5 s gives 90 degrees. If the second Set added another turn on top
    // of the first, the light would reach 180.
    item->Set(true, eRewardType::Coin, 1, false, false);
    Advance(1.5f);
    EXPECT_NEAR(std::fabs(item->backLight->transform()->localEulerAngles().z), 90, 1.5f);

    sounds.clear();
    // The fourth argument asks for the pop-in: the container drops to scale 0 at once and is back
    // at 1 within 0.5 s. The sounds were cleared before, so exactly one "Reward" must come from
    // this call.
    item->Set(false, eRewardType::Coin, 5, true, false);
    EXPECT_FLOAT_EQ(container->transform()->localScale().x, 0);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(container->transform()->localScale().x, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Reward"})) << "after the pop-in";
}

TEST_F(RewardWidgetTest, RewardBoxOpensOnceForItsPriceAndRevealsItsCoins) {
    GameObject* go = GameObject::CreateUI("RewardBox", root);
    auto* box = go->AddComponent<RewardBoxUI>();
    box->boxUI = GameObject::CreateUI("box", go->transform())->AddComponent<CanvasGroup>();
    box->rewardUI = GameObject::CreateUI("reward", go->transform())->AddComponent<CanvasGroup>();
    // The reward side starts invisible and at scale 0, the state Open is expected to animate away
    // from while it hides the box side.
    box->rewardUI->SetAlpha(0);
    box->rewardUI->transform()->SetLocalScale({0, 0, 0});
    box->backLightTrm = GameObject::CreateUI("light", go->transform())->transform();
    GameObject* btnGo = GameObject::CreateUI("openBoxBtn", go->transform());
    btnGo->AddComponent<Image>();
    box->openBoxBtn = btnGo->AddComponent<Button>();
    box->btnText = GameObject::CreateUI("btnText", btnGo->transform())->AddComponent<Text>();
    box->coinAmountText = GameObject::CreateUI("coins", go->transform())->AddComponent<Text>();

    int presses = 0;
    box->Init(30, [&presses] { ++presses; });
    // Init replaces the button's action and does not add to it. Otherwise the single press below
    // would count 2.
    box->Init(30, [&presses] { ++presses; });  // set up again: still one action
    box->openBoxBtn->onClick.Invoke();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(TweenManager::IsTweening(box->backLightTrm.Get()));
    box->priceLabel = "<size=58><sprite=0></size>{0}";  // as the builder sets it
    for (bool rich : {true, false}) {
        // The {0} in the label is filled with the price given to Init, 30. A player who cannot pay
        // still sees the price, but the button is off.
        box->ResetUI(rich);
        EXPECT_EQ(box->openBoxBtn->interactable, rich);
        EXPECT_EQ(box->btnText->text(), "<size=58><sprite=0></size>30");
        // A box that is still free reads so and takes presses with or without coins.
        box->ResetUI(rich, true);
        EXPECT_TRUE(box->openBoxBtn->interactable);
        EXPECT_EQ(box->btnText->text(), "Free");
    }

    int collected = 10;
    int revealed = 0;
    // Open takes the running total by reference and asks the function for the amount: 10 + 40 =
    // 50. The grant, the total and the label are all settled before any time passes, so they do
    // not depend on the animation finishing.
    box->Open(collected, [] { return 40; }, [&revealed] { ++revealed; });
    EXPECT_TRUE(box->isGranted);
    EXPECT_EQ(box->CoinRewardAmount(), 40);
    EXPECT_EQ(collected, 50);
    EXPECT_EQ(box->coinAmountText->text(), "x40");
    // The reveal callback has not run at 0.2 s and has run exactly once by 0.5 s. By then the two
    // sides have changed places: the box is at alpha and scale 0, the reward at 1.
    Advance(0.2f);
    EXPECT_EQ(revealed, 0);
    Advance(0.3f);
    EXPECT_EQ(revealed, 1);
    EXPECT_FLOAT_EQ(box->boxUI->alpha(), 0);
    EXPECT_FLOAT_EQ(box->rewardUI->alpha(), 1);
    EXPECT_FLOAT_EQ(box->rewardUI->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(box->boxUI->transform()->localScale().x, 0);
}
