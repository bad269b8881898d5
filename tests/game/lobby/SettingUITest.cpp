// The settings page: its switches set up from the sound manager when it first runs, the version,
// the two store links through the URL provider, and the cloud buttons: each asks first with the
// confirmation popup; until the cloud step fills its stand-in the answer says honestly that
// nothing reached the cloud (the network notice offline, "no cloud save" otherwise).
#include "game/UplinkFakes.h"
#include "game/ResetWorld.h"

#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SettingUI.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "templates/SettingTemplate.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "uiframework/ConfirmPopup.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tn;

namespace {

// Builds a lobby with its popups and settings page, presses the page's buttons through the event
// system and checks what comes out: sounds, opened addresses, the confirmation on screen, calls to
// the cloud step and drawn pixels. SetUp prepares storage, clock, language, network and the
// recording hooks; Build then creates the scene, so anything the page reads when it first runs has
// to be set between the two. Tests that go through several worlds call ResetWorld and SetUp
// themselves and then Build again. Press runs one frame and Wait runs the frames an animation
// needs.
class SettingUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.Path());
        // SetUp is also called from inside tests, and there a failed assertion leaves SetUp alone
        // while the calling test goes on.
        ASSERT_TRUE(PlayerPrefs::Open(data / "prefs.sqlite"));
        Clock::SetVirtual(true);
        Localization::SetLanguage("en");
        Network::SetReachable(true);
        // A display that is already open is kept; the null one is opened only when there is none.
        if (!Display::isOpen()) Display::OpenNull();
        // Both hooks add to lists of the fixture, which SetUp does not empty, so a test that
        // compares whole lists clears them first.
        tn::test::HearSounds([this](const std::string& name) { sounds.push_back(name); });
        Application::urlOpener = [this](const std::string& url) { opened.push_back(url); };
        // The templates have to be registered before Build, where SetPopupDict creates the popups
        // and the Confirm popup is looked up.
        PopupTemplates::Register();
    }
    void TearDown() override { test::ResetWorld(); }

    // The lobby's manager with its popups and the settings page; the page sets itself up on its
    // first frames.
    void Build() {
        // Press sends its clicks through the current event system, so the scene needs one.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvasGo = GameObject::CreateUI("LobbyCanvas");
        canvasGo->AddComponent<Canvas>();
        lobby = GameObject::Create("LobbyUIManager")->AddComponent<LobbyUIManager>();
        lobby->SetRootCanvas(canvasGo->transform());
        GameObject* page = GameObject::CreateUI("SettingPage", canvasGo->transform());
        page->rectTransform()->Stretch();
        page->transform()->SetAsFirstSibling();  // under the popups
        settings = SettingTemplate::Build(page->transform());
        // Comes after the root canvas is set and before the lookup of Confirm, which finds a popup
        // only once the dictionary is filled.
        lobby->SetPopupDict();
        confirm = lobby->GetUI<ConfirmPopup>("Confirm");
        ASSERT_NE(confirm, nullptr);
        Engine::RunFrames(3);
    }
    // False for a null button or a click that the event system did not deliver. True says no more
    // than that the click arrived: a busy cloud step takes the press and does nothing. The frame
    // runs in either case.
    static bool Press(Button* b) {
        const bool clicked = b && EventSystem::current()->Click(b->gameObject());
        Engine::Step();
        return clicked;
    }
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 0.3 s gives 18 frames, 0.6 s gives 36.
    static void Wait(float seconds) { Engine::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The confirmation on screen (its type) or nothing.
    std::string Showing() const {
        return confirm->IsShown() ? std::string(EnumName(confirm->shownType())) : std::string("none");
    }

    test::TestDirectory data;
    test::LogCapture log;
    std::vector<std::string> sounds;
    std::vector<std::string> opened;
    LobbyUIManager* lobby = nullptr;
    SettingUI* settings = nullptr;
    ConfirmPopup* confirm = nullptr;
};

} // namespace

