// The scene manager's popup duties: building the popups from their templates in layer order,
// finding them by name, closing or fading them all, and the automatic no-ads offer.
#include "game/player/PlayerFixture.h"
#include "game/uiframework/PopupFixture.h"

#include "common/PrefKeys.h"
#include "core/Time.h"
#include "platform/Network.h"
#include "resources/Templates.h"
#include "ui/Canvas.h"
#include "uiframework/ConfirmPopup.h"

#include <string>
#include <vector>

using namespace tn;
using playertest::PlayerTest;
using popuptest::CountingPopup;

namespace {

// A scene manager with a root canvas, as the scene builders make one.
class PopupHostManager : public playertest::TestUIManager {
public:
    // Must be set before SetPopupDict runs, since the built popups are expected as direct children
    // of this transform.
    void SetRoot(Transform* canvas) { rootCvs = canvas; }
    const std::map<std::string, Ref<PopupScreen>>& Dict() const { return popupDict; }
    bool levelScene = false;

protected:
    // Answers from the public flag, so one manager can play lobby and level in turn; the
    // twenty-interstitials rule of the no-ads offer depends on it.
    bool IsLevelScene() const override { return levelScene; }
};

// Path and root name are kept apart so that a test can build a root whose name differs from its
// path, as with the "(Clone)" suffix.
struct TemplateSpec {
    std::string path;      // "Popup/<name>"
    std::string rootName;  // what the builder names its root
    int layer;
    bool withPopup = true;
};

class PopupDictTest : public PlayerTest {
public:
    // The template registry is static, so it is emptied here; otherwise templates registered
    // earlier would be built into this test's dictionary too. The canvas must exist before the
    // manager is given its root.
    void SetUp() override {
        PlayerTest::SetUp();
        Templates::Clear();
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        manager = GameObject::Create("UIManager")->AddComponent<PopupHostManager>();
        manager->SetRoot(canvas->transform());
    }

    static void Register(const TemplateSpec& spec) {
        // The spec is captured by value because the builder runs later, inside SetPopupDict, when
        // the temporary passed to Register is gone.
        Templates::Register(spec.path, [spec](Transform* parent) {
            GameObject* go = GameObject::CreateUI(spec.rootName, parent);
            auto* group = go->AddComponent<CanvasGroup>();
            group->SetAlpha(0);
            group->interactable = false;
            group->blocksRaycasts = false;
            // The layer is set before the builder returns, so it can be read for sorting as soon
            // as the object exists. Without the component the root has just its canvas group,
            // which is how the Banner case is made.
            if (spec.withPopup) go->AddComponent<CountingPopup>()->layer = spec.layer;
            return go;
        });
    }
    // Popups "A", "B", "C" ... with the given layers, built into the dictionary.
    void BuildPopups(const std::vector<int>& layers) {
        // Index 0 gives 'A', so {0, 1, 2} makes A, B and C on layers 0, 1 and 2. The names would
        // run past the capital letters after 26 entries.
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            Register({"Popup/" + name, name, layers[i]});
        }
        // Comes after the loop because the dictionary is built from the templates registered by
        // then.
        manager->SetPopupDict();
    }
    // Gives null for an unknown name or another class. The tests use the result unchecked, so the
    // popup must have been built first.
    CountingPopup* Popup(const std::string& name) const { return manager->GetUI<CountingPopup>(name); }
    // 15 frames of 1/60 s cover the 0.25 s opening, so the popup is fully open on return. This
    // holds with the game time stopped too, as the animation uses unscaled time.
    void Open(const std::string& name) {
        Popup(name)->ScreenOn(true, 0.25f);
        Engine::RunFrames(15);
    }
    std::vector<std::string> SiblingNames() const {
        std::vector<std::string> names;
        for (Transform* child : canvas->transform()->children())
            if (child && !child->gameObject()->IsDestroying()) names.push_back(child->gameObject()->name);
        return names;
    }

