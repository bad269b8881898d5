/*
 * Makes one playable sub-stage from a plan by repeated seeded attempts. Build eases the plan step
 * by step, lets ChooseLayout pick and trim a stack of cells, has Decorate turn these into tiles
 * with kinds, chains and locks, and then measures how often the simulated player wins. Tiles refer
 * to each other by index in one vector, so its order must not change once Decorate has filled it.
 * Random choices draw from a Prng seeded per attempt, which makes a result repeatable from the
 * seed but also sensitive to the number and order of draws.
 */
#include "StageBuilder.h"

#include "LayoutLibrary.h"
#include "PlaySimulator.h"

#include <algorithm>
#include <cmath>

namespace {

// One combination that ChooseLayout may pick. It keeps the inputs of LayoutLibrary::Build instead
// of the cells, which are built again for the winner; `count` is the number of tiles before
// trimming.
struct Candidate {
    const LayoutPicture* picture;
    int layers;
    int support;
    int count;
};

// Authoring colours that mark chained partners (the game never reads them).
const float PAIR_COLORS[][3] = {{1.0f, 0.5f, 0.0f}, {0.0f, 0.75f, 1.0f}, {1.0f, 0.25f, 0.5f}, {0.5f, 1.0f, 0.0f},
                                {0.75f, 0.25f, 1.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.75f}, {1.0f, 0.0f, 0.0f}};

// A tile that holds the key to a lock still counts as plain, because only its `related` list
// changes. PlaceLocks therefore has to test that list separately.
bool IsPlain(const StageTile& t) { return t.eChar == StageTile::CHAR_NONE; }

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Fisher-Yates shuffle from the end, where an element may also stay in place. It uses Prng because
// the order produced by std::shuffle may differ between standard libraries. Lists of fewer than
// two elements draw no number.
template <typename T> void ShuffleList(std::vector<T>& v, Prng& rng) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[rng.Below(i + 1)]);
}

} // namespace

// Works from the original plan and not from the previous step, so reductions do not pile up. Build
// passes steps 0 to 19, and step 0 leaves the plan as it is.
SubStagePlan StageBuilder::Relaxed(const SubStagePlan& plan, int step) {
    SubStagePlan p = plan;
    if (step <= 0) return p;
    // Fewer layers first (they matter most), then fewer kinds, then fewer tiles.
    p.maxLayers = std::max(p.minLayers, plan.maxLayers - (step + 1) / 2);
    // One kind fewer at every second step, but not below 3. With 6 kinds, step 2 gives 5 and step
    // 6 gives 3.
    p.kinds = std::max(3, plan.kinds - step / 2);
    // The first two steps keep the tile count, then each takes off 5% of the original. With 60
    // tiles, step 5 gives 60 * 0.85 = 51. The floor of 12 also raises a smaller plan.
    p.tiles = std::max(12, static_cast<int>(std::lround(plan.tiles * (1.0 - 0.05 * std::max(0, step - 2)))));
    // Locks and chained pairs go down by one every fourth step. A lesson keeps at least one of its
    // own, as it would have nothing to show otherwise.
    p.locked = std::max(plan.lockedLesson ? 1 : 0, plan.locked - step / 4);
    p.chainedPairs = std::max(plan.chainedLesson ? 1 : 0, plan.chainedPairs - step / 4);
    return p;
}

