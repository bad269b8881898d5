#pragma once
// A small model of the board and tray rules plus a bot that plays it, used by the stage
// generator to reject layouts that are hard to clear and by the content tests to check the
// committed stage files. Header-only so the tests can include it without linking the tool.
//
// Rules modelled:
// - Front: no tile still on the board overlaps this one (|dx| < 0.9 and |dy| < 0.9) and covers
//   it by the board's rule (TileBase::Covers: a higher layer, or the same layer and a smaller y).
// - Touchable: front, and for a chained tile its partner is front too, and for a locked tile
//   the lock was removed by taking a tile whose related list names it.
// - Taking a chained tile takes its partner too, the touched one first.
// - Tray: tiles of a kind gather, three of a kind pop at once; the level is lost when more
//   than six tiles outside complete triples sit in the tray; won when the board is empty.
// - Load-time shuffle: the (kind, special) pairs of tiles without a fixed kind are swapped
//   the way the stage loader does it: for i in 0..n-1 swap with a uniform j in [0, n).
#include "Prng.h"
#include "StageTile.h"
#include "board/TileBase.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

class PlaySimulator {
public:
    static constexpr float OVERLAP = 0.9f;
    static constexpr int TRAY_LIMIT = 6;  // more unmatched tiles than this lose the level
    static constexpr int KIND_COUNT = 13; // eType 0 (coins) .. 12
    static constexpr size_t LOOKAHEAD_MOVES = 3;
    static constexpr int LOOKAHEAD_FROM = 3;  // unmatched tiles in the tray

    struct Result {
        bool won = false;
        bool stuck = false;     // no touchable tile left while tiles remain
        int taps = 0;           // touches needed (a chained pair is one)
        int peakUnmatched = 0;  // fullest the tray got outside complete triples
    };

    explicit PlaySimulator(std::vector<StageTile> tiles) : _tiles(std::move(tiles)) {
        const int n = static_cast<int>(_tiles.size());
        _blocks.assign(n, {});
        _blockerCount.assign(n, 0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i != j && Blocks(_tiles[j], _tiles[i])) {
                    _blocks[j].push_back(i);
                    ++_blockerCount[i];
                }
    }

    static bool Overlaps(const StageTile& a, const StageTile& b) {
        return std::abs(a.x - b.x) < OVERLAP && std::abs(a.y - b.y) < OVERLAP;
    }

    // Whether `other`, while on the board, keeps `self` from being in front.
    static bool Blocks(const StageTile& other, const StageTile& self) {
        if (&other == &self || !Overlaps(other, self)) return false;
        return TileBase::Covers(other.layer, other.y, self.layer, self.y);  // the board's own rule
    }

    static void ShuffleKinds(std::vector<StageTile>& tiles, Prng& rng) {
        std::vector<StageTile*> open;
        for (auto& t : tiles)
            if (!t.typeLocked) open.push_back(&t);
        const int n = static_cast<int>(open.size());
        for (int i = 0; i < n; ++i) {
            int j = rng.Below(n);
            std::swap(open[i]->eType, open[j]->eType);
            std::swap(open[i]->special, open[j]->special);
        }
    }

    const std::vector<StageTile>& tiles() const { return _tiles; }
    int InitialBlockers(int i) const { return _blockerCount[i]; }

    // True when, ignoring the tray, every tile can be taken in some order. Taking tiles only
    // ever frees others, so taking any touchable tile until none is left decides it.
    bool CanClearIgnoringTray() const {
        State s = Start(_tiles);
        for (;;) {
            int pick = -1;
            for (int i = 0; i < static_cast<int>(_tiles.size()) && pick < 0; ++i)
                if (Touchable(s, i)) pick = i;
            if (pick < 0) break;
            Take(s, pick);
        }
        return s.remaining == 0;
    }

    // Tiles in front and touchable before the first tap.
    int TouchableAtStart() const {
        State s = Start(_tiles);
        int count = 0;
        for (int i = 0; i < static_cast<int>(_tiles.size()); ++i) count += Touchable(s, i) ? 1 : 0;
        return count;
    }

    Result PlayShuffled(Prng& rng) const {
        std::vector<StageTile> shuffled = _tiles;
        ShuffleKinds(shuffled, rng);
        return PlayAsIs(shuffled);
    }

    Result PlayAsIs() const { return PlayAsIs(_tiles); }

    // Share of `games` random load-time shuffles that the bot clears.
    double WinRate(int games, uint64_t seed) const {
        if (games <= 0) return 0;
        Prng rng(seed);
        int wins = 0;
        for (int g = 0; g < games; ++g) wins += PlayShuffled(rng).won ? 1 : 0;
        return static_cast<double>(wins) / games;
    }

private:
    struct State {
        std::vector<char> present;
        std::vector<int> blockers;
        std::vector<char> unlocked;
        std::vector<int> kind;
        std::array<int, KIND_COUNT> tray{};
        int unmatched = 0;
        int remaining = 0;
    };

