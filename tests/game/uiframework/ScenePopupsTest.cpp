// Every popup name the game looks up resolves in the level scene to a closed popup of its class,
// opens over the board, takes the touches, and closes with its close button (where that button
// closes it); the confirmation popup asks, reports and falls back to the network notice.
#include "game/uiframework/ScenePopupFixture.h"

#include "common/PrefKeys.h"
#include "economy/CurrencyPackagePopup.h"
#include "economy/EndlessGiftPopup.h"
#include "economy/NoAdsPopup.h"
#include "economy/PiggyBankPopup.h"
#include "economy/RoulettePopup.h"
#include "economy/ShopPopup.h"
#include "economy/StarterPackPopup.h"
#include "ingame/DailyLevelRewardPopup.h"
#include "ingame/InterruptionPopup.h"
#include "levelend/LevelClearPopup.h"
#include "levelend/LevelFailPopup.h"
#include "levelend/TemptAddMovePopup.h"
#include "meta/BuildMetaPopup.h"
#include "meta/SelectMetaPopup.h"
#include "services/AdManager.h"
#include "ui/Text.h"
#include "uiframework/ConfirmPopup.h"
#include "uiframework/CrossPromotionPopup.h"
#include "uiframework/HeartPayPopup.h"
#include "uiframework/NoticePopup.h"
#include "uiframework/ReviewPopup.h"

#include <functional>

using namespace tn;
using popuptest::ScenePopupTest;

namespace {

// What the frame's close button does: close the popup, leave the level, or there is none.
enum class ScenePopupsClose { Closes, Leaves, None };

// The name does three jobs in the tests: it is the key given to GetUI, the name the popup's object
// must carry, and the head of the paths given to Press and Label. The close value defaults to
// Closes, so only the exceptions spell it out in the table.
struct PopupName {
    const char* name;
    std::function<bool(PopupScreen*)> isOfClass;
    ScenePopupsClose close = ScenePopupsClose::Closes;
};

// Wraps a dynamic_cast in a std::function, so that one vector can hold a check for each class. A
// null pointer or a popup of an unrelated class gives false; a class derived from T passes as
// well.
template <typename T> std::function<bool(PopupScreen*)> Is() {
    return [](PopupScreen* p) { return dynamic_cast<T*>(p) != nullptr; };
}

// Every name of the popup table but the reward popup's.
const std::vector<PopupName>& PopupTable() {
    // Built once, on the first call, and shared by the tests that loop over it. A new row is
    // therefore checked for its class and closed state and, unless skipped by name, opened and
    // closed too.
    static const std::vector<PopupName> names = {
        {"BuildMeta", Is<BuildMetaPopup>()},
        {"Confirm", Is<ConfirmPopup>()},
        {"CrossPromotion", Is<CrossPromotionPopup>()},
        {"CurrencyPack", Is<CurrencyPackagePopup>()},
        {"DailyLevelReward", Is<DailyLevelRewardPopup>(), ScenePopupsClose::Leaves},  // leaving pays the boxes (its own tests)
        {"EndlessGift", Is<EndlessGiftPopup>()},
        {"HeartPay", Is<HeartPayPopup>()},
        {"Interruption", Is<InterruptionPopup>()},
        {"LevelClear", Is<LevelClearPopup>(), ScenePopupsClose::None},
        {"LevelFail", Is<LevelFailPopup>(), ScenePopupsClose::None},
        {"NoAds", Is<NoAdsPopup>()},
        {"Notice", Is<NoticePopup>()},
        {"PiggyBank", Is<PiggyBankPopup>()},
        {"Review", Is<ReviewPopup>()},
        {"Roulette", Is<RoulettePopup>()},
        {"SelectMeta", Is<SelectMetaPopup>()},
        {"Shop", Is<ShopPopup>()},
        {"StarterPack", Is<StarterPackPopup>()},
        {"TemptAddMove", Is<TemptAddMovePopup>(), ScenePopupsClose::Leaves},
    };
    return names;
}

} // namespace

using ScenePopupsTest = ScenePopupTest;

