// The driver's `buttons`: every active button with the path `press` takes, whether it would click,
// and the text of its first label.
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "driver/CoreCommands.h"
#include "driver/Driver.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <iterator>
#include <sstream>

using namespace tn;

namespace {

// Every test gets its own Driver, but the game objects are created through static calls with no
// scene argument. TearDown therefore shuts the engine down, so that buttons made by one test can't
// turn up in the list of the next.
class ButtonsCommand : public ::testing::Test {
protected:
    void SetUp() override { RegisterCoreCommands(driver); }
    void TearDown() override { Engine::Shutdown(); }

    // Empties the buffer before the command runs, because parse accepts exactly one JSON value: an
    // earlier reply left in `out` would make it throw.
    nlohmann::json Run(const std::string& line) {
        out.str("");
        driver.ExecuteLine(line);
        return nlohmann::json::parse(out.str());
    }
    // Buttons are 200 by 100 and the tests place them at least 120 apart vertically, so no button
    // covers another and a press can only be refused for the reason under test.
    Button* AddButton(const std::string& name, Transform* parent, Vector2 at) {
        GameObject* go = GameObject::CreateUI(name, parent);
        go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, at, {200, 100});
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    static void AddLabel(Transform* parent, const std::string& name, const std::string& text) {
        GameObject* go = GameObject::CreateUI(name, parent);
        go->AddComponent<Text>()->SetText(text);
    }

    // `out` must stay declared above `driver`: members are built in declaration order and the
    // driver is constructed from the stream.
    std::ostringstream out;
    Driver driver{out};
};

} // namespace

TEST_F(ButtonsCommand, ListsActiveButtonsWithTheirPathStateAndFirstLabel) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* root = canvas->transform();

    Button* play = AddButton("playBtn", root, {0, 300});
    GameObject* deep = GameObject::CreateUI("Frame", play->transform());
    AddLabel(deep->transform(), "label", "Play");  // first label, one level further down
    // "label" sits under Frame, the first child, while this one is a direct child of the button.
    // Expecting "Play" thus pins a depth-first search; a level-by-level search would report this
    // text.
    AddLabel(play->transform(), "other", "Not this one");
    int plays = 0;
    play->onClick += [&] { ++plays; };

    AddButton("iconBtn", root, {0, 100});  // no label at all

    // A group that is not interactable keeps its button in the list, label included, and only
    // turns its `interactable` to false.
    GameObject* locked = GameObject::CreateUI("LockedGroup", root);
    locked->AddComponent<CanvasGroup>()->interactable = false;
    AddLabel(AddButton("buyBtn", locked->transform(), {0, -100})->transform(), "label", "Buy");

    // An inactive object and a disabled button component both drop out, so six buttons leave four
    // entries.
    AddButton("hiddenBtn", root, {0, -300})->gameObject()->SetActive(false);
    AddButton("offBtn", root, {0, -500})->SetEnabled(false);
    // Its only label is inactive and must read as null, just like the missing label of iconBtn.
    Button* hiddenLabel = AddButton("quietBtn", root, {0, -700});
    AddLabel(hiddenLabel->transform(), "label", "Hidden text");
    hiddenLabel->transform()->children()[0]->gameObject()->SetActive(false);

    auto r = Run("buttons");
    ASSERT_EQ(r["ok"], true) << r.dump();
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"path":"Canvas/playBtn","interactable":true,"label":"Play"},
        {"path":"Canvas/iconBtn","interactable":true,"label":null},
        {"path":"Canvas/LockedGroup/buyBtn","interactable":false,"label":"Buy"},
        {"path":"Canvas/quietBtn","interactable":true,"label":null}
    ])");
    // JSON arrays compare in order, so this also pins the listing to the order in which the
    // buttons were added.
    EXPECT_EQ(r["buttons"], expected);

    // Each path is one `press` takes, with the same outcome the list promises.
    auto pressed = Run("press " + r["buttons"][0]["path"].get<std::string>());
    EXPECT_EQ(pressed["clicked"], true) << pressed.dump();
    // The counter shows that the handler really ran, and ran once; `clicked` is only the driver's
    // word for it.
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Run("press Canvas/LockedGroup/buyBtn")["clicked"], false);

    // A stray argument is refused instead of ignored.
    EXPECT_EQ(Run("buttons now")["ok"], false);
}

// A button a player cannot see yet (scaled to nothing, on its own or through a parent, or under a
// group faded out entirely) reads not interactable; one partly grown or faded in can be pressed.
TEST_F(ButtonsCommand, AButtonNotYetVisibleReadsNotInteractable) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* root = canvas->transform();
    struct Case {
        const char* name;
        // Called once the button sits in its holder, so a case may change the button itself or
        // reach the holder through parent().
        std::function<void(Button*)> hide;
        bool interactable;
    };
    const Case cases[] = {
        {"plainBtn", [](Button*) {}, true},
        {"unscaledBtn", [](Button* b) { b->transform()->SetLocalScale({0, 0, 0}); }, false},
        {"flatBtn", [](Button* b) { b->transform()->SetLocalScale({1, 0, 1}); }, false},
        {"growingBtn", [](Button* b) { b->transform()->SetLocalScale({0.3f, 0.3f, 0.3f}); }, true},
        {"parentUnscaledBtn",
         [](Button* b) { b->transform()->parent()->SetLocalScale({0, 0, 0}); }, false},
        {"fadedOutBtn", [](Button* b) { b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); },
         false},
        {"fadingInBtn",
         [](Button* b) { b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.2f); }, true},
    };
    float y = 400;
    for (const Case& c : cases) {
        // Each case has a holder of its own, so scaling or fading the parent can't affect the
        // other cases.
        GameObject* holder = GameObject::CreateUI(std::string(c.name) + "Holder", root);
        Button* b = AddButton(c.name, holder->transform(), {0, y});
        y -= 120;
        c.hide(b);
    }
    auto r = Run("buttons");
    ASSERT_EQ(r["ok"], true) << r.dump();
    // Hidden buttons stay listed, unlike inactive ones. The size is asserted because the loop
    // below indexes the reply by case number.
    ASSERT_EQ(r["buttons"].size(), std::size(cases)) << "every one is listed: " << r.dump();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(r["buttons"][i]["path"], std::string("Canvas/") + cases[i].name + "Holder/" + cases[i].name);
        EXPECT_EQ(r["buttons"][i]["interactable"], cases[i].interactable);
    }
}

// With no canvas and no event system the command still succeeds, and gives an empty array rather
// than null.
TEST_F(ButtonsCommand, AnEmptySceneHasAnEmptyList) {
    auto r = Run("buttons");
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["buttons"], nlohmann::json::array());
}
