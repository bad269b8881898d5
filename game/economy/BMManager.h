#pragma once
// The package catalogue: every fixed reward package of the game (shop, offers, booster packs, the
// last-chance offer, the daily-spin wheels), read once from the tables under "CSV/" when the manager
// is created and shared by reference with every popup that sells or grants one. Survives scene
// changes. A data error stops loading at that table: what was read before it stays, the rest is empty.
#include "common/ItemData.h"
#include "common/PackageData.h"
#include "common/RouletteData.h"
#include "common/ePayType.h"
#include "common/eRewardType.h"
#include "core/Singleton.h"
#include "economy/CSVReader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BMManager : public tn::Singleton<BMManager> {
public:
    using PackageRef = std::shared_ptr<PackageData>;
    using PackageList = std::vector<PackageRef>;
    using RouletteList = std::vector<std::shared_ptr<RouletteData>>;

    static constexpr const char* ITEM_PATH = "CSV/Item";
    static constexpr const char* PACKAGE_PATH = "CSV/Package/";
    static constexpr const char* ROULETTE_PATH = "CSV/Roulette/{0}";

    std::map<int32_t, ItemData> itemDataDict;  // item id (from 1) -> reward kind
    PackageList starterPackageDict;
    PackageList piggyBankPackageDict;
    PackageList storePackageDict;
    PackageList doubleStorePackageDict;
    PackageList endlessGiftPackageDict;
    std::map<eRewardType, PackageRef> currencyPackageDict;  // by the type of each package's first line
    RouletteList freeRoulettePackageDict;
    RouletteList coinRoulettePackageDict;
    RouletteList adRoulettePackageDict;
    PackageRef lastChancePackageData;

    void Awake() override;

    const PackageList& GetStarterPackData() const { return starterPackageDict; }
    const PackageList& GetPiggyBankData() const { return piggyBankPackageDict; }
    const PackageList& GetStorePackData() const { return storePackageDict; }
    const PackageList& GetDoubleStorePackData() const { return doubleStorePackageDict; }
    const PackageList& GetEndlessGiftPackData() const { return endlessGiftPackageDict; }
    const std::map<eRewardType, PackageRef>& GetCurrencyPackData() const { return currencyPackageDict; }
    const PackageRef& LastChancePackageData() const { return lastChancePackageData; }
    // The wheel of a pay type; nothing for a value that names none.
    const RouletteList* GetRoulettePackageDict(ePayType type) const;

    // True when every table was read without a data error.
    bool IsComplete() const { return _complete; }

    // Where a table's data went wrong: the file, the line, the column and what was there.
    struct DataError {
        std::string file;
        int line = 0;          // 0: the table as a whole
        std::string column;
        std::string problem;
        std::string Describe() const;
    };

private:
    void SetPackageDicts();
    std::optional<DataError> SetItemDict();
    std::optional<DataError> GetPackageDict(const std::string& path, PackageList& out);
    std::optional<DataError> GetPackageDictWithRewardType(const std::string& path);
    std::optional<DataError> SetRouletteDicts();
    std::optional<DataError> GetParsedPackageDataList(const std::string& path, const std::vector<CSVRow>& data,
                                                      PackageList& out);
    std::optional<DataError> ReadTable(const std::string& path, std::vector<CSVRow>& rows);
    // A list cell ("1, 2, 3"): spaces removed, cut at each comma, every piece a 32-bit integer.
    static bool GetParsedIntArray(const CSVValue& idData, std::vector<int32_t>& out);
    // The reward kind of each item id; false at the first id the item table lacks.
    bool GetItemDatas(const std::vector<int32_t>& ids, std::vector<ItemData>& out, int32_t& missingId) const;

    bool _complete = false;
};