    struct Move {
        int a = -1, b = -1;
        double score = 0;
        bool fatal = false;
    };

    State Start(const std::vector<StageTile>& tiles) const {
        State s;
        const int n = static_cast<int>(tiles.size());
        s.present.assign(n, 1);
        s.blockers = _blockerCount;
        s.unlocked.assign(n, 0);
        s.kind.resize(n);
        for (int i = 0; i < n; ++i) s.kind[i] = std::clamp(tiles[i].eType, 0, KIND_COUNT - 1);
        s.remaining = n;
        return s;
    }

    int Partner(int i) const {
        const StageTile& t = _tiles[i];
        if (t.eChar != StageTile::CHAR_CHAINED) return -1;
        if (t.pair < 0 || t.pair >= static_cast<int>(_tiles.size())) return -1;
        return t.pair;
    }

    static bool Front(const State& s, int i) { return s.present[i] && s.blockers[i] == 0; }

    bool Touchable(const State& s, int i) const {
        if (!Front(s, i)) return false;
        const int eChar = _tiles[i].eChar;
        if (eChar == StageTile::CHAR_NONE) return true;
        if (eChar == StageTile::CHAR_CHAINED) {
            int p = Partner(i);
            return p < 0 || Front(s, p);
        }
        if (eChar == StageTile::CHAR_LOCKED) return s.unlocked[i] != 0;
        return false;
    }

    void TakeOne(State& s, int i) const {
        s.present[i] = 0;
        --s.remaining;
        for (int j : _blocks[i]) --s.blockers[j];
        int& c = s.tray[s.kind[i]];
        if (++c == 3) {
            c = 0;
            s.unmatched -= 2;
        } else {
            ++s.unmatched;
        }
        for (int r : _tiles[i].related)
            if (r >= 0 && r < static_cast<int>(_tiles.size()) && _tiles[r].eChar == StageTile::CHAR_LOCKED)
                s.unlocked[r] = 1;
    }

    // Takes a tile as a touch does: a chained partner that is still there comes along.
    void Take(State& s, int i) const {
        int p = Partner(i);
        TakeOne(s, i);
        if (p >= 0 && s.present[p]) TakeOne(s, p);
    }

    Result PlayAsIs(const std::vector<StageTile>& tiles) const {
        State s = Start(tiles);
        Result r;
        std::vector<Move> moves, next;
        while (s.remaining > 0) {
            Moves(s, moves);
            if (moves.empty()) {
                r.stuck = true;
                return r;
            }
            if (moves.front().fatal) {
                r.peakUnmatched = TRAY_LIMIT + 1;
                return r;
            }
            // A little lookahead: of the best few moves, prefer the one whose best follow-up
            // is good too, and avoid one after which every move overfills the tray.
            const Move* pick = &moves.front();
            double bestValue = -1e18;
            const size_t look = s.unmatched >= LOOKAHEAD_FROM ? LOOKAHEAD_MOVES : 0;
            for (size_t m = 0; m < moves.size() && m < look && !moves[m].fatal; ++m) {
                State t = s;
                Take(t, moves[m].a);
                double value = moves[m].score;
                if (t.remaining > 0) {
                    Moves(t, next);
                    value += next.empty() || next.front().fatal ? -5000.0 : 0.5 * next.front().score;
                }
                if (value > bestValue) {
                    bestValue = value;
                    pick = &moves[m];
                }
            }
            Take(s, pick->a);
            ++r.taps;
            r.peakUnmatched = std::max(r.peakUnmatched, s.unmatched);
        }
        r.won = true;
        return r;
    }

    // Every move in state s, best first (a non-fatal move always before a fatal one).
    void Moves(const State& s, std::vector<Move>& out) const {
        out.clear();
        const int n = static_cast<int>(_tiles.size());
        std::array<int, KIND_COUNT> avail{};
        std::array<int, KIND_COUNT> near{};
        for (int i = 0; i < n; ++i) {
            if (!s.present[i]) continue;
            if (Touchable(s, i)) ++avail[s.kind[i]];
            else if (s.blockers[i] <= 1) ++near[s.kind[i]];
        }
        for (int i = 0; i < n; ++i) {
            if (!s.present[i] || !Touchable(s, i)) continue;
            int p = Partner(i);
            if (p >= 0 && p < i) continue;  // the pair is one move, counted once
            out.push_back(Evaluate(s, i, p, avail, near));
        }
        std::stable_sort(out.begin(), out.end(), [](const Move& a, const Move& b) { return Better(a, b); });
    }

