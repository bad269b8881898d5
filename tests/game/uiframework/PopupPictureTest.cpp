// Each popup drawn headless over the level, at half and at full size, shows what a player needs:
// the screen behind dims, the cream panel is there, the title reads in white on its ribbon, and
// the close button is red. With TRIPLENEST_POPUP_SHOTS set to a directory, the pictures are also
// written there as "<width>x<height>/<popup>.png" to look at.
#include "game/uiframework/ScenePopupFixture.h"
#include "game/uiframework/ScenePicture.h"

#include "board/GameManager.h"
#include "core/Screen.h"
#include "input/Input.h"
#include "levelend/LevelFailPopup.h"
#include "levelend/TemptAddMovePopup.h"
#include "platform/HouseAdOverlay.h"
#include "platform/HouseAdService.h"
#include "render/RenderPipeline.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "templates/popups/PopupTemplates.h"
#include "levelend/LevelClearPopup.h"
#include "uiframework/ConfirmPopup.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace tn;
using popuptest::ScenePicture;
using popuptest::ScenePopupTest;

namespace {

ScenePicture Grab() {
    RenderPipeline::RenderFrame();
    ScenePicture p;
    EXPECT_TRUE(RenderPipeline::ReadPixels(p.px, p.w, p.h));
    return p;
}

// Share of pixels in a canvas-unit box (centre and size, y up from the screen's centre) that pass.
template <typename Pred> double Share(const ScenePicture& p, Vector2 centre, Vector2 size, Pred pass) {
    const float s = static_cast<float>(p.h) / 1920.0f;
    const int x0 = static_cast<int>(p.w / 2.0f + (centre.x - size.x / 2) * s);
    const int x1 = static_cast<int>(p.w / 2.0f + (centre.x + size.x / 2) * s);
    const int y0 = static_cast<int>(p.h / 2.0f - (centre.y + size.y / 2) * s);
    const int y1 = static_cast<int>(p.h / 2.0f - (centre.y - size.y / 2) * s);
    int n = 0, ok = 0;
    for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x, ++n) ok += pass(p, x, y) ? 1 : 0;
    return n ? static_cast<double>(ok) / n : 0;
}

bool White(const ScenePicture& p, int x, int y) { return p.R(x, y) > 235 && p.G(x, y) > 235 && p.B(x, y) > 235; }
bool Cream(const ScenePicture& p, int x, int y) {
    return std::abs(p.R(x, y) - 0xFA) < 14 && std::abs(p.G(x, y) - 0xF1) < 14 && std::abs(p.B(x, y) - 0xE3) < 18;
}
bool Reddish(const ScenePicture& p, int x, int y) { return p.R(x, y) > 170 && p.G(x, y) < 140 && p.B(x, y) < 140; }
bool DarkText(const ScenePicture& p, int x, int y) { return p.Luma(x, y) < 120; }

} // namespace

class PopupPictureTest : public ScenePopupTest {
protected:
};