// Being closed is read from the canvas group: invisible, not interactable and letting touches
// through. All three matter, since a popup with alpha 0 that still blocked raycasts would swallow
// the board's touches unseen.
TEST_F(ScenePopupsTest, EveryNameResolvesToAClosedPopupOfItsClassUnderTheSceneCanvas) {
    BuildScene();
    for (const PopupName& n : PopupTable()) {
        SCOPED_TRACE(n.name);
        PopupScreen* popup = ui->GetUI(n.name);
        // An ASSERT because the lines below dereference the popup. It ends the whole test, so the
        // rows after a missing popup are not reached.
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(n.isOfClass(popup));
        EXPECT_EQ(popup->gameObject()->name, n.name) << "the driver addresses it by its name";
        EXPECT_EQ(popup->transform()->parent(), ui->RootCvs());
        ASSERT_NE(popup->CanvasGroupOf(), nullptr);
        EXPECT_FLOAT_EQ(popup->CanvasGroupOf()->alpha(), 0);
        EXPECT_FALSE(popup->CanvasGroupOf()->interactable);
        EXPECT_FALSE(popup->CanvasGroupOf()->blocksRaycasts);
        // Leaves rows must have an exit button just as Closes rows do; only the rows marked None
        // must be without one.
        EXPECT_EQ(popup->ExitButton() != nullptr, n.close != ScenePopupsClose::None);
    }
    // Looking the popups up must not have opened or counted any of them.
    EXPECT_EQ(Util::PopupCount(), 0);
    EXPECT_TRUE(ui->OpenPopupNames().empty());
}

// Siblings are drawn in index order, so the higher index lands on top. Comparing indices means
// something only because the popups share one parent, the root canvas, which the test above
// checks.
TEST_F(ScenePopupsTest, TheShopDrawsAboveEveryPopupThatSendsAPlayerShortOfCoinsToIt) {
    BuildScene();
    PopupScreen* shop = ui->GetUI("Shop");
    ASSERT_NE(shop, nullptr);
    for (const char* opener : {"TemptAddMove", "LevelFail", "HeartPay", "PiggyBank"}) {
        SCOPED_TRACE(opener);
        PopupScreen* popup = ui->GetUI(opener);
        ASSERT_NE(popup, nullptr);
        EXPECT_GT(shop->transform()->GetSiblingIndex(), popup->transform()->GetSiblingIndex());
    }
}

// The popups are opened one after another in the same scene, so each row relies on the one before
// having closed fully. A popup left open would make the count 2 instead of 1 for the next row.
TEST_F(ScenePopupsTest, EveryPopupOpensOverTheBoardTakesTheTouchesAndClosesWithItsCloseButton) {
    BuildScene();
    // After the first refill ever: that one has no close button (the refill popup's own tests).
    PlayerPrefs::SetInt(PrefKeys::HeartPayCount, 1);
    const Vector2 boardPoint{270, 400};  // on the board, under the popup's backdrop
    for (const PopupName& n : PopupTable()) {
        // The level-clear screen takes touches only once its buttons are up (its own tests).
        if (std::string(n.name) == "LevelClear") continue;
        // The variant popup leaves the room in view and its buttons come up over 1.35 s (its own tests).
        if (std::string(n.name) == "BuildMeta") continue;
        SCOPED_TRACE(n.name);
        const std::string name = n.name;
        PopupScreen* popup = ui->GetUI(name);
        ASSERT_NE(popup, nullptr);
        // Press gives false when no single active object has that path or when the event system
        // refuses the click. It steps one frame either way.
        EXPECT_FALSE(Press(name + "/exitBtn")) << "closed: nothing to press";

        popup->ScreenOn(true, 0.25f);
        // At 60 frames a second 15 frames make 0.25 s, the time given to ScreenOn, so the checks
        // below see the popup fully up.
        Engine::RunFrames(15);
        EXPECT_EQ(Util::PopupCount(), 1);
        EXPECT_EQ(ui->OpenPopupNames(), (std::vector<std::string>{name}));
        // The front hit is the object that would receive the touch. The search then climbs through
        // its parents, so a hit on any part of the popup counts as the popup's.
        const std::vector<RaycastHit> hits = EventSystem::RaycastAll(boardPoint);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject->GetComponentInParent<PopupScreen>(), popup) << "the backdrop takes the touch";

        const std::string title = Label(name + "/titleText");
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(title.find("popup_"), std::string::npos) << "a text key instead of its text: " << title;
        // The description is optional here: for a popup without one, Label returns its "<no label
        // at ...>" text, which does not contain the key prefix.
        EXPECT_EQ(Label(name + "/descText").find("popup_"), std::string::npos);

        if (n.close == ScenePopupsClose::Closes) {
            // The fixture gathers sounds for the whole test, so they are cleared to leave exactly
            // the one made by this press.
            sounds.clear();
            EXPECT_TRUE(Press(name + "/exitBtn"));
            EXPECT_EQ(sounds, (std::vector<std::string>{"Button"}));
        } else {
            popup->ScreenOn(false, 0.25f);  // its own buttons decide how it closes
        }
        Engine::RunFrames(15);
        EXPECT_EQ(Util::PopupCount(), 0);
        EXPECT_TRUE(ui->OpenPopupNames().empty());
        EXPECT_FALSE(popup->IsShown());
        const std::vector<RaycastHit> after = EventSystem::RaycastAll(boardPoint);
        // Other things may still lie at this point, so hits are allowed as long as the first of
        // them belongs to no popup.
        EXPECT_TRUE(after.empty() || after.front().gameObject->GetComponentInParent<PopupScreen>() == nullptr)
            << "a closed popup leaves the board its touches";
    }
}