    GameObject* canvas = nullptr;
    PopupHostManager* manager = nullptr;
};

} // namespace

TEST_F(PopupDictTest, PopupsAreBuiltUnderTheRootCanvasInLayerOrderAndFoundByName) {
    Register({"Popup/Shop", "Shop", 2});
    Register({"Popup/Confirm", "Confirm", 9});
    Register({"Popup/LevelClear", "LevelClear(Clone)", 0});  // a copy's suffix is not part of the name
    Register({"Popup/HeartPay", "HeartPay", 2});          // equal layers keep the loader's (path) order
    Register({"Popup/Banner", "Banner", 0, false});       // no popup component: left out
    Register({"Objects/TilePrefab", "Tile", 0});          // not in the popup folder
    manager->SetPopupDict();

    // The layers read 0, 2, 2, 9. HeartPay comes before Shop although it was registered later,
    // because the tie is settled by path and not by registration.
    EXPECT_EQ(SiblingNames(), (std::vector<std::string>{"LevelClear(Clone)", "HeartPay", "Shop", "Confirm"}));
    ASSERT_EQ(manager->Dict().size(), 4u);
    for (const char* name : {"Shop", "Confirm", "LevelClear", "HeartPay"}) {
        SCOPED_TRACE(name);
        PopupScreen* popup = manager->GetUI(name);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->transform()->parent(), canvas->transform());
        EXPECT_NE(popup->CanvasGroupOf(), nullptr) << "the creation step ran after the build";
    }
    EXPECT_EQ(manager->GetUI("Banner"), nullptr);
    EXPECT_EQ(manager->GetUI("LevelClear(Clone)"), nullptr);
    EXPECT_EQ(manager->GetUI("Tile"), nullptr);
    EXPECT_EQ(manager->GetUI("NoSuchPopup"), nullptr);
    EXPECT_EQ(manager->GetUI(""), nullptr);
    EXPECT_EQ(manager->GetUI<ConfirmPopup>("Shop"), nullptr) << "the wrong class reads as none";
}

