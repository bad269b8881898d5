// Util: amount labels, the popup count, enumeration sizes, room names, and the English table
// holding every key the game names.
#include "game/player/PlayerFixture.h"

#include "common/ePayType.h"
#include "resources/Resources.h"
#include "ui/Text.h"

#include <cstdlib>
#include <vector>

using namespace tn;
using playertest::PlayerTest;
using playertest::TestUIManager;

namespace {

// Each test gets its own fixture object from gtest, and with it its own overlay directory, so a
// table written by one test is not found by the next.
class UtilTest : public PlayerTest {
protected:
    // Words of our own, so the tests read the formatting, not the shipped wording.
    void UseWords() {
        overlay.Write("Localization/en.json", R"({"public_word_hour": "H", "public_word_minute": "M"})");
        Resources::AddOverlay(overlay.Path());
        // The reset comes last, once the overlay is registered, so that the lookups after it work
        // from the new words and not from a table read earlier.
        Localization::Reset();
    }
    // A member rather than a local of UseWords, because the directory has to outlive that call for
    // the whole test.
    tn::test::TestDirectory overlay;
};

} // namespace

TEST_F(UtilTest, AmountTextsOfEveryKind) {
    UseWords();
    struct Case {
        eRewardType type;
        int amount;
        const char* text;
    };
    // Amounts of the timed kinds are minutes, whatever span the kind is named after: OneDayLife
    // with 59 gives "59M". A part that is zero is left out, so 120 is "2H" and 45 is "45M", and
    // hours do not roll over into days, so 1440 is "24H". The other kinds get an "x" before the
    // plain number.
    const Case cases[] = {
        {eRewardType::OneHourLife, 90, "1H 30M"}, {eRewardType::OneHourLife, 120, "2H"},
        {eRewardType::FiveMinLife, 45, "45M"},    {eRewardType::OneDayLife, 1440, "24H"},
        {eRewardType::FiveMinLife, 60, "1H"},     {eRewardType::OneDayLife, 59, "59M"},
        {eRewardType::Coin, 300, "x300"},         {eRewardType::Undo, 2, "x2"},
        {eRewardType::Life, 1, "x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(c.type) << " " << c.amount);
        // Collecting the calls in a vector, rather than keeping the last text, also checks that
        // the callback runs exactly once for each amount.
        std::vector<std::string> written;
        Util::SetAmountText(c.type, c.amount, [&](const std::string& t) { written.push_back(t); });
        EXPECT_EQ(written, std::vector<std::string>{c.text});
    }
}

TEST_F(UtilTest, FillLifeShowsTheScenesLifeCapWhateverTheAmount) {
    auto* manager = MakeManager();
    // Seven is none of the amounts passed below, so "x7" can only come from the manager's data.
    manager->gameData.maxheartCount = 7;
    for (int amount : {1, 3, 100}) {
        std::string written;
        Util::SetAmountText(eRewardType::FillLife, amount, [&](const std::string& t) { written = t; });
        EXPECT_EQ(written, "x7");
    }
}

TEST_F(UtilTest, AmountTextGoesIntoALabel) {
    UseWords();
    auto* label = GameObject::CreateUI("Amount")->AddComponent<Text>();
    Util::SetAmountText(eRewardType::OneHourLife, 90, label);
    EXPECT_EQ(label->text(), "1H 30M");
    // The cast gives the null pointer a type, which selects the label overload rather than the one
    // taking a callback.
    Util::SetAmountText(eRewardType::Coin, 300, static_cast<Text*>(nullptr));  // no label: nothing happens
}

TEST_F(UtilTest, PopupCountStaysWithinZeroToAHundred) {
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {42, 42}, {100, 100}, {150, 100}};
    for (auto [set, read] : cases) {
        Util::SetPopupCount(set);
        EXPECT_EQ(Util::PopupCount(), read) << "set " << set;
    }
    // Counting up from the ceiling: 100 + 1 is stored as 100 again, so repeated increments cannot
    // push the count out of its range.
    Util::SetPopupCount(100);
    Util::SetPopupCount(Util::PopupCount() + 1);
    EXPECT_EQ(Util::PopupCount(), 100);
}

TEST_F(UtilTest, EnumLengthsAndRoomNames) {
    // Both lengths are compile-time constants, so a change in the size of either enumeration stops
    // the build here rather than failing a test run.
    static_assert(Util::GetEnumLength<eRewardType>() == 9);
    static_assert(Util::GetEnumLength<ePayType>() == 3);
    // The comparison is exact in order and in letter case, including the mix of "room" and "Room".
    EXPECT_EQ(Util::GetRoomNameArray(), (std::vector<std::string>{"Liam's room", "Noah's room", "Oliver's Room",
                                                                  "Leo's Room", "Linda's Room"}));
    EXPECT_EQ(Util::GetSDKVersion(), 0);
}

