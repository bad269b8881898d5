/*
 * Fills the reward catalogue from text tables and stops at the first one with bad data. Awake runs
 * SetPackageDicts, which reads the item table first because package rows name items by id, then
 * the package tables, then the wheels. Package and wheel rows pass from ReadTable through
 * GetParsedPackageDataList, which makes each a shared PackageData. Loaders return an empty
 * optional on success and a DataError otherwise; the first error skips the later tables and is
 * logged once. Results are built in locals and moved into the members last, so a bad table leaves
 * its member as it was.
 */
#include "economy/BMManager.h"

#include "core/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace {

// The whole text must be the number: "12" passes, while "", "+5", " 5", "12a" and values beyond 32
// bits fail. After a failure `out` may already be changed, as "12a" leaves 12 in it.
bool ParseInt(std::string_view text, int32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Fixed format takes no exponent, so "1e3" stops at the "e" and fails the end test. from_chars
// also accepts "inf" and "nan", which is why the result must be finite.
bool ParseFloat(std::string_view text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

BMManager::DataError CellError(const std::string& file, const CSVRow& row, std::string column, std::string problem) {
    return {file, row.line, std::move(column), std::move(problem)};
}

// Quotes the value as CSVReader typed it, not the raw cell, so a cell of 007 appears as "7".
std::string Shown(const CSVValue& value) { return fmt::format("\"{}\"", value.ToString()); }

} // namespace

std::string BMManager::DataError::Describe() const {
    if (line == 0) return fmt::format("catalogue table '{}': {}; loading stopped", file, problem);
    if (column.empty()) return fmt::format("catalogue table '{}' line {}: {}; loading stopped", file, line, problem);
    return fmt::format("catalogue table '{}' line {} column \"{}\": {}; loading stopped", file, line, column, problem);
}

void BMManager::Awake() {
    // When RegisterPersistent returns false nothing is read, and IsComplete stays false on this
    // instance.
    if (!RegisterPersistent()) return;
    SetPackageDicts();
}

const BMManager::RouletteList* BMManager::GetRoulettePackageDict(ePayType type) const {
    switch (type) {
    case ePayType::Free: return &freeRoulettePackageDict;
    case ePayType::Coin: return &coinRoulettePackageDict;
    case ePayType::RewardAD: return &adRoulettePackageDict;
    }
    return nullptr;
}

void BMManager::SetPackageDicts() {
    std::optional<DataError> error = SetItemDict();
    const char* lists[] = {"StarterPack", "PiggyBank", "Store", "DoubleStore", "EndlessGift"};
    // Paired with `lists` by position, so a new table needs its name and its target at the same
    // place.
    PackageList* targets[] = {&starterPackageDict, &piggyBankPackageDict, &storePackageDict, &doubleStorePackageDict,
                              &endlessGiftPackageDict};
    for (size_t i = 0; i < std::size(lists) && !error; ++i)
        error = GetPackageDict(std::string(PACKAGE_PATH) + lists[i], *targets[i]);
    if (!error) error = GetPackageDictWithRewardType(std::string(PACKAGE_PATH) + "CurrencyPack");
    if (!error) {
        PackageList lastChance;
        error = GetPackageDict(std::string(PACKAGE_PATH) + "LastChance", lastChance);
        // Only the first row counts. A table without rows is no error and leaves the pointer null,
        // so IsComplete can be true with no last-chance package.
        if (!error && !lastChance.empty()) lastChancePackageData = lastChance.front();
    }
    if (!error) error = SetRouletteDicts();
    _complete = !error;
    if (error) tn::Log::Error("{}", error->Describe());
}

std::optional<BMManager::DataError> BMManager::ReadTable(const std::string& path, std::vector<CSVRow>& rows) {
    std::optional<std::vector<CSVRow>> read = CSVReader::Read(path);
    if (!read) return DataError{path, 0, "", "no such text resource"};
    // A line cut short may have lost a price or a weight on the way: the table is not guessed at.
    for (const CSVRow& row : *read)
        if (row.IsCutShort())
            return DataError{path, row.line, "", fmt::format("the line has {} cells, the header {}", row.cellCount,
                                                             row.headerCount)};
    rows = std::move(*read);
    return std::nullopt;
}

std::optional<BMManager::DataError> BMManager::SetItemDict() {
    std::vector<CSVRow> rows;
    if (auto error = ReadTable(ITEM_PATH, rows)) return error;
    std::map<int32_t, ItemData> parsed;
    // Rows are counted after CSVReader has dropped those with an empty first cell, so the table's
    // order decides the ids: the third kept row becomes id 3 with type value 2, Undo.
    for (size_t i = 0; i < rows.size(); ++i) {
        float cost[2] = {0, 0};
        const char* columns[] = {"Gem", "Krw"};
        for (int c = 0; c < 2; ++c) {
            const CSVValue* cell = rows[i].Find(columns[c]);
            // A blank cell counts as missing, since CSVReader stores no value for it; a price of
            // nothing must be written as 0.
            if (!cell) return CellError(ITEM_PATH, rows[i], columns[c], "missing");
            if (!ParseFloat(cell->ToString(), cost[c]))
                return CellError(ITEM_PATH, rows[i], columns[c], Shown(*cell) + " is not a number");
        }
        // Row i is the reward type of value i, named by the item id i + 1.
        parsed[static_cast<int32_t>(i + 1)] = ItemData(static_cast<eRewardType>(i), cost[0], cost[1]);
    }
    itemDataDict = std::move(parsed);
    return std::nullopt;
}

// "1, 2, 3" becomes "1,2,3" and gives 1, 2 and 3. ParseInt refuses an empty piece, so "1,,2" and
// "1," fail. Success therefore means at least one number, which the front() call on a package's
// items relies on.
bool BMManager::GetParsedIntArray(const CSVValue& idData, std::vector<int32_t>& out) {
    std::string text = idData.ToString();
    std::erase(text, ' ');
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view piece = std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int32_t v = 0;
        if (!ParseInt(piece, v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Keeps the order and the repeats of `ids`, so each item stands at the position of its id.
bool BMManager::GetItemDatas(const std::vector<int32_t>& ids, std::vector<ItemData>& out, int32_t& missingId) const {
    out.clear();
    for (int32_t id : ids) {
        auto it = itemDataDict.find(id);
        if (it == itemDataDict.end()) {
            missingId = id;
            return false;
        }
        out.push_back(it->second);
    }
    return true;
}

// Appends one package per row and stops at the first bad row with the earlier ones still in `out`,
// so callers pass a local list. "Item Id" and "Amount" are required; the other columns may be
// absent.
std::optional<BMManager::DataError> BMManager::GetParsedPackageDataList(const std::string& path,
                                                                          const std::vector<CSVRow>& data,
                                                                          PackageList& out) {
    for (const CSVRow& row : data) {
        const CSVValue* idCell = row.Find("Item Id");
        if (!idCell) return CellError(path, row, "Item Id", "missing");
        std::vector<int32_t> ids;
        if (!GetParsedIntArray(*idCell, ids))
            return CellError(path, row, "Item Id", Shown(*idCell) + " is not a list of whole numbers");
        std::vector<ItemData> items;
        int32_t missingId = 0;
        if (!GetItemDatas(ids, items, missingId))
            return CellError(path, row, "Item Id", fmt::format("item {} is not in {}", missingId, ITEM_PATH));

        const CSVValue* amountCell = row.Find("Amount");
        if (!amountCell) return CellError(path, row, "Amount", "missing");
        std::vector<int32_t> amounts;
        if (!GetParsedIntArray(*amountCell, amounts))
            return CellError(path, row, "Amount", Shown(*amountCell) + " is not a list of whole numbers");

        int32_t gem = 0;
        // An absent or blank cell leaves 0, but one that is present must parse: "3.5" is an error
        // here.
        if (const CSVValue* cell = row.Find("Gem"); cell && !ParseInt(cell->ToString(), gem))
            return CellError(path, row, "Gem", Shown(*cell) + " is not a whole number");
        float dollar = 0;
        if (const CSVValue* cell = row.Find("US"); cell && !ParseFloat(cell->ToString(), dollar))
            return CellError(path, row, "US", Shown(*cell) + " is not a number");
        int32_t sale = 0;
        if (const CSVValue* cell = row.Find("Sale")) {
            std::string text = cell->ToString();
            std::erase(text, '%');
            float percent = 0;
            // "30%" gives 30 and "12.5%" gives 12. The bound is 2 to the 31st, tested before the
            // cast because converting a float outside the int32_t range is undefined.
            if (!ParseFloat(text, percent) || std::fabs(percent) >= 2147483648.0f)
                return CellError(path, row, "Sale", Shown(*cell) + " is not a percentage");
            sale = static_cast<int32_t>(std::trunc(percent));
        }
        const CSVValue* name = row.Find("Name");
        const CSVValue* productId = row.Find("IAP_ID");
        out.push_back(std::make_shared<PackageData>(name ? name->ToString() : "", productId ? productId->ToString() : "",
                                                    std::move(items), std::move(amounts), gem, dollar, sale));
    }
    return std::nullopt;
}

std::optional<BMManager::DataError> BMManager::GetPackageDict(const std::string& path, PackageList& out) {
    std::vector<CSVRow> rows;
    if (auto error = ReadTable(path, rows)) return error;
    // A table with an error keeps none of its rows.
    PackageList parsed;
    if (auto error = GetParsedPackageDataList(path, rows, parsed)) return error;
    out = std::move(parsed);
    return std::nullopt;
}

std::optional<BMManager::DataError> BMManager::GetPackageDictWithRewardType(const std::string& path) {
    std::vector<CSVRow> rows;
    if (auto error = ReadTable(path, rows)) return error;
    std::map<eRewardType, PackageRef> parsed;
    for (const CSVRow& row : rows) {
        PackageList one;
        if (auto error = GetParsedPackageDataList(path, {row}, one)) return error;
        const PackageRef& package = one.front();
        // "Item Id" always yields at least one line.
        const eRewardType type = package->items.front().type;
        // emplace does not replace an existing entry. A row with items "3, 4" is filed under Undo,
        // the type of item 3, and a later row that also starts with 3 is an error.
        if (!parsed.emplace(type, package).second)
            return CellError(path, row, "Item Id", fmt::format("a second package of {}", EnumName(type)));
    }
    currencyPackageDict = std::move(parsed);
    return std::nullopt;
}

std::optional<BMManager::DataError> BMManager::SetRouletteDicts() {
    // Relies on the values of ePayType running from 0 without gaps. Wheels are stored one at a
    // time, so an error in the Coin table leaves the Free wheel filled and the other two as they
    // were.
    for (int t = 0; t < EnumLength(ePayType{}); ++t) {
        const auto payType = static_cast<ePayType>(t);
        const std::string path = fmt::format(fmt::runtime(ROULETTE_PATH), EnumName(payType));
        std::vector<CSVRow> rows;
        if (auto error = ReadTable(path, rows)) return error;
        RouletteList& wheel = payType == ePayType::Free ? freeRoulettePackageDict
                              : payType == ePayType::Coin ? coinRoulettePackageDict
                                                          : adRoulettePackageDict;
        RouletteList parsed;
        for (const CSVRow& row : rows) {
            PackageList one;
            if (auto error = GetParsedPackageDataList(path, {row}, one)) return error;
            const CSVValue* cell = row.Find("Percent");
            if (!cell) return CellError(path, row, "Percent", "missing");
            int32_t percent = 0;
            if (!ParseInt(cell->ToString(), percent))
                return CellError(path, row, "Percent", Shown(*cell) + " is not a whole number");
            // A negative weight would shrink the draw below the other slots' share; zero keeps its
            // meaning (never drawn while another slot weighs something).
            if (percent < 0) {
                tn::Log::Warning("catalogue table '{}' line {} column \"Percent\": {} is below 0; using 0", path,
                                 row.line, percent);
                percent = 0;
            }
            parsed.push_back(std::make_shared<RouletteData>(percent, one.front()));
        }
        wheel = std::move(parsed);
    }
    return std::nullopt;
}