// Takes tiles from the highest layer only, so no remaining tile loses its support, and in mirror
// pairs where it can, so the picture stays symmetric. A false result leaves `cells` partly
// trimmed, which is why ChooseLayout hands in a fresh copy each time.
bool StageBuilder::TrimTo(std::vector<LayoutCell>& cells, int count, Prng& rng) {
    while (static_cast<int>(cells.size()) > count) {
        const int need = static_cast<int>(cells.size()) - count;
        // Worked out anew in each round, because the previous removal may have emptied the top
        // layer.
        int top = LayoutLibrary::LayerCount(cells) - 1;
        std::vector<int> centres, pairs;
        // Only the right half is listed as pairs; the left partner is looked up once a pair is
        // chosen, so each pair has one chance in the draw.
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            if (cells[i].layer != top) continue;
            if (cells[i].ix == 0) centres.push_back(i);
            else if (cells[i].ix > 0) pairs.push_back(i);
        }
        std::vector<int> remove;
        if (need >= 2 && !pairs.empty()) {
            int i = pairs[rng.Below(static_cast<int>(pairs.size()))];
            remove.push_back(i);
            for (int j = 0; j < static_cast<int>(cells.size()); ++j)
                if (cells[j].layer == top && cells[j].ix == -cells[i].ix && cells[j].iy == cells[i].iy) remove.push_back(j);
        } else if (!centres.empty()) {
            // Reached with one tile left to remove, or when the top layer has only centre tiles. A
            // centre tile is its own mirror and can go alone.
            remove.push_back(centres[rng.Below(static_cast<int>(centres.size()))]);
        } else {
            return false;  // one tile to go and only mirror pairs left
        }
        // Highest index first: each erase shifts the later elements down, which would make a
        // larger index still waiting in the list point at the wrong cell.
        std::sort(remove.rbegin(), remove.rend());
        for (int i : remove) cells.erase(cells.begin() + i);
    }
    // False here means that the list was shorter than `count` from the start.
    return static_cast<int>(cells.size()) == count;
}

// Tries each allowed picture with each support rule and depth, picks one of about the right size
// and trims it to a multiple of three. The result is empty when nothing can be built, for example
// for an unknown picture name.
std::vector<LayoutCell> StageBuilder::ChooseLayout(const SubStagePlan& plan, Prng& rng, std::string& picture) {
    const int target = std::max(3, plan.tiles);
    std::vector<Candidate> fits, all;
    for (const auto& pic : LayoutLibrary::Pictures()) {
        if (!plan.picture.empty() && pic.name != plan.picture) continue;
        for (int support : {2, 3, 4}) {
            for (int layers = plan.minLayers; layers <= plan.maxLayers; ++layers) {
                auto cells = LayoutLibrary::Build(pic, layers, support);
                // A stack that ran out early would only repeat the entry of a lower depth, so it
                // is left out.
                if (LayoutLibrary::LayerCount(cells) != layers) continue;
                Candidate c{&pic, layers, support, static_cast<int>(cells.size())};
                all.push_back(c);
                // The window leans upwards because tiles can be trimmed but not added: a target of
                // 60 accepts 51 to 75.
                if (c.count >= target * 0.85 && c.count <= target * 1.25) fits.push_back(c);
            }
        }
    }
    if (all.empty()) return {};
    Candidate chosen = all.front();
    if (!fits.empty()) {
        // Pictures three times as often as plain blocks, for variety.
        auto weight = [](const Candidate& c) {
            // The weight counts per candidate, so a picture that fits with several depths or
            // support values has that many chances.
            const std::string& n = c.picture->name;
            return n.rfind("Grid", 0) == 0 || n.rfind("Block", 0) == 0 ? 1 : 3;
        };
        int total = 0;
        for (const auto& c : fits) total += weight(c);
        // Walks through the weights until the draw falls inside one. With weights 3, 1, 3 and a
        // draw of 3, the first entry leaves 0, which picks the second.
        int r = rng.Below(total);
        for (const auto& c : fits) {
            if (r < weight(c)) {
                chosen = c;
                break;
            }
            r -= weight(c);
        }
    } else {
        // Nothing is near the target, so the closest size wins; on a tie the earlier candidate
        // stays.
        for (const auto& c : all)
            if (std::abs(c.count - target) < std::abs(chosen.count - target)) chosen = c;
    }
    picture = chosen.picture->name;
    const auto full = LayoutLibrary::Build(*chosen.picture, chosen.layers, chosen.support);
    // Rounds down to whole triples, then goes down by three until the trimming works. The 14 cells
    // of a three-layer Block3 cannot become 12: the single top tile goes, then one more is needed
    // but the next layer has only mirror pairs. The next try, 9, succeeds.
    for (int n = std::min(target, chosen.count) / 3 * 3; n >= 3; n -= 3) {
        auto cells = full;
        if (TrimTo(cells, n, rng)) return cells;
    }
    return {};
}

