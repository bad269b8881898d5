// The catalogue read from its tables: cells to package fields, file order, shared packages, the
// wheels by pay type, and a data error that stops loading with one line naming where it is.
#include "game/economy/EconomyFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace economytest;

namespace {

// Seven columns, so a whole line needs six commas even where its trailing cells are blank.
const char* kPackageHeader = "Name,Item Id,Amount,Gem,US,Sale,IAP_ID\n";

class CatalogueTest : public EconomyTest {};

TEST_F(CatalogueTest, RowsBecomePackagesInFileOrder) {
    WriteTable("CSV/Package/Store", std::string(kPackageHeader) +
                                        "AdCoin,1,50,,,,\n"
                                        "Bundle,\"1, 3, 7\",\"1500, 3, 2\",,4.99,30%,shop.bundle\n"
                                        "Odd,\"5\",\"4\",120,,12.7%,\n"
                                        ",1,999,,,,\n"
                                        "Neg,1,1,,0.5,-12.7%,\n");
    BMManager* bm = LoadCatalogue();
    ASSERT_TRUE(bm->IsComplete()) << (log.Problems().empty() ? "" : log.Problems()[0]);
    const auto& store = bm->GetStorePackData();
    ASSERT_EQ(store.size(), 4u) << "the row without a first cell is skipped";

    EXPECT_EQ(store[0]->name, "AdCoin");
    EXPECT_EQ(store[0]->productId, "") << "a free package";
    EXPECT_EQ(store[0]->gem, 0);
    EXPECT_EQ(store[0]->dollar, 0.0f);
    EXPECT_EQ(store[0]->sale, 0) << "blank optional cells read as their defaults";

    const PackageData& bundle = *store[1];
    ASSERT_EQ(bundle.items.size(), 3u);
    EXPECT_EQ(bundle.items[0].type, eRewardType::Coin) << "item id n is reward type n - 1";
    EXPECT_EQ(bundle.items[1].type, eRewardType::Undo);
    EXPECT_EQ(bundle.items[2].type, eRewardType::OneHourLife);
    // The 1500 coins and 3 undos stay as written, while the 2 for OneHourLife becomes 2 * 60 =
    // 120.
    EXPECT_EQ(bundle.amounts, (std::vector<int32_t>{1500, 3, 120})) << "hours held as minutes";
    EXPECT_TRUE(bundle.counts.SharesWith(bundle.amounts));
    EXPECT_FLOAT_EQ(bundle.dollar, 4.99f);
    // Cost() takes the dollar price here, where Gem is blank, and the gem price for the Odd
    // package, where US is blank.
    EXPECT_FLOAT_EQ(bundle.Cost(), 4.99f);
    EXPECT_EQ(bundle.sale, 30);
    EXPECT_EQ(bundle.productId, "shop.bundle");

    // 12.7% gives 12, where rounding would give 13. For -12.7% both rounding and flooring would
    // give -13, so the two rows together pin truncation.
    EXPECT_EQ(store[2]->sale, 12) << "a sale percentage is truncated";
    EXPECT_EQ(store[2]->gem, 120);
    EXPECT_FLOAT_EQ(store[2]->Cost(), 120.0f);
    EXPECT_EQ(store[3]->sale, -12) << "toward zero";

    // The item table rides along on every line.
    EXPECT_EQ(bm->itemDataDict.size(), 9u);
    // The dictionary is keyed by item id, so key 3 holds the type with value 2. The package's item
    // must carry the same gem cost as the table entry it came from.
    EXPECT_EQ(bm->itemDataDict.at(3).type, eRewardType::Undo);
    EXPECT_EQ(bundle.items[1].gemCost, bm->itemDataDict.at(3).gemCost);
}

TEST_F(CatalogueTest, PackagesAreSharedSoAnInPlaceChangeIsSeenByEveryHolder) {
    BMManager* bm = LoadCatalogue();
    ASSERT_TRUE(bm->IsComplete());
    const BMManager::PackageRef held = bm->GetCurrencyPackData().at(eRewardType::Undo);
    held->SetRewardAmount(eRewardType::Undo, 77);
    // Looks the package up again instead of reading through the held reference: a dictionary that
    // gave out copies would still show the old amount. Counts() must follow the change too.
    EXPECT_EQ(bm->GetCurrencyPackData().at(eRewardType::Undo)->GetRewardAmount(eRewardType::Undo), 77);
    EXPECT_EQ(bm->GetCurrencyPackData().at(eRewardType::Undo)->Counts()[0], 77);
    EXPECT_EQ(BMManager::Instance(), bm);
}

TEST_F(CatalogueTest, WheelsAreFoundByPayTypeAndNothingForAnyOtherValue) {
    WriteTable("CSV/Roulette/Coin", "Name,Item Id,Amount,Percent\nA,1,5,70\nB,\"3\",1,30\n");
    BMManager* bm = LoadCatalogue();
    ASSERT_TRUE(bm->IsComplete());
    // Addresses are compared, since callers get the manager's own list and not a copy of it.
    EXPECT_EQ(bm->GetRoulettePackageDict(ePayType::Free), &bm->freeRoulettePackageDict);
    EXPECT_EQ(bm->GetRoulettePackageDict(ePayType::RewardAD), &bm->adRoulettePackageDict);
    const BMManager::RouletteList* coin = bm->GetRoulettePackageDict(ePayType::Coin);
    ASSERT_EQ(coin, &bm->coinRoulettePackageDict);
    ASSERT_EQ(coin->size(), 2u);
    EXPECT_EQ((*coin)[0]->percent, 70);
    EXPECT_EQ((*coin)[1]->percent, 30);
    EXPECT_EQ((*coin)[1]->packageData->items[0].type, eRewardType::Undo);
    // Values on both sides of the valid pay types must give null and not some default wheel.
    for (int value : {-1, 3, 4, 1000})
        EXPECT_EQ(bm->GetRoulettePackageDict(static_cast<ePayType>(value)), nullptr) << value;
}

TEST_F(CatalogueTest, ASecondCatalogueRemovesItself) {
    BMManager* first = LoadCatalogue();
    // The second catalogue can still be asked for its state because it is marked for destruction
    // and not yet gone; the first stays the Instance.
    BMManager* second = LoadCatalogue();
    EXPECT_TRUE(second->IsDestroying());
    EXPECT_EQ(BMManager::Instance(), first);
}

// What was read when loading stopped, one mark per field in loading order: items, starter pack,
// piggy bank, store, double store, endless gift, booster packs, last chance, the three wheels.
std::string Filled(const BMManager& bm) {
    std::string s;
    // The order of this list gives each mark its meaning and must follow the loading order. The
    // last-chance package is a single pointer, so it is tested against null and not for emptiness.
    // A bad store table gives 11100000000: items, starter pack and piggy bank were read, and
    // nothing from the store on.
    for (bool b : {!bm.itemDataDict.empty(), !bm.starterPackageDict.empty(), !bm.piggyBankPackageDict.empty(),
                   !bm.storePackageDict.empty(), !bm.doubleStorePackageDict.empty(), !bm.endlessGiftPackageDict.empty(),
                   !bm.currencyPackageDict.empty(), bm.lastChancePackageData != nullptr,
                   !bm.freeRoulettePackageDict.empty(), !bm.coinRoulettePackageDict.empty(),
                   !bm.adRoulettePackageDict.empty()})
        s += b ? '1' : '0';
    return s;
}

struct ErrorCase {
    const char* name;
    const char* path;
    std::string text;
    const char* where;  // what the one log line must name besides the file
    const char* filled;
};

TEST_F(CatalogueTest, ADataErrorStopsLoadingKeepsWhatWasReadAndSaysWhereInOneLine) {
    const std::string pkg = kPackageHeader;
    const std::string wheel = "Name,Item Id,Amount,Percent\n";
    const ErrorCase cases[] = {
        {"coin price not whole", "CSV/Package/Store", pkg + "A,1,5,,,,\nB,1,5,abc,,,\n", "line 3 column \"Gem\"",
         "11100000000"},
        {"no item id", "CSV/Package/StarterPack", pkg + "A,,5,,0.99,,x\n", "line 2 column \"Item Id\"",
         "10000000000"},
        {"no amount", "CSV/Package/EndlessGift", pkg + "A,1,5,,,,\n\nB,1,,,,,\n", "line 4 column \"Amount\"",
         "11111000000"},
        {"unknown item", "CSV/Package/PiggyBank", pkg + "A,\"1, 10\",\"5, 5\",,,,\n", "line 2 column \"Item Id\"",
         "11000000000"},
        {"trailing comma in a list", "CSV/Package/DoubleStore", pkg + "A,\"1, 3,\",\"5, 5\",,,,\n", "line 2 column \"Item Id\"",
         "11110000000"},
        {"repeated booster pack", "CSV/Package/CurrencyPack", pkg + "U,3,3,60,,,\nP,4,3,180,,,\nU2,\"3, 1\",\"1, 5\",10,,,\n",
         "line 4 column \"Item Id\"", "11111100000"},
        {"no percent", "CSV/Roulette/Coin", wheel + "A,1,5,50\nB,1,5,\n", "line 3 column \"Percent\"",
         "11111111100"},
        // A line that lost its last cells may have lost a price or a weight: its table is refused.
        {"wheel line cut short", "CSV/Roulette/Coin", wheel + "A,1,5,50\nB,1,5\n", "line 3: the line has 3 cells, the header 4",
         "11111111100"},
        {"package line cut short", "CSV/Package/Store", pkg + "A,1,5,,,,\nB,1,5,300\n",
         "line 3: the line has 4 cells, the header 7", "11100000000"},
        {"item line cut short", "CSV/Item", "Id,Gem,Krw\n1,1,3\n2,1\n", "line 3: the line has 2 cells, the header 3",
         "00000000000"},
        {"percent not whole", "CSV/Roulette/RewardAD", wheel + "A,1,5,12.5\n", "line 2 column \"Percent\"",
         "11111111110"},
        {"item cost not a number", "CSV/Item", "Id,Gem,Krw\n1,1,3\n2,x,1\n", "line 3 column \"Gem\"",
         "00000000000"},
        {"item cost missing", "CSV/Item", "Id,Gem\n1,1\n", "line 2 column \"Krw\"", "00000000000"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the last case's broken table. A leftover broken Store would stop loading
        // before DoubleStore was reached.
        std::filesystem::remove_all(overlay.Path() + "/CSV");
        // The tables a case does not write are still found outside the overlay, which is how
        // loading gets as far as the broken one.
        WriteTable(c.path, c.text);
        log.Clear();
        BMManager* bm = LoadCatalogue();
        EXPECT_FALSE(bm->IsComplete());
        EXPECT_EQ(Filled(*bm), c.filled);
        ASSERT_EQ(log.Problems().size(), 1u);
        const std::string& line = log.Problems()[0];
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        // Ends this case's catalogue. Without it the next LoadCatalogue could find an Instance
        // already there and return a catalogue that removes itself.
        tn::Engine::Shutdown();
    }
}

// A negative weight is taken as 0, with a line naming it; a weight of 0 is kept as the designers
// wrote it, and the rest of the wheel reads on.
TEST_F(CatalogueTest, ANegativeWheelPercentIsTakenAsZeroWithAWarning) {
    WriteTable("CSV/Roulette/Free", "Name,Item Id,Amount,Percent\nA,1,5,-30\nB,1,10,0\nC,1,20,70\n");
    BMManager* bm = LoadCatalogue();
    ASSERT_TRUE(bm->IsComplete());
    const BMManager::RouletteList& wheel = bm->freeRoulettePackageDict;
    ASSERT_EQ(wheel.size(), 3u);
    EXPECT_EQ(wheel[0]->percent, 0) << "clamped";
    EXPECT_EQ(wheel[1]->percent, 0) << "as written";
    EXPECT_EQ(wheel[2]->percent, 70);
    // One line for three rows: only the -30 is reported, not the 0 that B has in its table. Unlike
    // a data error, it leaves the catalogue complete.
    ASSERT_EQ(log.Problems().size(), 1u) << testing::PrintToString(log.Problems());
    const std::string& line = log.Problems()[0];
    for (const char* part : {"CSV/Roulette/Free", "line 2", "\"Percent\"", "-30", "using 0"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

TEST_F(CatalogueTest, AMissingTableIsADataErrorToo) {
    // A root holding the shipped tables but the last-chance one.
    tn::test::TestDirectory root;
    // Leaving the file out of the overlay would not do, as the shipped table would be found
    // instead, so the root becomes a copy without it.
    std::filesystem::copy(std::string(TN_DEFAULT_ASSETS_DIR) + "/CSV", root.Path() + "/CSV",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(root.Path() + "/CSV/Package/LastChance.csv");
    tn::Resources::SetRoot(root.Path());
    BMManager* bm = LoadCatalogue();
    EXPECT_FALSE(bm->IsComplete());
    // Seven marks, up to the booster packs. The wheels load after the last-chance table, so they
    // stay empty though their files are there.
    EXPECT_EQ(Filled(*bm), "11111110000");
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("CSV/Package/LastChance"), std::string::npos) << log.Problems()[0];
}

} // namespace