TEST_F(SettingUITest, ItsSwitchesShowTheSoundManagersSettingsAndTheVersionShows) {
    Application::SetVersion("2.0.0");
    SoundManager* sound = SoundManager::Instance();
    // The two settings differ, so switches wired to the wrong setting would show. They are set
    // before Build because the page takes them over on its first frames.
    sound->gameData.isBgmOn = false;
    sound->gameData.isSfxOn = true;
    Build();
    ASSERT_TRUE(settings->bgmOnOff->IsReady() && settings->sfxOnOff->IsReady());
    EXPECT_EQ(settings->bgmOnOff->_type, eOnOffType::Bgm);
    EXPECT_EQ(settings->sfxOnOff->_type, eOnOffType::Sfx);
    EXPECT_FALSE(settings->bgmOnOff->isOn);
    EXPECT_TRUE(settings->sfxOnOff->isOn);
    EXPECT_EQ(settings->versionText->text(), "2.0.0");
    EXPECT_EQ(settings->soundUI.Get(), settings->bgmOnOff->transform()->parent());

    // Turns the effects off; the music setting must stay as it was, which shows that a switch
    // writes its own setting alone.
    ASSERT_TRUE(Press(settings->sfxOnOff->_onOffBtn.Get()));
    EXPECT_FALSE(sound->gameData.isSfxOn);
    EXPECT_FALSE(sound->gameData.isBgmOn);
}

TEST_F(SettingUITest, TheLinksOpenTheStorePagesWithAClick) {
    Build();
    // The button is picked by a function because the table holds no pointers into the page;
    // lambdas without captures convert to this plain pointer type.
    struct Case { const char* button; Button* (*pick)(SettingUI*); std::string url; };
    const Case cases[] = {
        {"reviewBtn", [](SettingUI* s) { return s->reviewBtn.Get(); }, SettingUI::storePageUrl},
        {"moveToVelmoraPageBtn", [](SettingUI* s) { return s->moveToVelmoraPageBtn.Get(); }, SettingUI::developerPageUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The lists still hold the previous link's entries, and the checks below ask for exactly
        // one sound and one address.
        sounds.clear();
        opened.clear();
        ASSERT_TRUE(Press(c.pick(settings)));
        EXPECT_EQ(sounds, std::vector<std::string>{"Button"});
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(c.url.rfind("https://", 0), 0u) << "a web page of the store";
        EXPECT_EQ(Showing(), "none");
    }
    EXPECT_NE(SettingUI::developerPageUrl.find("Velmora"), std::string::npos);
    // With equal addresses, buttons wired the wrong way round would still pass the table above.
    EXPECT_NE(SettingUI::storePageUrl, SettingUI::developerPageUrl);
}

// Every way through a cloud button while the cloud step is missing: the question, then the honest
// answer (or the network notice straight away), each closed by its button; nothing else happens.
TEST_F(SettingUITest, WithoutTheCloudStepTheConfirmationAnswersHonestly) {
    struct Case {
        const char* what;
        bool save;
        // The network is set twice, before the button is pressed and before the question is
        // confirmed. The first value picks the question, the second the answer: in the last row
        // Save is asked online, and confirming it offline brings Network.
        bool onlineAtPress, onlineAtConfirm;
        const char* question;
        const char* answer;  // "none": the question's button only closed it
    };
    const Case cases[] = {
        {"save online", true, true, true, "Save", "Empty_Data"},
        {"load online", false, true, true, "Load", "Empty_Data"},
        {"save offline", true, false, false, "Network", "none"},
        {"load offline", false, false, false, "Network", "none"},
        {"save, the network drops before the answer", true, true, false, "Save", "Network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // A copy taken before any press, so the coins can be compared once the popups are gone.
        const GameData before = lobby->gameData;
        Network::SetReachable(c.onlineAtPress);
        ASSERT_TRUE(Press(c.save ? settings->cloudSaveBtn.Get() : settings->cloudLoadBtn.Get()));
        Wait(0.3f);
        EXPECT_EQ(Showing(), c.question);
        Network::SetReachable(c.onlineAtConfirm);
        ASSERT_TRUE(Press(confirm->confirmBtn.Get()));
        // One wait covers two animations, the question closing and the answer opening.
        Wait(0.6f);  // closed, and the answer opened
        EXPECT_EQ(Showing(), c.answer);
        // In the offline rows the network notice was itself the question and its button has closed
        // it, so there is no second popup to check.
        if (std::string(c.answer) != "none") {
            EXPECT_EQ(confirm->titleText->text(),
                      Util::GetText_Localized("popup_confirm_title_" + ConfirmPopup::KeyName(confirm->shownType())));
            ASSERT_TRUE(Press(confirm->confirmBtn.Get()));
            Wait(0.3f);
            EXPECT_EQ(Showing(), "none");
        }
        // A count left above zero would keep the lobby from acting, as CanAct depends on it.
        EXPECT_EQ(Util::PopupCount(), 0);
        EXPECT_EQ(lobby->gameData.coin, before.coin) << "the record is untouched";
        EXPECT_TRUE(opened.empty());
        // The next case needs a world without this lobby, and SetUp restores the storage and hooks
        // that Build relies on.
        test::ResetWorld();
        SetUp();
    }
}

// With the stand-in filled: the confirmation closes and hands over the lobby's own record; a
// busy cloud step turns the buttons away.
TEST_F(SettingUITest, TheFilledCloudStepGetsTheConfirmedRequests) {
    // The cloud hooks are static and refer to these locals, so they must not be called after the
    // test body ends.
    std::vector<std::string> calls;
    // No coin amount the test uses is -1, so it would show that saving never ran.
    int savedCoins = -1;
    bool busy = false;
    SettingUI::cloud.isProcessing = [&] { return busy; };
    SettingUI::cloud.saveToCloud = [&](const GameData& record) {
        calls.push_back("save");
        savedCoins = record.coin;
    };
    SettingUI::cloud.loadFromCloud = [&] { calls.push_back("load"); };
    Build();
    // Changed after the page was built, so the 4321 checked below shows that the save gets the
    // lobby's current record and not an earlier copy.
    lobby->gameData.coin = 4321;

    ASSERT_TRUE(Press(settings->cloudSaveBtn.Get()));
    Wait(0.3f);
    ASSERT_TRUE(Press(confirm->confirmBtn.Get()));
    Wait(0.6f);
    ASSERT_TRUE(Press(settings->cloudLoadBtn.Get()));
    Wait(0.3f);
    EXPECT_EQ(Showing(), "Load");
    ASSERT_TRUE(Press(confirm->confirmBtn.Get()));
    Wait(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "load"}));
    EXPECT_EQ(savedCoins, 4321);
    EXPECT_EQ(Showing(), "none") << "the cloud step shows its own results";

    // The hook reads this variable by reference, so the page sees the change without being built
    // again.
    busy = true;
    for (Button* b : {settings->cloudSaveBtn.Get(), settings->cloudLoadBtn.Get()}) {
        // The press itself still arrives; it is the missing popup, and the call count staying at
        // 2, that show it was turned away.
        ASSERT_TRUE(Press(b));
        Wait(0.3f);
        EXPECT_EQ(Showing(), "none") << "a second tap while an operation runs does nothing";
    }
    EXPECT_EQ(calls.size(), 2u);
}