// Exact float comparison works because positions are multiples of half a tile, which floats hold
// without rounding, also after adding 1 or changing the sign. Callers use -1 to see that a
// neighbour or mirror tile is missing.
int StageBuilder::FindTile(const std::vector<StageTile>& tiles, int layer, float x, float y) {
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
        if (tiles[i].layer == layer && tiles[i].x == x && tiles[i].y == y) return i;
    return -1;
}

// Deals whole triples so that each kind's count is divisible by three and the tray can be emptied.
// It needs at least three tiles and a multiple of three, which Decorate checks first; otherwise
// the deck would be shorter than the tiles.
void StageBuilder::DealKinds(std::vector<StageTile>& tiles, const SubStagePlan& plan, Prng& rng) {
    const int triples = static_cast<int>(tiles.size()) / 3;
    // At least one triple stays ordinary, which keeps the limits of the next clamp valid and gives
    // GiveSameKind a kind to work with.
    const int coins = std::clamp(plan.coinTriples, 0, std::max(0, triples - 1));
    const int ordinary = triples - coins;
    const int kinds = std::clamp(plan.kinds, 1, std::min(12, ordinary));
    std::vector<int> kindIds;
    for (int k = 1; k <= 12; ++k) kindIds.push_back(k);
    ShuffleList(kindIds, rng);
    kindIds.resize(kinds);
    std::sort(kindIds.begin(), kindIds.end());
    // Splits the triples evenly and gives the remainder to randomly chosen kinds. With 30 tiles,
    // one coin triple and 4 kinds, 9 ordinary triples become 2 each, and one kind gets a third.
    std::vector<int> perKind(kinds, ordinary / kinds);
    std::vector<int> order(kinds);
    for (int k = 0; k < kinds; ++k) order[k] = k;
    ShuffleList(order, rng);
    for (int e = 0; e < ordinary % kinds; ++e) ++perKind[order[e]];
    std::vector<std::pair<int, int>> deck;  // (eType, special)
    for (int k = 0; k < kinds; ++k)
        for (int t = 0; t < perKind[k] * 3; ++t) deck.push_back({kindIds[k], StageTile::SPECIAL_NONE});
    for (int c = 0; c < coins * 3; ++c) deck.push_back({0, StageTile::SPECIAL_COIN});
    ShuffleList(deck, rng);
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].eType = deck[i].first;
        tiles[i].special = deck[i].second;
    }
}

// Gives every tile of `group` the kind of an ordinary kind that has enough tiles, swapping
// kinds with tiles outside the group so that every kind keeps its count.
void StageBuilder::GiveSameKind(std::vector<StageTile>& tiles, const std::vector<int>& group) {
    // Prefers a kind already in the group, which saves swaps; a group of coins only takes the
    // first ordinary kind on the board.
    int kind = 0;
    for (int i : group)
        if (!tiles[i].IsCoin() && tiles[i].eType > 0) {
            kind = tiles[i].eType;
            break;
        }
    if (kind == 0)
        for (const auto& t : tiles)
            if (!t.IsCoin() && t.eType > 0) {
                kind = t.eType;
                break;
            }
    for (int i : group) {
        if (tiles[i].eType == kind && !tiles[i].IsCoin()) continue;
        for (int j = 0; j < static_cast<int>(tiles.size()); ++j) {
            // Fixed tiles are not used as donors, since that would break up a lesson arranged
            // earlier. If no donor is left, the member keeps its own kind.
            if (Contains(group, j) || tiles[j].typeLocked) continue;
            if (tiles[j].eType == kind && !tiles[j].IsCoin()) {
                std::swap(tiles[i].eType, tiles[j].eType);
                std::swap(tiles[i].special, tiles[j].special);
                break;
            }
        }
    }
    // PlaySimulator::ShuffleKinds skips tiles marked this way, so the lesson's kinds stay put in
    // the simulated games.
    for (int i : group) tiles[i].typeLocked = true;
}