TEST_F(PopupPictureTest, EveryPopupReadsAtHalfAndFullSize) {
    const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS");
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{540, 960}, {1080, 1920}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size.w, size.h));
        ASSERT_TRUE(Display::OpenOffscreen(size.w, size.h));
        BuildScene();
        Engine::RunFrames(2);
        const ScenePicture before = Grab();
        const std::string dir = shots ? fmt::format("{}/{}x{}", shots, size.w, size.h) : "";
        if (!dir.empty()) std::filesystem::create_directories(dir);

        std::vector<std::string> names;
        for (const PopupTemplates::Entry& e : PopupTemplates::Entries())
            // Screens of their own: the level clear (below) and the build popups (their own tests).
            if (std::string(e.name) != "LevelClear" && std::string(e.name) != "BuildMeta" &&
                std::string(e.name) != "SelectMeta")
                names.push_back(e.name);
        names.push_back("Confirm:save");  // the confirmation with a question of its own
        for (const std::string& entry : names) {
            SCOPED_TRACE(entry);
            const std::string name = entry.substr(0, entry.find(':'));
            PopupScreen* popup = ui->GetUI(name);
            ASSERT_NE(popup, nullptr);
            if (entry == "Confirm:save") ui->GetUI<ConfirmPopup>("Confirm")->Set(eConfirmRequiredType::Save, [] {});
            popup->ScreenOn(true, 0.25f);
            Engine::RunFrames(15);
            // The weekly reward's boxes and its collect button come in one after the other after the fade.
            if (name == "DailyLevelReward") Engine::RunFrames(60);
            const ScenePicture p = Grab();
            if (!dir.empty()) {
                std::string file = entry;
                std::replace(file.begin(), file.end(), ':', '-');
                EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/{}.png", dir, file)));
            }

            GameObject* panelGo = FindByTail(name + "/" + name);
            ASSERT_NE(panelGo, nullptr);
            const Vector2 at = panelGo->rectTransform()->anchoredPosition();
            const Vector2 half = panelGo->rectTransform()->sizeDelta() * 0.5f;
            const float top = at.y + half.y;

            // The screen's edge behind the panel is dimmed.
            EXPECT_LT(p.Luma(4, 4) + 40, before.Luma(4, 4));
            EXPECT_LT(p.Luma(p.w - 5, p.h - 5) + 40, before.Luma(p.w - 5, p.h - 5));
            // The panel (its left part, clear of text) is cream.
            EXPECT_GT(Share(p, {at.x - half.x + 60, at.y}, {40, 200}, Cream), 0.9);
            // The title: white letters on the ribbon, with their outline.
            EXPECT_GT(Share(p, {at.x, top + 14}, {500, 80}, White), 0.04);
            EXPECT_LT(Share(p, {at.x, top + 14}, {500, 80}, White), 0.6);
            // The close button at the panel's upper right is red with its white cross; the
            // level-fail screen has none (only its offers lead on), nor has the very first life
            // refill (it cannot be declined).
            const double red = Share(p, {at.x + half.x - 34, top - 34}, {90, 90}, Reddish);
            // The weekly reward leaves through its collect button (leaving pays the boxes).
            if (name == "LevelFail" || name == "HeartPay" || name == "DailyLevelReward") EXPECT_LT(red, 0.05);
            else EXPECT_GT(red, 0.3);
            // A line of dark text on the panel.
            EXPECT_GT(Share(p, {at.x, at.y - 40}, {760, 200}, DarkText), 0.01);

            popup->ScreenOn(false, 0);
            Engine::RunFrames(1);
        }
        // The level's own message: a stage that could not be loaded, with its two ways out in the
        // popups' green and blue.
        ui->ShowStageLoadFailed("test");
        Engine::RunFrames(2);
        const ScenePicture failed = Grab();
        if (!dir.empty()) {
            EXPECT_TRUE(RenderPipeline::SaveScreenshot(dir + "/StageLoadFailed.png"));
        }
        auto green = [](const ScenePicture& p, int x, int y) { return p.G(x, y) > p.R(x, y) + 40 && p.G(x, y) > p.B(x, y) + 40; };
        auto blue = [](const ScenePicture& p, int x, int y) { return p.B(x, y) > p.R(x, y) + 60; };
        EXPECT_GT(Share(failed, {-200, 180 - 85}, {300, 60}, green), 0.5);
        EXPECT_GT(Share(failed, {200, 180 - 85}, {300, 60}, blue), 0.5);
        // In the popups' frame: a cream panel with ink on it, the board dimmed around it.
        EXPECT_GT(Share(failed, {0, 180 + 120}, {700, 30}, Cream), 0.8) << "the notice's cream panel";
        EXPECT_GT(Share(failed, {0, 180 + 75}, {700, 80}, DarkText), 0.03) << "its ink";
        const auto dimmed = [](const ScenePicture& p, int x, int y) { return p.Luma(x, y) < 150; };
        EXPECT_GT(Share(failed, {0, -300}, {900, 200}, dimmed), 0.9) << "the board dimmed behind it";
        Engine::Shutdown();
        Display::Close();
    }
}

