#pragma once
// A reward package: reward lines (an item kind with an amount) plus its name and prices.
// Every grant of coins, boosters and lives is one.
#include "common/ItemData.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct PackageData {
    // A list of amounts that two fields of one package may share: in a catalogue package
    // `amounts` and `counts` are one list under two names. Assigning writes into the list (both
    // names see it); copying a list makes a list of its own.
    class IntList {
    public:
        using value_type = int32_t;
        using size_type = size_t;
        using iterator = std::vector<int32_t>::iterator;
        using const_iterator = std::vector<int32_t>::const_iterator;

        IntList() : _v(std::make_shared<std::vector<int32_t>>()) {}
        IntList(std::vector<int32_t> v) : _v(std::make_shared<std::vector<int32_t>>(std::move(v))) {}
        IntList(std::initializer_list<int32_t> v) : _v(std::make_shared<std::vector<int32_t>>(v)) {}
        IntList(const IntList& o) : _v(std::make_shared<std::vector<int32_t>>(*o._v)) {}
        IntList(IntList&& o) : _v(std::exchange(o._v, std::make_shared<std::vector<int32_t>>())) {}
        IntList& operator=(const IntList& o) {
            if (_v != o._v) *_v = *o._v;
            return *this;
        }
        IntList& operator=(std::vector<int32_t> v) {
            *_v = std::move(v);
            return *this;
        }
        IntList& operator=(std::initializer_list<int32_t> v) {
            *_v = v;
            return *this;
        }

        const std::vector<int32_t>& Values() const { return *_v; }
        std::vector<int32_t>& Values() { return *_v; }
        operator const std::vector<int32_t>&() const { return *_v; }

        int32_t& operator[](size_t i) { return (*_v)[i]; }
        const int32_t& operator[](size_t i) const { return (*_v)[i]; }
        int32_t& at(size_t i) { return _v->at(i); }
        const int32_t& at(size_t i) const { return _v->at(i); }
        size_t size() const { return _v->size(); }
        bool empty() const { return _v->empty(); }
        iterator begin() { return _v->begin(); }
        iterator end() { return _v->end(); }
        const_iterator begin() const { return _v->begin(); }
        const_iterator end() const { return _v->end(); }
        void push_back(int32_t v) { _v->push_back(v); }
        void assign(size_t n, int32_t v) { _v->assign(n, v); }
        void clear() { _v->clear(); }

        // True when both names hold the very same list.
        bool SharesWith(const IntList& o) const { return _v == o._v; }

        friend bool operator==(const IntList& a, const IntList& b) { return *a._v == *b._v; }
        friend bool operator==(const IntList& a, const std::vector<int32_t>& b) { return *a._v == b; }

    private:
        friend struct PackageData;
        void Share(const IntList& o) { _v = o._v; }
        void Swap(IntList& o) noexcept { _v.swap(o._v); }

        std::shared_ptr<std::vector<int32_t>> _v;
    };

    std::string name;             // the table's "Name"; picks the shop view
    std::string productId;        // empty: a free package; else bought with money
    std::vector<ItemData> items;  // one per reward line
    IntList amounts;              // parallel to items
    IntList counts;               // a catalogue package's amounts themselves; else a list of its own
    int32_t gem = 0;              // price in coins
    float dollar = 0;             // price in money
    int32_t sale = 0;             // sale percentage; no rule reads it

    // The per-type accumulator: nine lines, one per eRewardType in value order, all amounts 0.
    PackageData();
    // A coin package: one Coin line of `amount`.
    explicit PackageData(int32_t amount);
    // A catalogue package. The unlimited-life lines are turned into minutes (FiveMinLife x5,
    // OneHourLife x60, OneDayLife x1440, clamped to 0..86400); other lines keep their amount.
    PackageData(std::string name, std::string productId, std::vector<ItemData> items, std::vector<int32_t> amounts,
                int32_t gem, float dollar, int32_t sale);
    // What a level's special tiles paid: for each kind, in key order, a line of the reward type of
    // the same name (a coin tile pays Coin) with the count. No kinds give a package of no lines
    // (empty lists, so sums over packages need no checks).
    template <typename Kind>
        requires std::is_enum_v<Kind>
    explicit PackageData(const std::map<Kind, int>& specialTiles) : PackageData(NamedCounts(specialTiles), 0) {}

    // A copy holds lists of its own, shared between its two names exactly when the original's are.
    PackageData(const PackageData& o);
    PackageData(PackageData&& o) = default;
    PackageData& operator=(const PackageData& o);
    PackageData& operator=(PackageData&& o) noexcept;
    ~PackageData() = default;

    // `gem` when it is at least 1, else `dollar`.
    float Cost() const { return gem >= 1 ? static_cast<float>(gem) : dollar; }

    // The amount of the first line of `type`; 0 when there is none.
    int32_t GetRewardAmount(eRewardType type) const;
    // Sets every line of `type` (in place: other holders of this package see it).
    void SetRewardAmount(eRewardType type, int32_t amount);

    // Logs "CoinEarned" for the first Coin line when it pays more than 0 coins, with the current
    // level and `eventKey` as the source ("Purchase", "DailySpin", ...).
    void CheckLogGainCoin(const std::string& eventKey) const;

    std::vector<int32_t>& Counts() { return counts.Values(); }
    const std::vector<int32_t>& Counts() const { return counts.Values(); }

private:
    using NamedCountList = std::vector<std::pair<std::string_view, int>>;
    template <typename Kind> static NamedCountList NamedCounts(const std::map<Kind, int>& specialTiles) {
        NamedCountList named;
        for (const auto& [kind, count] : specialTiles) named.emplace_back(EnumName(kind), count);
        return named;
    }
    PackageData(const NamedCountList& named, int);
    void Swap(PackageData& o) noexcept;
};
