// The one way up: a plugged implementation is found until it is unplugged, replaced, reset, or its
// owning component goes.
#include "common/GameStatics.h"
#include "common/Uplink.h"
#include "core/GameObject.h"
#include "game/ResetWorld.h"

#include <gtest/gtest.h>

namespace {

// Exercises the single slot that Uplink keeps for an interface type, using an interface that
// belongs to this test alone. Plain ProbeAnswer objects go through plugging, replacing, unplugging
// and reset, told apart by address and value. ProbeComponent covers a plug with an owner, which
// ends when that owner is destroyed.
class IUplinkProbe {
public:
    virtual ~IUplinkProbe() = default;
    virtual int Answer() = 0;
};

struct ProbeAnswer : IUplinkProbe {
    int value = 0;
    explicit ProbeAnswer(int v) : value(v) {}
    int Answer() override { return value; }
};

class ProbeComponent : public tn::Component, public IUplinkProbe {
public:
    int Answer() override { return 7; }
};

class UplinkTest : public ::testing::Test {
protected:
    void TearDown() override { tn::test::ResetWorld(); }
};

TEST_F(UplinkTest, PlugUnplugAndReset) {
    ProbeAnswer a(1), b(2);
    EXPECT_EQ(Uplink<IUplinkProbe>::Get(), nullptr) << "nothing plugged reads as null";
    Uplink<IUplinkProbe>::Plug(&a);
    ASSERT_EQ(Uplink<IUplinkProbe>::Get(), &a);
    Uplink<IUplinkProbe>::Plug(&b);
    EXPECT_EQ(Uplink<IUplinkProbe>::Get()->Answer(), 2) << "the newest plug wins";
    // Unplug clears the slot only if it still holds the given object, so a late unplug of a cannot
    // remove b.
    Uplink<IUplinkProbe>::Unplug(&a);
    EXPECT_EQ(Uplink<IUplinkProbe>::Get(), &b) << "unplugging a replaced one leaves the newer";
    GameStatics::ResetAll();
    EXPECT_EQ(Uplink<IUplinkProbe>::Get(), nullptr) << "a reset empties every slot";
}

TEST_F(UplinkTest, AnOwnedPlugGoesWithItsComponent) {
    tn::GameObject* go = tn::GameObject::Create("Probe");
    auto* probe = go->AddComponent<ProbeComponent>();
    // The same object is passed twice, first as the implementation and then as the component whose
    // end empties the slot.
    Uplink<IUplinkProbe>::Plug(probe, probe);
    ASSERT_EQ(Uplink<IUplinkProbe>::Get(), probe);
    // No frame runs before the check, so the slot must be empty as soon as Destroy returns.
    tn::Object::Destroy(go);
    EXPECT_EQ(Uplink<IUplinkProbe>::Get(), nullptr) << "a component on its way out is no longer reached";
}

} // namespace