TEST_F(PopupPictureTest, OpeningGrowsThePanelFromTheCentreWithoutStrayPixels) {
    const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS");
    ASSERT_TRUE(Display::OpenOffscreen(540, 960));
    BuildScene();
    Engine::RunFrames(2);
    PopupScreen* popup = ui->GetUI("Confirm");
    ASSERT_NE(popup, nullptr);
    popup->ScreenOn(true, 0.25f);
    for (int frame = 1; frame <= 15; ++frame) {
        SCOPED_TRACE(frame);
        Engine::Step();
        const ScenePicture p = Grab();
        if (shots && frame <= 4) {
            std::filesystem::create_directories(std::string(shots) + "/opening");
            EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/opening/Confirm-{:02d}.png", shots, frame)));
        }
        GameObject* panelGo = FindByTail("Confirm/Confirm");
        ASSERT_NE(panelGo, nullptr);
        const float scale = panelGo->transform()->localScale().x;
        const Vector2 size = panelGo->rectTransform()->sizeDelta() * scale;
        const Vector2 at = panelGo->rectTransform()->anchoredPosition();
        // Outside the growing panel (and its ribbon and close button, which stick out a little) the
        // screen is only dimmed: no cream drawn there.
        const Vector2 margin{size.x / 2 + 90 * scale + 4, size.y / 2 + 120 * scale + 4};
        EXPECT_LT(Share(p, {at.x, at.y + margin.y + 60}, {1000, 100}, Cream), 0.001);
        EXPECT_LT(Share(p, {at.x, at.y - margin.y - 60}, {1000, 100}, Cream), 0.001);
        EXPECT_LT(Share(p, {at.x - margin.x - 30, at.y}, {40, 300}, Cream), 0.001);
    }
}

// The level-clear screen halfway through its coin count-up, on a tenth stage with the chest grown
// in the middle of the screen (no way out before it has paid), and at its end with the buttons.
TEST_F(PopupPictureTest, LevelClearMidCountAndTheChest) {
    const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS");
    auto gold = [](const ScenePicture& p, int x, int y) { return p.R(x, y) > 200 && p.G(x, y) > 150 && p.B(x, y) < 110; };
    auto green = [](const ScenePicture& p, int x, int y) { return p.G(x, y) > p.R(x, y) + 40 && p.G(x, y) > p.B(x, y) + 40; };
    struct Shot {
        const char* file;
        int stage;
        std::function<bool(const LevelClearPopup&)> reached;
    };
    const Shot cases[] = {
        {"LevelClear-count", 5,
         [](const LevelClearPopup& c) {
             const int shown = std::stoi(c.coinText->text());
             return shown > 102 && shown < 108;
         }},
        {"LevelClear-chest", 10, [](const LevelClearPopup& c) { return c.chest->localScale().x > 2.9f; }},
        {"LevelClear-piggy", 11,
         [](const LevelClearPopup& c) { return c.piggyBankAmountText->text() == "14"; }},
        {"LevelClear-end", 5, [](const LevelClearPopup& c) { return c.homeBtn->transform()->localScale().x > 0.99f; }},
    };
    for (const Shot& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Display::OpenOffscreen(540, 960));
        PlayerPrefs::SetInt("StageIndex", c.stage);
        BuildScene();
        Engine::RunFrames(2);
        auto* popup = ui->GetUI<LevelClearPopup>("LevelClear");
        ASSERT_NE(popup, nullptr);
        popup->ScreenOn(true, 0.25f);
        ASSERT_TRUE(Engine::RunUntil([&] { return c.reached(*popup); }, 900));
        const ScenePicture p = Grab();
        if (shots) {
            std::filesystem::create_directories(std::string(shots) + "/levelclear");
            EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/levelclear/{}.png", shots, c.file)));
        }
        // The panel is there, cream at its left edge.
        EXPECT_GT(Share(p, {-400, 40}, {30, 120}, Cream), 0.6);
        const double bottomGreen = Share(p, {155, -485}, {300, 80}, green);
        if (std::string(c.file) == "LevelClear-chest") {
            // The chest, three times its size, covers the screen's middle in wood and gold.
            EXPECT_GT(Share(p, {0, 0}, {300, 200}, gold), 0.1);
            EXPECT_LT(bottomGreen, 0.05) << "no way out before the chest has paid";
        } else if (std::string(c.file) == "LevelClear-count") {
            // The reward item's coin sits on its tray while its shower still flies to the counter.
            EXPECT_GT(Share(p, {0, 410}, {200, 200}, gold), 0.2);
        } else if (std::string(c.file) == "LevelClear-piggy") {
            // The pink piggy bank, with coins dropping into it.
            auto pink = [](const ScenePicture& p, int x, int y) {
                return p.R(x, y) > 200 && p.G(x, y) > 110 && p.G(x, y) < 200 && p.B(x, y) > 130 && p.R(x, y) > p.B(x, y) + 20;
            };
            EXPECT_GT(Share(p, {-240, 64}, {220, 200}, pink), 0.12);
            EXPECT_LT(bottomGreen, 0.05);
            EXPECT_GT(Share(p, {0, 714}, {500, 80}, White), 0.04) << "the ribbon has its title while the bank fills";
        } else {
            EXPECT_GT(bottomGreen, 0.5) << "the next-level button in the popups' green";
            // The double-coin ad can be pressed, and looks it: the ads' full blue, never grey.
            auto adBlue = [](const ScenePicture& p, int x, int y) {
                return p.B(x, y) > p.R(x, y) + 100 && p.B(x, y) > 180;
            };
            EXPECT_TRUE(popup->doubleCoinBtn->IsInteractable());
            EXPECT_GT(Share(p, {0, -210}, {500, 30}, adBlue), 0.5) << "x2 in the ads' blue";
        }
        Engine::Shutdown();
        Display::Close();
    }
}