// Picks three tiles that can be taken at once and makes them a triple. Only uncovered plain tiles
// qualify, so it runs before chains and locks are placed.
void StageBuilder::PickBasicLesson(std::vector<StageTile>& tiles, std::vector<int>& lessonTiles) {
    PlaySimulator sim(tiles);
    std::vector<int> front;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
        if (sim.InitialBlockers(i) == 0 && IsPlain(tiles[i])) front.push_back(i);
    // Three in a row on one layer, as low and central as possible.
    std::vector<int> best;
    float bestScore = 1e9f;
    for (int i : front) {
        int b = FindTile(tiles, tiles[i].layer, tiles[i].x + 1, tiles[i].y);
        int c = FindTile(tiles, tiles[i].layer, tiles[i].x + 2, tiles[i].y);
        if (b < 0 || c < 0 || !Contains(front, b) || !Contains(front, c)) continue;
        // A low score wins. Height counts four times as much as the middle tile's distance from
        // the centre: a row at x -1, 0, 1 and y -3 scores -12, the same row half a tile higher
        // -10.
        float score = tiles[i].y * 4 + std::abs(tiles[i].x + 1);
        if (score < bestScore) {
            bestScore = score;
            best = {i, b, c};
        }
    }
    if (best.empty()) {
        // No such row exists, so the three lowest uncovered tiles are used, further left first at
        // equal height.
        std::sort(front.begin(), front.end(), [&](int a, int b) { return tiles[a].y != tiles[b].y ? tiles[a].y < tiles[b].y : tiles[a].x < tiles[b].x; });
        for (int i = 0; i < 3 && i < static_cast<int>(front.size()); ++i) best.push_back(front[i]);
    }
    GiveSameKind(tiles, best);
    lessonTiles = best;
}