TEST_F(ScenePopupsTest, ConfirmationsShowTheirTextsAndTheNetworkNoticeOnlyCloses) {
    // Here type is what the caller asks for and shown is what the popup ends up presenting; they
    // differ when the network is needed but missing. actionRuns also tells whether the popup stays
    // open after the press, because the action used here does not close it.
    struct Case {
        const char* name;
        eConfirmRequiredType type;
        bool online;
        eConfirmRequiredType shown;
        const char* title;
        const char* button;
        bool actionRuns;
    };
    // Take "save, offline": Save is asked for, the popup turns to Network with "No Connection" and
    // "OK", and the press closes it with ran still 0. The last row shows that asking for Network
    // gives the same notice even when online.
    const Case cases[] = {
        {"save, online", eConfirmRequiredType::Save, true, eConfirmRequiredType::Save, "Save to Cloud", "Save", true},
        {"save, offline", eConfirmRequiredType::Save, false, eConfirmRequiredType::Network, "No Connection", "OK", false},
        {"load failed, offline", eConfirmRequiredType::Load_Failed, false, eConfirmRequiredType::Network,
         "No Connection", "OK", false},
        {"empty cloud copy", eConfirmRequiredType::Empty_Data, true, eConfirmRequiredType::Empty_Data, "No Cloud Save",
         "OK", true},
        {"network asked for", eConfirmRequiredType::Network, true, eConfirmRequiredType::Network, "No Connection", "OK",
         false},
    };
    BuildScene();
    auto* confirm = ui->GetUI<ConfirmPopup>("Confirm");
    ASSERT_NE(confirm, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reachability carries over from the previous row, so every row sets it, and does so
        // before Set and the opening.
        Network::SetReachable(c.online);
        // The action holds a reference to this local, so it must not run after this pass of the
        // loop; the presses below all fall within it.
        int ran = 0;
        PopupScreen* returned = confirm->Set(c.type, [&ran] { ++ran; });
        EXPECT_EQ(returned, confirm);
        returned->ScreenOn(true, 0.25f);
        Engine::RunFrames(15);
        EXPECT_EQ(confirm->shownType(), c.shown);
        EXPECT_EQ(Label("Confirm/titleText"), c.title);
        EXPECT_EQ(Label("confirmBtn/confirmText"), c.button);
        // The key is built from the type shown, not the one asked for, so an offline save must
        // display the network text.
        EXPECT_EQ(Label("Confirm/descText"), Util::GetText_Localized("popup_confirm_script_" + ConfirmPopup::KeyName(c.shown)));

        EXPECT_TRUE(Press("Confirm/confirmBtn"));
        Engine::RunFrames(15);
        EXPECT_EQ(ran, c.actionRuns ? 1 : 0);
        // The given action decides whether to close; the network notice closes itself.
        EXPECT_EQ(confirm->IsShown(), c.actionRuns);
        // The popup is still open here, so a second press can show that the action was used up by
        // the first. It is then closed by hand, since nothing else would, and the next row needs
        // it closed.
        if (c.actionRuns) {
            EXPECT_TRUE(Press("Confirm/confirmBtn"));
            Engine::RunFrames(2);
            EXPECT_EQ(ran, 1) << "the action runs once per Set";
            confirm->ScreenOn(false, 0.25f);
            Engine::RunFrames(15);
        }
        EXPECT_EQ(Util::PopupCount(), 0);
    }
}

// Walks the values from 0 up to the enum's length, which relies on them being consecutive from
// zero. A type added without its texts fails here under its own key name.
TEST_F(ScenePopupsTest, EveryConfirmationTypeHasItsThreeTexts) {
    for (int t = 0; t < Util::GetEnumLength<eConfirmRequiredType>(); ++t) {
        const auto type = static_cast<eConfirmRequiredType>(t);
        const std::string n = ConfirmPopup::KeyName(type);
        SCOPED_TRACE(n);
        EXPECT_FALSE(n.empty());
        // For Save_Completed the keys are popup_confirm_title_save_completed,
        // popup_confirm_script_save_completed and popup_confirm_button_save_completed.
        for (const char* part : {"title", "script", "button"})
            EXPECT_TRUE(Localization::Has("popup_confirm_" + std::string(part) + "_" + n)) << part;
    }
    // Fixes the form of two-word names, lower case with the underscore kept, because the text keys
    // are put together from it.
    EXPECT_EQ(ConfirmPopup::KeyName(eConfirmRequiredType::Save_Completed), "save_completed");
    EXPECT_EQ(ConfirmPopup::KeyName(eConfirmRequiredType::Empty_Data), "empty_data");
}