// The lost level's screens: the fail screen's three offers in green, blue and red under the
// reason, the board seen undimmed while its press area is held, the last chance with the coin on
// its continue while the level is over, and without its package once that has been bought.
TEST_F(PopupPictureTest, TheLostLevelsScreens) {
    const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS");
    auto green = [](const ScenePicture& p, int x, int y) { return p.G(x, y) > p.R(x, y) + 40 && p.G(x, y) > p.B(x, y) + 40; };
    auto blue = [](const ScenePicture& p, int x, int y) { return p.B(x, y) > p.R(x, y) + 60; };
    auto gold = [](const ScenePicture& p, int x, int y) { return p.R(x, y) > 200 && p.G(x, y) > 150 && p.B(x, y) < 110; };
    auto save = [shots](const std::string& file) {
        if (!shots) return;
        std::filesystem::create_directories(std::string(shots) + "/levelfail");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/levelfail/{}.png", shots, file)));
    };
    ASSERT_TRUE(Display::OpenOffscreen(540, 960));
    BuildScene();
    Engine::RunFrames(2);
    const ScenePicture before = Grab();
    auto* fail = ui->GetUI<LevelFailPopup>("LevelFail");
    auto* tempt = ui->GetUI<TemptAddMovePopup>("TemptAddMove");
    ASSERT_NE(fail, nullptr);
    ASSERT_NE(tempt, nullptr);
    GameManager::Instance()->isGameOvered = true;

    fail->Set(eFailCase::TimeOver)->ScreenOn(true, 0.25f);
    Engine::RunFrames(40);
    const ScenePicture offers = Grab();
    save("LevelFail-timeover");
    EXPECT_EQ(Label("LevelFail/failDescText"), "Time's up!");
    EXPECT_GT(Share(offers, {0, -290}, {500, 60}, green), 0.5);
    EXPECT_GT(Share(offers, {60, -470}, {400, 60}, blue), 0.5);
    EXPECT_GT(Share(offers, {0, -650}, {300, 50}, Reddish), 0.5);
    EXPECT_GT(Share(offers, {0, -290}, {640, 110}, gold), 0.005) << "the coin of its price";
    // The peek's hint sits on a cream pill over the dimmed board, its words dark on it.
    EXPECT_GT(Share(offers, {360, 190}, {40, 40}, Cream), 0.6) << "the pill's right end";
    EXPECT_GT(Share(offers, {60, 190}, {500, 50}, DarkText), 0.04) << "its words";

    // Held: the screen fades away and the board reads as it did before the loss.
    Input::QueuePointerDown({270, 960 - 960 * 0.5f + 540 * 0.5f});
    Engine::RunFrames(90);
    const ScenePicture peek = Grab();
    save("LevelFail-peek");
    EXPECT_NEAR(peek.Luma(4, 4), before.Luma(4, 4), 6);
    EXPECT_NEAR(peek.Luma(270, 300), before.Luma(270, 300), 6);
    Input::QueuePointerUp({270, 960 - 960 * 0.5f + 540 * 0.5f});
    Engine::RunFrames(80);

    tempt->ScreenOn(true, 0.25f);
    Engine::RunFrames(40);
    const ScenePicture last = Grab();
    save("TemptAddMove-over");
    EXPECT_GT(Share(last, {0, -250}, {640, 110}, gold), 0.005) << "the continue's price";
    EXPECT_GT(Share(last, {-200, 245}, {100, 100}, gold), 0.3) << "the package's coin";

    EXPECT_TRUE(Press("lastChancePackageUI/payBtn"));
    Engine::RunFrames(240);
    tempt->ScreenOn(false, 0);
    Engine::RunFrames(1);
    tempt->ScreenOn(true, 0.25f);
    Engine::RunFrames(40);
    const ScenePicture bought = Grab();
    save("TemptAddMove-bought");
    EXPECT_LT(Share(bought, {-200, 245}, {100, 100}, gold), 0.01) << "no package once bought";
    EXPECT_GT(Share(bought, {0, 210}, {120, 160}, green), 0.05) << "what the continue gives back instead";
    Engine::Shutdown();
    Display::Close();
}

