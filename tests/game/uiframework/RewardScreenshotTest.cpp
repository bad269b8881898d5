// The reward popup with three items and a coin shower in mid-flight, drawn headless at the two
// window sizes: a player sees the icons, their amounts, both buttons, and coins on their way.
// Set TN_SCREENSHOT_DIR to keep the pictures.
#include "game/uiframework/RewardFixture.h"

#include "render/ImageFile.h"
#include "render/RenderPipeline.h"
#include "resources/Templates.h"
#include "templates/RewardPopupTemplate.h"
#include "uiframework/RewardPopup.h"

#include <cstdlib>
#include <fmt/format.h>
#include <memory>

using namespace tn;
using rewardtest::RewardTest;

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Pixels in a rectangle of canvas units (1080 x 1920, y up) whose colour is near `rgb`.
    int Near(float x0, float y0, float x1, float y1, uint32_t rgb, int tol = 40) const {
        const float s = static_cast<float>(h) / 1920.0f;
        int n = 0;
        for (int y = static_cast<int>(y0 * s); y < static_cast<int>(y1 * s); ++y)
            for (int x = static_cast<int>(x0 * s); x < static_cast<int>(x1 * s); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint32_t p = px[static_cast<size_t>(h - 1 - y) * w + x];
                const int d = std::abs(ImageFile::R(p) - static_cast<int>((rgb >> 16) & 0xFF)) +
                              std::abs(ImageFile::G(p) - static_cast<int>((rgb >> 8) & 0xFF)) +
                              std::abs(ImageFile::B(p) - static_cast<int>(rgb & 0xFF));
                n += d <= tol ? 1 : 0;
            }
        return n;
    }
    // Share of the canvas area (in pixels at this size) a count stands for.
    float Share(int count, float canvasArea) const {
        const float s = static_cast<float>(h) / 1920.0f;
        return count / (canvasArea * s * s);
    }
};

class RewardScreenshotTest : public RewardTest {
protected:
    void Open(int w, int h) {
        Display::Close();
        ASSERT_TRUE(Display::OpenOffscreen(w, h));
        RenderPipeline::clearColor = Color::FromRGB(0xF6E6CF);
        RewardPopupTemplate::Register();
    }
    Shot Take(const std::string& name) {
        RenderPipeline::RenderFrame();
        Shot s;
        EXPECT_TRUE(RenderPipeline::ReadPixels(s.px, s.w, s.h));
        const char* keep = std::getenv("TN_SCREENSHOT_DIR");
        const std::string file = (keep ? std::string(keep) : dir.Path()) + "/" + name + ".png";
        EXPECT_TRUE(RenderPipeline::SaveScreenshot(file)) << file;
        return s;
    }
    // A backdrop like the level's: the board's sky with a cream top bar holding the counters.
    void Backdrop() {
        GameObject* sky = GameObject::CreateUI("Sky", root);
        sky->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, -60}, {1000, 1500});
        sky->AddComponent<Image>()->SetColor(Color::FromRGB(0x8FB8DE));
        sky->transform()->SetAsFirstSibling();
        GameObject* bar = GameObject::CreateUI("TopBar", root);
        bar->rectTransform()->SetAnchoredRect({0.5f, 1}, {0, -95}, {1000, 130});
        bar->AddComponent<Image>()->SetColor(Color::FromRGB(0xFAF1E3));
        bar->transform()->SetSiblingIndex(1);
    }
};

constexpr uint32_t kGold = 0xFFD34D;
constexpr uint32_t kHeart = 0xE8505B;
constexpr uint32_t kGreen = 0x5DBB4A;
constexpr uint32_t kBlue = 0x3FA7E0;
constexpr uint32_t kInk = 0x5A3A22;

} // namespace

TEST_F(RewardScreenshotTest, RewardPopupWithThreeItemsReadsAtBothSizes) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(h);
        Engine::Shutdown();
        Open(w, h);
        MakeScene();
        MakeRewardManager();
        GameObject* go = Templates::Instantiate(RewardPopup::PATH, root);
        ASSERT_NE(go, nullptr);
        auto* popup = go->GetComponent<RewardPopup>();
        std::vector<ItemData> items = {{eRewardType::Coin, 0, 0}, {eRewardType::Life, 0, 0}, {eRewardType::Shuffle, 0, 0}};
        popup->Set(std::make_shared<PackageData>("Chest", "", items, std::vector<int32_t>{250, 3, 2}, 0, 0, 0), true, true)
            ->ScreenOn(true, 0.25f);
        Advance(1.2f);
        const Shot s = Take(fmt::format("reward-popup-{}x{}", w, h));
        // The items row (canvas x 130..950, y 1030..1490): a coin, a heart, the lilac shuffle disc,
        // each with its amount in dark ink below.
        EXPECT_GT(s.Share(s.Near(130, 1080, 400, 1460, kGold), 270 * 380), 0.035f) << "coin";
        EXPECT_GT(s.Share(s.Near(130, 1080, 400, 1460, 0xC8962A), 270 * 380), 0.005f) << "the coin's rim";
        EXPECT_GT(s.Share(s.Near(400, 1080, 680, 1460, kHeart, 60), 280 * 380), 0.03f) << "heart";
        EXPECT_GT(s.Share(s.Near(680, 1080, 950, 1460, 0x747AB9), 270 * 380), 0.025f) << "shuffle";
        EXPECT_GT(s.Near(130, 1030, 950, 1150, kInk, 60), 30) << "amounts";
        // The blue double button over the green claim button, both in the lower part of the panel
        // (which sits 130 units above the screen's middle, its ribbon over a full screen's).
        EXPECT_GT(s.Share(s.Near(300, 870, 780, 1010, kBlue), 480 * 140), 0.3f) << "double button";
        EXPECT_GT(s.Share(s.Near(260, 650, 820, 810, kGreen), 560 * 160), 0.2f) << "claim button";
        // White label text on both buttons.
        EXPECT_GT(s.Near(300, 650, 780, 1010, 0xFFFFFF, 30), 50) << "button labels";
    }
}

TEST_F(RewardScreenshotTest, CoinShowerMidFlight) {
    Engine::Shutdown();
    Open(540, 960);
    MakeScene();
    Backdrop();
    auto* m = MakeRewardManager();
    // The coin counter: its icon and number in the top bar.
    Transform* counter = m->topBarCoinUITrm.Get();
    GameObject* icon = GameObject::CreateUI("CoinIcon", counter);
    icon->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {90, 90});
    icon->AddComponent<Image>()->sprite = Sprite::Load("ItemIcons/Coin");
    GameObject* number = GameObject::CreateUI("CoinText", counter);
    number->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {-130, 0}, {170, 90});
    Text* label = number->AddComponent<Text>();
    label->SetFontSize(60);
    label->SetBold(true);
    label->SetColor(Color::FromRGB(kInk));
    label->SetAlignment(Alignment::MiddleRight);
    label->SetText(std::to_string(m->gameData.coin));
    Ref<Text> shown = label;
    m->UpdateCoinText = [shown](const std::string& text) {
        if (Text* t = shown.Get()) t->SetText(text);
    };
    m->StackPackageData(PackageData(120));
    m->GainReward(nullptr);
    Advance(1.7f);
    ASSERT_GE(Flying().size(), 3u) << "coins are in the air";
    const Shot s = Take("coin-shower-540x960");
    // Gold coins between the screen centre and the coin counter at the upper right.
    int gold = s.Near(0, 700, 1080, 1920, kGold, 60);
    EXPECT_GT(gold, 200);
    Advance(3);
    EXPECT_TRUE(Flying().empty());
}
