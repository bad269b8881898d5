/*
 * Registers object builders under slash-separated paths, then creates one by path and lists a
 * folder. It shows that a builder's field values are in place before Awake runs, and that a
 * missing path gives null.
 */
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "resources/Templates.h"

using namespace tn;

namespace {
struct Panel : Component {
    std::string title;
    std::string seenInAwake;
    // Copies the title as Awake sees it, so the test can later tell whether the builder had set it
    // by then.
    void Awake() override { seenInAwake = title; }
};
} // namespace

class TemplatesTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
    }
};

TEST_F(TemplatesTest, BuilderFieldsAreSetBeforeAwakeAndFoldersList) {
    Templates::Register("Popup/Shop", [](Transform* parent) {
        GameObject* go = GameObject::Create("Shop", parent);
        // The title is set after AddComponent, with no BuildScope here; Instantiate has to hold
        // Awake back until the builder returns.
        go->AddComponent<Panel>()->title = "shop";
        return go;
    });
    Templates::Register("Popup/Sub/Deep", [](Transform* parent) { return GameObject::Create("Deep", parent); });
    Templates::Register("Objects/Tile", [](Transform* parent) { return GameObject::Create("Tile", parent); });

    GameObject* root = GameObject::Create("root");
    GameObject* shop = Templates::Instantiate("Popup/Shop", root->transform());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->transform()->parent(), root->transform());
    EXPECT_EQ(shop->GetComponent<Panel>()->seenInAwake, "shop");

    // The listing reaches into subfolders, so Popup/Sub/Deep is included while Objects/Tile is
    // not. An entry's name is the last part of its path.
    auto all = Templates::LoadAll("Popup");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "Shop");
    EXPECT_EQ(all[1].path, "Popup/Sub/Deep");
    EXPECT_EQ(Templates::Instantiate("Popup/Missing"), nullptr);
}