// The second Set is made from inside the first action, while the first press is still being
// handled. If the popup dropped its action after running it, the new one would be lost, the second
// press would do nothing and closes would stay 0.
TEST_F(ScenePopupsTest, ActionsThatChainTheNextConfirmationKeepIt) {
    // A cloud save asks, then reports on the same popup.
    BuildScene();
    auto* confirm = ui->GetUI<ConfirmPopup>("Confirm");
    ASSERT_NE(confirm, nullptr);
    int closes = 0;
    confirm->Set(eConfirmRequiredType::Save, [confirm, &closes] {
        confirm->Set(eConfirmRequiredType::Save_Completed, [confirm, &closes] {
            ++closes;
            confirm->ScreenOn(false, 0.25f);
        });
    })->ScreenOn(true, 0.25f);
    Engine::RunFrames(15);
    EXPECT_TRUE(Press("Confirm/confirmBtn"));
    // Only the frame stepped by Press has passed, so the new title must show without the popup
    // being opened again.
    EXPECT_EQ(Label("Confirm/titleText"), "Saved!");
    EXPECT_TRUE(Press("Confirm/confirmBtn"));
    Engine::RunFrames(15);
    // Exactly 1 means the inner action ran once and the outer one did not come back in its place.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(confirm->IsShown());
}

// The tray's clear and loss open the real level-end screens over the board, the fail screen with
// its reason; no stand-in message shows, and nothing moves on by itself.
TEST_F(ScenePopupsTest, TheLevelEndOpensTheClearOrTheFailScreen) {
    // In the clear row failCase is unused, and the null reasonKey skips the check of the reason
    // label.
    struct Case {
        const char* name;
        bool clear;
        eFailCase failCase;
        const char* reasonKey;
    };
    const Case cases[] = {
        {"clear", true, eFailCase::SpaceFull, nullptr},
        {"tray full", false, eFailCase::SpaceFull, "popup_fail_script_1"},
        {"time over", false, eFailCase::TimeOver, "popup_fail_script_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a scene of its own, because the level end is left standing: the screen is
        // still open when the row finishes.
        BuildScene();
        if (c.clear) ui->OpenLevelClearPopup();
        else ui->OpenLevelFailPopup(c.failCase);
        Engine::RunFrames(30);
        const std::string screen = c.clear ? "LevelClear" : "LevelFail";
        EXPECT_EQ(ui->OpenPopupNames(), std::vector<std::string>{screen});
        EXPECT_EQ(Util::PopupCount(), 1);
        EXPECT_TRUE(ui->isLevelEnding());
        EXPECT_EQ(ui->shownMessage(), "");
        if (c.reasonKey) {
            EXPECT_EQ(Label("LevelFail/failDescText"), Util::GetText_Localized(c.reasonKey));
        }
        // Ten seconds at 60 frames a second, long enough for a screen that moved on by itself to
        // be noticed.
        Engine::RunFrames(600);
        EXPECT_EQ(ui->OpenPopupNames(), std::vector<std::string>{screen}) << "it waits for the player";
        // Resetting clears the world together with what SetUp had put there, so SetUp must follow
        // before the next scene is built. After the last row TearDown simply resets once more.
        tn::test::ResetWorld();
        SetUp();
    }
}

// A rewarded ad asked for offline opens the scene's network notice, pays nothing, and the notice
// hook goes with the scene.
TEST_F(ScenePopupsTest, ARewardedAdAskedForOfflineOpensTheNetworkNotice) {
    BuildScene();
    auto* confirm = ui->GetUI<ConfirmPopup>("Confirm");
    ASSERT_NE(confirm, nullptr);
    Network::SetReachable(false);
    // Starts false and is captured by reference, so the check after the notice has closed also
    // catches a reward paid late.
    bool paid = false;
    AdManager::Instance()->ShowReward("RewardDouble", [&paid] { paid = true; });
    Engine::RunFrames(15);
    EXPECT_TRUE(confirm->IsShown());
    EXPECT_EQ(confirm->shownType(), eConfirmRequiredType::Network);
    EXPECT_EQ(Label("Confirm/titleText"), "No Connection");
    EXPECT_TRUE(Press("Confirm/confirmBtn"));
    Engine::RunFrames(15);
    EXPECT_FALSE(confirm->IsShown());
    EXPECT_FALSE(paid);

    // The frame stepped after Destroy lets the removal go through before the hook is read. The ui
    // pointer must not be used from here on.
    Object::Destroy(ui->gameObject());
    Engine::Step();
    EXPECT_EQ(Uplink<INetworkConfirm>::Get(), nullptr) << "a destroyed scene's manager must not be called";
}
