// Stage records: the tile key's identity and hash, and reading stage files (defaults for missing
// keys, unknown keys ignored, the exact key order of a tile object).
#include "board/MapData.h"
#include "board/StageData.h"
#include "board/TileData.h"
#include "board/TileKey.h"
#include "serialize/JsonUtility.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <unordered_map>

using namespace tn;

namespace {

// Tile keys and stage records are checked against values worked out by hand: equality and hash
// first, then the use of keys in a map, then JSON read into records and written from them. This
// helper gives the bits that the hash is expected to mix. It returns 0 for both zeros, because
// minus zero has its sign bit set although it compares equal to zero, and equal keys must not
// differ in hash.
uint32_t Bits(float v) { return v == 0.0f ? 0u : std::bit_cast<uint32_t>(v); }

} // namespace

TEST(TileKeyTest, KeysAreEqualWithinOneHundredThousandth) {
    struct Case {
        const char* name;
        TileKey a, b;
        bool equal;
    };
    // The tolerance applies to the position: 0.000009 apart is equal, 0.00002 apart is not. The
    // layer has to match, even when the positions are identical.
    const Case cases[] = {
        {"same numbers", {3, {0.5f, 1.0f}}, {3, {0.5f, 1.0f}}, true},
        {"a millionth apart", {3, {0.5f, 1.0f}}, {3, {0.500001f, 1.0f}}, true},
        {"nine millionths apart", {0, {0, 0}}, {0, {0.000009f, 0}}, true},
        {"two hundred-thousandths apart", {0, {0, 0}}, {0, {0.00002f, 0}}, false},
        {"other layer", {3, {0.5f, 1.0f}}, {4, {0.5f, 1.0f}}, false},
        {"zero and minus zero", {1, {0.0f, 2.0f}}, {1, {-0.0f, 2.0f}}, true},
        {"the empty key", TileKey(), {0, {0, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared in both directions, since equality has to be symmetric for the key to work in a
        // map.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(TileKeyTest, HashIsTheFloatBitsMixedWithTheLayer) {
    const TileKey key(2, {1.5f, -3.0f});
    // With these numbers: 1.5f is 0x3FC00000; -3.0f is 0xC0400000, which shifted by 2 loses its
    // top bits and leaves 0x01000000. The two mixed give 0x3EC00000, and the layer makes it
    // 0x3EC00002. The sum is done unsigned, where a carry past 32 bits simply wraps.
    const uint32_t expected = (Bits(1.5f) ^ (Bits(-3.0f) << 2)) + 2u;
    EXPECT_EQ(static_cast<uint32_t>(key.GetHashCode()), expected);
    EXPECT_EQ(TileKey(7, {0.0f, 0.0f}).GetHashCode(), TileKey(7, {-0.0f, -0.0f}).GetHashCode());
    EXPECT_EQ(TileKey(7, {0.0f, 0.0f}).GetHashCode(), 7) << "zeros hash to 0, leaving the layer";

    // Keys built from the numbers of the file find their tile.
    std::unordered_map<TileKey, int, TileKeyHash> dict;
    // The first two keys differ in layer only, the third in position only, so each part of the key
    // has to count. Look up with the same floats that were stored: the hash reads exact bits,
    // while equality allows a small distance.
    dict[TileKey(0, {-2.5f, 3.0f})] = 1;
    dict[TileKey(1, {-2.5f, 3.0f})] = 2;
    dict[TileKey(0, {-2.0f, 3.5f})] = 3;
    EXPECT_EQ(dict.at(TileKey(0, {-2.5f, 3.0f})), 1);
    EXPECT_EQ(dict.at(TileKey(1, {-2.5f, 3.0f})), 2);
    EXPECT_EQ(dict.at(TileKey(0, {-2.0f, 3.5f})), 3);
    EXPECT_EQ(dict.count(TileKey(2, {-2.5f, 3.0f})), 0u);
}

TEST(StageRecordsTest, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    MapData map;
    ASSERT_TRUE(JsonUtility::FromJson(
        R"({"TileDatas":[{"pos":{"x":1.5,"y":2.0},"layer":2,"eType":5,"editorNote":"x"},{"eChar":4,"eSpecialType":1}]})",
        map));
    // The second object has no position, layer or type at all and still makes a record.
    ASSERT_EQ(map.TileDatas.size(), 2u);
    const TileData& t = map.TileDatas[0];
    EXPECT_EQ(t.pos, Vector2(1.5f, 2.0f));
    EXPECT_EQ(t.layer, 2);
    EXPECT_EQ(t.eType, eTile::Tile_05);
    EXPECT_EQ(t.eChar, eCharacteristic::None);
    EXPECT_EQ(static_cast<int>(t.eChar), 1) << "the obstacle default is 1, not 0";
    EXPECT_TRUE(t.relatedTileKeyList.empty());
    EXPECT_EQ(t.pairKey, TileKey(0, {0, 0})) << "a key is always there";
    EXPECT_FALSE(t.isPosLocked_Type);
    EXPECT_EQ(t.pairColor, Color(0, 0, 0, 0));
    EXPECT_EQ(map.TileDatas[1].eChar, eCharacteristic::Locked);
    EXPECT_EQ(map.TileDatas[1].eType, eTile::None);
    EXPECT_EQ(map.TileDatas[1].eSpecialType, eSpecialTile::Coin);
}

TEST(StageRecordsTest, ATileObjectHasTheFileKeysInOrder) {
    // The arguments after the position and the pair key are the layer, the type lock, the type,
    // the special type and the colour.
    TileData t({1.5f, 2.0f}, TileKey(1, {0.5f, 2.0f}), 2, true, eTile::Tile_05, eSpecialTile::None, {0, 0.75f, 1, 1});
    t.eChar = eCharacteristic::Chained;
    t.relatedTileKeyList.push_back(TileKey(0, {-1.0f, 3.0f}));
    // The whole text is compared, so it pins more than the order of the keys: whole floats keep a
    // decimal (2.0), enums are written as numbers (Chained as 2), and a nested key uses pairLayer
    // and pairPos.
    EXPECT_EQ(JsonUtility::ToJson(t),
              R"({"pos":{"x":1.5,"y":2.0},"pairKey":{"pairLayer":1,"pairPos":{"x":0.5,"y":2.0}},"layer":2,)"
              R"("isPosLocked_Type":true,"isPosLocked_Characteristic":false,"eChar":2,"eType":5,"eSpecialType":0,)"
              R"("pairColor":{"r":0.0,"g":0.75,"b":1.0,"a":1.0},"relatedTileKeyList":[{"pairLayer":0,"pairPos":{"x":-1.0,"y":3.0}}]})");

    // The seven-argument constructor leaves the obstacle and the related list at their defaults.
    const TileData made({0, 0}, TileKey(), 4, false, eTile::Tile_01, eSpecialTile::Coin, {});
    EXPECT_EQ(made.layer, 4);
    EXPECT_EQ(made.eChar, eCharacteristic::None);
    EXPECT_TRUE(made.relatedTileKeyList.empty());
    EXPECT_FALSE(made.isPosLocked_Characteristic);

    // The authoring record reads lists of positions.
    StageData preset;
    ASSERT_TRUE(JsonUtility::FromJson(R"({"presetList":[[{"x":1.0,"y":2.0}],[]]})", preset));
    // An empty inner list is kept as an entry of its own, so later lists do not change their
    // index.
    ASSERT_EQ(preset.presetList.size(), 2u);
    EXPECT_EQ(preset.presetList[0][0], Vector2(1, 2));
}