    static bool Better(const Move& m, const Move& best) {
        if (m.fatal != best.fatal) return !m.fatal;
        return m.score > best.score;
    }

    // Scores one move: complete triples first, then keep the tray light and favour kinds that
    // can be finished from what is reachable, and moves that reveal tiles of those kinds.
    Move Evaluate(const State& s, int a, int b, const std::array<int, KIND_COUNT>& avail,
                  const std::array<int, KIND_COUNT>& near) const {
        Move m;
        m.a = a;
        m.b = b;
        std::array<int, KIND_COUNT> tray = s.tray;
        std::array<int, KIND_COUNT> after = avail;
        int unmatched = s.unmatched;
        int triples = 0;
        int taken[2] = {a, b};
        for (int t : taken) {
            if (t < 0) continue;
            int k = s.kind[t];
            --after[k];
            if (++tray[k] == 3) {
                tray[k] = 0;
                unmatched -= 2;
                ++triples;
            } else {
                ++unmatched;
            }
        }
        if (unmatched > TRAY_LIMIT) {
            m.fatal = true;
            return m;
        }
        if (s.remaining == (b >= 0 ? 2 : 1)) {
            m.score = 1e9;
            return m;
        }
        // Tiles that this move frees: their last blocker goes, or their lock comes off.
        int revealed = 0, revealedUseful = 0, unlocks = 0;
        int seen[64];
        int seenCount = 0;
        auto freed = [&](int j) {
            if (j == a || j == b || !s.present[j]) return;
            for (int q = 0; q < seenCount; ++q)
                if (seen[q] == j) return;
            if (seenCount < 64) seen[seenCount++] = j;
            int k = s.kind[j];
            ++after[k];
            ++revealed;
            if (tray[k] > 0) ++revealedUseful;
        };
        for (int t : taken) {
            if (t < 0) continue;
            for (int j : _blocks[t])
                if (BlockersAfter(s, j, a, b) == 0 && WouldBeTouchable(s, j, a, b)) freed(j);
            for (int r : _tiles[t].related) {
                if (r < 0 || r >= static_cast<int>(_tiles.size()) || _tiles[r].eChar != StageTile::CHAR_LOCKED ||
                    s.unlocked[r] || !s.present[r])
                    continue;
                ++unlocks;
                if (Front(s, r)) freed(r);
            }
        }
        // Each kind in the tray holds slots until its triple is complete: fewer kinds is
        // better, and kinds that cannot be finished from reachable tiles cost extra.
        double score = 1000.0 * triples - 30.0 * unmatched - 6.0 * unmatched * unmatched;
        for (int k = 0; k < KIND_COUNT; ++k) {
            if (tray[k] == 0) continue;
            int need = 3 - tray[k];
            score -= 25;
            if (after[k] >= need) continue;                  // can be finished from reachable tiles
            if (after[k] + near[k] >= need) score -= 15;     // nearly
            else score -= 40;
        }
        score += 4.0 * revealed + 8.0 * revealedUseful;
        // A chained pair enters the tray two at a time: take it while there is room rather
        // than be forced to at the end.
        if (b >= 0) score += 12.0 * (TRAY_LIMIT - unmatched);
        score += 20.0 * unlocks;  // a lock left for the end can strand the tiles beneath it
        m.score = score;
        return m;
    }

    // Blockers of j left once a (and b) are gone.
    int BlockersAfter(const State& s, int j, int a, int b) const {
        int left = s.blockers[j];
        for (int u : {a, b})
            if (u >= 0 && s.present[u] && Blocks(_tiles[u], _tiles[j])) --left;
        return left;
    }

    bool WouldBeTouchable(const State& s, int j, int a, int b) const {
        const StageTile& t = _tiles[j];
        if (t.eChar == StageTile::CHAR_NONE) return true;
        if (t.eChar == StageTile::CHAR_LOCKED) {
            if (s.unlocked[j]) return true;
            for (int u : {a, b})
                if (u >= 0)
                    for (int r : _tiles[u].related)
                        if (r == j) return true;
            return false;
        }
        if (t.eChar == StageTile::CHAR_CHAINED) {
            int p = Partner(j);
            if (p < 0) return true;
            return s.present[p] && BlockersAfter(s, p, a, b) == 0;
        }
        return false;
    }

    std::vector<StageTile> _tiles;
    std::vector<std::vector<int>> _blocks;  // _blocks[j]: tiles that j keeps from the front
    std::vector<int> _blockerCount;         // blockers of each tile at the start
};