// Returns the number of pairs placed, which may be less than asked for when no neighbours are
// left. Decorate accepts that unless the pairs belong to a lesson.
int StageBuilder::PlaceChains(std::vector<StageTile>& tiles, int pairs, bool lesson, Prng& rng,
                              std::vector<int>& lessonTiles) {
    // One simulator serves the whole loop, because blocker counts depend on positions and layers,
    // and chaining or swapping kinds changes neither.
    PlaySimulator sim(tiles);
    int placed = 0;
    while (placed < pairs) {
        // Horizontal neighbours on one layer, so the chain overlay joins them side by side.
        std::vector<std::pair<int, int>> options;
        std::vector<int> weights;
        for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
            if (!IsPlain(tiles[i]) || Contains(lessonTiles, i)) continue;
            int j = FindTile(tiles, tiles[i].layer, tiles[i].x + 1, tiles[i].y);
            if (j < 0 || !IsPlain(tiles[j]) || Contains(lessonTiles, j)) continue;
            bool visible = sim.InitialBlockers(i) == 0 && sim.InitialBlockers(j) == 0;
            if (lesson && !visible) continue;  // the lesson's pairs are all in plain view
            options.push_back({i, j});
            // Higher layers and uncovered pairs are favoured: an uncovered pair on layer 2 weighs
            // 5, a covered one on layer 0 weighs 1.
            weights.push_back(1 + tiles[i].layer + (visible ? 2 : 0));
        }
        if (options.empty()) return placed;
        int total = 0;
        for (int w : weights) total += w;
        int r = rng.Below(total), pick = 0;
        while (r >= weights[pick]) r -= weights[pick++];
        // Links both tiles to each other by index. The colour is chosen before `placed` goes up,
        // so a mirrored pair gets the next colour, and colours repeat after eight pairs.
        auto chain = [&](int a, int b) {
            const float* c = PAIR_COLORS[placed % 8];
            for (int t : {a, b}) {
                tiles[t].eChar = StageTile::CHAR_CHAINED;
                tiles[t].colorR = c[0];
                tiles[t].colorG = c[1];
                tiles[t].colorB = c[2];
                tiles[t].colorA = 1.0f;
            }
            tiles[a].pair = b;
            tiles[b].pair = a;
            ++placed;
        };
        auto [a, b] = options[pick];
        chain(a, b);
        if (lesson && placed == 1) {
            // The lesson: take the pair, then a third tile of the same kind.
            int third = -1;
            float bestDist = 1e9f;
            for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
                // The new pair is no longer plain, so it cannot be picked as its own third tile.
                if (!IsPlain(tiles[i]) || sim.InitialBlockers(i) != 0) continue;
                float d = std::abs(tiles[i].x - tiles[a].x) + std::abs(tiles[i].y - tiles[a].y);
                if (d < bestDist) {
                    bestDist = d;
                    third = i;
                }
            }
            lessonTiles = {a, b};
            if (third >= 0) lessonTiles.push_back(third);
            GiveSameKind(tiles, lessonTiles);
        }
        // Keep the picture symmetric: chain the mirrored pair too.
        if (placed < pairs) {
            // Mirroring swaps left and right: a pair at x 1 and 2 has its mirror at -2 and -1, so
            // `ma` comes from b. A pair across the middle mirrors onto itself, and one that starts
            // at x 0 shares a tile with its mirror; neither is chained again.
            int ma = FindTile(tiles, tiles[a].layer, -tiles[b].x, tiles[b].y);
            int mb = FindTile(tiles, tiles[a].layer, -tiles[a].x, tiles[a].y);
            if (ma >= 0 && mb >= 0 && ma != a && IsPlain(tiles[ma]) && IsPlain(tiles[mb]) &&
                !Contains(lessonTiles, ma) && !Contains(lessonTiles, mb))
                chain(ma, mb);
        }
    }
    return placed;
}

// Draws a lock and a key at random, keeps them if the board can still be cleared, and otherwise
// undoes them and draws again, up to 40 times per lock. Locks placed before a failure stay in
// `tiles`, so the caller has to drop the attempt.
bool StageBuilder::PlaceLocks(std::vector<StageTile>& tiles, int count, bool lesson, Prng& rng,
                              std::vector<int>& lessonTiles) {
    PlaySimulator sim(tiles);
    for (int n = 0; n < count; ++n) {
        bool done = false;
        for (int tries = 0; tries < 40 && !done; ++tries) {
            const bool visible = lesson && n == 0;
            std::vector<int> locks, keys;
            for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
                if (!IsPlain(tiles[i]) || Contains(lessonTiles, i)) continue;
                int blockers = sim.InitialBlockers(i);
                // A key must never end up locked itself.
                if ((visible ? blockers == 0 : blockers <= 2) && tiles[i].related.empty()) locks.push_back(i);
                if (visible ? blockers == 0 : blockers <= 1) keys.push_back(i);
            }
            // With two keys, at least one differs from the chosen lock, so a draw can succeed.
            if (locks.empty() || keys.size() < 2) return false;
            int lock = locks[rng.Below(static_cast<int>(locks.size()))];
            int key = keys[rng.Below(static_cast<int>(keys.size()))];
            if (key == lock) continue;
            if (visible && PlaySimulator::Overlaps(tiles[key], tiles[lock])) continue;
            tiles[lock].eChar = StageTile::CHAR_LOCKED;
            tiles[key].related.push_back(lock);
            // A key buried under its own lock, or locks that wait for each other, would make the
            // board unsolvable. A new simulator is needed because the old one holds a copy of the
            // tiles without this lock.
            if (PlaySimulator(tiles).CanClearIgnoringTray()) {
                done = true;
                if (visible) lessonTiles = {key, lock};
            } else {
                tiles[lock].eChar = StageTile::CHAR_NONE;
                tiles[key].related.pop_back();
            }
        }
        if (!done) return false;
    }
    return true;
}