TEST_F(PopupDictTest, OpenPopupsAreListedInTheOrderTheyOpened) {
    BuildPopups({0, 0, 0});
    Open("C");
    Open("A");
    // No frame runs after this call, yet B must already be listed: a popup counts as open from the
    // request, not from the end of its animation.
    Popup("B")->ScreenOn(true, 0.25f);  // still opening
    EXPECT_EQ(manager->OpenPopupNames(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_TRUE(manager->IsAnyPopupAnimating());
    Popup("C")->ScreenOn(false, 0.25f);
    // 5 of the closing's 15 frames; the 10 frames further down complete it, and C leaves the list
    // then.
    Engine::RunFrames(5);
    EXPECT_EQ(manager->OpenPopupNames(), (std::vector<std::string>{"C", "A", "B"})) << "closing still shows";
    Engine::RunFrames(10);
    EXPECT_EQ(manager->OpenPopupNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(manager->IsAnyPopupAnimating());
}

// Close handling is not reserved for open popups: each closed one gets OnClose once, and a
// callback waiting on a closed popup runs too.
TEST_F(PopupDictTest, CloseAllWithNothingOpenRunsEveryCloseHandlingAndLeavesZero) {
    BuildPopups({0, 1, 2});
    int pending = 0;
    Popup("B")->callback = [&pending] { ++pending; };
    // The count is raised with no popup open, so closing popups one by one could not account for
    // it; the manager has to bring it back to zero itself.
    Util::SetPopupCount(3);  // e.g. a level-end message that holds the board
    manager->CloseAllPopup();
    EXPECT_EQ(Popup("A")->closes, 0) << "on the next frame";
    Engine::RunFrames(2);
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(Popup(name)->closes, 1) << name;
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(Util::PopupCount(), 0);
}

TEST_F(PopupDictTest, CloseAllLeavesTheCountEqualToThePopupsStillOpen) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the table's lambdas capture nothing.
        std::function<void(PopupDictTest&)> arrange;  // with A open, B and C closed
    };
    const Case cases[] = {
        {"one popup still opening", [](PopupDictTest& t) { t.Popup("B")->ScreenOn(true, 0.25f); }},
        {"one popup still closing", [](PopupDictTest& t) {
             // B has to be fully open first, since a close request during the opening would be
             // ignored.
             t.Open("B");
             t.Popup("B")->ScreenOn(false, 0.25f);
         }},
        {"one popup fading out", [](PopupDictTest& t) { t.Popup("A")->FadeOnly(false, 0.5f); }},
        {"the game time stopped", [](PopupDictTest& t) {
             // Stopped before C opens. CloseAllPopup must still finish its work and put the time
             // scale back to 1, which is checked below for each case.
             Time::SetTimeScale(0);
             t.Popup("C")->ScreenOn(true, 0.25f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The popups of the case before were destroyed, so the dictionary is built anew from fresh
        // templates each time round.
        Templates::Clear();
        BuildPopups({0, 1, 2});
        Open("A");
        c.arrange(*this);
        manager->CloseAllPopup();
        Engine::RunFrames(1);  // the close is due now
        // One second of frames, longer than the longest animation in the table, the 0.5 s fade, so
        // that nothing is still moving when the count is read.
        Engine::RunFrames(60);
        const int open = static_cast<int>(manager->OpenPopupNames().size());
        // Compared with the open list before zero is asked for, so a failure tells a wrong count
        // from a popup that stayed open.
        EXPECT_EQ(Util::PopupCount(), open) << "the count must match what the player sees";
        EXPECT_EQ(open, 0) << "every popup closed";
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        for (const char* name : {"A", "B", "C"}) {
            EXPECT_FALSE(Popup(name)->CanvasGroupOf()->blocksRaycasts) << name << " would still hold the touches";
            // Destroyed at once rather than at a frame's end, so that the next case does not meet
            // two popups of the same name under the canvas.
            Object::DestroyImmediate(Popup(name)->gameObject());
        }
        Util::SetPopupCount(0);
    }
}

TEST_F(PopupDictTest, APopupOpenedByACloseCallbackStaysCounted) {
    BuildPopups({0, 1});
    Open("A");
    // B opens in the middle of the close-all, from A's close handling. If the manager set the
    // count to zero after the callbacks, B would be on screen uncounted.
    Popup("A")->callback = [this] { Popup("B")->ScreenOn(true, 0.25f); };
    manager->CloseAllPopup();
    // Half a second covers the one-frame delay of the close, A's closing and B's opening, so B is
    // fully open before it is closed below.
    Engine::RunFrames(30);
    EXPECT_EQ(manager->OpenPopupNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Util::PopupCount(), 1);
    Popup("B")->ScreenOn(false, 0.25f);
    Engine::RunFrames(15);
    EXPECT_EQ(Util::PopupCount(), 0);
}

TEST_F(PopupDictTest, FadePopupsFadesEveryPopupAndCallsBackAfterTheFade) {
    BuildPopups({0, 1});
    Open("A");
    int called = 0;
    // The fade ends at 15 frames. The callback is still due then and must have come by frame 18,
    // which is 0.3 s.
    manager->FadePopups(false, 0.25f, [&called] { ++called; });
    Engine::RunFrames(15);
    EXPECT_FLOAT_EQ(popuptest::Alpha(Popup("A")), 0);
    EXPECT_EQ(called, 0) << "0.05 s after the fade";
    Engine::RunFrames(3);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Util::PopupCount(), 1) << "fading is not closing";

    // An empty callback is allowed. B was at alpha 0 before the fades, so fading back in must not
    // reveal it.
    manager->FadePopups(true, 0.25f, nullptr);
    Engine::RunFrames(20);
    EXPECT_FLOAT_EQ(popuptest::Alpha(Popup("A")), 1);
    EXPECT_FLOAT_EQ(popuptest::Alpha(Popup("B")), 0) << "a closed popup stays hidden";
    EXPECT_EQ(called, 1);
}

TEST_F(PopupDictTest, TheNoAdsOfferOpensOnItsLevelOnceOrAfterTwentyInterstitialsInALevel) {
    struct Case {
        const char* name;
        bool exposed;
        int stageIndex;  // -1: never stored
        bool online;
        bool levelScene;
        int interstitials;
        // True just for the offer tied to its level. The offer after twenty interstitials opens as
        // well but returns false, so this result does not tell whether a popup is showing.
        bool returns;
        bool opens;
        bool exposedAfter;
        // The stored count goes back to 0 when it was the count that opened the offer. The level
        // rule comes first and leaves it alone, so 25 stays 25 in the last case.
        int interstitialsAfter;
    };
    // The offer's level: "StageIndex" - 1 equals Interstitial_Clear_PlayableLevel (11).
    const Case cases[] = {
        {"its level, first time", false, 12, true, false, 0, true, true, true, 0},
        {"its level, already shown", true, 12, true, false, 0, false, false, true, 0},
        {"its level, offline", false, 12, false, false, 0, false, false, false, 0},
        {"another level", false, 13, true, false, 0, false, false, false, 0},
        {"no stored level", false, -1, true, false, 0, false, false, false, 0},
        {"twenty interstitials in a level", true, 30, true, true, 20, false, true, true, 0},
        {"twenty interstitials in the lobby", true, 30, true, false, 20, false, false, true, 20},
        {"nineteen interstitials in a level", true, 30, true, true, 19, false, false, true, 19},
        {"twenty interstitials offline", true, 30, false, true, 20, false, false, true, 20},
        {"its level in a level scene beats the count", false, 12, true, true, 25, true, true, true, 25},
    };
    Register({"Popup/NoAds", "NoAds", 2});
    // Built once for the whole table, so the same popup serves all cases and must be closed again
    // before the next one starts.
    manager->SetPopupDict();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Predefined::Interstitial_Clear_PlayableLevel = 11;
        manager->gameData.isNoAdsPopupExposed = c.exposed;
        // With 12 stored, 12 - 1 = 11 matches the offer's level; 13 gives 12 and does not. For -1
        // the key is removed, or the value of the case before would remain.
        if (c.stageIndex >= 0) PlayerPrefs::SetInt(PrefKeys::StageIndex, c.stageIndex);
        else PlayerPrefs::DeleteKey(PrefKeys::StageIndex);
        PlayerPrefs::SetInt(PrefKeys::ISPlayedCount, c.interstitials);
        Network::SetReachable(c.online);
        manager->levelScene = c.levelScene;

        int called = 0;
        EXPECT_EQ(manager->ExposeNoAdsPopup([&called] { ++called; }), c.returns);
        CountingPopup* offer = Popup("NoAds");
        EXPECT_EQ(offer->IsShown(), c.opens);
        EXPECT_EQ(manager->gameData.isNoAdsPopupExposed, c.exposedAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISPlayedCount), c.interstitialsAfter);
        // The caller's next step hangs on this callback, so it must run exactly once either way:
        // immediately without an offer, otherwise after the closing.
        EXPECT_EQ(called, c.opens ? 0 : 1) << "at once when nothing opens";
        if (c.opens) {
            Engine::RunFrames(15);
            offer->ScreenOn(false, 0.25f);
            Engine::RunFrames(15);
            EXPECT_EQ(called, 1) << "when the offer closes";
        }
        Util::SetPopupCount(0);
    }
}

TEST_F(PopupDictTest, WithoutTheOfferTemplateTheCallerStillGoesOn) {
    // No template is registered, so the dictionary is empty and the offer cannot be found. The
    // callback must still run, or the caller would wait for a popup that cannot close.
    manager->SetPopupDict();
    int called = 0;
    EXPECT_FALSE(manager->ExposeNoAdsPopup([&called] { ++called; }));
    EXPECT_EQ(called, 1);
}