// The addresses and cloud hooks are static and outlive a single test, so ResetWorld has to put
// them back or one test's values would reach the next.
TEST_F(SettingUITest, ResetPutsTheStorePagesAndTheStandInBack) {
    SettingUI::storePageUrl = "https://example.org/other";
    SettingUI::cloud.loadFromCloud = [] {};
    test::ResetWorld();
    EXPECT_EQ(SettingUI::storePageUrl, SettingUI::DEFAULT_STORE_PAGE_URL);
    EXPECT_EQ(SettingUI::developerPageUrl, SettingUI::DEFAULT_DEVELOPER_PAGE_URL);
    EXPECT_FALSE(SettingUI::cloud.loadFromCloud);
    // Opens the storage and hooks again, so TearDown meets the same state as after the other
    // tests.
    SetUp();
}

// The page as the player sees it, at half and at full size: every control inside the window, the
// music switch on (knob right, green showing), the effects switch off (knob left, lilac showing),
// each knob inside its track, and the two tracks alike and one above the other.
// With TN_SCREENSHOT_DIR set the pictures are kept there.
TEST_F(SettingUITest, PictureOfThePageWithOneSwitchOff) {
    // The heights follow as 960 and 1920, both 9 : 16.
    for (const int width : {540, 1080}) {
        SCOPED_TRACE(width);
        // Skipping leaves the whole test, so without offscreen drawing the second width is not
        // tried either.
        if (!Display::OpenOffscreen(width, width * 16 / 9)) GTEST_SKIP() << "no offscreen drawing";
        GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::FromRGB(0xF6E6CF);
        SoundManager* sound = SoundManager::Instance();
        // On for the music and off for the effects puts both looks of a switch into one picture.
        // Set before Build, as the page reads them when it first runs.
        sound->gameData.isBgmOn = true;
        sound->gameData.isSfxOn = false;
        Build();
        // Gives the page half a second to settle, so the knobs are measured and drawn at rest.
        Wait(0.5f);
        RenderPipeline::RenderFrame();
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        // Fills the pixels and their size from the frame just rendered; the window below is made
        // from that size.
        ASSERT_TRUE(RenderPipeline::ReadPixels(px, w, h));
        const char* keep = std::getenv("TN_SCREENSHOT_DIR");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((keep ? std::string(keep) : data.Path()) + "/settings " +
                                                   std::to_string(width) + ".png"));

        const Rect window{0, 0, static_cast<float>(w), static_cast<float>(h)};
        for (Button* b : {settings->bgmOnOff->_onOffBtn.Get(), settings->sfxOnOff->_onOffBtn.Get(), settings->reviewBtn.Get(),
                          settings->moveToVelmoraPageBtn.Get(), settings->cloudSaveBtn.Get(), settings->cloudLoadBtn.Get()}) {
            SCOPED_TRACE(b->gameObject()->Path());
            const Rect r = b->gameObject()->rectTransform()->worldRect();
            EXPECT_GT(r.xMin(), window.xMin());
            EXPECT_LT(r.xMax(), window.xMax());
            EXPECT_GT(r.yMin(), window.yMin());
            EXPECT_LT(r.yMax(), window.yMax());
        }
        // The track's colour where the knob leaves it free, beside the label; channels in either order.
        auto at = [&](float x, float y) {
            // World y grows upwards while the pixel rows start at the top, so the row is flipped.
            // In a 540 by 960 picture, x 10 and y 0 give row 959 and index 959 * 540 + 10 =
            // 517870. The point must lie inside the window.
            const uint32_t c = px[static_cast<size_t>(h - 1 - static_cast<int>(y)) * static_cast<size_t>(w) +
                                  static_cast<size_t>(x)];
            return std::array<int, 3>{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                      static_cast<int>((c >> 16) & 0xFF)};
        };
        // With the switch on the knob is at the right, so a point 8% in from the left edge of the
        // label's area shows bare track.
        const Rect onFree = settings->bgmOnOff->_onText->gameObject()->rectTransform()->worldRect();
        const auto green = at(onFree.xMin() + 0.08f * onFree.width, onFree.center().y);
        // Green is the middle channel in either byte order, so it is compared with the larger of
        // the outer two.
        EXPECT_GT(green[1], std::max(green[0], green[2]) + 40) << "music on shows green";
        const Rect offFree = settings->sfxOnOff->_offText->gameObject()->rectTransform()->worldRect();
        // The mirror image for a switch that is off: the knob is at the left, so the sample lies
        // 8% in from the right edge.
        const auto lilac = at(offFree.xMax() - 0.08f * offFree.width, offFree.center().y);
        // Red and blue may have changed places, so the larger of them has to beat green by more
        // than 40.
        EXPECT_GT(std::max(lilac[0], lilac[2]), lilac[1] + 40) << "effects off shows lilac";
        // The distance between the centres of knob and track; its sign gives the side. A knob
        // centred at 180 on a track centred at 150 gives 30, to the right.
        auto knobSide = [](OnOffUI* s) {
            return s->_moveImg->gameObject()->rectTransform()->worldRect().center().x -
                   s->_fillImage->gameObject()->rectTransform()->worldRect().center().x;
        };
        EXPECT_GT(knobSide(settings->bgmOnOff.Get()), 0) << "on: the knob rests at the right end";
        EXPECT_LT(knobSide(settings->sfxOnOff.Get()), 0) << "off: at the left end";
        auto trackOf = [](OnOffUI* s) { return s->_fillImage->gameObject()->rectTransform()->worldRect(); };
        for (OnOffUI* s : {settings->bgmOnOff.Get(), settings->sfxOnOff.Get()}) {
            SCOPED_TRACE(s->gameObject()->name);
            const Rect knob = s->_moveImg->gameObject()->rectTransform()->worldRect();
            const Rect track = trackOf(s);
            // Half a unit is allowed on each edge for rounding in the layout.
            EXPECT_GE(knob.xMin(), track.xMin() - 0.5f) << "the knob stays inside its track";
            EXPECT_LE(knob.xMax(), track.xMax() + 0.5f);
            EXPECT_GE(knob.yMin(), track.yMin() - 0.5f);
            EXPECT_LE(knob.yMax(), track.yMax() + 0.5f);
        }
        const Rect music = trackOf(settings->bgmOnOff.Get()), effects = trackOf(settings->sfxOnOff.Get());
        EXPECT_NEAR(music.xMin(), effects.xMin(), 0.5f) << "the tracks line up";
        EXPECT_NEAR(music.width, effects.width, 0.5f);
        EXPECT_NEAR(music.height, effects.height, 0.5f);
        EXPECT_FALSE(settings->versionText->text().empty());
        test::ResetWorld();
        SetUp();
    }
}