// The order of steps matters: kinds are dealt before lessons swap them, and chains come before
// locks because locks go on tiles that are still plain. A later lesson replaces `lessonTiles`, so
// the list describes the last one placed.
bool StageBuilder::Decorate(const std::vector<LayoutCell>& cells, const SubStagePlan& plan, Prng& rng,
                            std::vector<StageTile>& tiles, std::vector<int>& lessonTiles) {
    tiles.clear();
    lessonTiles.clear();
    if (cells.empty() || cells.size() % 3 != 0) return false;
    std::vector<LayoutCell> sorted = cells;
    // Fixes the tile order before any index is stored in `pair`, `related` or `lessonTiles`:
    // bottom layer first, then top row first, left to right.
    std::sort(sorted.begin(), sorted.end(), [](const LayoutCell& a, const LayoutCell& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.iy != b.iy ? a.iy > b.iy : a.ix < b.ix;
    });
    for (const auto& c : sorted) {
        StageTile t;
        t.x = c.x();
        t.y = c.y();
        t.layer = c.layer;
        tiles.push_back(t);
    }
    DealKinds(tiles, plan, rng);
    if (plan.basicLesson) PickBasicLesson(tiles, lessonTiles);
    const int pairs = PlaceChains(tiles, plan.chainedPairs, plan.chainedLesson, rng, lessonTiles);
    // The chain lesson needs its pair plus a third tile of the same kind, and all the planned
    // pairs.
    if (plan.chainedLesson && (lessonTiles.size() < 3 || pairs < plan.chainedPairs)) return false;
    if (!PlaceLocks(tiles, plan.locked, plan.lockedLesson, rng, lessonTiles)) return false;
    if (plan.lockedLesson && lessonTiles.size() < 2) return false;
    // Chains can block each other too, and without locks nothing has tested that so far.
    return PlaySimulator(tiles).CanClearIgnoringTray();
}

// Returns the first attempt that reaches `minWinRate`. If none does, the one with the highest win
// rate comes back with `ok` false, and with no tiles at all if each attempt failed before the
// games. Callers should therefore check `ok` first.
StageBuilder::Outcome StageBuilder::Build(const SubStagePlan& plan, uint64_t seed, int games, double minWinRate) {
    Outcome best;
    constexpr int ATTEMPTS_PER_STEP = 3;
    constexpr int MAX_ATTEMPTS = 60;
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        // Three attempts share each relaxation step, so the plan is eased only after three
        // different random layouts have failed.
        SubStagePlan p = Relaxed(plan, attempt / ATTEMPTS_PER_STEP);
        Prng rng(Prng::Mix(seed, static_cast<uint64_t>(attempt)));
        Outcome o;
        o.used = p;
        o.attempts = attempt + 1;
        auto cells = ChooseLayout(p, rng, o.picture);
        if (!Decorate(cells, p, rng, o.tiles, o.lessonTiles)) continue;
        // The offset of 1000 keeps the seeds for the games apart from those for the layouts, as
        // attempts stay below 60.
        o.winRate = PlaySimulator(o.tiles).WinRate(games, Prng::Mix(seed, 1000 + attempt));
        o.ok = o.winRate >= minWinRate;
        if (o.ok) return o;
        // The strict comparison keeps the earlier attempt on a tie, which is the one closer to the
        // original plan.
        if (best.tiles.empty() || o.winRate > best.winRate) best = o;
    }
    return best;
}