// A popup opened over another dims the one below by half (its backdrop lies between them), so one
// ribbon reads at a time: the reward of the tenth stage's chest over the clear screen, the last
// chance over the fail screen. Each case compares a spot of the lower popup that the upper panel
// leaves free, before and after the upper one opens.
TEST_F(PopupPictureTest, APopupOverAnotherDimsTheOneBelowByHalf) {
    const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS");
    struct Stack {
        const char* name;
        int stage;
        const char* lower;
        const char* upper;
        Vector2 spot;  // canvas units: a part of the lower popup outside the upper panel
        Vector2 spotSize;
    };
    const Stack cases[] = {
        {"Reward over LevelClear", 10, "LevelClear", "Reward", {-250, 865}, {200, 60}},
        {"TemptAddMove over LevelFail", 5, "LevelFail", "TemptAddMove", {0, -690}, {300, 30}},
    };
    auto meanLuma = [](const ScenePicture& p, Vector2 centre, Vector2 size) {
        double sum = 0;
        int n = 0;
        Share(p, centre, size, [&](const ScenePicture& q, int x, int y) {
            sum += q.Luma(x, y);
            ++n;
            return true;
        });
        return n ? sum / n : 0;
    };
    for (const Stack& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Display::OpenOffscreen(540, 960));
        PlayerPrefs::SetInt("StageIndex", c.stage);
        BuildScene();
        Engine::RunFrames(2);
        PopupScreen* lower = ui->GetUI(c.lower);
        ASSERT_NE(lower, nullptr);
        if (std::string(c.lower) == "LevelFail") {
            GameManager::Instance()->isGameOvered = true;
            ui->GetUI<LevelFailPopup>("LevelFail")->Set(eFailCase::TimeOver);
        }
        lower->ScreenOn(true, 0.25f);
        Engine::RunFrames(40);
        const ScenePicture alone = Grab();
        PopupScreen* upper = nullptr;
        if (std::string(c.upper) == "Reward") {
            // The chest opens the reward by itself once it has grown.
            ASSERT_TRUE(Engine::RunUntil(
                [&] {
                    upper = ui->GetUI(c.upper);
                    return upper && upper->IsShown() && !upper->IsFading();
                },
                900));
        } else {
            upper = ui->GetUI(c.upper);
            ASSERT_NE(upper, nullptr);
            upper->ScreenOn(true, 0.25f);
            Engine::RunFrames(40);
        }
        const ScenePicture stacked = Grab();
        if (shots) {
            std::filesystem::create_directories(std::string(shots) + "/stacked");
            EXPECT_TRUE(RenderPipeline::SaveScreenshot(fmt::format("{}/stacked/{}-{}.png", shots, c.upper, c.lower)));
        }
        const double before = meanLuma(alone, c.spot, c.spotSize);
        const double after = meanLuma(stacked, c.spot, c.spotSize);
        EXPECT_GT(before, 60) << "the lower popup's spot shows";
        EXPECT_NEAR(after / before, 0.5, 0.08) << before << " -> " << after;
        if (std::string(c.upper) == "Reward") {
            // One ribbon: the reward's lies over the clear's title, which shows no white letters.
            GameObject* clearTitle = FindByTail("LevelClear/topText");
            ASSERT_NE(clearTitle, nullptr);
            const float y = clearTitle->transform()->position().y;  // screen pixels, from the bottom
            const float canvasY = (y - stacked.h / 2.0f) * 1920.0f / stacked.h;
            EXPECT_GT(Share(stacked, {0, canvasY}, {500, 60}, White), 0.04) << "the reward's own title there";
            EXPECT_GT(Share(alone, {0, canvasY}, {500, 60}, White), 0.04) << "the clear's title before";
        }
        if (std::string(c.upper) == "Reward") {
            // The chest's burst and the clear's confetti play behind the reward's panel: the row
            // with its amount is only tray, dark text and the coin, no speck of colour on it.
            auto speck = [](const ScenePicture& p, int x, int y) {
                const int hi = std::max({p.R(x, y), p.G(x, y), p.B(x, y)});
                const int lo = std::min({p.R(x, y), p.G(x, y), p.B(x, y)});
                return hi - lo > 60 && !(p.R(x, y) > 180 && p.B(x, y) < 120);  // coloured, not the gold coin
            };
            EXPECT_LT(Share(stacked, {0, 200}, {760, 320}, speck), 0.05) << "the coin and its sparkle only";
        }
        Engine::Shutdown();
        Display::Close();
    }
}