TEST_F(UtilTest, EveryKeyTheGameNamesHasAnEnglishText) {
    // A key that the game starts to use has to be added here by hand; only the families built in
    // the loops below follow a pattern.
    std::vector<std::string> keys = {
        "public_word_minute", "public_word_hour", "public_word_more", "public_word_sale", "public_word_free",
        "public_word_full", "public_word_level", "public_word_play", "public_word_continue", "public_word_build",
        "shop_fold", "shop_unFold", "popup_piggyBank_script_basic", "popup_piggyBank_script_full",
        "popup_fail_script_1", "popup_fail_script_3", "popup_tutorial_chain", "popup_tutorial_lock",
        "push_title", "push_heart_title", "push_heart_description", "loading_script_load"};
    for (const char* booster : {"Undo", "PutDown", "Shuffle"}) {
        keys.push_back(std::string("boosterPackage_") + booster);
        keys.push_back(std::string("boosterPackage_") + booster + "_description");
    }
    for (int d = 1; d <= 6; ++d) keys.push_back("push_description_day_" + std::to_string(d));
    for (int d = 2; d <= 8; ++d) keys.push_back("daily_bonus_desc_" + std::to_string(d));
    // Rooms are numbered from 1 in the keys, so five names ask for the suffixes 1 to 5. A further
    // room name makes this test ask for two more texts.
    for (size_t room = 1; room <= Util::GetRoomNameArray().size(); ++room) {
        keys.push_back("popup_select_title_" + std::to_string(room));
        keys.push_back("public_" + std::to_string(room) + "_roomName");
    }
    // Eight types times three parts make 24 keys, such as "popup_confirm_title_save".
    for (const char* type : {"save", "save_completed", "save_failed", "load", "load_completed", "load_failed",
                             "network", "empty_data"})
        for (const char* part : {"title", "script", "button"})
            keys.push_back(std::string("popup_confirm_") + part + "_" + type);

    for (const std::string& key : keys) {
        // An unknown key comes back as its own text, so a non-empty result alone would prove
        // little. Has is the check that catches a key without an entry.
        EXPECT_TRUE(Localization::Has(key)) << key;
        EXPECT_FALSE(Util::GetText_Localized(key).empty()) << key;
    }
}

TEST_F(UtilTest, LookupsFallBackToEnglishThenToTheKey) {
    // The German table holds this one key on purpose, so that every other lookup has to fall
    // through it.
    overlay.Write("Localization/de.json", R"({"public_word_play": "Spielen"})");
    Resources::AddOverlay(overlay.Path());
    // A full locale name is cut down to its language part, "de", which is also the name of the
    // table file.
    Localization::SetLanguage("de_DE.UTF-8");
    EXPECT_EQ(Localization::Language(), "de");
    EXPECT_EQ(Util::GetText_Localized("public_word_play"), "Spielen");
    // Both sides are lookups and would agree even if each returned the bare key. The next check
    // rules that out.
    EXPECT_EQ(Util::GetText_Localized("public_word_free"), Localization::Get("public_word_free"));
    EXPECT_NE(Util::GetText_Localized("public_word_free"), "public_word_free") << "English fills the gap";
    EXPECT_EQ(Util::GetText_Localized("no_such_key"), "no_such_key");

    std::string viaCallback;
    Util::SetText_Localized("public_word_play", [&](const std::string& t) { viaCallback = t; });
    EXPECT_EQ(viaCallback, "Spielen");

    Localization::SetLanguage("fr");  // no French table
    EXPECT_EQ(Localization::Language(), "en");
}

TEST_F(UtilTest, LanguageComesFromTheEnvironmentWithoutASetting) {
    overlay.Write("Localization/de.json", R"({"public_word_play": "Spielen"})");
    Resources::AddOverlay(overlay.Path());
    const char* old = std::getenv("LANG");
    // The value is copied before setenv, which may invalidate the pointer getenv returned. After
    // that, old serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("LANG", "de_AT.UTF-8", 1);
    // An empty setting hands the choice to LANG, where "de_AT" must lead to the same "de" table as
    // "de_DE" does in the test above.
    Localization::SetLanguage("");
    EXPECT_EQ(Util::GetText_Localized("public_word_play"), "Spielen");
    // The environment belongs to the whole process, so later tests would otherwise run under the
    // German locale. EXPECT_EQ does not leave the function when it fails, so this line is reached
    // either way.
    if (old) ::setenv("LANG", saved.c_str(), 1);
    else ::unsetenv("LANG");
}