// The house ad is one of the popups: the game behind it dims (it is not covered by art of its own),
// the card is the popups' cream panel and its title is white on the ribbon, in the display face.
TEST_F(PopupPictureTest, TheHouseAdUsesThePopupsFrameOverTheDimmedGame) {
    const char* shots = std::getenv("TRIPLENEST_POPUP_SHOTS");
    ASSERT_TRUE(Display::OpenOffscreen(540, 960));
    BuildScene();
    Engine::RunFrames(2);
    const ScenePicture before = Grab();
    HouseAdOverlay* ad = HouseAdOverlay::Create(std::make_shared<HouseAdService::Link>());
    ASSERT_NE(ad, nullptr);
    ad->Open(AdKind::Rewarded, "unit", "test", 15);
    Engine::RunFrames(2);
    const ScenePicture p = Grab();
    if (shots) {
        std::filesystem::create_directories(std::string(shots) + "/ads");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot(std::string(shots) + "/ads/HouseAd.png"));
    }
    // A spot of the game left free by the card (its lower left corner): the same picture, at half.
    const auto luma = [](const ScenePicture& q, int x, int y) { return static_cast<double>(q.Luma(x, y)); };
    const int x = 12, y = p.h - 12;
    EXPECT_NEAR(luma(p, x, y) / std::max(1.0, luma(before, x, y)), 0.5, 0.1);
    // The card's left edge, clear of its picture: cream.
    EXPECT_GT(Share(p, {-420, -300}, {30, 200}, Cream), 0.8);
    // The title on the ribbon: white letters with their outline.
    const double title = Share(p, {0, 710}, {600, 80}, White);
    EXPECT_GT(title, 0.04);
    EXPECT_LT(title, 0.6);
    EXPECT_TRUE(ad->countdownText()->displayFace()) << "the popups' rounded face";
    EXPECT_TRUE(ad->hintText()->displayFace());
    Engine::Shutdown();
    Display::Close();
}
